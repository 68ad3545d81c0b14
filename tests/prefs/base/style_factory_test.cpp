/*
 * Checks the generated greys, channel colours and style sheets against fixed values, first for
 * each building function and then for a whole run. The expected texts are matched as exact
 * fragments, so a change of spacing in a generated sheet fails here too. QFontMetrics needs a
 * QGuiApplication to exist before the tests that use it.
 */
#include "prefs/base/style_factory.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(StyleFactory, ContrastGreyLightensDarkTonesAndDarkensLightOnes) {
  struct row_t {
    int tone, delta;
    const char* name;
    int level;
  };
  // The direction flips between 118 and 119: the first goes up to 143, the second down to 95. A
  // negative delta reverses it, and results stop at 0 and 255.
  const row_t rows[] = {
      {64, 10, "#555555", 85},   {160, 10, "#868686", 134}, {0, 10, "#212121", 33}, {250, 10, "#dcdcdc", 220},
      {118, 10, "#8f8f8f", 143}, {119, 10, "#5f5f5f", 95},  {250, -5, "#ffffff", 255}, {0, -10, "#000000", 0},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.tone << " " << r.delta);
    // Starts at a value no row expects, so a call that leaves the level unwritten fails.
    int level = -1;
    EXPECT_EQ(contrastGrey(r.tone, r.delta, &level), r.name);
    EXPECT_EQ(level, r.level);
  }
}

TEST(StyleFactory, ChannelColoursFollowTheInterfaceGrey) {
  const QMap<QChar, QColor> dark = makeChannelColors(64);
  EXPECT_EQ(dark.size(), 11);
  // Comparing whole colours includes alpha, so this entry must be fully opaque.
  EXPECT_EQ(dark['A'], QColor(159, 159, 159));
  EXPECT_EQ(dark['W'], QColor(214, 214, 214));
  // rgb() ignores transparency, which lets the hue be checked apart from alpha.
  EXPECT_EQ(dark['B'].rgb(), QColor(20, 155, 233).rgb());
  EXPECT_EQ(dark['R'].alpha(), 208);
  EXPECT_EQ(dark['F'].alpha(), 255);
  const QMap<QChar, QColor> light = makeChannelColors(160);
  EXPECT_EQ(light['A'], QColor(64, 64, 64));
  EXPECT_EQ(light['W'], QColor(26, 26, 26));
  EXPECT_EQ(light['B'].rgb(), QColor(40, 40, 230).rgb());
  EXPECT_EQ(light['Y'].alpha(), 232);
  EXPECT_EQ(makeChannelColors(0)['F'], QColor(0, 0, 0));
  EXPECT_EQ(makeChannelColors(0)['M'].alpha(), 192);
}

TEST(StyleFactory, TitleBarGreysAndIconSuffixPerInterfaceTone) {
  struct row_t {
    int tone, top, bar, bottom, title, dockBg;
    const char* suffix;
  };
  // The dock background equals the bar grey up to tone 85 but is darker from 160 on, 109 against
  // 119, hence its own column.
  const row_t rows[] = {
      {0, 76, 51, 29, 117, 51, "-white"},       {32, 97, 70, 46, 140, 70, "-white"},
      {64, 138, 108, 81, 185, 108, "-white"},   {85, 163, 132, 103, 212, 132, "-white"},
      {160, 149, 119, 86, 52, 109, ""},         {210, 198, 165, 129, 90, 155, ""},
      {250, 238, 203, 165, 123, 192, ""},
  };
  const auto grey = [](int v) { return QColor(v, v, v).name(); };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.tone);
    QHash<QString, QString> table;
    // The third argument is true just for the row with tone 85.
    setupTitlebars(table, r.tone, r.tone >= 71 && r.tone <= 99, 12);
    // Must come before the lookups: operator[] on a non-const QHash inserts a missing key and
    // would change the count.
    EXPECT_EQ(table.size(), 9);
    EXPECT_EQ(table["DockSuffix"], r.suffix);
    EXPECT_TRUE(table["topBarHz"].contains(QString("stop : 0.0 %1, stop : 0.2 %2, stop : 1 %3")
                                               .arg(grey(r.top), grey(r.bar), grey(r.bottom))));
    EXPECT_TRUE(table["DockWidgetTitle"].contains("font-size: 12pt;"));
    EXPECT_TRUE(table["DockWidgetTitle"].contains("color: " + grey(r.title) + ";"));
    EXPECT_EQ(table["DockWidgetBg"], "QDockWidget {background-color: " + grey(r.dockBg) + ";}");
  }
}

TEST(StyleFactory, MenuAndDialogStyleSheets) {
  EXPECT_TRUE(makeMenuStyle(0).isEmpty());
  EXPECT_EQ(makeMenuStyle(12).count("font-size: 12pt;"), 3);
  // The braces matter: with parentheses this would declare a function instead of an object.
  const QFontMetrics metrics{QFont()};
  // Size 0 falls back to the last argument, 13, and one rule uses two points more, 15.
  const QString byDefault = makeDialogStyles(0, metrics, 13);
  EXPECT_TRUE(byDefault.contains("QSpinBox {font-size: 13pt;} "));
  EXPECT_TRUE(byDefault.contains("QGroupBox::title{font-size: 13pt;"));
  EXPECT_TRUE(byDefault.contains("font-size: 15pt; margin: 3px;"));
  EXPECT_TRUE(makeDialogStyles(16, metrics, 13).contains("QWidget {font-size: 16pt;} "));
}

TEST(StyleFactory, ARunFillsBothTablesFromTheirOwnGreysAndRepeatsItself) {
  KMO_Prefs prefs;
  // The two tones are chosen on opposite sides of the suffix change, so a table built from the
  // wrong one is noticed.
  prefs.ints[pref_key::BackgroundTone] = 160;
  prefs.ints[pref_key::InterfaceColor] = 2;  // grey 64
  prefs.ints[pref_key::MenusFont] = 0;
  kmo_fontinfo_t fonts;
  const QFontMetrics metrics{QFont()};
  const kmo_interface_style_t first = runStyleFactory(prefs, fonts, metrics, 13);
  EXPECT_EQ(first.styleTable["DockSuffix"], "");
  EXPECT_EQ(first.infoStyleTable["DockSuffix"], "-white");
  EXPECT_EQ(first.histogramColors, makeChannelColors(64));
  EXPECT_EQ(first.statsColors, first.histogramColors);
  EXPECT_TRUE(first.menuStyle.isEmpty());
  EXPECT_FALSE(first.dialogStyle.isEmpty());
  EXPECT_EQ(fonts.backgroundTone, 160);
  // Reuses the fonts object that the first run has already modified, so equal results show that
  // nothing accumulates in it.
  const kmo_interface_style_t second = runStyleFactory(prefs, fonts, metrics, 13);
  EXPECT_EQ(second.styleTable, first.styleTable);
  EXPECT_EQ(second.infoStyleTable, first.infoStyleTable);
  EXPECT_EQ(second.dialogStyle, first.dialogStyle);
  EXPECT_EQ(interfaceTone(9), 250);
}

}  // namespace
