/*
 * Checks the sizes and metrics in kmo_fontinfo_t as default-constructed, as read from preferences
 * by fromPrefs, and after update is given sizes directly. Expected widths and heights are measured
 * afresh with QFontMetrics, so no pixel value that depends on the installed font is written down.
 * The panel sizes take no input of their own: they follow the side bar size.
 */
#include "app/base/kmo_fontinfo.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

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

// A size preference below one point still gives a one-point font, never
// the toolkit's default size.
TEST(FontInfo, TheInterfaceFontIsAtLeastOnePoint) {
  const struct {
    int asked, points;
  } cases[] = {{-4, 1}, {0, 1}, {1, 1}, {2, 2}, {13, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const QFont font = kmo_interface_font(c.asked, QFont::Bold);
    EXPECT_EQ(font.pointSize(), c.points);
    EXPECT_EQ(font.family(), kmo_interface_font_family());
    EXPECT_EQ(font.weight(), int(QFont::Bold));
  }
}

// Qt quietly substitutes another family for one it cannot find, and the metric comparisons would
// still agree with each other then, so the font database is asked directly.
TEST(FontInfo, InterfaceFamilyIsInstalled) {
  EXPECT_TRUE(QFontDatabase().families().contains(kmo_interface_font_family()));
}

TEST(FontInfo, FollowsThePreferences) {
  KMO_Prefs prefs;
  // The stored values are steps on a scale, not points, and the scales differ: bottom bar step 2
  // and side bar step 4 both give 18.
  prefs.setInt(pref_key::BottomBarFont, 2);
  prefs.setInt(pref_key::SideBarFont, 4);
  prefs.setInt(pref_key::BackgroundTone, 120);
  const kmo_fontinfo_t fonts = kmo_fontinfo_t::fromPrefs(prefs);
  EXPECT_EQ(fonts.bottomBarFontSize, 18);
  EXPECT_EQ(fonts.sideBarFontSize, 18);
  EXPECT_EQ(fonts.panelFontSize, 18);
  EXPECT_EQ(fonts.largePanelFontSize, 27);
  EXPECT_EQ(fonts.backgroundTone, 120);
  EXPECT_GT(fonts.sideBarLineHeight, kmo_fontinfo_t().sideBarLineHeight);
}

TEST(FontInfo, UpdateRefreshesEverySizeAndMetric) {
  // Side bar size and the large panel size expected from it, one and a half times as much: 10
  // gives 15.
  const int large[][2] = {{10, 15}, {12, 18}, {14, 21}, {16, 24}, {18, 27}};
  for (const auto& row : large) {
    SCOPED_TRACE(row[0]);
    kmo_fontinfo_t fonts;
    fonts.update(16, row[0], 5);
    EXPECT_EQ(fonts.bottomBarFontSize, 16);
    EXPECT_EQ(fonts.sideBarFontSize, row[0]);
    EXPECT_EQ(fonts.panelFontSize, row[0]);
    EXPECT_EQ(fonts.largePanelFontSize, row[1]);
    EXPECT_EQ(fonts.backgroundTone, 5);
    const QFontMetrics side(kmo_interface_font(row[0]));
    const QFontMetrics largeFont(kmo_interface_font(row[1]));
    // The small bottom bar font is one point below the bottom bar size, here 16 - 1 = 15.
    const QFontMetrics small(kmo_interface_font(15));
    EXPECT_EQ(fonts.sideBarLineHeight, side.height());
    EXPECT_EQ(fonts.sideBarCharWidth, side.horizontalAdvance('M'));
    EXPECT_EQ(fonts.largePanelMetrics.height(), largeFont.height());
    EXPECT_EQ(fonts.panelMetrics.height(), side.height());
    EXPECT_EQ(fonts.bottomBarSmallMetrics.horizontalAdvance("Kelmora"), small.horizontalAdvance("Kelmora"));
  }
}
