/*
 * Pins down how the raw processor behaves without decoding a real photo: tests write straight into
 * its public fields, then call one method and compare the result. A shared fixture owns the
 * preferences that each processor is built on, so a setting read by the constructor has to be
 * stored before the processor is made. The parallel job limit is the exception to per-object
 * state: it is static, so the fixture puts it back after each test. White balance preset rows are
 * tested through a free function that needs no processor.
 */
#include "processing/raw_processor.h"

#include <gtest/gtest.h>

#include <QThread>
#include <cstring>
#include <memory>

#include "exif/exif_table.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_test {

namespace {

class RawProcessorTest : public testing::Test {
 protected:
  // The limit outlives every processor, and a test that lowers it would otherwise change the
  // results of whichever test runs next in the same process.
  void SetUp() override { parallelBefore = KMO_RawProcessor::maxParallelJobs(); }
  // The restore goes through setMaxParallel because it can raise the limit again; building a
  // processor or calling adjustCPUCount only lowers it.
  void TearDown() override { KMO_RawProcessor::setMaxParallel(parallelBefore); }
  // The processor gets a pointer to the fixture's preferences, so later changes to them can still
  // reach it, as ImageKindCodes relies on.
  std::unique_ptr<KMO_RawProcessor> make() { return std::make_unique<KMO_RawProcessor>(&prefs); }

  KMO_Prefs prefs;
  int parallelBefore = 0;
};

// Values up to 32 are their own code. Above that the expected codes follow 32 + 20 * log2(value /
// 32), rounded down: 45 gives 32 + 9.8, so 41, and 65535 falls just short of 252.
TEST_F(RawProcessorTest, CodeTablesGiveTwentyCodesPerEv) {
  const auto p = make();
  const struct {
    int value, code;
  } codes[] = {{0, 0}, {31, 31}, {32, 32}, {33, 32}, {34, 33}, {45, 41}, {65535, 251}};
  for (const auto& c : codes) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(p->codeOfValue[c.value], c.code);
    EXPECT_EQ(p->procData.codeTable[c.value], c.code);
    // The multiplication repeats the code in all four bytes: value 45 has code 41, or 0x29, and
    // becomes 0x29292929.
    EXPECT_EQ(p->greyOfValue[c.value], static_cast<quint32>(c.code) * 0x01010101u);
  }
  // Codes run to 256 although a 16-bit value reaches only 251. The extra entries keep rising, from
  // 65536 at code 252 to 65540 at code 256, so the table stays strictly increasing at its end.
  ASSERT_EQ(p->valueOfCode.size(), 257);
  const struct {
    int code, value;
  } values[] = {{0, 0}, {31, 31}, {32, 32}, {33, 34}, {252, 65536}, {256, 65540}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.code);
    EXPECT_EQ(p->valueOfCode[v.code], v.value);
  }
  // Every code names the first value that has it.
  for (int code = 33; code <= 251; ++code) {
    EXPECT_EQ(p->codeOfValue[p->valueOfCode[code]], code);
    // The value just below must have a lower code, which proves that the entry is the first of its
    // run: code 33 names 34, and 33 still has code 32.
    EXPECT_LT(p->codeOfValue[p->valueOfCode[code] - 1], code);
  }
}

// An entry has exactly three fields, maker, model and number, and entries are separated by
// semicolons. Numbers are clamped to -1 through 2, so 7 becomes 2 and -4 becomes -1. An entry with
// a missing, extra or non-numeric field is dropped and leaves the built-in 1 in place.
TEST_F(RawProcessorTest, ColourSpaceOverridesFromTheBuiltInTableAndTheSetting) {
  const struct {
    const char* setting;
    int eosR3;  // -9: the built-in value stays
  } cases[] = {{"", -9},           {"8:EOS R3:0", 0}, {"8:EOS R3:7", 2},      {"8:EOS R3:-4", -1},
               {"8:EOS R3:x", -9}, {"8:EOS R3", -9},  {";;8:EOS R3:2:1;", -9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    prefs.strings[pref_key::RawColorspaceOverride] = QString::fromLatin1(c.setting);
    const auto p = make();
    // Keys are stored in lower case without spaces. The default of -99 lies outside the clamped
    // range, so a missing key can't pass for a stored value.
    EXPECT_EQ(p->colorspaceOverride.value(QStringLiteral("8:eosr3"), -99), c.eosR3 == -9 ? 1 : c.eosR3);
  }
  QMap<QString, qint32> map;
  KMO_RawProcessor::parseColorspaceOverride(QStringLiteral("8:EOS R5:0;63:ILCE-7M4:2"), map);
  EXPECT_EQ(map.value(QStringLiteral("8:eosr5"), -9), 0);
  EXPECT_EQ(map.value(QStringLiteral("63:ilce-7m4"), -9), 2);
}

TEST_F(RawProcessorTest, AFreshProcessorHoldsNothing) {
  const auto p = make();
  for (const SubImage_data& image : p->images) {
    EXPECT_EQ(image.flags, 0u);
    EXPECT_EQ(image.sliced.descr.tileSize, 1024);
    EXPECT_EQ(image.histogram.bins.size(), 256);
  }
  EXPECT_EQ(p->identity.colors, 3);
  EXPECT_STREQ(p->identity.color_desc, "RGB");
  ASSERT_EQ(p->wbTable.size(), 5);
  // These five codes are the fixed slots at the head of the table, and their order matters because
  // other code addresses them by position.
  const qint32 codes[] = {252, 1, 253, 3, 254};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p->wbTable[i].code, codes[i]);
  EXPECT_EQ(p->imageMeta.size(), 3);
  EXPECT_EQ(p->sliceMemory.sliceSize, 1024);
  EXPECT_EQ(p->labConversion.gamma, xyz2rgb_data_table[0].gamma);
  // With no image held the methods still return an index, here 2 and 0, so a caller can't take the
  // result as proof that an image is there.
  EXPECT_EQ(p->getStartingImageIndex(0, 0, false), 2);
  EXPECT_EQ(p->getNextImageIndex(0, false), 0);
}

TEST_F(RawProcessorTest, ImageIndicesSkipEmptySlots) {
  const auto p = make();
  p->images[1].flags = SUBIMAGE_DECODED;
  EXPECT_EQ(p->getStartingImageIndex(0, 0, false), 1);
  EXPECT_EQ(p->getStartingImageIndex(0, 2, true), 1);
  // When only one image is held, stepping on from it comes back to the same index.
  EXPECT_EQ(p->getNextImageIndex(1, false), 1);
  p->images[2].flags = SUBIMAGE_DECODED;
  EXPECT_EQ(p->getStartingImageIndex(0, 2, true), 2);
  EXPECT_EQ(p->getStartingImageIndex(0, 2, false), 1);
  EXPECT_EQ(p->getNextImageIndex(0, true), 2);
  // The step wraps past the end and passes over slot 0, which is still empty; once slot 0 is
  // filled below, the same call gives 0.
  EXPECT_EQ(p->getNextImageIndex(2, false), 1);
  p->images[0].flags = SUBIMAGE_DECODED;
  EXPECT_EQ(p->getNextImageIndex(2, false), 0);
  // A default index beyond the three slots is accepted and ends at 2 when all are held.
  EXPECT_EQ(p->getStartingImageIndex(7, 0, false), 2);
}

// The image asked for (raw 1, preview 2, external 3) when it is held;
// otherwise the raw falls to the preview, then the external; the preview to
// the external, then the raw; the external to the preview, then the raw.
TEST_F(RawProcessorTest, TheStartingImageFallsToTheNextHeldOne) {
  const auto p = make();
  // The row for nothing held gives the last place of each search: 2 when the raw is asked for, 0
  // for the other two.
  const struct {
    unsigned held;  // 1 raw, 2 preview, 4 external
    int asked[3];   // the image started with when 1, 2, 3 is asked for
  } cases[] = {
      {0, {2, 0, 0}}, {1, {0, 0, 0}}, {2, {1, 1, 1}}, {3, {0, 1, 1}},
      {4, {2, 2, 2}}, {5, {0, 2, 2}}, {6, {1, 1, 2}}, {7, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    // Bit i of the mask fills slot i: held 5 is binary 101, so slots 0 and 2 are filled and a
    // request for the preview ends at 2.
    for (int i = 0; i < 3; ++i) p->images[i].flags = (c.held >> i & 1) ? SUBIMAGE_DECODED : 0u;
    for (int asked = 1; asked <= 3; ++asked) {
      SCOPED_TRACE(testing::Message() << "held " << c.held << ", asked " << asked);
      EXPECT_EQ(p->getStartingImageIndex(0, asked, false), c.asked[asked - 1]);
      // The external image before a held preview only when it is held too.
      const int preferred = asked == 2 && (c.held & 6) == 6 ? 2 : c.asked[asked - 1];
      EXPECT_EQ(p->getStartingImageIndex(0, asked, true), preferred);
      // Without a request the default index counts as asked.
      EXPECT_EQ(p->getStartingImageIndex(asked - 1, 0, false), c.asked[asked - 1]);
    }
  }
}

TEST_F(RawProcessorTest, TheParallelLimitOnlyFalls) {
  KMO_RawProcessor::setMaxParallel(8);
  prefs.ints[pref_key::ProcessingMaxParallel] = 255;
  // The processor is destroyed at once; only what its constructor does to the static limit matters
  // here.
  make();
  EXPECT_EQ(KMO_RawProcessor::maxParallelJobs(), 8);
  EXPECT_FALSE(KMO_RawProcessor::canMultitask(4));
  EXPECT_TRUE(KMO_RawProcessor::canMultitask(5));
  EXPECT_EQ(KMO_RawProcessor::optJobSize(100, 0), 20);
  // The second argument sets a step for the size: 32 is the 20 from the line above rounded up to a
  // multiple of 16.
  EXPECT_EQ(KMO_RawProcessor::optJobSize(100, 16), 32);
  KMO_RawProcessor::adjustCPUCount(12);
  EXPECT_EQ(KMO_RawProcessor::maxParallelJobs(), 8);
  // A setting of 0 still leaves one job, and with one job no slice count is worth sharing out.
  prefs.ints[pref_key::ProcessingMaxParallel] = 0;
  make();
  EXPECT_EQ(KMO_RawProcessor::maxParallelJobs(), 1);
  for (int n : {0, 4, 5, 100}) EXPECT_FALSE(KMO_RawProcessor::canMultitask(n));
  // Few slices are shared out only when there are more of them than jobs;
  // more than four always are.
  KMO_RawProcessor::setMaxParallel(3);
  EXPECT_FALSE(KMO_RawProcessor::canMultitask(2));
  EXPECT_FALSE(KMO_RawProcessor::canMultitask(3));
  EXPECT_TRUE(KMO_RawProcessor::canMultitask(4));
  KMO_RawProcessor::setMaxParallel(6);
  EXPECT_FALSE(KMO_RawProcessor::canMultitask(4));
  EXPECT_TRUE(KMO_RawProcessor::canMultitask(5));
  // A lower count is taken, never below one job.
  KMO_RawProcessor::adjustCPUCount(2);
  EXPECT_EQ(KMO_RawProcessor::maxParallelJobs(), 2);
  KMO_RawProcessor::adjustCPUCount(0);
  EXPECT_EQ(KMO_RawProcessor::maxParallelJobs(), 1);
}

TEST_F(RawProcessorTest, ImageSizeOfBayerAndXTransData) {
  Corvid raw;
  // One sample stands for a whole 6000 by 4000 image, so getImageSize may test this pointer but
  // must not read along it.
  quint16 sample = 0;
  raw.imgdata.sizes.width = 6000;
  raw.imgdata.sizes.height = 4000;
  raw.imgdata.identity.filters = 0xB4B4B4B4;
  raw.imgdata.raw.raw_image = &sample;
  QSize size, data;
  KMO_RawProcessor::getImageSize(&raw, size, data, false);
  EXPECT_EQ(size, QSize(6000, 4000));
  // A Bayer mosaic with sensor data present yields half the width and height. X-Trans data keeps
  // full size unless the last argument asks for half, and without a raw_image the data is full
  // size too.
  EXPECT_EQ(data, QSize(3000, 2000));
  raw.imgdata.identity.filters = 9;
  KMO_RawProcessor::getImageSize(&raw, size, data, false);
  EXPECT_EQ(data, QSize(6000, 4000));
  KMO_RawProcessor::getImageSize(&raw, size, data, true);
  EXPECT_EQ(data, QSize(3000, 2000));
  raw.imgdata.raw.raw_image = nullptr;
  raw.imgdata.identity.filters = 0xB4B4B4B4;
  KMO_RawProcessor::getImageSize(&raw, size, data, false);
  EXPECT_EQ(data, QSize(6000, 4000));
  raw.internal_output_params.fuji_width = 1000;
  raw.imgdata.sizes.image_height = 3000;
  KMO_RawProcessor::getImageSize(&raw, size, data, false);
  // For a rotated sensor the size comes from fuji_width and image_height: 1000 - 1 and 3000 - 1000
  // + 1, each divided by the square root of one half and cut to whole pixels, give 1412 by 2829.
  EXPECT_EQ(size,
            QSize(static_cast<int>(999 / 0.7071067811865476), static_cast<int>(2001 / 0.7071067811865476)));
  EXPECT_EQ(data, size);
  KMO_RawProcessor::getImageSize(nullptr, size, data, false);
  EXPECT_EQ(data, QSize(0, 0));
}

// Each case yields a single bit. The same filters value gives 128 with a fujiWidth and 512 without
// one, and a single colour gives 1 even with a Bayer pattern.
TEST_F(RawProcessorTest, ImageKindCodes) {
  const auto p = make();
  const struct {
    int colours;
    quint32 filters;
    quint16 fujiWidth;
    int highSpeedXTrans;
    int kind;
  } cases[] = {{3, 0xB4B4B4B4, 0, 0, 2},
               {4, 0x1E1E1E1E, 0, 0, 4},
               {1, 0xB4B4B4B4, 0, 0, 1},
               {3, 0, 0, 0, 8},
               {4, 0, 0, 0, 16},
               {3, 9, 0, 0, 32},
               {3, 9, 0, 1, 64},
               {3, 0x94949494, 1000, 0, 128},
               {4, 0x94949494, 1000, 0, 256},
               {3, 0x94949494, 0, 0, 512},
               {3, 1, 0, 0, 32768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours, filters 0x" << std::hex << c.filters);
    p->identity.colors = c.colours;
    p->identity.filters = c.filters;
    p->fujiWidth = c.fujiWidth;
    // This is stored after the processor was built, so the preference has to be read at the time
    // of the call.
    prefs.ints[pref_key::HighSpeedXTrans] = c.highSpeedXTrans;
    EXPECT_EQ(p->currentImageGPURenderCaps(), c.kind);
  }
}

TEST_F(RawProcessorTest, ClearDataEmptiesImagesButKeepsSliceMemory) {
  const auto p = make();
  SubImage_data& raw = p->images[0];
  raw.flags = 0x67;
  raw.name = QStringLiteral("a.cr3");
  raw.scale = 2.0f;
  raw.histogram.bins[3].c[1] = 5;
  raw.sliced.descr = sliced_descr_t(1024, 2000, 1000, 1.0f);
  // An image of 2000 by 1000 in slices of 1024 needs two across and one down, hence the count of 2
  // that is checked again after clearing.
  ASSERT_EQ(raw.sliced.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, 1024, 2, PIXEL_FLOAT1), 0);
  p->identity.colors = 4;
  p->fujiWidth = 5;
  p->imageMeta[1].xmp = "<x/>";
  p->calibMatrix1[0][1] = 3;
  // A rotated-sensor image without its per-sample plane is processed again
  // before the GPU can show it.
  p->identity.filters = 0x94949494;
  // With fujiWidth at 5, three colours make this the kind with code 128 in ImageKindCodes.
  p->identity.colors = 3;
  EXPECT_TRUE(p->needReload());
  p->clearData();
  EXPECT_EQ(raw.flags, 0u);
  EXPECT_TRUE(raw.name.isEmpty());
  EXPECT_EQ(raw.scale, 1.0f);
  EXPECT_EQ(raw.histogram.bins[3].c[1], 0u);
  EXPECT_EQ(p->identity.colors, 3);
  EXPECT_STREQ(p->identity.color_desc, "RGB");
  EXPECT_EQ(p->fujiWidth, 0);
  EXPECT_TRUE(p->imageMeta[1].xmp.isEmpty());
  EXPECT_EQ(p->calibMatrix1, glm::dmat3(1.0));
  // The pool and the plane's slice list both keep their two entries through clearData, unlike the
  // image's flags, name and histogram.
  EXPECT_EQ(p->sliceMemory.pools[3].size(), 2);
  EXPECT_EQ(raw.sliced.planes[PLANE_FLOAT].slices.size(), 2);
  EXPECT_FALSE(p->needReload());
}

// What the file opened before left in every slot and record is gone when
// the next file's open clears the processor: each image, the decoder's
// records and the calibration.
TEST_F(RawProcessorTest, ClearDataForgetsEveryImageAndRecordOfTheFileBefore) {
  const auto p = make();
  // All three slots are filled because a reset that covers only the first would otherwise go
  // unnoticed.
  for (int i = 0; i < 3; ++i) {
    p->images[i].flags = 0x43;
    p->images[i].name = QStringLiteral("/p/before.nef");
    p->images[i].scale = 4.0f;
    p->images[i].histogram.count = 9;
    p->images[i].histogram.bins[200].c[2] = 7;
    exif_item_set_int(p->imageMeta[i].exif.tags, 274, 6);
    p->imageMeta[i].block = QByteArray("profile");
  }
  p->sizes.raw_width = 6000;
  p->sizes.flip = 5;
  p->colorData.maximum = 16383;
  p->colorData.black = 512;
  p->identity.maker_index = 8;
  p->identity.filters = 0x94949494;
  p->identity.colors = 4;
  std::strcpy(p->identity.color_desc, "RGBG");
  p->cameraKind = 2;
  p->isoSpeed = 3200;
  p->xmpPacket = QByteArray("<x/>");
  p->calibMatrix2[1][0] = 0.5;
  p->calibTemp1 = 2856;
  p->calibTemp2 = 6504;
  p->clearData();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p->images[i].flags, 0u);
    EXPECT_TRUE(p->images[i].name.isEmpty());
    EXPECT_EQ(p->images[i].scale, 1.0f);
    EXPECT_EQ(p->images[i].histogram.count, 0);
    EXPECT_EQ(p->images[i].histogram.bins[200].c[2], 0u);
    EXPECT_TRUE(p->imageMeta[i].exif.tags.isEmpty());
    EXPECT_TRUE(p->imageMeta[i].block.isEmpty());
  }
  EXPECT_EQ(p->sizes.raw_width, 0);
  EXPECT_EQ(p->sizes.flip, 0);
  EXPECT_EQ(p->colorData.maximum, 0u);
  EXPECT_EQ(p->colorData.black, 0u);
  EXPECT_EQ(p->identity.maker_index, 0u);
  EXPECT_EQ(p->identity.filters, 0u);
  // Not every field returns to zero: colours go back to 3 with "RGB", scale to 1 and the
  // calibration matrices to identity, since zero there would wipe out whatever is multiplied by
  // them.
  EXPECT_EQ(p->identity.colors, 3);
  EXPECT_STREQ(p->identity.color_desc, "RGB");
  EXPECT_EQ(p->cameraKind, 0);
  EXPECT_EQ(p->isoSpeed, 0);
  EXPECT_TRUE(p->xmpPacket.isEmpty());
  EXPECT_EQ(p->calibMatrix2, glm::dmat3(1.0));
  EXPECT_EQ(p->calibTemp1, 0.0);
  EXPECT_EQ(p->calibTemp2, 0.0);
}

// Presets are keyed by maker number, then by lower-case model. Rows of one camera need not be
// adjacent: the first and last rows here both land under the A630, in input order. A fourth
// multiplier of 0 takes the second, so 1.67457 appears twice for the SD1.
TEST(WbPresets, RowsAreGroupedByCameraAndAMissingSecondGreenTakesTheFirst) {
  const wbdata_row_t rows[] = {
      {8, "PowerShot A630", 1, {1.83142f, 1, 1.24567f, 1}},
      {8, "PowerShot S3 IS", 3, {1.0f, 1.19224f, 4.54695f, 1.19224f}},
      {60, "SD1 Merril", 1, {3.99687f, 1.67457f, 1.0f, 0.0f}},
      {8, "PowerShot A630", 3, {1.2f, 1, 2.5f, 1}},
  };
  wb_presets_t presets;
  appendWbPresets(rows, 4, presets);
  const QVector<wb_item_t> a630 = presets[8][QStringLiteral("powershot a630")];
  ASSERT_EQ(a630.size(), 2);
  EXPECT_EQ(a630[0].code, 1);
  EXPECT_EQ(a630[1].code, 3);
  EXPECT_EQ(presets[60][QStringLiteral("sd1 merril")][0].multipliers,
            (QVector<float>{3.99687f, 1.67457f, 1.0f, 1.67457f}));
}

// The program's own preset rows, camera by camera.
TEST(WbPresets, TheBuiltInRowsByCamera) {
  wb_presets_t presets;
  appendWbPresets(wbdata, wbdata_count, presets);
  const struct {
    quint32 maker;
    const char* model;
    int code;
    QVector<float> multipliers;
  } cameras[] = {
      {8, "powershot a630", 1, {1.83142f, 1.0f, 1.24567f, 1.0f}},
      {8, "powershot s3 is", 3, {1.0f, 1.19224f, 4.54695f, 1.19224f}},
      {60, "sd1 merril", 1, {3.99687f, 1.67457f, 1.0f, 1.67457f}},
      {63, "zv-e10", 8500, {3.32422f, 1.0f, 1.42578f, 1.0f}},
  };
  // The total catches an added row that the list of cameras doesn't know, while the loop below
  // catches one that is missing or changed.
  int entries = 0;
  // Iterating a QMap directly yields only its values, so it is converted to a std::map to unpack
  // key and value together.
  for (const auto& [maker, models] : presets.toStdMap())
    for (const QVector<wb_item_t>& items : models) entries += items.size();
  EXPECT_EQ(entries, int(sizeof cameras / sizeof cameras[0]));
  for (const auto& c : cameras) {
    SCOPED_TRACE(c.model);
    // Unlike operator[], value() returns an empty list for an unknown camera without inserting
    // one, and the size check then stops the test before items[0] is read.
    const QVector<wb_item_t> items = presets.value(c.maker).value(QString::fromLatin1(c.model));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].code, c.code);
    EXPECT_EQ(items[0].multipliers, c.multipliers);
  }
}

}  // namespace
}  // namespace processing_raw_processor_test
