/*
 * Checks the PNG cache of grading maps: storeIfNeeded writes a map made in memory to a file named
 * after profile and display key, and kmo_loadGradingMapFile turns such a file back into a map or
 * gives null. The fixture clears the data folder before each test, so a file found there comes
 * from that test. Tests that go through storeIfNeeded leave creating the folder to it; those that
 * put files there directly make it first.
 */
#include "render/base/profiles_item.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>
#include <memory>
#include <vector>

#include "render/base/grading_map_file.h"
#include "render/base/local_data_folder.h"
#include "render/base/transform_buf.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_environment.h"

namespace {

// Items hold a pointer to this string, not a copy, so it has to outlive them.
const QString kProfile = QStringLiteral("srgb");
const QString kDisplayKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// A PNG of one repeated pixel (which deflates to a few kilobytes) padded with
// a text chunk to exactly `size` bytes; 1024 x 2048 unless said otherwise.
std::vector<uint8_t> flatPng(uint8_t colorType, size_t size, uint32_t height = 2048) {
  kmo::test::PngRecipe recipe;
  recipe.width = 1024;
  recipe.height = height;
  recipe.colorType = colorType;
  recipe.rows.assign(size_t(1024) * height * (colorType == 6 ? 4 : 3), 0x80);
  // Encoded once without padding to learn its size, then again with a text chunk making up the
  // difference. A PNG chunk costs 12 bytes beyond its data: length, type and checksum, 4 each.
  const size_t bare = kmo::test::makePng(recipe).size();
  const size_t chunkOverhead = 12;
  std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
  // The size asked for must be at least bare + 12 + 8, or the subtraction wraps or the keyword and
  // its terminator are cut.
  text.resize(size - bare - chunkOverhead, 'x');
  recipe.after.push_back({"tEXt", text});
  return kmo::test::makePng(recipe);
}

class ProfilesItem : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = kmo_localDataFolder();
    QDir(folder_).removeRecursively();
  }

  // Sets all that a store needs, so a test can spoil one field and see the write stop. The item
  // points at the caller's map, which has to outlive it.
  profiles_item_t builtItem(transform_buf_t* map) {
    profiles_item_t item;
    item.state = profiles_item_t::Built;
    item.displayKey = kDisplayKey;
    item.profileName = &kProfile;
    item.result = map;
    return item;
  }

  QString folder_;
};

TEST_F(ProfilesItem, PathIsProfileAndDisplayKeyInTheDataFolder) {
  profiles_item_t item;
  item.profileName = &kProfile;
  item.displayKey = kDisplayKey;
  EXPECT_EQ(item.pngPath(), QDir(folder_).filePath(QStringLiteral("srgb-%1.png").arg(kDisplayKey)));
  EXPECT_TRUE(item.pngPath().startsWith(QString::fromStdString(kmo::test::isolatedRoot())));
}

TEST_F(ProfilesItem, WithoutDisplayKeyOrProfileNothingIsNamedOrWritten) {
  transform_buf_t map(1024, 2048);
  map.init();
  profiles_item_t noKey = builtItem(&map);
  noKey.displayKey.clear();
  profiles_item_t noProfile = builtItem(&map);
  noProfile.profileName = nullptr;
  for (const profiles_item_t& item : {noKey, noProfile}) {
    EXPECT_TRUE(item.pngPath().isEmpty());
    item.storeIfNeeded();
    EXPECT_EQ(kmo_loadGradingMapFile(item.pngPath()), nullptr);
  }
  // Listing a folder that does not exist gives an empty list too, so this holds whether or not the
  // folder was made.
  EXPECT_TRUE(QDir(folder_).entryList(QDir::Files).isEmpty());
}

TEST_F(ProfilesItem, StoredMapLoadsBackByteForByte) {
  transform_buf_t map(1024, 2048);
  map.init();
  // Byte 7 ends pixel 1, whose other bytes are 2, 0, 0. Going through premultiplied alpha would
  // turn that 2 into 0, so the comparison below would notice it.
  map.data[7] = 0;  // a fourth byte other than 255 survives too
  const profiles_item_t item = builtItem(&map);
  item.storeIfNeeded();
  ASSERT_TRUE(QFileInfo::exists(item.pngPath()));
  // A cache of the program's own: the user's alone.
  EXPECT_EQ(QFileInfo(item.pngPath()).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                         QFile::WriteUser),
            QFile::Permissions());

  std::unique_ptr<transform_buf_t> loaded(kmo_loadGradingMapFile(item.pngPath()));
  ASSERT_NE(loaded, nullptr);
  // A loaded map keeps its pixels in the image and leaves bytes empty, the reverse of a sized
  // buffer; data points into whichever holds them.
  EXPECT_TRUE(loaded->bytes.isEmpty());
  EXPECT_EQ(loaded->data, loaded->image.constBits());
  ASSERT_EQ(loaded->image.sizeInBytes(), map.bytes.size());
  EXPECT_EQ(std::memcmp(loaded->data, map.data, size_t(map.bytes.size())), 0);
  // The PNG's red sample holds the cell's B byte, its blue sample the R byte.
  EXPECT_EQ(loaded->image.pixel(5, 16), qRgba(2, 0, 10, 255));
}

TEST_F(ProfilesItem, LoadedMapIsNeverWrittenBack) {
  transform_buf_t map(1024, 2048);
  map.init();
  profiles_item_t item = builtItem(&map);
  item.storeIfNeeded();
  std::unique_ptr<transform_buf_t> loaded(kmo_loadGradingMapFile(item.pngPath()));
  ASSERT_NE(loaded, nullptr);
  // With the file gone, its return would prove a write. The loop shows that a loaded map is
  // refused even when the state says Built, so the state alone does not decide.
  ASSERT_TRUE(QFile::remove(item.pngPath()));

  item.result = loaded.get();
  for (qint32 state : {profiles_item_t::Loaded, profiles_item_t::Built}) {
    item.state = state;
    item.storeIfNeeded();
    EXPECT_FALSE(QFileInfo::exists(item.pngPath())) << state;
  }
  // Nor a built map whose state says it came from its file.
  item.result = &map;
  item.state = profiles_item_t::Loaded;
  item.storeIfNeeded();
  EXPECT_FALSE(QFileInfo::exists(item.pngPath()));
}

TEST_F(ProfilesItem, MapFilesAreUsedOnlyWhenLargeEnoughAndFullSizeArgb) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  // The first two rows pin the size limit as exclusive: 20000 is refused, 20001 accepted. The
  // other two are well above it at 30000 bytes, so their refusal must come from the pixel format
  // or the height.
  const struct {
    const char* name;
    uint8_t colorType;
    size_t size;
    bool usable;
    uint32_t height = 2048;
  } cases[] = {
      {"exactly 20000 bytes", 6, 20000, false},
      {"20001 bytes", 6, 20001, true},
      {"RGB without alpha", 2, 30000, false},
      {"1024 x 1024", 6, 30000, false, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = QDir(folder_).filePath(QString::fromLatin1(c.name) + ".png");
    const std::vector<uint8_t> png = flatPng(c.colorType, c.size, c.height);
    ASSERT_EQ(png.size(), c.size);
    ASSERT_FALSE(kmo::test::writeBytes(path, png).isEmpty());
    std::unique_ptr<transform_buf_t> map(kmo_loadGradingMapFile(path));
    EXPECT_EQ(map != nullptr, c.usable);
    if (map) {
      EXPECT_EQ(map->data[0], 0x80);
    }
  }
}

TEST_F(ProfilesItem, MissingOrTruncatedFilesAreRefused) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  transform_buf_t map(1024, 2048);
  map.init();
  const QString full = QDir(folder_).filePath(QStringLiteral("full.png"));
  ASSERT_TRUE(kmo_saveGradingMapFile(map, full));
  QFile file(full);
  ASSERT_TRUE(file.resize(file.size() - 4000));
  // Still above the size limit after the cut, so the refusal comes from the damaged image data and
  // not from the length.
  ASSERT_GT(file.size(), 20000);
  EXPECT_EQ(kmo_loadGradingMapFile(full), nullptr);

  EXPECT_EQ(kmo_loadGradingMapFile(QDir(folder_).filePath(QStringLiteral("none.png"))), nullptr);
  EXPECT_EQ(kmo_loadGradingMapFile(folder_), nullptr);
}

TEST_F(ProfilesItem, UncreatableDataFolderIsLoggedAndNothingWritten) {
  // A file where the data folder's parent should be blocks its creation.
  const QString parent = QFileInfo(folder_).absolutePath();
  QDir(parent).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(parent).absolutePath()));
  ASSERT_FALSE(kmo::test::writeBytes(parent, {1}).isEmpty());
  transform_buf_t map(1024, 2048);
  map.init();
  LogCapture log;
  builtItem(&map).storeIfNeeded();
  EXPECT_TRUE(log.contains(QStringLiteral("Cannot create program Data folder ") + folder_));
  // The fixture clears just the data folder, so a file left in its parent's place would block
  // later tests.
  QFile::remove(parent);
}

}  // namespace
