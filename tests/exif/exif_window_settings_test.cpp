// The EXIF panel's groups and items, and their settings in the group Prefs.
#include <gtest/gtest.h>

#include "exif/exif_description_table.h"
#include "exif/exif_standard_items.h"
#include "exif/exif_window_settings.h"
#include "vocab/kmo_settings.h"

namespace {

// String lists compare by position, so the order counts as much as the names. These names are also
// what the settings store, so a changed spelling no longer matches a stored selection.
const QStringList kDefaultChecked = {"exifsummary", "DateTime",     "GPSPosition",  "GPSPosition1", "GPSPosition2",
                                     "GPSPosition3", "GPSPosition5", "Camera",       "Std.Camera",   "Lens",
                                     "LensSettings", "WhiteBalance", "ExposureProgram", "ISO",       "imageres",
                                     "imagempix",    "filename"};
const QStringList kDefaultOrder = {"exifsummaryGroup",        "WhatWhereWhen", "Eqiupment",    "ShootingParameters",
                                   "VideoShootingParameters", "copyrightGroup", "fileInfoGroup"};

class ExifWindowSettingsTest : public ::testing::Test {
 protected:
  // Empties the group before each test, so no value stored by an earlier test is read.
  void SetUp() override { KMO_Settings("Prefs").remove(QString()); }
  void store(std::initializer_list<std::pair<const char*, QVariant>> values) {
    KMO_Settings s("Prefs");
    for (const auto& v : values) s.setValue(v.first, v.second);
  }
  // Reads through a settings object of its own, so a test sees what load() has written and not
  // merely what its members hold.
  QVariant stored(const char* key) { return KMO_Settings("Prefs").value(key); }
};

TEST(ExifStandardItems, GroupsItemsOrderAndDefaultSelection) {
  EXPECT_EQ(exif_description_table_size, 71);
  const QHash<QString, UserExif_group> groups = standardExifGroup();
  ASSERT_EQ(groups.size(), 7);
  // The sizes add up to 1 + 14 + 9 + 24 + 5 + 3 + 8 = 64, the number of items expected in the flat
  // table below.
  const std::pair<const char*, int> sizes[] = {{"exifsummaryGroup", 1}, {"WhatWhereWhen", 14}, {"Eqiupment", 9},
                                               {"ShootingParameters", 24}, {"VideoShootingParameters", 5},
                                               {"copyrightGroup", 3}, {"fileInfoGroup", 8}};
  for (const auto& s : sizes) EXPECT_EQ(groups.value(s.first).items.size(), s.second) << s.first;
  EXPECT_EQ(groups.value("Eqiupment").title, "Shooting Equipment");
  EXPECT_EQ(groups.value("fileInfoGroup").items.last().name, "filemodifydate");

  const QHash<QString, UserExif_item> items = standardExifItems();
  EXPECT_EQ(items.size(), 64);
  // An item may have no tags at all, so code that walks the tags must accept an empty list.
  EXPECT_TRUE(items.value("ExposureCompensation").tags.isEmpty());
  EXPECT_EQ(items.value("DateTime").tags, (QVector<qint32>{0x9003, 0x9291, 0x882a, 0x999003}));
  EXPECT_EQ(items.value("Camera").description, ": camera make and model");
  EXPECT_EQ(items.value("LensSettings").formatKind, 2);
  EXPECT_EQ(defaultUserExifGroupOrder(), kDefaultOrder);
  EXPECT_EQ(defaultUserExifChecked(), kDefaultChecked);
}

TEST_F(ExifWindowSettingsTest, FirstStartWritesTheDefaultsAsVersionFour) {
  ExifWindowSettings s;
  s.load();
  EXPECT_EQ(s.checkedItems, kDefaultChecked);
  EXPECT_EQ(s.groupOrder, kDefaultOrder);
  EXPECT_EQ(s.showNames, 4);
  EXPECT_EQ(s.skipEmpty, 1);
  EXPECT_EQ(stored("ExifDataVersion").toInt(), 4);
  EXPECT_EQ(stored("ExifCheckedItems").toStringList(), kDefaultChecked);
  EXPECT_EQ(stored("ExifGroupOrder").toStringList(), kDefaultOrder);
  EXPECT_EQ(stored("ExifSkipEmpty").toInt(), 1);
  EXPECT_EQ(stored("ExifShowNames").toInt(), 4);
}

TEST_F(ExifWindowSettingsTest, OlderVersionGainsTheGroupsItLacks) {
  // This stored order lacks VideoShootingParameters and holds one name that isn't a known group.
  const QStringList order = {"fileInfoGroup", "exifsummaryGroup", "WhatWhereWhen", "Eqiupment",
                             "ShootingParameters", "copyrightGroup", "Unknown"};
  store({{"ExifDataVersion", 3}, {"ExifGroupOrder", order}, {"ExifCheckedItems", QStringList{"ISO", "Lens"}},
         {"ExifShowNames", 3}, {"ExifSkipEmpty", 0}});
  ExifWindowSettings s;
  s.load();
  // The missing group goes to the end. The user's order stays as it was, and the unknown name is
  // kept rather than dropped.
  EXPECT_EQ(s.groupOrder, order + QStringList{"VideoShootingParameters"});
  // The upgrade adds groups but no items: the two selected ones remain the whole selection.
  EXPECT_EQ(s.checkedItems, (QStringList{"ISO", "Lens"}));
  EXPECT_EQ(s.showNames, 3);
  EXPECT_EQ(s.skipEmpty, 0);
  EXPECT_EQ(stored("ExifDataVersion").toInt(), 4);
  // The completed order is written back along with version 4, so the next start finds nothing to
  // add.
  EXPECT_EQ(stored("ExifGroupOrder").toStringList(), s.groupOrder);
}

TEST_F(ExifWindowSettingsTest, StoredValuesAsTheyRead) {
  // Stored values from 0 to 2 become 4, while 3 and 4 stay. Text that is no number converts to 0
  // and so ends at 4 as well. A missing value gives 3, unlike the 4 a first start writes.
  struct Case {
    QVariant showNames;
    int expected;
  } cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 3}, {4, 4}, {QVariant(), 3}, {"abc", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showNames.toString().toStdString());
    // Clearing per case matters for the missing value: without it the ExifShowNames of the case
    // before would still be there.
    KMO_Settings("Prefs").remove(QString());
    // With a current version an empty selection is the user's choice and must not be replaced by
    // the defaults.
    store({{"ExifDataVersion", 4}, {"ExifCheckedItems", QStringList()}});
    if (c.showNames.isValid()) store({{"ExifShowNames", c.showNames}});
    ExifWindowSettings s;
    s.load();
    EXPECT_EQ(s.showNames, c.expected);
    EXPECT_TRUE(s.checkedItems.isEmpty());
    EXPECT_EQ(s.skipEmpty, 1);
  }
  // A version that is not a number counts as missing: the defaults are written.
  store({{"ExifDataVersion", "x"}, {"ExifCheckedItems", QStringList{"ISO"}}});
  ExifWindowSettings s;
  s.load();
  // The stored selection of one item is overwritten by the defaults, not merged with them.
  EXPECT_EQ(stored("ExifCheckedItems").toStringList(), kDefaultChecked);
}

}  // namespace
