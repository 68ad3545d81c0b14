/*
 * Publishes values into the process-wide runtime configuration and reads them back through the
 * typed readers. The tests share one instance, so the fixture resets it around each of them, and
 * the expected generations count from zero. Two tests run a reader thread against a publishing
 * thread to check the order in which data and generation become visible. The last one checks the
 * bounded wait for queued database opens, where each request has to be matched by a completion
 * before the wait succeeds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "metadata/kmo_runtime_config.h"

namespace {

// Resets on both sides of a test because the instance outlives it. A value or raised generation
// left behind would break the tests that expect defaults or exact generation numbers.
class RuntimeConfig : public ::testing::Test {
 protected:
  void SetUp() override { KMO_RuntimeConfig::instance().resetForTest(); }
  void TearDown() override { KMO_RuntimeConfig::instance().resetForTest(); }
};

// The type matters: 999999 * 1048576 is about 1.05e12, which needs 64-bit arithmetic.
constexpr qint64 kMega = 1048576;

}  // namespace

// Every key its own number, in the order the table documents, each
// generation kept apart from the keys, and the database flags one bit each.
TEST_F(RuntimeConfig, KeysAndFlagsKeepTheirNumbers) {
  // The position in this list is the expectation: entry i must have the number i + 1, so a new key
  // belongs at its numeric place and the loop bound below has to grow with it.
  const int keys[] = {GP_CONVERSION,        GP_XMP_CONFIG,         GP_EXIF_SETTINGS,      GP_THUMB_DB,
                      GP_PNG_PREVIEW_LIMIT, GP_PNG_LIMIT,          GP_TIFF_PREVIEW_LIMIT, GP_TIFF_LIMIT,
                      GP_HEIC_PREVIEW_LIMIT, GP_HEIC_LIMIT,        GP_TIFF_SUPPORT_MODE,  GP_METADATA_OPTIONS,
                      GP_THUMB_OPTIONS,     GP_PROFILE_GENERATION, GP_PROFILE_KIND,       GP_SOURCE_PROFILE,
                      GP_DISPLAY_PROFILE,   GP_DISPLAY_WIDTH,      GP_DISPLAY_HEIGHT,     GP_DB_PATH_GENERATION,
                      GP_DB_PATH,           GP_PIXEL_RATIO,        GP_TIFF_RAW_CHECK_SIZE, GP_DISPLAY_COLOR_MANAGEMENT};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(keys[i], i + 1);
  // Key 21 gets its generation under 1021, well clear of the keys 1 to 24. GP_DB_PATH_GENERATION
  // is a separate, ordinary key with the number 20.
  EXPECT_EQ(KMO_RuntimeConfig::generationKey(GP_DB_PATH), 1021);
  const unsigned flags[] = {TDB_USE, TDB_LARGE_SIZE, TDB_JPEG_30, TDB_JPEG_90, TDB_JPEG_FILES};
  // The bits are not consecutive: 0x10 is left out between 0x8 and 0x20, so the values cannot be
  // derived from the index.
  const unsigned expected[] = {0x1, 0x2, 0x4, 0x8, 0x20};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(flags[i], expected[i]) << i;
  EXPECT_EQ(KMO_RuntimeConfig::instance().dbReadsInProgress.load(), 0);
}

TEST_F(RuntimeConfig, UnpublishedKeysReadAsDefaults) {
  // Starts at 0, which is not the number of any key in the table: such a key must read as a
  // default too, whichever typed reader asks.
  for (int key = 0; key <= 24; ++key) {
    SCOPED_TRACE(key);
    EXPECT_EQ(KMO_RuntimeConfig::intValue(key), 0);
    EXPECT_EQ(KMO_RuntimeConfig::getFloat(key), 0.0f);
    EXPECT_TRUE(runtimeString(key).isEmpty());
    EXPECT_TRUE(runtimeByteArray(key).isEmpty());
  }
  // The defaults here are not all zero: without a published item, XMP is on, and label style and
  // generation are 1.
  const KMO_XMPWConfig xmp = runtimeXMPConfig();
  EXPECT_TRUE(xmp.useXMP);
  EXPECT_TRUE(xmp.labelSets.isEmpty());
  EXPECT_EQ(xmp.labelStyle, 1);
  EXPECT_EQ(xmp.flags, 0u);
  EXPECT_EQ(xmp.generation, 1);
  EXPECT_EQ(runtimeExifSettings().checkedItems, ExifWindowSettings().checkedItems);
  EXPECT_EQ(KMO_RuntimeConfig::instance().dbReadsInProgress.load(), 0);
}

TEST_F(RuntimeConfig, EachKeyKeepsTheMemberItWasPublishedWith) {
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  config.set(GP_PIXEL_RATIO, 2.0);
  config.set(GP_DB_PATH, QString("/data/KMOThumbs.db"));
  config.set(GP_SOURCE_PROFILE, QByteArray("icc"));
  KMO_XMPWConfig xmp;
  xmp.labelStyle = 3;
  config.set(GP_XMP_CONFIG, xmp);
  // Two numbers share this key: flags in the upper 32 bits and a time in the lower 32.
  config.set(GP_THUMB_DB, (qint64(0x8) << 32) | 250);

  EXPECT_EQ(KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO), 2.0f);
  // The typed readers do not convert: the key holds a floating-point value, so the integer reader
  // gives its default 0 and not 2.
  EXPECT_EQ(KMO_RuntimeConfig::intValue(GP_PIXEL_RATIO), 0);
  EXPECT_EQ(runtimeString(GP_DB_PATH), "/data/KMOThumbs.db");
  EXPECT_EQ(runtimeByteArray(GP_SOURCE_PROFILE), QByteArray("icc"));
  EXPECT_EQ(runtimeXMPConfig().labelStyle, 3);
  // intValue gives the low 32 bits.
  EXPECT_EQ(KMO_RuntimeConfig::intValue(GP_THUMB_DB), 250);
  EXPECT_EQ(runtimeInt64(GP_THUMB_DB) >> 32, 0x8);
  // An empty string replaces the earlier path, so publishing one is how a path is withdrawn.
  config.set(GP_DB_PATH, QString());
  EXPECT_TRUE(runtimeString(GP_DB_PATH).isEmpty());
}

TEST_F(RuntimeConfig, ThumbnailDatabaseOptionsPackFlagsAndTime) {
  struct Case {
    bool use, largeSize;
    int compression, minMs;
    bool jpegFiles;
    quint32 flags, ms;
  };
  // Compression 1 gives 0x8, 2 gives 0x4, and 0 or 3 neither. The second case adds up to 0x1 + 0x2
  // + 0x4 + 0x20 = 0x27. The time is held within 0 to 999999, so 1200000 becomes 999999 and -5
  // becomes 0.
  const Case cases[] = {
      {false, false, 1, 0, false, 0x8, 0},
      {true, true, 2, 1200000, true, 0x27, 999999},
      {true, false, 0, 40, false, 0x1, 40},
      {false, false, 3, -5, false, 0x0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.compression << " " << c.minMs);
    set_thumbnail_db_params(c.use, c.largeSize, c.compression, c.minMs, c.jpegFiles);
    const quint64 value = quint64(runtimeInt64(GP_THUMB_DB));
    EXPECT_EQ(quint32(value >> 32), c.flags);
    EXPECT_EQ(quint32(value), c.ms);
  }
}

TEST_F(RuntimeConfig, ImageSizeLimitsAreClampedAndScaled) {
  // The arguments come in the order PNG preview, PNG, TIFF preview, TIFF, TIFF support mode, HEIC
  // preview, HEIC, raw check size. The first and fifth exceed the upper bound 999999 and the last
  // lies below 0.
  set_image_size_limits(1200000, 2, 3, 4, 1200000, 6, 7, -8);
  // The support mode is clamped like the limits but is not a size, so it stays 999999 without the
  // factor kMega.
  const std::pair<int, qint64> expected[] = {
      {GP_PNG_PREVIEW_LIMIT, 999999 * kMega}, {GP_PNG_LIMIT, 2 * kMega}, {GP_TIFF_PREVIEW_LIMIT, 3 * kMega},
      {GP_TIFF_LIMIT, 4 * kMega},             {GP_TIFF_SUPPORT_MODE, 999999}, {GP_HEIC_PREVIEW_LIMIT, 6 * kMega},
      {GP_HEIC_LIMIT, 7 * kMega},             {GP_TIFF_RAW_CHECK_SIZE, 0},
  };
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(runtimeInt64(key), value);
  }
}

// The publisher stores the data key before it raises the generation, so a
// reader that sees generation n finds the data of generation n or later.
TEST_F(RuntimeConfig, ReaderSeeingNewGenerationSeesItsData) {
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  std::atomic<bool> done{false};
  std::atomic<int> stale{0};
  std::atomic<int> checks{0};  // reads that saw a published generation
  std::thread reader([&] {
    while (!done) {
      // The generation has to be read before the data. The other way round, the publisher could
      // store and raise between the two reads, and a correct publisher would be counted as stale.
      const int generation = KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION);
      const int data = runtimeString(GP_DB_PATH).toInt();
      if (data < generation) ++stale;
      if (generation > 0) ++checks;
    }
  });
  int n = 0;
  // Runs at least 1000 rounds and then until the reader has made 5000 useful checks. The cap of
  // 10000000 ends the loop when the reader hardly gets to run, and the check count below then
  // fails instead of the test hanging.
  while (n < 1000 || (checks < 5000 && n < 10000000)) {
    ++n;
    // The data is the number of the round, so it compares directly with the generation raised
    // after it.
    config.set(GP_DB_PATH, QString::number(n));
    config.raiseGeneration(GP_DB_PATH_GENERATION);
  }
  done = true;
  reader.join();
  EXPECT_EQ(KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION), n);
  EXPECT_GE(checks.load(), 5000);
  EXPECT_EQ(stale.load(), 0);
}

TEST_F(RuntimeConfig, PublishingRaisesTheKeysOwnGeneration) {
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  LAB2RGB_data_t conversion;
  conversion.gamma = 2.4f;
  ExifWindowSettings exif;
  exif.gpsDataSource = 2;
  KMO_XMPWConfig xmp;
  // This member is part of the published data and independent of the generation kept for the key:
  // it still reads 7 after the key has reached 2.
  xmp.generation = 7;
  for (int round = 1; round <= 2; ++round) {
    config.publish(GP_CONVERSION, KMO_GlobalParamsItem(conversion));
    config.publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(exif));
    config.publish(GP_XMP_CONFIG, KMO_GlobalParamsItem(xmp));
    // This setter has to raise the generation of GP_THUMB_DB itself, as publish does for the other
    // three keys.
    set_thumbnail_db_params(true, false, 1, 40, false);
    for (const int key : {GP_CONVERSION, GP_XMP_CONFIG, GP_EXIF_SETTINGS, GP_THUMB_DB})
      EXPECT_EQ(KMO_RuntimeConfig::generation(key), round) << key;
  }
  EXPECT_EQ(runtimeConversionData().gamma, 2.4f);
  EXPECT_EQ(runtimeExifSettings().gpsDataSource, 2);
  EXPECT_EQ(runtimeXMPConfig().generation, 7);
  // Compression 1 selects TDB_JPEG_90, so the upper half is 0x1 + 0x8 = 0x9 and the lower half is
  // the 40 ms.
  EXPECT_EQ(runtimeInt64(GP_THUMB_DB), (qint64(TDB_USE | TDB_JPEG_90) << 32) | 40);
  // A plain store leaves the generation alone.
  config.set(GP_CONVERSION, KMO_GlobalParamsItem(conversion));
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_CONVERSION), 2);
}

// The EXIF settings a reader finds are never older than the generation it
// saw before it looked.
TEST_F(RuntimeConfig, AReaderThatSeesANewGenerationFindsTheNewSettings) {
  constexpr int kRounds = 2000;
  std::atomic<bool> done{false};
  std::atomic<int> stale{0};
  std::thread reader([&] {
    while (!done.load()) {
      const int seen = KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS);
      // Newer settings are allowed: having seen 5, the reader may find 6, but finding 4 means the
      // generation became visible before its data.
      if (runtimeExifSettings().gpsDataSource < seen) stale.fetch_add(1);
    }
  });
  ExifWindowSettings exif;
  for (int n = 1; n <= kRounds; ++n) {
    exif.gpsDataSource = n;
    // publish does both steps in one call, storing the item and raising the generation, where the
    // database path test above makes them separately.
    KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(exif));
  }
  done = true;
  reader.join();
  EXPECT_EQ(stale.load(), 0);
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS), kRounds);
}

// A thumbnail reader waits for a queued database open until it is done, and
// never past its bound when the open never comes (dropped from the queue).
TEST_F(RuntimeConfig, ReadersWaitForAQueuedDatabaseOpenWithinTheirBound) {
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  EXPECT_TRUE(config.waitForDatabaseOpen(0)) << "nothing queued: nothing to wait for";

  config.noteDatabaseOpenRequested();
  // A bound of 0 asks for the present state without blocking.
  EXPECT_FALSE(config.waitForDatabaseOpen(0)) << "queued, not opened, bound passed";
  std::thread writer([&] { config.noteDatabaseOpened(); });
  // The open may be noted before this wait begins or during it, and both must give true. The long
  // bound only matters if the wake-up is lost.
  EXPECT_TRUE(config.waitForDatabaseOpen(60000));
  writer.join();

  // Two opens queued, one done: the second is still waited for.
  config.noteDatabaseOpenRequested();
  // Requests are counted, not kept as a yes or no. With a mere flag, the first completion would
  // release readers while the second open is still queued.
  config.noteDatabaseOpenRequested();
  EXPECT_FALSE(config.waitForDatabaseOpen(0));
  config.noteDatabaseOpened();
  EXPECT_TRUE(config.waitForDatabaseOpen(0));
}
