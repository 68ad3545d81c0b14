/*
 * Checks the style sheets that setupInformationWindows makes for the information panels from the
 * preferences and the font record. The interface colour index selects a grey tone, from which the
 * backgrounds, contrast greys and light or dark icons follow, while scroll bar and font sizes are
 * bounded separately. One test skips the preferences and hands a theme record straight to
 * setupInformationPanels. Expected greys are computed with the same contrastGrey helper, so those
 * checks cover which tone and shift are used, not the helper's own arithmetic.
 */
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/info_theme.h"
#include "prefs/base/style_factory.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The tone 64 goes into the font record alone; the panel grey comes from InterfaceColor in the
// preferences.
QHash<QString, QString> information(const KMO_Prefs& prefs, int sideBarPt = 14) {
  kmo_fontinfo_t fonts;
  fonts.update(16, sideBarPt, 64);
  QHash<QString, QString> table;
  setupInformationWindows(table, prefs, fonts);
  return table;
}

// An index below 0 acts like 0 and one above the range like the last, so -3 gives tone 0 and 999
// gives tone 250. The variants do not all turn at the same index: at tone 32 the tree branches are
// already white while the triangles are still gray.
TEST(InformationStyles, InterfaceColourIndexIsBoundedAndChoosesTheVariants) {
  struct row_t {
    int interfaceColor, tone;
    const char* iconSuffix;
    bool grayBranches, whiteBranches, grayTriangles;
    int headingShift;
  };
  const row_t rows[] = {
      {-3, 0, "-white", true, false, true, 30},   {0, 0, "-white", true, false, true, 30},
      {1, 32, "-white", false, true, true, 30},   {3, 85, "-white", false, true, false, 30},
      {4, 160, "", false, false, false, 40},      {6, 250, "", false, false, false, 40},
      {7, 250, "", false, false, false, 40},      {999, 250, "", false, false, false, 40},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.interfaceColor);
    KMO_Prefs prefs;
    // Written into the map directly, so that -3 and 999 arrive at the style code unchanged.
    prefs.ints[pref_key::InterfaceColor] = r.interfaceColor;
    const QHash<QString, QString> t = information(prefs);
    // QColor::name gives lower-case "#rrggbb", so tone 85 is "#555555" and tone 250 "#fafafa".
    const QString base = QColor(r.tone, r.tone, r.tone).name();
    EXPECT_EQ(t["basePanelBackground"], base);
    EXPECT_EQ(t["FilterSortWidget"], "QWidget {background: " + base + "; border: 0px solid " + base + "; margin: 0;}");
    EXPECT_EQ(t["FilterIconSuffix"], r.iconSuffix);
    EXPECT_EQ(t["folderViewStyleBasic"].contains("tr-close-gray.png"), r.grayBranches);
    EXPECT_EQ(t["folderViewStyleBasic"].contains("tr-open-white.png"), r.whiteBranches);
    // The light interfaces have no branch rule at all, rather than one with other icons.
    EXPECT_EQ(t["folderViewStyleBasic"].contains("QTreeView::branch"), r.grayBranches || r.whiteBranches);
    EXPECT_EQ(t["FilterCategoryList"].contains("triangle-right-12-gray.png"), r.grayTriangles);
    EXPECT_TRUE(t["FilterFileHeadingLabel"].contains("color: " + contrastGrey(r.tone, r.headingShift) + ";}"));
    EXPECT_TRUE(t["folderViewStyleBasic"].contains(r.tone >= 160 ? "QLineEdit { background: black; color: white;}"
                                                                  : "QLineEdit { background: white; color: black;}"));
    // The title bars of the panels take the interface grey.
    EXPECT_TRUE(t["buttonStyleHz"].contains("background-color: " + base + ";}"));
  }
}

// A theme record left as made is interface colour 0 on black: the panels
// take the grey tree branches and the light line edit of the darkest
// interface.
TEST(InformationStyles, AThemeLeftAsMadeIsTheDarkestInterface) {
  kmo_fontinfo_t fonts;
  fonts.update(16, 14, 64);
  info_theme_t theme;
  // This colour is no grey, so it cannot come from a tone; finding it in the branch rule below
  // proves that base is used as handed in.
  theme.base = QStringLiteral("#123456");
  QHash<QString, QString> table;
  setupInformationPanels(table, theme, fonts);
  const QString folders = table["folderViewStyleBasic"];
  EXPECT_TRUE(folders.contains("tr-close-gray.png"));
  EXPECT_FALSE(folders.contains("tr-open-white.png"));
  EXPECT_TRUE(folders.contains("QLineEdit { background: white; color: black;}"));
  EXPECT_TRUE(folders.contains("QTreeView::branch { background: #123456;}"));
}

// Width and height are bounded to 6 through 50 independently: in the first row the width rises
// from 0 to 6 while the height drops from 51 to 50.
TEST(InformationStyles, ScrollBarSizesAreBounded) {
  struct row_t {
    int width, height, expectWidth, expectHeight;
  };
  for (const row_t& r : {row_t{0, 51, 6, 50}, row_t{80, 5, 50, 6}, row_t{12, 20, 12, 20}}) {
    SCOPED_TRACE(r.width);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::ScrollBarsWidth, r.width);
    prefs.setInt(pref_key::ScrollBarsHeight, r.height);
    const QHash<QString, QString> t = information(prefs);
    // These four sheets have to agree, as they hold the same scroll bar rules.
    for (const char* key : {"exifTableView", "FilterCategoryList", "folderViewStyleBasic", "favoriteFolderListStyleDrag"}) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(t[key].contains(QString(";width: %1px;").arg(r.expectWidth)));
      EXPECT_TRUE(t[key].contains(QString("height: %1px;margin: 0px 8px").arg(r.expectHeight)));
    }
  }
}

// Size 8 gives 7 for the cells, while 9 and 12 are taken as they are. The header is one point
// larger than the cells in all three rows.
TEST(InformationStyles, StatisticsFontSizesFollowTheSidePanelSize) {
  struct row_t {
    int sideBarPt, table, header;
  };
  for (const row_t& r : {row_t{8, 7, 8}, row_t{9, 9, 10}, row_t{12, 12, 13}}) {
    SCOPED_TRACE(r.sideBarPt);
    const QHash<QString, QString> t = information(KMO_Prefs(), r.sideBarPt);
    for (const char* key : {"statsTable", "statsTableDim"}) {
      EXPECT_TRUE(t[key].contains(QString("font-size: %1pt; font-family: Tahoma; gridline-color:").arg(r.table)));
      EXPECT_TRUE(t[key].contains(QString("font-weight: 50; font-size: %1pt; padding-left").arg(r.header)));
    }
  }
}

// The header is compared against the level of the grid lines, not against the panel tone. Below
// 119 the shifts are 50 for the header and 20 for the dimmed text, from 119 on they are 60 and 30.
TEST(InformationStyles, StatisticsHeaderTurnsOnTheGridLevel) {
  for (int ci : {2, 4}) {
    SCOPED_TRACE(ci);
    KMO_Prefs prefs;
    prefs.setInt(pref_key::InterfaceColor, ci);
    const QHash<QString, QString> t = information(prefs);
    int gridLevel = 0;
    // Called for its third argument, which receives the grey level; the returned colour is not
    // needed.
    contrastGrey(interfaceTone(ci), 10, &gridLevel);
    EXPECT_EQ(t["statsTableHeaderColor"], contrastGrey(gridLevel, gridLevel < 119 ? 50 : 60));
    EXPECT_TRUE(t["statsTableDim"].contains(
        "color: " + contrastGrey(gridLevel, gridLevel < 119 ? 20 : 30) + "; font-size:"));
  }
}

TEST(InformationStyles, DialogTemplatesStayUnfilledAndFixedSizesAreFilled) {
  const QHash<QString, QString> t = information(KMO_Prefs());
  // arg replaces all occurrences of the lowest marker, so the first call fills both font sizes and
  // the second fills the radius.
  EXPECT_EQ(t["DialogdialogStyle"].arg(12).arg(6).count("font-size: 12pt;"), 2);
  EXPECT_TRUE(t["DialogdialogStyle"].arg(12).arg(6).contains("border-radius: 6px;"));
  EXPECT_TRUE(t["FileFilterLabeCheckboxlStyle"].contains("%3"));
  // Qt reads two digits after the percent sign, so this is marker ten and not "%1" followed by a
  // zero.
  EXPECT_TRUE(t["st_xmpLabelButtonStyle"].endsWith("// %10"));
  EXPECT_EQ(t["stf_programFoundDialogLight"].count("13pt"), 5);
  EXPECT_EQ(t["stf_programFoundDialogDark"].count("13pt"), 5);
  EXPECT_FALSE(t["stf_programFoundDialogDark"].contains('%'));
  EXPECT_TRUE(t["DateRangeEditField"].contains(";\tbackground-color: "));
}

}  // namespace
