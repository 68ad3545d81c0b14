/*
 * Checks the status bar's item table against the code that turns it into settings, reads stored
 * settings and writes them out. statusBarDefaults() is the baseline: it supplies one entry per
 * item plus the text behaviour, and the parsing tests state their expectations as differences from
 * it. A stored value goes through parseStatusBarSettings(), and statusBarSettingsText() produces
 * the text form that the same parser must read back unchanged.
 */
#include "panels/base/status_bar_items.h"

#include <QVariantHash>
#include <gtest/gtest.h>

namespace {

TEST(StatusBarItems, DefaultsCoverEveryItemAndTheTextBehaviour) {
  const QHash<QString, QVariant> defaults = statusBarDefaults();
  // The size is checked as well as the values, because value() on an absent key gives an invalid
  // QVariant whose toInt() is 0, the same as a real default of 0.
  EXPECT_EQ(defaults.size(), kStatusBarItemCount + 1);
  EXPECT_EQ(defaults.value("sb_exposureControl").toInt(), 2);
  EXPECT_EQ(defaults.value("sb_fileName").toInt(), 1);
  EXPECT_EQ(defaults.value("sb_OpenFile").toInt(), 0);
  EXPECT_EQ(defaults.value("s_statusBarTextBehaviour").toInt(), 0);
}

// The bar's items in the editor's order: the mode a new user starts with, the
// groups the editor divides by a line, the items that need XMP rating and
// labels, and the one item the bar fits in its second pass.
TEST(StatusBarItems, ItemsKeepTheirOrderGroupsAndDefaults) {
  const struct {
    const char* name;
    int mode;
    bool lineAfter;
    bool xmp;
    int pass;
  } expected[kStatusBarItemCount] = {
      {"sb_OpenFile", 0, false, false, 0},
      {"sb_fileNavigation", 1, false, false, 0},
      {"sb_folderName", 0, false, false, 0},
      {"sb_fileName", 1, true, false, 0},
      {"sb_fileNameSelected", 0, false, false, 0},
      {"sb_selectedCount", 0, true, false, 0},
      {"sb_imageSize", 1, false, false, 0},
      {"sb_exifData", 0, false, false, 1},
      {"sb_zoom", 1, false, false, 0},
      {"sb_loadTime", 0, true, false, 0},
      {"sb_rawJpegSelector", 1, false, false, 0},
      {"sb_channelSelector", 0, false, false, 0},
      {"sb_USMButtons", 1, true, false, 0},
      {"sb_InspectionButtons", 1, false, false, 0},
      {"sb_exposureControl", 2, false, false, 0},
      {"sb_oeueControl", 0, true, false, 0},
      {"sb_WBPresets", 2, false, false, 0},
      {"sb_WBTune", 2, false, false, 0},
      {"sb_contrastCurve", 2, true, false, 0},
      {"sb_rotationControl", 1, true, false, 0},
      {"sb_ratingControl", 0, false, true, 0},
      {"sb_xmpLabelIndicator", 0, false, true, 0},
      {"sb_labelControl", 0, true, true, 0},
      {"sb_multiwindowButtons", 2, false, false, 0},
      {"sb_statusBarButtons", 2, true, false, 0},
  };
  const QHash<QString, QVariant> defaults = statusBarDefaults();
  // The expected list is sized by kStatusBarItemCount, so an item added to the table without a row
  // here leaves a null name at the end, which the name check reports.
  for (int i = 0; i < kStatusBarItemCount; ++i) {
    const kmo_status_bar_item_t& item = kStatusBarItems[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(item.name, expected[i].name);
    EXPECT_EQ(item.defaultMode, expected[i].mode);
    // The mode is compared twice, in the table and in the hash built for new users, so that the
    // two cannot drift apart.
    EXPECT_EQ(defaults.value(expected[i].name).toInt(), expected[i].mode);
    EXPECT_EQ(item.separatorAfter, expected[i].lineAfter);
    EXPECT_EQ(item.needsXMP, expected[i].xmp);
    EXPECT_EQ(item.fitPass, expected[i].pass);
    // A null description and an empty one both convert to a string equal to QString(), so either
    // fails.
    EXPECT_NE(QString::fromLatin1(item.description), QString());
  }
}

// In the malformed row only sb_zoom:2 takes effect: sb_foo is unknown, "bad" has no colon, x is no
// number, ":1" has no name and sb_OpenFile:1:2 has one field too many.
TEST(StatusBarItems, StoredSettingsOverrideOnlyWellFormedKnownEntries) {
  const struct {
    const char* name;
    QVariant stored;
    QHash<QString, int> changed;  // everything else keeps its default
  } cases[] = {
      {"nothing stored", QVariant(), {}},
      {"malformed parts skipped", QString("FSB;sb_zoom:2;sb_foo:1;bad;sb_fileName:x;:1;sb_OpenFile:1:2"),
       {{"sb_zoom", 2}}},
      {"lower-case prefix is not the text form", QString("fsb;sb_zoom:2"), {}},
      {"out-of-range modes kept", QString("FSB;sb_loadTime:7;s_statusBarTextBehaviour:2"),
       {{"sb_loadTime", 7}, {"s_statusBarTextBehaviour", 2}}},
      {"old processing item splits in two", QString("FSB;sb_processingButtons:0"),
       {{"sb_USMButtons", 0}, {"sb_InspectionButtons", 0}}},
      // Either new item stored already: the old one is not split over them.
      {"old item beside a stored USM item", QString("FSB;sb_processingButtons:0;sb_USMButtons:2"),
       {{"sb_USMButtons", 2}}},
      {"old item beside a stored inspection item", QString("FSB;sb_InspectionButtons:2;sb_processingButtons:0"),
       {{"sb_InspectionButtons", 2}}},
      {"earlier map form", QVariantHash{{"sb_zoom", 0}, {"sb_unknown", 2}}, {{"sb_zoom", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QHash<QString, QVariant> settings = parseStatusBarSettings(c.stored);
    QHash<QString, QVariant> expected = statusBarDefaults();
    for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
      expected[it.key()] = it.value();
    // With the sizes equal, an unknown name such as sb_foo or the old sb_processingButtons cannot
    // stay behind in the result unnoticed.
    EXPECT_EQ(settings.keys().size(), expected.size());
    for (auto it = expected.begin(); it != expected.end(); ++it)
      EXPECT_EQ(settings.value(it.key()).toInt(), it.value().toInt()) << it.key().toStdString();
  }
}

TEST(StatusBarItems, StoredTextReadsBack) {
  QHash<QString, QVariant> settings = statusBarDefaults();
  // Both values differ from their defaults (1 and 0), so a parser that fell back to the defaults
  // would fail the comparison below.
  settings["sb_zoom"] = 0;
  settings["s_statusBarTextBehaviour"] = 1;
  const QString text = statusBarSettingsText(settings);
  EXPECT_TRUE(text.startsWith("FSB;"));
  EXPECT_EQ(parseStatusBarSettings(text), settings);
}

}  // namespace
