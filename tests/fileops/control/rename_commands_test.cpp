// The rename commands of the window through the real rename dialog: the
// shown file or the checked files get the names the pattern gives, the
// sequence goes on from where the last run left it (kept between runs when
// asked), the undo brings the old names back; a conflict is reported, a
// cancelled dialog renames nothing, and no rename runs while many folders
// are shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <QStackedWidget>
#include "app/base/action_features.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/kmo_rename_dialog.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"
#include "window/window_dialogs.h"

namespace app_rename_commands_test {

QStringList namesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class RenameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    workingFolder = QDir::currentPath();
    folder = QDir(root.path()).absolutePath();
    paths = writeBarFiles(folder, {"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(paths.size(), 3);
    KMO_Settings("LastUsed").remove(QStringLiteral("RenameSequenceNumber"));
    relist();
    // The rename dialog gets the case's pattern and sequence, or is
    // cancelled; every box is recorded by its title and closed.
    QObject::connect(&driver, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* rename = qobject_cast<KMO_RenameDialog*>(modal)) {
        ++dialogs;
        if (pattern.isEmpty()) {
          rename->reject();
          return;
        }
        rename->activeInput()->setText(pattern);
        if (sequence >= 0) rename->sequenceSpin->setValue(sequence);
        rename->accept();
        // A pattern the dialog does not take keeps it open, saying why.
        if (rename->isVisible()) {
          boxes << (rename->errorLabel->isVisible() ? QStringLiteral("refused") : QStringLiteral("open"));
          rename->reject();
        }
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxes << box->windowTitle();
        box->accept();
      } else if (auto* other = qobject_cast<QDialog*>(modal)) {
        if (other->windowTitle() != QLatin1String("File display")) boxes << other->windowTitle();
        other->reject();
      }
    });
    driver.start(20);
  }
  void TearDown() override { QDir::setCurrent(workingFolder); }

  void relist() {
    QStringList listed;
    for (const QString& name : namesIn(folder)) listed << QDir(folder).filePath(name);
    deliverNewList(window, folder, listed);
    window.shownFile().setCurrentFile(listed.value(0), 0);
    settled();
  }
  void settled() {
    kmo::test::settle(30);
    EXPECT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  }
  void trigger(const char* id) {
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
    ASSERT_TRUE(action) << id;
    action->setEnabled(true);
    action->trigger();
    settled();
  }
  void check(const QStringList& names) {
    QStringList p;
    for (const QString& n : names) p << QDir(folder).filePath(n);
    window.thumbnailData()->model->setSelectionByPaths(p, true, false);
  }

  QTemporaryDir root;
  QString workingFolder, folder;
  QStringList paths;
  KMO_MainWindow window;
  QTimer driver;
  QString pattern;
  int sequence = -1;
  int dialogs = 0;
  QStringList boxes;
};

TEST_F(RenameCommands, EachVariantRenamesWhatItNamesAndItsUndoBringsTheNamesBack) {
  window.stateForTest().prefs.ints[pref_key::KeepRenameSequence] = 1;
  const struct {
    const char* action;
    QStringList checked;
    const char* pattern;  // none: the dialog is cancelled
    int sequence;         // the start given in the dialog, or -1 for the one it offers
    QStringList after;
    QStringList boxes;
    int storedSequence;  // the sequence kept for the next run, -1 none
  } cases[] = {
      {"RenameFile", {}, "/Filename/_x", -1, {"a_x.dng", "b.dng", "c.dng"}, {}, -1},
      {"BatchRenameFiles",
       {"a.dng", "c.dng"},
       "day_/3 digit/",
       5,
       {"b.dng", "day_005.dng", "day_006.dng"},
       {},
       7},
      // The next run offers the kept sequence.
      {"BatchRenameFiles", {"b.dng"}, "day_/3 digit/", -1, {"a.dng", "c.dng", "day_007.dng"}, {}, 8},
      // Many files need a token that tells their names apart.
      {"BatchRenameFiles", {"a.dng", "b.dng"}, "same", -1, {"a.dng", "b.dng", "c.dng"}, {"refused"}, 8},
      // A name another file has is not taken, and the user is told.
      {"RenameFile", {}, "b", -1, {"a.dng", "b.dng", "c.dng"}, {"File not renamed"}, 8},
      {"BatchRenameFiles", {"a.dng"}, nullptr, -1, {"a.dng", "b.dng", "c.dng"}, {}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " " << (c.pattern ? c.pattern : "(cancelled)"));
    check(c.checked);
    pattern = QString::fromLatin1(c.pattern);
    sequence = c.sequence;
    dialogs = 0;
    boxes.clear();
    const int undoBefore = window.fileOpsController()->undo().stack().size();
    trigger(c.action);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(boxes, c.boxes);
    QStringList expected = c.after;
    expected.sort();
    EXPECT_EQ(namesIn(folder), expected);
    const QVariant stored = KMO_Settings("LastUsed").value(QStringLiteral("RenameSequenceNumber"));
    EXPECT_EQ(stored.isValid() ? stored.toInt() : -1, c.storedSequence);
    if (c.storedSequence >= 0 && c.pattern && QString(c.pattern).contains("digit"))
      EXPECT_EQ(window.root().dialogs.renameDialog()->sequenceSpin->value(), c.storedSequence);
    const bool renamed = namesIn(folder) != QStringList({"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(window.fileOpsController()->undo().stack().size(), undoBefore + (renamed ? 1 : 0));
    if (renamed) {
      trigger("UndoFileOp");
      EXPECT_EQ(namesIn(folder), QStringList({"a.dng", "b.dng", "c.dng"}));
    }
    relist();
  }
}

// In the grid, where the single-file keys act on the selection, the
// single-file rename renames the checked files, not the shown one.
TEST_F(RenameCommands, UnderBatchKeysTheSingleFileRenameRenamesTheCheckedFiles) {
  quint32 features = 0;
  ASSERT_TRUE(kmo::test::showGridForBatchKeys(window, features));
  const struct {
    bool batchKeys;
    QStringList after;
  } cases[] = {{false, {"a_x.dng", "b.dng", "c.dng"}}, {true, {"a.dng", "b_x.dng", "c_x.dng"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batchKeys ? "batch keys" : "single-file keys");
    window.root().featureSet = c.batchKeys ? features | FEATURE_KEYS_AS_BATCH : features;
    check({"b.dng", "c.dng"});
    pattern = QStringLiteral("/Filename/_x");
    dialogs = 0;
    trigger("RenameFile");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(namesIn(folder), c.after);
    trigger("UndoFileOp");
    EXPECT_EQ(namesIn(folder), QStringList({"a.dng", "b.dng", "c.dng"}));
    relist();
  }
  window.root().featureSet = features;
  window.gui().centralStack->setCurrentIndex(0);
}

TEST_F(RenameCommands, NoRenameRunsWhileFilesOfManyFoldersAreShown) {
  auto& mode = window.openingRoad()->browsing().browsingMode;
  const browsingMode_t before = mode;
  mode = browsingMode_t(mode | BrowseSubfolders);
  pattern = QStringLiteral("x");
  check({"a.dng"});
  trigger("BatchRenameFiles");
  mode = before;
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(boxes, QStringList{"Rename declined"});
  EXPECT_EQ(namesIn(folder), QStringList({"a.dng", "b.dng", "c.dng"}));
}

}  // namespace app_rename_commands_test
