// The logging, view, selection, menu, style and grid blocks inside a whole
// run of the preferences applier: their order, and the follow-up work of
// the finish that their marks ask for.
#include <gtest/gtest.h>

#include "app/base/action_features.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "tests/prefs/recording_applier_port.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

// A window with a file open, no start-up checks and the feature word its
// preferences give.
void prepare(RecordingPort& port) {
  port.window.ints[pref_key::ExtProgCheckStart] = 0;
  port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
  port.window.ints[pref_key::ColorManagement] = 1;
  for (const char* key : {"DebugLog", "DebugLogUseFile"}) port.window.ints[pref_key_t(key)] = 1;
  for (const char* key :
       {"ShiftClickRangeStart", "ShiftClickExpand", "ZoomAndPanWithinVisibleArea", "WheelDelta"})
    port.window.ints[pref_key_t(key)] = 0;
  port.window.ints[pref_key::BackgroundTone] = 64;
  port.window.ints[pref_key::FP_EdgeColor] = 1;
  port.window.ints[pref_key::FP_DetailColor] = 2;
  port.window.floats[pref_key::OeUeOpacity] = 0.5f;
  port.view.featureWord = quint32(makeFeaturesFromSettings(port.window));
  port.view.file = "/photos/a.cr2";
  port.view.folder = "/photos";
}

TEST(PrefsApplierViewBlocks, AnAcceptRunsTheBlocksInOrderAndACancelNone) {
  RecordingPort port;
  prepare(port);
  port.answer = [](RecordingPort&) { return 0; };
  KMO_PrefsApplier(port).run(-1);
  EXPECT_EQ(port.view.calls, QStringList{});

  port.answer = [](RecordingPort&) { return 1; };
  KMO_PrefsApplier(port).run(-1);
  const QStringList expected = {
      "action DebugLogFile 1",
      "logMode 1",
      "action DebugLog 1",  // debug log
      "selectionCount",
      "shiftClick 0 0",
      "xmpConfig",                                               // selection, XMP configuration
      QStringLiteral("features %1").arg(port.view.featureWord),  // unchanged feature word
      "overlayMenus",                                            // grid overlay menus
      "zoomPan 0",
      "wheel 0",
      "sceneColours 64 1 2 0.5",  // views and scenes
      "activeFile /photos/a.cr2",
      "mdFetcherThreads /photos"};  // list and metadata threads
  EXPECT_EQ(port.view.calls, expected);

  // The XMP configuration is rebuilt on every accept.
  port.view.calls.clear();
  KMO_PrefsApplier(port).run(-1);
  EXPECT_EQ(port.view.calls.count("xmpConfig"), 1);
  EXPECT_EQ(port.view.xmpGeneration, 3);
}

TEST(PrefsApplierViewBlocks, MarksOfTheViewBlocksReachTheFinish) {
  struct Case {
    const char* name;
    const char* key;
    qint32 value;
    int fpBits;
    QStringList finish;
  };
  const Case cases[] = {
      {"menus font restyles and reopens the current file",
       "MenusFont",
       2,
       0,
       {"flushRawCache", "reopenCurrent"}},
      {"a focus-peaking mode forbidding the shown kind reopens the selected file, whose new display shader "
       "asks for a forced refresh",
       "FPMode",
       4,
       2,
       {"open /photos/a.cr2", "forceRefresh", "updateAll"}},
      {"a focus-peaking colour repaints", "FP_DetailColor", 3, 0, {"updateAll"}},
  };
  for (const Case& c : cases) {
    RecordingPort port;
    prepare(port);
    port.window.ints[pref_key::FPMode] = 6;
    port.view.fpBits = c.fpBits;
    port.answer = [&c](RecordingPort& p) {
      p.dialog.ints[pref_key_t(c.key)] = c.value;
      return 1;
    };
    KMO_PrefsApplier(port).run(-1);
    EXPECT_EQ(port.afterDialog(), c.finish) << c.name;
  }
}

}  // namespace
