#include "app/base/kmo_fontinfo.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include "app/base/kmo_prefs.h"

TEST(FontInfo, StartsAtFixedSizesBeforeThePreferencesApply) {
  const kmo_fontinfo_t fonts;
  EXPECT_EQ(fonts.bottomBarFontSize, 14);
  EXPECT_EQ(fonts.sideBarFontSize, 14);
  EXPECT_EQ(fonts.panelFontSize, 14);
  EXPECT_EQ(fonts.largePanelFontSize, 18);
  EXPECT_EQ(fonts.backgroundTone, 64);
  const QFontMetrics bold(QFont(kmo_interface_font_family(), 14, 75));
  EXPECT_EQ(fonts.bottomBarBoldMetrics.horizontalAdvance("Kelmora"), bold.horizontalAdvance("Kelmora"));
  EXPECT_EQ(fonts.bottomBarCharWidth, fonts.bottomBarMetrics.horizontalAdvance('M'));
  EXPECT_EQ(fonts.sideBarLineHeight, fonts.sideBarMetrics.height());
  EXPECT_GT(fonts.sideBarLineHeight, 0);
}

TEST(FontInfo, InterfaceFamilyIsInstalled) {
  EXPECT_TRUE(QFontDatabase().families().contains(kmo_interface_font_family()));
}

TEST(FontInfo, FollowsThePreferences) {
  KMO_Prefs prefs;
  prefs.setInt("BottomBarFont", 2);
  prefs.setInt("SideBarFont", 4);
  prefs.setInt("BackgroundTone", 120);
  const kmo_fontinfo_t fonts = kmo_fontinfo_t::fromPrefs(prefs);
  EXPECT_EQ(fonts.bottomBarFontSize, 18);
  EXPECT_EQ(fonts.sideBarFontSize, 18);
  EXPECT_EQ(fonts.panelFontSize, 18);
  EXPECT_EQ(fonts.largePanelFontSize, 27);
  EXPECT_EQ(fonts.backgroundTone, 120);
  EXPECT_GT(fonts.sideBarLineHeight, kmo_fontinfo_t().sideBarLineHeight);
}
