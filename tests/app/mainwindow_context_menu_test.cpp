// The file context menu's chosen entry reaches the window's commands: each
// rating, label and turn entry writes its value into the sidecar of the
// file the menu was opened on, and of no other file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "tests/support/xmp/sidecar_values.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_mainwindow_context_menu_test {

TEST(FileContextMenu, EachEntryActsOnTheFileItWasOpenedOn) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.setStartupState(1);
  window.thumbnailData()->decoder->fetchPaused = 1;
  kmo_window_state_t state = window.stateForTest();
  state.prefs.ints[pref_key::UseXMP] = 1;
  state.prefs.ints[pref_key::XMPReadonly] = 0;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green"};
  layout.width = 60;
  layout.height = 40;
  QStringList paths;
  for (const char* name : {"a.dng", "b.dng"}) {
    paths << QDir(dir.path()).filePath(QString::fromLatin1(name));
    ASSERT_TRUE(kmo::test::writeColourBarDng(paths.back().toStdString(), layout));
  }
  deliverNewList(window, dir.path(), paths);

  struct Case {
    const char* action;
    int rating, label, orientation;  // what b.dng's sidecar holds afterwards (-9: not asked)
  } cases[] = {
      {"XmpRating4", 4, -9, -9},       {"XmpRatingMinus", 3, -9, -9},   {"XmpRatingPlus", 4, -9, -9},
      {"XMPRReject", -1, -9, -9},      {"XMPNoRating", 0, -9, -9},      {"Batch_XmpRating2", 2, -9, -9},
      {"XMPLabelReview", -9, 4, -9},   {"Batch_XMPLabelSelect", -9, 1, -9}, {"XMPNoLabel", -9, 0, -9},
      // Each turn from the file's own orientation, which the paused reader
      // does not read again.
      {"Rotate_90_CW", -9, -9, 6},     {"Rotate_180", -9, -9, 3},       {"BatchRotate_90_CCW", -9, -9, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    window.contextMenuActivated(QString::fromLatin1(c.action), paths[1], QString());
    const XMPData data = sidecarValues(paths[1], window.xmpConfig());
    if (c.rating != -9) EXPECT_EQ(data.rating, c.rating);
    if (c.label != -9) EXPECT_EQ(data.label, c.label);
    if (c.orientation != -9) EXPECT_EQ(data.orientation, c.orientation);
    const XMPData other = sidecarValues(paths[0], window.xmpConfig());
    EXPECT_LE(other.rating, 0);
    EXPECT_LE(other.label, 0);
  }
  EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("a.xmp")));
}

}  // namespace app_mainwindow_context_menu_test
