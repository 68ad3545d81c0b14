// Building the grading maps of a display profile, their build lists and
// their files between runs.
#include "render/grading_maps.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "processing/output_colorspace.h"
#include "render/base/local_data_folder.h"
#include "render/grading_map_saves.h"
#include "render/base/transform_buf.h"
#include "tests/support/log_capture.h"

namespace kmo::test {
namespace {

QByteArray resource(const QString& path) {
  kmo_initIccResources();
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GradingMapsTest : public testing::Test {
 protected:
  void SetUp() override {
    QDir(kmo_localDataFolder()).removeRecursively();
    grid.init();
    srgb = resource(QStringLiteral(":/icc/SRGB.icc"));
    ASSERT_GT(srgb.size(), 100);
  }
  void TearDown() override { QDir(kmo_localDataFolder()).removeRecursively(); }

  LogCapture log;
  transform_buf_t grid{1024, 2048};
  QByteArray srgb;
};

TEST_F(GradingMapsTest, SrgbToSrgbIsNearlyTheIdentity) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    // Index 0 transforms from sRGB whatever the source; 1 from the source.
    std::unique_ptr<transform_buf_t> map{makeGradingBitmap(&grid, srgb, index, index ? srgb : QByteArray(), false)};
    ASSERT_TRUE(map);
    ASSERT_EQ(map->width, 1024);
    ASSERT_EQ(map->height, 2048);
    int worst = 0;
    for (int i = 0; i < 1024 * 2048 * 4; i += 4 * 97)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(map->data[i + c] - grid.data[i + c]));
    EXPECT_LE(worst, 2);
  }
}

// A map goes from the source profile to the display's: the pure green of
// a wide source lies outside what an sRGB display shows and keeps no red,
// while sRGB's green shown on a wide display takes some red.
TEST_F(GradingMapsTest, AMapGoesFromTheSourceToTheDisplay) {
  const QByteArray wide = resource(outputColorSpaces[1].icc);
  ASSERT_GT(wide.size(), 100);
  // The grid's most saturated green: no red, no blue, the most green.
  int green = -1;
  for (int i = 0; i < 1024 * 2048; ++i)
    if (grid.data[4 * i] == 0 && grid.data[4 * i + 2] == 0 &&
        (green < 0 || grid.data[4 * i + 1] > grid.data[4 * green + 1]))
      green = i;
  ASSERT_GE(green, 0);
  ASSERT_GE(grid.data[4 * green + 1], 240) << "the grid holds a saturated green";
  std::unique_ptr<transform_buf_t> toSrgb{makeGradingBitmap(&grid, srgb, 1, wide, false)};
  std::unique_ptr<transform_buf_t> toWide{makeGradingBitmap(&grid, wide, 1, srgb, false)};
  ASSERT_TRUE(toSrgb && toWide);
  EXPECT_LE(toSrgb->data[4 * green], 10);
  EXPECT_GE(toSrgb->data[4 * green + 1], 235);
  EXPECT_GE(toWide->data[4 * green], 100);
}

TEST_F(GradingMapsTest, BrokenProfilesGiveNoMap) {
  const QByteArray broken("this is no ICC profile, only some bytes of text");
  EXPECT_EQ(makeGradingBitmap(&grid, broken, 0, QByteArray(), false), nullptr);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Unable to read display profile idx=")));
  EXPECT_EQ(makeGradingBitmap(&grid, srgb, 1, broken, false), nullptr);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Unable to read source profile idx=")));
  // A grey source against a colour grid of grey cells.
  EXPECT_EQ(makeGradingBitmap(&grid, srgb, 1, srgb, true), nullptr) << "an RGB profile is no grey source";
}

TEST_F(GradingMapsTest, TheBuildListFollowsTheWorkingSpace) {
  struct Case {
    bool regenerate;
    int rawProfile;
    QStringList keys;
  };
  const Case cases[] = {{true, 0, {"srgb", "adobergb"}},
                        {true, 1, {"srgb", "adobergb"}},
                        {true, 2, {"srgb", "adobergb", "prophotorgb65"}},
                        {false, 3, {"displayp3"}},
                        {false, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rawProfile);
    const QList<profiles_item_t> items = kmo_gradingBuildList(c.regenerate, c.rawProfile, srgb, "key", &grid);
    QStringList keys;
    for (const profiles_item_t& item : items) {
      keys << *item.profileName;
      EXPECT_EQ(item.state, profiles_item_t::Pending);
      EXPECT_EQ(item.grid, &grid);
      EXPECT_EQ(item.displayKey, QStringLiteral("key"));
      EXPECT_EQ(item.result, nullptr);
    }
    EXPECT_EQ(keys, c.keys);
  }
}

// The maps built at start-up are written on a worker: once its saves are
// waited for (or the saver goes), every built map's file is there, and a
// map that was loaded rather than built is not written again.
TEST_F(GradingMapsTest, TheSaverWritesTheBuiltMapsBeforeItIsDone) {
  const QString key = kmo_displayKey(srgb);
  for (const bool byDestruction : {false, true}) {
    SCOPED_TRACE(byDestruction ? "the saver goes" : "waited for");
    QDir(kmo_localDataFolder()).removeRecursively();
    ASSERT_TRUE(kmo_makeLocalDataFolder());
    QList<profiles_item_t> items = kmo_gradingBuildList(true, 0, srgb, key, &grid);
    kmo_loadOrBuildAll(items);
    ASSERT_EQ(items.size(), 2);
    items[1].state = profiles_item_t::Loaded;  // as if read from its file
    {
      KMO_GradingMapSaves saves;
      saves.start(items);
      if (!byDestruction) saves.waitForDone();
    }
    EXPECT_TRUE(QFile::exists(items[0].pngPath()));
    EXPECT_FALSE(QFile::exists(items[1].pngPath()));
  }
}

TEST_F(GradingMapsTest, ASecondRunLoadsTheStoredMaps) {
  const QString key = kmo_displayKey(srgb);
  EXPECT_EQ(key.size(), 32);
  QList<profiles_item_t> first = kmo_gradingBuildList(true, 0, srgb, key, &grid);
  kmo_loadOrBuildAll(first);
  for (const profiles_item_t& item : first) EXPECT_EQ(item.state, profiles_item_t::Built) << item.index;
  saveProfiles(first);
  EXPECT_TRUE(QFile::exists(first[0].pngPath()));
  EXPECT_TRUE(QFile::exists(first[1].pngPath()));
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("Stored color profile loaded for idx=")));

  QList<profiles_item_t> second = kmo_gradingBuildList(true, 0, srgb, key, &grid);
  kmo_loadOrBuildAll(second);
  for (profiles_item_t& item : second) {
    EXPECT_EQ(item.state, profiles_item_t::Loaded) << item.index;
    ASSERT_NE(item.result, nullptr);
    EXPECT_TRUE(item.result->bytes.isEmpty()) << "loaded maps are never written back";
  }
  EXPECT_EQ(LogCapture::count(QStringLiteral("Stored color profile loaded for idx=")), 2);
  // The loaded sRGB map holds what was built: near the identity.
  const transform_buf_t& loaded = *second[0].result;
  EXPECT_NEAR(loaded.data[4 * (1024 * 2047 + 1023)], 254, 2);
  saveProfiles(second);
}

TEST_F(GradingMapsTest, MapsReadAheadAreTakenByTheBuildThatFollows) {
  const QString key = kmo_displayKey(srgb);
  QList<profiles_item_t> first = kmo_gradingBuildList(true, 0, srgb, key, &grid);
  kmo_loadOrBuildAll(first);
  saveProfiles(first);

  // Read ahead without a grid, as the start does before its GL set-up; the
  // working space's map (index 2) has no file yet.
  KMO_StoredGradingMaps ahead(kmo_gradingBuildList(true, 2, srgb, key, nullptr));
  QList<profiles_item_t> build = kmo_gradingBuildList(true, 2, srgb, key, &grid);
  ahead.handTo(build);
  ASSERT_EQ(build.size(), 3);
  for (int i : {0, 1}) {
    EXPECT_EQ(build[i].state, profiles_item_t::Loaded) << i;
    EXPECT_NE(build[i].result, nullptr) << i;
  }
  EXPECT_EQ(build[2].state, profiles_item_t::Pending);
  EXPECT_EQ(build[2].result, nullptr);
  EXPECT_EQ(LogCapture::count(QStringLiteral("Stored color profile loaded for idx=")), 2);
  const transform_buf_t* taken = build[0].result;
  // The build keeps what was read and makes only the missing map.
  kmo_loadOrBuildAll(build);
  EXPECT_EQ(build[0].result, taken);
  EXPECT_EQ(build[0].state, profiles_item_t::Loaded);
  EXPECT_EQ(build[2].state, profiles_item_t::Built);
  EXPECT_EQ(LogCapture::count(QStringLiteral("Stored color profile loaded for idx=")), 2);
  EXPECT_NEAR(taken->data[4 * (1024 * 2047 + 1023)], 254, 2);
  saveProfiles(build);

  // Maps read for another display, or never handed over, are freed.
  KMO_StoredGradingMaps other(kmo_gradingBuildList(true, 0, srgb, key, nullptr));
  QList<profiles_item_t> elsewhere = kmo_gradingBuildList(true, 0, srgb, QStringLiteral("another"), &grid);
  other.handTo(elsewhere);
  for (const profiles_item_t& item : elsewhere) EXPECT_EQ(item.state, profiles_item_t::Pending);
  KMO_StoredGradingMaps unused(kmo_gradingBuildList(true, 0, srgb, key, nullptr));
}

TEST_F(GradingMapsTest, AnItemWithoutProfileOrGridFails) {
  profiles_item_t item;
  item.displayProfile = srgb;
  item.grid = &grid;
  item.loadOrBuild();
  EXPECT_EQ(item.state, profiles_item_t::Failed);
  profiles_item_t noGrid = kmo_gradingBuildList(true, 0, srgb, "key", nullptr).first();
  noGrid.loadOrBuild();
  EXPECT_EQ(noGrid.state, profiles_item_t::Failed);
}

// A new item stands for the sRGB profile: given only a display profile, a
// grid and a key, it builds the map from sRGB to that display.
TEST_F(GradingMapsTest, ANewItemBuildsTheMapFromSrgb) {
  const QByteArray wide = resource(outputColorSpaces[1].icc);
  ASSERT_GT(wide.size(), 100);
  const QString key = QStringLiteral("srgb");
  profiles_item_t item;
  item.displayProfile = wide;
  item.grid = &grid;
  item.profileName = &key;
  item.loadOrBuild();
  ASSERT_EQ(item.state, profiles_item_t::Built);
  std::unique_ptr<transform_buf_t> built{item.result};
  std::unique_ptr<transform_buf_t> fromSrgb{makeGradingBitmap(&grid, wide, 0, QByteArray(), false)};
  ASSERT_TRUE(built && fromSrgb);
  EXPECT_EQ(std::memcmp(built->data, fromSrgb->data, size_t(1024) * 2048 * 4), 0);
}

}  // namespace
}  // namespace kmo::test
