/*
 * Checks the colours and style sheets that setupBackground derives from the background tone and
 * the selection settings. The background helper runs it on a set of preferences and returns the
 * filled table, which the tests then search by key. Some expectations are fixed numbers for the
 * theme built by defaultTheme; others are computed with contrastGrey, so they check which step is
 * used and not the grey itself. The helpers titleBarMidTone, itemBorder and checkedFilesTint are
 * also called directly with edge values.
 */
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Gives the "#rrggbb" text in lower case, the form in which the table holds its colours. The value
// must lie within 0 to 255, as QColor is invalid outside that range.
QString grey(int v) { return QColor(v, v, v).name(); }

// Border mode 2 is the default because it draws the rounded cell frame, which the regular
// expression for the active cell further down can tell apart from the active border.
QHash<QString, QString> background(KMO_Prefs& prefs, int borderMode = 2) {
  kmo_fontinfo_t fonts;
  // The tone reaches setupBackground twice, through the fonts and through the preferences, so both
  // are fed from the same entry. A test that wants another tone must set it before calling this
  // helper.
  fonts.update(16, 14, prefs.ints.value(pref_key::BackgroundTone));
  QHash<QString, QString> table;
  setupBackground(table, prefs, fonts, borderMode);
  return table;
}

// The fixed numbers in these tests rest on this theme, above all on tone 64 and contrast 5.
// Changing a value here means working them out again.
KMO_Prefs defaultTheme() {
  KMO_Prefs prefs;
  prefs.setInt(pref_key::BackgroundTone, 64);
  prefs.setInt(pref_key::FilmstripSelectedItemContrast, 5);
  prefs.setInt(pref_key::FilmstripActiveItemBorder, 0);
  prefs.setInt(pref_key::SelectedFilesColor, 1);
  prefs.setInt(pref_key::ScrollBarsWidth, 12);
  prefs.setInt(pref_key::ScrollBarsHeight, 12);
  return prefs;
}

TEST(BackgroundStyles, DefaultThemeGreys) {
  KMO_Prefs prefs = defaultTheme();
  const QHash<QString, QString> t = background(prefs);
  // A lookup in the const table gives an empty string for a missing key, so a key that was never
  // filled fails its comparison without adding an entry.
  EXPECT_EQ(t["globalBackground"], grey(64));
  EXPECT_EQ(t["gridSelectedBackground"], grey(108));
  EXPECT_EQ(t["gridSelectionStartedBackground"], grey(85));
  EXPECT_EQ(t["stripSelectionStartedBackground"], grey(85));
  EXPECT_EQ(t["filmstripSelectedBackground"], grey(96));
  EXPECT_EQ(t["filmstripHoverBackground"], grey(74));
  EXPECT_EQ(t["filmstripForeground"], grey(214));
  EXPECT_EQ(t["filmstripIconColor"], grey(120));
  EXPECT_EQ(t["filmstripIconFontColor"], grey(159));
  EXPECT_EQ(t["filmgridSelectedForeground"], grey(255));
  EXPECT_EQ(t["filmstripSelectedForeground"], grey(255));
  EXPECT_EQ(t["filmstripBadge"], grey(74));
  EXPECT_EQ(t["filmsStripBadgeSel"], grey(107));
  EXPECT_EQ(t["filmCheckedForeground"], grey(243));
  // SelectedFilesColor 1 is the red tint: red rises above the equal green and blue channels. On a
  // selected cell the gap widens, from 86 against 59 to 108 against 53.
  EXPECT_EQ(t["filmCheckedBackground"], QColor(86, 59, 59).name());
  EXPECT_EQ(t["filmCheckedSelectedBackground"], QColor(108, 53, 53).name());
  EXPECT_TRUE(t["mainWindowStyle"].startsWith("QMainWindow {background: " + grey(72) + "; }"));
  EXPECT_TRUE(t["secondaryViewStyle"].startsWith("QGraphicsView { margin: 0 0 0 0; background: " + grey(72) + ";}"));
  // Active cell, selected cell frame and the rounded cell frame of border mode 2.
  const QString active = QColor(185, 75, 75).name();
  // Contrast 5 is above the point where the active border turns from grey to red, so grid and
  // filmstrip share this tinted colour. The text is compared literally, spaces included.
  EXPECT_TRUE(t["filmgridStyle"].contains("QListView::item:active { background: " + grey(85) +
                                          "; border: 2px solid " + active + "; }"));
  EXPECT_TRUE(t["filmstripStyle"].contains("QListView::item:active { background: " + grey(85) +
                                           "; border: 2px solid " + active + "; }"));
  // The frame is derived from the selection's grey: 171 is also what itemBorder(64, 108, 25, 0)
  // gives in ItemBorderColours. The filmstrip has a darker selection, 96, and so a darker frame,
  // 145.
  EXPECT_TRUE(t["filmgridStyle"].contains("QListView::item:selected {color: " + grey(255) + "; background: " +
                                          grey(108) + "; border: 2px solid " + grey(171) + ";}"));
  EXPECT_TRUE(t["filmstripStyle"].contains("QListView::item:selected {color: " + grey(255) + "; background: " +
                                           grey(96) + "; border: 2px solid " + grey(145) + ";}"));
  EXPECT_TRUE(t["filmgridStyle"].contains("QListView::item {color: " + grey(214) + " ;  border: 2px solid " +
                                          grey(108) + "; border-radius: 5px; padding: 8px;"));
  EXPECT_TRUE(t["filmstripStyle"].contains("border-radius: 5px; padding: 3px;"));
  // The colour of checked and selected cells closes both sheets. The position matters, since a
  // later style sheet rule wins over an earlier one of equal specificity. The two endings differ
  // by one space before the brace.
  EXPECT_TRUE(t["filmgridStyle"].endsWith("color: " + t["filmCheckedSelectedForeground"] + "; } "));
  EXPECT_TRUE(t["filmstripStyle"].endsWith("color: " + t["filmCheckedSelectedForeground"] + ";} "));
  // The title-bar keys of the background grey land in the same table.
  EXPECT_EQ(t["DockSuffix"], "-white");
}

TEST(BackgroundStyles, ImageWindowStepTurnsAtTone6AndScrollBarsAreBounded) {
  struct row_t {
    int tone, step, scrollWidth, width;
  };
  // The first two rows sit on either side of the turn: tone 5 takes a step of 1, tone 6 a step of
  // 4. Their widths test the bounds, 0 being raised to 6 and 80 cut to 50, while 30 passes
  // unchanged.
  for (const row_t& r : {row_t{5, 1, 0, 6}, row_t{6, 4, 80, 50}, row_t{200, 4, 30, 30}}) {
    SCOPED_TRACE(r.tone);
    KMO_Prefs prefs = defaultTheme();
    prefs.setInt(pref_key::BackgroundTone, r.tone);
    prefs.setInt(pref_key::ScrollBarsWidth, r.scrollWidth);
    prefs.setInt(pref_key::ScrollBarsHeight, r.scrollWidth);
    const QHash<QString, QString> t = background(prefs);
    const QString step = contrastGrey(r.tone, r.step);
    EXPECT_TRUE(t["mainWindowStyle"].startsWith("QMainWindow {background: " + step + "; }"));
    EXPECT_TRUE(t["secondaryViewStyle"].contains("background: " + step + ";}"));
    // The leading semicolon keeps this from matching a longer property name that ends in width,
    // such as min-width.
    const QString width = QString(";width: %1px;").arg(r.width);
    const QString height = QString("height: %1px;margin: 0px 8px").arg(r.width);
    EXPECT_TRUE(t["baseScrollBars"].contains(width));
    EXPECT_TRUE(t["baseScrollBars"].contains(height));
    // The scroll bar rules are the beginning of the grid's own sheet, so the bounded sizes apply
    // there too.
    EXPECT_TRUE(t["filmgridStyle"].startsWith(t["baseScrollBars"] + " QListView"));
  }
}

TEST(BackgroundStyles, MidToneTitleBarsOnlyFrom71To99) {
  for (int tone : {70, 100}) EXPECT_FALSE(titleBarMidTone(tone)) << tone;
  for (int tone : {71, 85, 99}) EXPECT_TRUE(titleBarMidTone(tone)) << tone;
  // Tone 99 keeps light title text on its light bar; tone 100 turns dark.
  for (int tone : {99, 100}) {
    SCOPED_TRACE(tone);
    KMO_Prefs prefs = defaultTheme();
    prefs.setInt(pref_key::BackgroundTone, tone);
    const QHash<QString, QString> t = background(prefs);
    int bar = 0;
    // The third argument receives the grey as a number, which is needed here to compare
    // brightness.
    contrastGrey(tone, 20, &bar);
    // Cuts the colour out of the sheet: the text after the first "color: " up to the next
    // semicolon. One channel is enough as brightness, because the title is a grey.
    const int title = QColor(t["DockWidgetTitle"].section("color: ", 1).section(';', 0, 0)).red();
    EXPECT_EQ(title > bar, tone == 99);
    EXPECT_EQ(t["DockSuffix"], tone == 99 ? "-white" : "");
  }
}

TEST(BackgroundStyles, SelectionContrastSteps) {
  struct row_t {
    int contrast, selectionStep, hoverStep, foregroundStep;
  };
  // The steps grow with the contrast c: 4c for the selection, c for hovering and 50 + 8c for the
  // text. Contrast 1 gives 4, 1 and 58. At 40 the selection would reach 160 but is held at 100,
  // while hover and text go on to 40 and 370.
  for (const row_t& r : {row_t{0, 0, 0, 50}, row_t{1, 4, 1, 58}, row_t{40, 100, 40, 370}}) {
    SCOPED_TRACE(r.contrast);
    KMO_Prefs prefs = defaultTheme();
    prefs.setInt(pref_key::FilmstripSelectedItemContrast, r.contrast);
    const QHash<QString, QString> t = background(prefs);
    int gS = 0;
    // This check also fills gS, so it has to stay ahead of the ones below. The text step starts
    // from the selection's grey, not from the background.
    EXPECT_EQ(t["gridSelectedBackground"], contrastGrey(64, r.selectionStep, &gS));
    EXPECT_EQ(t["filmstripHoverBackground"], contrastGrey(64, r.hoverStep));
    EXPECT_EQ(t["filmgridSelectedForeground"], contrastGrey(gS, r.foregroundStep));
    if (r.contrast < 2) {
      // The active cell is a grey step from the selection on low contrasts.
      EXPECT_TRUE(t["filmgridStyle"].contains("border: 2px solid " + contrastGrey(gS, 4 * r.contrast) + "; }"));
      int sSt = 0;
      // The filmstrip differs from the grid here: its border is a fixed step of 20, counted from a
      // grey that lies 2 times the contrast away from the background.
      contrastGrey(64, 2 * r.contrast, &sSt);
      EXPECT_TRUE(t["filmstripStyle"].contains("border: 2px solid " + contrastGrey(sSt, 20) + "; }"));
    }
  }
}

// The active cell's border: a grey step below contrast 2, a red tint from
// 2 on that grows with the contrast.
TEST(BackgroundStyles, ActiveCellBorderTintsFromContrast2) {
  const auto active = [](int contrast, const char* style) {
    KMO_Prefs prefs = defaultTheme();
    prefs.setInt(pref_key::FilmstripSelectedItemContrast, contrast);
    // Finds the active cell's rule by its ending. In these sheets a space stands between its
    // semicolon and the brace, the selected cell's rule has none, and the plain cell's border is
    // followed by a radius.
    static const QRegularExpression border(QStringLiteral("border: 2px solid (#[0-9a-f]{6}); \\}"));
    const QRegularExpressionMatch m = border.match(background(prefs)[QString::fromLatin1(style)]);
    return m.hasMatch() ? QColor(m.captured(1)) : QColor();
  };
  for (const char* style : {"filmgridStyle", "filmstripStyle"}) {
    SCOPED_TRACE(style);
    // The local name grey hides the helper function of the same name within this loop.
    const QColor grey = active(1, style), tinted = active(2, style);
    // An invalid colour has all channels at 0 and would pass as a grey below, so a border that was
    // not found has to stop the test here.
    ASSERT_TRUE(grey.isValid());
    ASSERT_TRUE(tinted.isValid());
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_GT(tinted.red(), tinted.green());
    EXPECT_EQ(tinted.green(), tinted.blue());
    EXPECT_NE(active(3, style), tinted);
  }
}

TEST(BackgroundStyles, CheckMarksAndCellFramesFollowTheirSettings) {
  KMO_Prefs prefs = defaultTheme();
  // With index 0 checked files get no tint: their background stays at tone 64, selected or not,
  // and just the text stands out, by a step of 60.
  prefs.setInt(pref_key::SelectedFilesColor, 0);
  QHash<QString, QString> t = background(prefs, 0);
  EXPECT_EQ(t["filmCheckedBackground"], grey(64));
  EXPECT_EQ(t["filmCheckedSelectedBackground"], grey(64));
  EXPECT_EQ(t["filmCheckedForeground"], contrastGrey(64, 60));
  EXPECT_EQ(t["filmCheckedSelectedForeground"], contrastGrey(64, 60));
  EXPECT_TRUE(t["filmgridStyle"].contains("QListView::item {color: " + grey(214) + " ;   padding: 8px;"));
  // The border mode decides how a plain cell is drawn: 0 gives neither frame nor fill, 1 a frame
  // without rounded corners, and 7 a fill that is 7 steps from the background with no frame.
  t = background(prefs, 1);
  EXPECT_TRUE(t["filmgridStyle"].contains(" ;  border: 2px solid " + grey(108) + "; padding: 8px;"));
  t = background(prefs, 7);
  EXPECT_TRUE(t["filmgridStyle"].contains(" ; background: " + contrastGrey(64, 7) + ";  padding: 8px;"));
}

TEST(BackgroundStyles, ItemBorderColours) {
  struct row_t {
    int background, selected, step, mode;
    QString colour;
  };
  // Mode 0 takes the given step from the selected grey and mode 1 twice that step, 50 for 25.
  // Modes 2 to 5 are fixed colours that ignore the greys, as the two rows for mode 3 show. Mode 6
  // falls back to the result of mode 0. In the last two rows the sign of the step passed to
  // contrastGrey settles whether the frame turns back.
  const row_t rows[] = {
      {64, 108, 25, 0, grey(171)},
      {64, 108, 25, 1, contrastGrey(108, 50)},
      {10, 200, 9, 2, "#20c020"},
      {64, 108, 25, 3, "#3030ff"},
      {250, 10, 25, 3, "#3030ff"},
      {64, 108, 25, 4, "#c020c0"},
      {64, 108, 25, 5, "#c0c020"},
      {64, 108, 25, 6, grey(171)},
      // A light selection darkened below a middle background turns back.
      {150, 160, 10, 0, contrastGrey(160, -10)},
      // On a very light background the darker frame stays.
      {220, 230, 10, 0, contrastGrey(230, 10)},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.background << " " << r.selected << " " << r.step << " " << r.mode);
    EXPECT_EQ(itemBorder(r.background, r.selected, r.step, r.mode), r.colour);
  }
}

TEST(BackgroundStyles, CheckedFilesTint) {
  struct row_t {
    int background, target, index;
    QColor colour;
  };
  // Covers the ends of the range as well: background 0 with target 255 stays at 255 and 0,
  // although a near-black background otherwise lifts the target (10 and 40 give 44). Index 9 gives
  // the same grey as 7, and equal background and target leave index 0 at the background's own
  // tone.
  const row_t rows[] = {
      {64, 100, 1, QColor(100, 55, 55)},   {10, 40, 2, QColor(2, 44, 2)},
      {200, 150, 3, QColor(138, 138, 200)}, {200, 200, 0, QColor(200, 200, 200)},
      {64, 100, 7, QColor(100, 100, 100)},  {64, 100, 9, QColor(100, 100, 100)},
      {64, 100, 4, QColor(55, 100, 100)},   {0, 255, 1, QColor(255, 0, 0)},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.background << " " << r.target << " " << r.index);
    EXPECT_EQ(checkedFilesTint(r.background, r.target, r.index), r.colour.name());
  }
}

// The eight tints of checked files: on a background darker than the target
// tone the colour's channels rise to the target, on a lighter one the other
// channels sink below the background; indexes out of range take the nearest.
TEST(BackgroundStyles, CheckedFilesTintsOfEveryIndex) {
  // The index picks the raised channels: 1 to 3 raise red, green or blue alone, 4 to 6 a pair, 7
  // all of them. The other channels do not stay at the background but drop from 64 to 55.
  const QColor dark[8] = {{55, 55, 55},   {100, 55, 55},  {55, 100, 55},  {55, 55, 100},
                          {55, 100, 100}, {100, 55, 100}, {100, 100, 55}, {100, 100, 100}};
  // Here the picked channels keep the background's 200 and the others drop to 138, even below the
  // target of 150. Index 7 is the exception: it darkens all three channels, so it still differs
  // from index 0.
  const QColor light[8] = {{200, 200, 200}, {200, 138, 138}, {138, 200, 138}, {138, 138, 200},
                           {138, 200, 200}, {200, 138, 200}, {200, 200, 138}, {138, 138, 138}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(checkedFilesTint(64, 100, i), dark[i].name());
    EXPECT_EQ(checkedFilesTint(200, 150, i), light[i].name());
  }
  EXPECT_EQ(checkedFilesTint(64, 100, -1), dark[0].name());
  EXPECT_EQ(checkedFilesTint(200, 150, 8), light[7].name());
  // A near-black background lifts the target a little; from 16 up it is kept.
  EXPECT_EQ(checkedFilesTint(14, 40, 7), QColor(41, 41, 41).name());
  EXPECT_EQ(checkedFilesTint(15, 40, 7), QColor(40, 40, 40).name());
  // With index 0 no channel is raised, so the target has no effect and all three sink below the
  // background, from 16 to 10.
  EXPECT_EQ(checkedFilesTint(16, 40, 0), QColor(10, 10, 10).name());
}

}  // namespace
