// The batch rating and label commands in the window: each menu entry of
// the checked files' ratings and labels writes its own value into the
// sidecar of every checked file and leaves an unchecked file alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "app/base/action_features.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_iptc_edit.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "tests/support/xmp/sidecar_values.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"
#include "xmp/xmp_read.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_batch_culling_commands_test {

// A window listing a.dng, b.dng and c.dng, sidecars written.
class BatchCullingCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
    window.stateForTest().prefs.ints[pref_key::XMPReadonly] = 0;
    workingFolder = QDir::currentPath();
    ASSERT_TRUE(dir.isValid());
    paths = writeBarFiles(dir.path(), {"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(paths.size(), 3);
    deliverNewList(window, dir.path(), paths);
  }
  // Showing a file changes the process's working folder.
  void TearDown() override { QDir::setCurrent(workingFolder); }

  void trigger(const char* id) {
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
    ASSERT_TRUE(action) << id;
    action->setEnabled(true);
    action->trigger();
  }

  QTemporaryDir dir;
  QString workingFolder;
  QStringList paths;
  KMO_MainWindow window;
};

TEST_F(BatchCullingCommands, EachEntryWritesItsValueToTheCheckedFilesOnly) {
  window.thumbnailData()->model->setSelectionByPaths({paths[0], paths[2]}, true, false);
  ASSERT_EQ(window.thumbnailData()->model->checkedCount(), 2);

  struct Case {
    const char* action;
    int rating, label;  // what the checked files hold afterwards (-9: not asked)
  } cases[] = {
      {"Batch_XmpRating1", 1, -9},     {"Batch_XmpRating2", 2, -9},     {"Batch_XmpRating3", 3, -9},
      {"Batch_XmpRating4", 4, -9},     {"Batch_XmpRating5", 5, -9},     {"Batch_XmpRatingMinus", 4, -9},
      {"Batch_XmpRatingPlus", 5, -9},  {"Batch_XMPNoRating", 0, -9},    {"Batch_XMPRReject", -1, -9},
      {"Batch_XMPLabelSelect", -9, 1}, {"Batch_XMPLabelSecond", -9, 2}, {"Batch_XMPLabelApproved", -9, 3},
      {"Batch_XMPLabelReview", -9, 4}, {"Batch_XMPLabelToDo", -9, 5},   {"Batch_XMPNoLabel", -9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    trigger(c.action);
    for (int i : {0, 2}) {
      const XMPData data = sidecarValues(paths[i], window.root().xmpConfig);
      if (c.rating != -9) EXPECT_EQ(data.rating, c.rating) << qPrintable(paths[i]);
      if (c.label != -9) EXPECT_EQ(data.label, c.label) << qPrintable(paths[i]);
    }
    const XMPData unchecked = sidecarValues(paths[1], window.root().xmpConfig);
    EXPECT_LE(unchecked.rating, 0);
    EXPECT_LE(unchecked.label, 0);
  }
}

// Under batch keys, in the grid, the single-file rating and label keys act
// on the checked files: a rating or label is set on each, the plus and minus
// keys step each file's own rating; the unchecked file keeps its values.
TEST_F(BatchCullingCommands, UnderBatchKeysTheRatingAndLabelKeysTakeTheCheckedFiles) {
  window.thumbnailData()->model->setSelectionByPaths({paths[0], paths[2]}, true, false);
  quint32 features = 0;
  ASSERT_TRUE(kmo::test::showGridForBatchKeys(window, features));
  window.root().featureSet = features | FEATURE_KEYS_AS_BATCH;

  struct Case {
    const char* action;
    int rating, label;  // what the checked files hold afterwards (-9: not asked)
  } cases[] = {
      {"XmpRating3", 3, -9},    {"XmpRatingPlus", 4, -9}, {"XmpRatingPlus", 5, -9}, {"XmpRatingMinus", 4, -9},
      {"XMPLabelReview", 4, 4}, {"XMPLabelSelect", 4, 1}, {"XMPRReject", -1, 1},    {"XMPNoLabel", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    trigger(c.action);
    for (int i : {0, 2}) {
      const XMPData data = sidecarValues(paths[i], window.root().xmpConfig);
      EXPECT_EQ(data.rating, c.rating) << qPrintable(paths[i]);
      if (c.label != -9) EXPECT_EQ(data.label, c.label) << qPrintable(paths[i]);
    }
    const XMPData unchecked = sidecarValues(paths[1], window.root().xmpConfig);
    EXPECT_LE(unchecked.rating, 0);
    EXPECT_LE(unchecked.label, 0);
  }
  window.root().featureSet = features;
  window.gui().centralStack->setCurrentIndex(0);
}

// The batch turns and flips: each writes the orientation it makes into the
// sidecar of every checked file and leaves the unchecked file alone; its
// undo puts the orientation before it back.
TEST_F(BatchCullingCommands, TurnsAndFlipsWriteTheOrientationOfTheCheckedFilesOnly) {
  window.thumbnailData()->model->setSelectionByPaths({paths[0], paths[2]}, true, false);
  ASSERT_EQ(window.thumbnailData()->model->checkedCount(), 2);
  QAction* undo = window.keyact().action_map.value(QStringLiteral("UndoFileOp"));
  ASSERT_TRUE(undo);

  struct Case {
    const char* action;
    int orientation;  // what the checked files hold afterwards
  } cases[] = {
      {"BatchRotate_90_CW", 6},   {"BatchRotate_90_CCW", 8}, {"BatchRotate_180", 3},
      {"BatchFlipHorizontal", 2}, {"BatchFlipVertical", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    trigger(c.action);
    for (int i : {0, 2})
      EXPECT_EQ(sidecarValues(paths[i], window.root().xmpConfig).orientation, c.orientation)
          << qPrintable(paths[i]);
    EXPECT_LE(sidecarValues(paths[1], window.root().xmpConfig).orientation, 1);
    undo->setEnabled(true);
    undo->trigger();
    for (int i : {0, 2})
      EXPECT_EQ(sidecarValues(paths[i], window.root().xmpConfig).orientation, 1) << qPrintable(paths[i]);
  }
}

// The shown file's turns and flips: each turns the view from where it
// stands and writes the orientation it shows into the file's sidecar.
TEST_F(BatchCullingCommands, TheShownFilesTurnsAndFlipsWriteWhatTheViewShows) {
  window.shownFile().setCurrentFile(paths[0], 0);
  struct Case {
    const char* action;
    int orientation;
  } cases[] = {
      {"Rotate_90_CW", 6}, {"Rotate_90_CW", 3},   {"Rotate_90_CCW", 6},
      {"Rotate_180", 8},   {"FlipHorizontal", 7}, {"FlipVertical", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    trigger(c.action);
    EXPECT_EQ(sidecarValues(paths[0], window.root().xmpConfig).orientation, c.orientation);
    EXPECT_LE(sidecarValues(paths[1], window.root().xmpConfig).orientation, 1);
  }
}

// The batch caption editor on the checked files: only the fields whose
// boxes are ticked are written, to the checked files only; a cancelled
// editor writes nothing.
TEST_F(BatchCullingCommands, TheCaptionEditorWritesTheTickedFieldsToTheCheckedFiles) {
  window.thumbnailData()->model->setSelectionByPaths({paths[0], paths[2]}, true, false);
  QAction* action = window.keyact().action_map.value(QStringLiteral("Batch_XMPIPTCEdit"));
  ASSERT_TRUE(action);

  struct Case {
    bool accept, title, description;
    const char* titleText;
    const char* descriptionText;
    const char* titleAfter;  // what the checked files hold afterwards
    const char* descriptionAfter;
  } cases[] = {
      {true, true, true, "Heron", "At dawn <b>&</b> low tide", "Heron", "At dawn <b>&</b> low tide"},
      {true, true, false, "Egret", "ignored", "Egret", "At dawn <b>&</b> low tide"},
      {true, false, true, "ignored", "Mist", "Egret", "Mist"},
      {false, true, true, "Cancelled", "Cancelled", "Egret", "Mist"},
  };
  // The boxes the editor opens with: none at first, then those of the last
  // accepted edit.
  QStringList ticksShown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titleText);
    int opened = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* editor = qobject_cast<KMO_IPTCEdit*>(QApplication::activeModalWidget());
      if (!editor) return;
      answer.stop();
      ++opened;
      if (!editor->setTitle || !editor->setDescription) return editor->reject();
      ticksShown << QStringLiteral("%1%2").arg(editor->setTitle->isChecked() ? "T" : "-",
                                               editor->setDescription->isChecked() ? "D" : "-");
      editor->setTitle->setChecked(c.title);
      editor->setDescription->setChecked(c.description);
      editor->titleEdit->setText(QString::fromUtf8(c.titleText));
      editor->descriptionEdit->setPlainText(QString::fromUtf8(c.descriptionText));
      if (c.accept)
        editor->accept();
      else
        editor->reject();
    });
    answer.start();
    action->setEnabled(true);
    action->trigger();
    ASSERT_EQ(opened, 1);
    for (int i : {0, 2}) {
      const XMPData data = sidecarValues(paths[i], window.root().xmpConfig, XMPF_TITLE | XMPF_DESCRIPTION);
      EXPECT_EQ(data.title, QString::fromUtf8(c.titleAfter)) << qPrintable(paths[i]);
      EXPECT_EQ(data.description, QString::fromUtf8(c.descriptionAfter)) << qPrintable(paths[i]);
    }
    const XMPData unchecked = sidecarValues(paths[1], window.root().xmpConfig, XMPF_TITLE | XMPF_DESCRIPTION);
    EXPECT_TRUE(unchecked.title.isEmpty() && unchecked.description.isEmpty());
  }
  EXPECT_EQ(ticksShown, QStringList({"--", "TD", "T-", "-D"}));
}

}  // namespace app_batch_culling_commands_test
