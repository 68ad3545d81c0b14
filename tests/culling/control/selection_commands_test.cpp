// The check-mark commands of the window: all, none, inverted, the current
// file; and the selection files: saved through the save dialog (appending
// to or overwriting a file that exists, as the box is answered), loaded and
// appended through the open dialog, each marking exactly the files named.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "folders/file_dialogs.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "window/shown_file.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_selection_commands_test {

namespace {

// Answers the next modal dialog of kind W the program opens through
// `answer`, once.
template <class W>
void answerNextModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    QWidget* modal = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!modal || modal->windowTitle() == QLatin1String("File display")) return;
    timer->stop();
    timer->deleteLater();
    answer(modal);
  });
  timer->start();
}

QStringList linesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<unreadable>")};
  return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class SelectionCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    workingFolder = QDir::currentPath();
    paths = writeBarFiles(dir.path(), {"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(paths.size(), 3);
    deliverNewList(window, dir.path(), paths);
    window.shownFile().setCurrentFile(paths[0], 0);
    closeDisplayReports(watchdog);
  }
  void TearDown() override {
    kmoFileDialogs().openFile = nullptr;
    QDir::setCurrent(workingFolder);
  }

  void trigger(const char* id) {
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
    ASSERT_TRUE(action) << id;
    action->setEnabled(true);
    action->trigger();
  }
  void check(const QList<int>& which) {
    QStringList p;
    for (int i : which) p << paths[i];
    window.thumbnailData()->model->setSelectionByPaths(p, true, false);
  }
  QStringList checked() { return window.thumbnailData()->model->checkedFilesList(); }
  QStringList pathsOf(const QList<int>& which) {
    QStringList p;
    for (int i : which) p << paths[i];
    return p;
  }

  // Saves the checked files through the save dialog as `name`; `existing`
  // names the button of the box that asks about a file that exists.
  void saveAs(const QString& name, const QString& existing = QString()) {
    answerNextModal<QFileDialog>([this, name, existing](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) {
        modal->close();
        return;
      }
      saveTitle = dialog->windowTitle();
      saveFolder = dialog->directory().absolutePath();
      if (!existing.isEmpty()) {
        answerNextModal<QMessageBox>([this, existing](QWidget* box) {
          boxTitle = box->windowTitle();
          for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->text() == existing) return b->click();
          box->close();
        });
      }
      // Typed as the user types it: a file that exists is not selected in
      // the dialog's list until the list has been read.
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (edit) edit->setText(name);
      QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    trigger("SaveSelectionToFile");
  }

  QTemporaryDir dir;
  QString workingFolder;
  QStringList paths;
  KMO_MainWindow window;
  QString saveTitle, saveFolder, boxTitle;
  QTimer watchdog;
};

TEST_F(SelectionCommands, MarkCommandsChangeExactlyTheirMarks) {
  struct Case {
    const char* action;
    QList<int> before, after;
  } cases[] = {
      {"SelectAll", {1}, {0, 1, 2}},      {"DeSelectAll", {0, 2}, {}},  {"InvertSelect", {0, 2}, {1}},
      {"InvertSelect", {}, {0, 1, 2}},    {"SelectCurrent", {2}, {0, 2}}, {"SelectCurrent", {0, 2}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    check(c.before);
    ASSERT_EQ(checked(), pathsOf(c.before));
    trigger(c.action);
    EXPECT_EQ(checked(), pathsOf(c.after));
  }
}

TEST_F(SelectionCommands, SavedSelectionsAppendOrOverwriteAsAnsweredAndLoadBack) {
  const QString file = QDir(dir.path()).filePath("picks.txt");
  const auto native = [&](const QList<int>& which) {
    QStringList lines;
    for (const QString& p : pathsOf(which)) lines << QDir::toNativeSeparators(p);
    return lines;
  };
  // A name without a suffix is saved with ".txt".
  check({0, 2});
  saveAs(QStringLiteral("picks"));
  EXPECT_EQ(saveTitle, QStringLiteral("Save selection to file"));
  EXPECT_EQ(QDir(saveFolder).canonicalPath(), QDir(dir.path()).canonicalPath());
  EXPECT_EQ(linesOf(file), native({0, 2}));

  check({1});
  saveAs(QStringLiteral("picks.txt"), QStringLiteral("Append"));
  EXPECT_EQ(boxTitle, QStringLiteral("File already exists"));
  EXPECT_EQ(linesOf(file), native({0, 2, 1}));
  saveAs(QStringLiteral("picks.txt"), QStringLiteral("Cancel"));
  EXPECT_EQ(linesOf(file), native({0, 2, 1}));
  saveAs(QStringLiteral("picks.txt"), QStringLiteral("Overwrite"));
  EXPECT_EQ(linesOf(file), native({1}));

  // Nothing checked: nothing is asked and nothing written.
  check({});
  saveTitle.clear();
  trigger("SaveSelectionToFile");
  EXPECT_TRUE(saveTitle.isEmpty());
  EXPECT_EQ(linesOf(file), native({1}));

  // Loading replaces the marks, appending adds to them; a cancelled open
  // dialog changes nothing.
  QFile two(QDir(dir.path()).filePath("two.txt"));
  ASSERT_TRUE(two.open(QIODevice::WriteOnly));
  two.write((native({0, 2}).join('\n') + '\n').toLocal8Bit());
  two.close();
  QStringList titles;
  QString answer;
  kmoFileDialogs().openFile = [&](QWidget*, const QString& caption, const QString&, const QString&,
                                  QFileDialog::Options) {
    titles << caption;
    return answer;
  };
  struct Step {
    const char* action;
    const char* file;
    QList<int> after;
  } steps[] = {
      {"LoadSelectionFromFile", "two.txt", {0, 2}},
      {"LoadSelectionFromFile", "picks.txt", {1}},
      {"AppendSelectionFromFile", "two.txt", {0, 1, 2}},
      {"LoadSelectionFromFile", "", {0, 1, 2}},
  };
  check({2});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action + std::string(" ") + s.file);
    answer = *s.file ? QDir(dir.path()).filePath(s.file) : QString();
    trigger(s.action);
    EXPECT_EQ(checked(), pathsOf(s.after));
  }
  EXPECT_EQ(titles, QStringList({"Load selection from file", "Load selection from file",
                                 "Append selection from file", "Load selection from file"}));
}

// Marking the active first file and moving on: forward marks it and
// activates the next file; backward, there is no file before it, and
// nothing changes.
TEST_F(SelectionCommands, MarkingTheFirstFileAndMovingOnMarksItAndActivatesTheNext) {
  check({});
  const auto active = [&] { return window.thumbnailData()->activeIndex().row(); };
  ASSERT_EQ(active(), 0);
  struct Step {
    const char* action;
    QList<int> checkedAfter;
    int activeAfter;
  } steps[] = {
      {"SelectCurrentAndMoveToPrev", {}, 0},
      {"SelectCurrentAndMoveToNex", {0}, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    trigger(s.action);
    kmo::test::waitFor([&] { return active() == s.activeAfter; }, 10000);
    EXPECT_EQ(checked(), pathsOf(s.checkedAfter));
    EXPECT_EQ(active(), s.activeAfter);
  }
}

}  // namespace
}  // namespace app_selection_commands_test
