// The overlay-grid menu offered by the preferences.
#include "app/base/overlay_grid_menu.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Reduces a menu to "index:text" for its offered entries, so that one list comparison covers which
// rows are offered, their order and their texts. The tests set the bit mask in the preferences,
// build the menu from it and compare; the custom size text is also checked alone.
QStringList offeredTexts(const OverlayGridMenu& menu) {
  QStringList texts;
  for (const OverlayGridMenuEntry& e : menu.entries)
    if (e.offered) texts.append(QStringLiteral("%1:%2").arg(e.index).arg(e.text));
  return texts;
}

// Bit n of the mask offers row n: 48 is 16 + 32, so rows 4 and 5. Rows not offered still have an
// entry.
TEST(OverlayGridMenu, MaskSelectsRowsAndCustomRowsShowTheirSize) {
  const struct {
    qint32 mask;
    QStringList offered;
  } cases[] = {
      {3, {"0:Golden ratio", "1:3x3"}},  // the default mask
      {48, {"4:11x8", "5:15x11"}},       // only the custom grids, default sizes
      {63, {"0:Golden ratio", "1:3x3", "2:4x4", "3:5x5", "4:11x8", "5:15x11"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::OverlayGridBitMask, c.mask);
    const OverlayGridMenu menu = overlayGridMenu(prefs);
    EXPECT_TRUE(menu.visible);
    EXPECT_EQ(menu.entries.size(), KMO_Prefs::overlay_table_size);
    EXPECT_EQ(offeredTexts(menu), c.offered);
  }
}

TEST(OverlayGridMenu, ZeroMaskHidesTheSubmenuAndLeavesTheActions) {
  KMO_Prefs prefs;
  prefs.setInt(pref_key::OverlayGridBitMask, 0);
  const OverlayGridMenu menu = overlayGridMenu(prefs);
  EXPECT_FALSE(menu.visible);
  EXPECT_TRUE(menu.entries.isEmpty());
}

TEST(OverlayGridMenu, CustomSizeTexts) {
  // The columns are the low byte and the rows the next one: 2059 = 8 * 256 + 11 gives 11x8, and
  // 2831 = 11 * 256 + 15 gives 15x11.
  EXPECT_EQ(customOverlayGridText(2059), QStringLiteral("11x8"));
  EXPECT_EQ(customOverlayGridText(2831), QStringLiteral("15x11"));
  EXPECT_EQ(customOverlayGridText(0), QStringLiteral("0x0"));
}

}  // namespace
