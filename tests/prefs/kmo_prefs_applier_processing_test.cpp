// The colour, cache, decoding and XMP blocks inside a whole applier run:
// what one block leaves for a later one, and what the finish does with it.
#include <gtest/gtest.h>

#include "prefs/base/kmo_prefs_applier.h"
#include "tests/prefs/recording_applier_port.h"
#include "vocab/pref_keys.h"

namespace {

void quietChecks(RecordingPort& port) {
  port.window.ints[pref_key::ExtProgCheckStart] = 0;
  port.window.ints[pref_key::GlobalFoldersCheckStart] = 0;
}

TEST(PrefsApplierProcessing, MapsRebuiltForTheDisplayRepublishTheThumbnailProfile) {
  RecordingPort port;
  quietChecks(port);
  port.window.ints[pref_key::ColorManagement] = 1;
  port.window.ints[pref_key::CMDefaultProfile] = 1;
  port.window.ints[pref_key::CMProfileForThumbnails] = 2;
  port.processing.publishedSpace = 1;
  port.answer = [](RecordingPort& p) {
    p.dialog.ints[pref_key::CMDefaultProfile] = 0;
    p.dialog.strings[pref_key::CMManualProfilePath] = "/icc/monitor.icc";
    return 1;
  };
  KMO_PrefsApplier applier(port);
  applier.run(-1);
  const QStringList& calls = port.processing.calls;
  const int rebuilt = calls.indexOf("displayProfiles 1 -1 1");
  const int published = calls.indexOf("thumbProfile 1 icc1 64");
  ASSERT_GE(rebuilt, 0) << calls.join(" | ").toStdString();
  EXPECT_GT(published, rebuilt) << calls.join(" | ").toStdString();
  EXPECT_TRUE(applier.marks().redisplay);
}

TEST(PrefsApplierProcessing, WithColourManagementOffEveryAcceptRedisplays) {
  RecordingPort port;
  quietChecks(port);
  port.window.ints[pref_key::ColorManagement] = 0;
  port.window.ints[pref_key::OEUseLinearityLimit] = 0;
  KMO_PrefsApplier(port).run(-1);
  EXPECT_TRUE(port.afterDialog().contains("redisplay")) << port.afterDialog().join(" | ").toStdString();
}

TEST(PrefsApplierProcessing, XTransSpeedReopensOnlyAnXTransFile) {
  for (const bool xtrans : {true, false}) {
    RecordingPort port;
    quietChecks(port);
    port.window.ints[pref_key::ColorManagement] = 1;
    port.window.ints[pref_key::HighSpeedXTrans] = 0;
    port.processing.xtrans = xtrans;
    port.answer = [](RecordingPort& p) {
      p.dialog.ints[pref_key::HighSpeedXTrans] = 1;
      return 1;
    };
    KMO_PrefsApplier(port).run(-1);
    EXPECT_EQ(port.afterDialog().contains("reopenCurrent"), xtrans) << xtrans;
  }
}

}  // namespace
