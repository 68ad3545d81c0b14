// The opening road's settings and extension tables read from the
// preferences store: each read sees the store as it is at that moment.
#include "browse/opening/base/kmo_prefs_settings.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(PrefsSettings, ReadsTheStoreAtTheMomentOfUse) {
  KMO_Prefs prefs;
  KMO_PrefsSettings settings(prefs);
  // Keys the store does not fill with defaults.
  const pref_key_t intKey = pref_key_t::fromStored(QStringLiteral("UnstoredCount"));
  const pref_key_t textKey = pref_key_t::fromStored(QStringLiteral("UnstoredText"));

  // Missing: the caller's default, an empty text.
  EXPECT_EQ(settings.intValue(intKey, 7), 7);
  EXPECT_TRUE(settings.stringValue(textKey).isEmpty());

  // Stored after the adapter was made, including values the clamp limits.
  const struct {
    int stored, clamped;
  } cases[] = {{3, 3}, {0, 0}, {-4, 0}, {2000000, 999999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs.ints[intKey] = c.stored;
    EXPECT_EQ(settings.intValue(intKey, 7), c.stored);
    EXPECT_EQ(settings.clampedValue(intKey, 7), c.clamped);
  }
  prefs.strings[textKey] = QStringLiteral("/photos/day1");
  EXPECT_EQ(settings.stringValue(textKey), QStringLiteral("/photos/day1"));
}

TEST(PrefsSettings, ExtensionTablesFollowTheStore) {
  KMO_Prefs prefs;
  KMO_PrefsSettings settings(prefs);
  EXPECT_EQ(settings.buildFileExtData().pairingJpegMasks, QStringList({"*.jpg"}));
  prefs.ints[pref_key::JoinRawAndJpeg] = 0;
  const extFileListInfo_t tables = settings.buildFileExtData();
  EXPECT_TRUE(tables.pairingJpegMasks.isEmpty());
  EXPECT_EQ(tables.standaloneMasks.mid(0, 2), QStringList({"*.jpg", "*.jpeg"}));
}

}  // namespace
