/*
 * Checks the table of style sheets that fillStatusBarStyles builds for the bottom bar from a
 * background tone, a font size and the preferences. The helper builds a fresh table per call, and
 * the tests look entries up by key, comparing whole strings or telling fragments. Some entries are
 * finished style sheets, while others are templates that still carry numbered markers; the last
 * test keeps the two kinds apart.
 */
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The same tone goes to the font record and to the fill function, so the two cannot disagree
// within one table.
QHash<QString, QString> bottomBar(const KMO_Prefs& prefs, int tone, int bottomBarPt = 16) {
  kmo_fontinfo_t fonts;
  fonts.update(bottomBarPt, 14, tone);
  QHash<QString, QString> table;
  fillStatusBarStyles(table, prefs, fonts, tone);
  return table;
}

TEST(BottomBarStyles, ColoursTurnBetweenTones136And137) {
  struct row_t {
    int tone;
    const char *bar, *active, *checked, *disabled;
  };
  for (const row_t& r : {row_t{0, "#909090", "#808080", "#787878", "#8B8B8B"},
                         row_t{136, "#909090", "#808080", "#787878", "#8B8B8B"},
                         row_t{137, "#808080", "#888888", "#909090", "#787878"},
                         row_t{255, "#808080", "#888888", "#909090", "#787878"}}) {
    SCOPED_TRACE(r.tone);
    const QHash<QString, QString> t = bottomBar(KMO_Prefs(), r.tone);
    // The table is const, so looking up a missing key inserts nothing and yields an empty string;
    // the count would catch a key added or dropped unnoticed.
    EXPECT_EQ(t.size(), 20);
    EXPECT_EQ(t["statusbar_color"], r.bar);
    EXPECT_EQ(t["active_button_bg"], r.active);
    EXPECT_EQ(t["checked_button_bg"], r.checked);
    EXPECT_EQ(t["disabled_button_bg"], r.disabled);
    EXPECT_EQ(t["labelStyle"], QString("QLabel {font-size: 16pt; font-family: Tahoma; color: black; border: 2px "
                                       "solid %1;}").arg(r.bar));
    EXPECT_TRUE(t["iconButtonStyle"].contains(QString("border: 2px solid %1;\tborder-radius").arg(r.bar)));
  }
}

TEST(BottomBarStyles, ComboListScrollBarsAreLimitedTo6Through50) {
  struct row_t {
    int width, expect;
  };
  for (const row_t& r : {row_t{0, 6}, row_t{6, 6}, row_t{50, 50}, row_t{200, 50}}) {
    SCOPED_TRACE(r.width);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::ScrollBarsWidth, r.width);
    prefs.setInt(pref_key::ScrollBarsHeight, r.width);
    const QString combo = bottomBar(prefs, 64)["st_comboStyle"];
    // The leading semicolon matters: it keeps a rule such as "min-width: 6px;" from counting as
    // the width.
    EXPECT_TRUE(combo.contains(QString(";width: %1px;").arg(r.expect)));
    EXPECT_TRUE(combo.contains(QString("height: %1px;margin").arg(r.expect)));
    EXPECT_TRUE(combo.startsWith(" QComboBox {font-size: 16pt;"));
  }
}

// Tone 64 lies below the turn at 137, so the border is #808080, the checked button #787878 and the
// disabled one #8B8B8B. In the marker loop QString("%%1").arg(3) gives the literal text "%3",
// because arg replaces the "%1" part and leaves the first percent sign.
TEST(BottomBarStyles, ButtonsFromTheirTemplates) {
  const QHash<QString, QString> t = bottomBar(KMO_Prefs(), 64, 16);
  EXPECT_EQ(t["bwButtonStyle"],
            "QPushButton {font-size: 16pt; color: black; font-family: Tahoma; font-weight: 50; margin: 2px; border: "
            "2px solid #808080;\tborder-radius: 4px; background-color: #808080; } QPushButton:checked {color: white; "
            "background-color: #787878; } QPushButton:disabled {font-size: 16pt; color: #404040; border: 2px solid "
            "#8B8B8B; background-color: #8B8B8B;}");
  EXPECT_TRUE(t["bwButtonStyleBold"].contains("font-weight: 200;"));
  EXPECT_TRUE(t["bwButtonStyleBold"].contains("QPushButton:checked {color: red;"));
  EXPECT_TRUE(t["bwButtonStyle2"].contains("margin: 20px; margin-right: 18px;"));
  EXPECT_TRUE(t["iconButtonStyle2"].contains("margin: 2px; margin-right: 6px;"));
  EXPECT_TRUE(t["whiteFontButtonStyle"].contains("color: white; font-family"));
  EXPECT_TRUE(t["ratingButtonStyle"].contains("margin: 0px;"));
  // No percent sign left means that no marker was left unfilled.
  EXPECT_FALSE(t["ratingButtonStyle"].contains('%'));
  // The templates the bar fills itself keep every marker.
  for (const char* key : {"smallButtonStyle", "smallButtonStyleBold"})
    for (int m = 1; m <= 7; ++m) EXPECT_TRUE(t[key].contains(QString("%%1").arg(m))) << key << m;
  EXPECT_TRUE(t["smallButtonStyle2"].contains("%8px"));
  EXPECT_TRUE(t["labelButtonStyle"].contains("%4"));
  EXPECT_TRUE(t["labelButtonStyleDisabled"].endsWith("// %1-%2"));
}

}  // namespace
