// Saving the shown frame as a TIFF file from a real shown window: the save
// dialog's title and the name and folder it suggests, the file written,
// the folder remembered for the next save, a cancelled dialog and a frame
// that cannot be written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <utility>

#include "mainwindow/kmo_mainwindow.h"
#include "processing/raw_processor.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/wait_events.h"

namespace gl_frame_save_gl_test {

namespace {

// What the save dialog showed when it opened.
struct SaveDialogSeen {
  bool seen = false;
  QString title, folder, name;
};

// Answers the next modal widget of kind W through `answer`, once.
template <class W>
void answerNextModal(std::function<void(W*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    W* modal = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!modal) return;
    timer->stop();
    timer->deleteLater();
    answer(modal);
  });
  timer->start();
}

// Triggers the command; its save dialog is read and answered with `path`
// typed as the file name (an empty path cancels it).
SaveDialogSeen saveFrame(KMO_MainWindow& window, const QString& path) {
  SaveDialogSeen seen;
  answerNextModal<QFileDialog>([&seen, path](QFileDialog* dialog) {
    seen.seen = true;
    seen.title = dialog->windowTitle();
    seen.folder = dialog->directory().absolutePath();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    seen.name = edit ? edit->text() : QString();
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    if (edit) edit->setText(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
  QAction* action = window.keyact().action_map.value(QStringLiteral("SaveFrame"));
  EXPECT_NE(action, nullptr);
  if (action) {
    action->setEnabled(true);
    action->trigger();
  }
  return seen;
}

TEST(FrameSaveGL, TheFrameIsSavedWhereChosenAndTheNextSaveStartsInThatFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString workingFolder = QDir::currentPath();
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 1));
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_NE(processor, nullptr);
  // The name carries the processing's output space, else the processor's
  // own when the processing names none.
  const auto savedSpaces = std::make_pair(processor->procData.outputSpace, processor->outputColorSpace);
  processor->procData.outputSpace = 0;
  processor->outputColorSpace = 3;
  QDir(folder.path()).mkdir(QStringLiteral("frames"));
  const QString framesFolder = QDir(folder.path()).filePath(QStringLiteral("frames"));

  // The first save starts in the shown file's folder with its name.
  const QString saved = QDir(framesFolder).filePath(QStringLiteral("first.tif"));
  const SaveDialogSeen first = saveFrame(window, saved);
  ASSERT_TRUE(first.seen);
  EXPECT_EQ(first.title, QStringLiteral("Save current frame"));
  EXPECT_EQ(QFileInfo(first.folder).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
  EXPECT_EQ(first.name, QStringLiteral("01-0.tif"));
  ASSERT_TRUE(QFileInfo::exists(saved));
  QImageReader reader(saved);
  EXPECT_EQ(reader.format(), QByteArray("tiff"));
  const QImage image = reader.read();
  EXPECT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 0);

  // A cancelled save writes nothing and starts where the last save went.
  processor->procData.outputSpace = -1;
  const SaveDialogSeen cancelled = saveFrame(window, QString());
  ASSERT_TRUE(cancelled.seen);
  EXPECT_EQ(QFileInfo(cancelled.folder).canonicalFilePath(), QFileInfo(framesFolder).canonicalFilePath());
  EXPECT_EQ(cancelled.name, QStringLiteral("01-3.tif"));
  EXPECT_EQ(QDir(framesFolder).entryList(QDir::Files), QStringList{QStringLiteral("first.tif")});

  // A frame that cannot be written is reported; the folder remembered
  // stays the last one a frame went to.
  const QString unwritable = QDir(folder.path()).filePath(QStringLiteral("gone/second.tif"));
  QString boxTitle, boxText;
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  answerNextModal<QMessageBox>([&](QMessageBox* box) {
    boxTitle = box->windowTitle();
    boxText = box->text();
    boxIcon = box->icon();
    box->accept();
  });
  const SaveDialogSeen failed = saveFrame(window, unwritable);
  ASSERT_TRUE(failed.seen);
  EXPECT_EQ(boxTitle, QStringLiteral("Cannot save frame"));
  EXPECT_EQ(boxIcon, QMessageBox::Critical);
  EXPECT_TRUE(boxText.contains(QDir::toNativeSeparators(unwritable))) << qPrintable(boxText);
  EXPECT_FALSE(QFileInfo::exists(unwritable));
  const SaveDialogSeen after = saveFrame(window, QString());
  ASSERT_TRUE(after.seen);
  EXPECT_EQ(QFileInfo(after.folder).canonicalFilePath(), QFileInfo(framesFolder).canonicalFilePath());

  processor->procData.outputSpace = savedSpaces.first;
  processor->outputColorSpace = savedSpaces.second;
  window.close();
  QDir::setCurrent(workingFolder);
}

}  // namespace
}  // namespace gl_frame_save_gl_test
