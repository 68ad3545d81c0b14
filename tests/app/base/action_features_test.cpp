// The action feature set formed from the preferences.
#include "app/base/action_features.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"

namespace {

// 0x1E is 0x2 | 0x4 | 0x8 | 0x10: by default SingleFileKeysAsBatch gives 0x4 in place of 0x1, and
// the benchmark bits 0x20 and 0x40 are off.
TEST(ActionFeatures, DefaultPreferencesGive0x1E) { EXPECT_EQ(makeFeaturesFromSettings(KMO_Prefs()), 0x1E); }

TEST(ActionFeatures, EachPreferenceSetsItsBits) {
  const struct {
    const char* key;
    qint32 value;
    qint32 expected;
  } cases[] = {
      {"SingleFileKeysAsBatch", 0, 0x1},  // exactly one of 0x1 and 0x4
      {"SingleFileKeysAsBatch", 1, 0x4},
      {"EnableLargeJumps", 1, 0x1 | 0x2},
      {"EnableQuickSubfolderOps", 1, 0x1 | 0x8},
      {"KMOOwnSelectionMode", 1, 0x1 | 0x10},
      {"BenchmarkModeEnabled", 33, 0x1 | 0x20 | 0x40},
      {"BenchmarkModeEnabled", 2, 0x1},
      {"BenchmarkModeEnabled", -1, 0x1},  // clamped to 0 first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
    KMO_Prefs prefs;
    // Without the defaults each row sees just its own key. SingleFileKeysAsBatch then counts as
    // off, which is why 0x1 appears in the rows for the other keys.
    prefs.ints.clear();
    prefs.ints.insert(pref_key_t(QString::fromLatin1(c.key)), c.value);
    EXPECT_EQ(makeFeaturesFromSettings(prefs), c.expected);
  }
}

}  // namespace
