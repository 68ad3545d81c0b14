#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "exif/exif_pseudo_keys.h"
#include "processing/raw_processor.h"
#include "tests/support/log_capture.h"
#include "tests/support/processing/synthetic_decoder.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_road_test {

namespace {

using kmo::test::SyntheticDecoder;

const QString kUnlock = QStringLiteral("unlocking cache slot");

class RoadTest : public testing::Test {
 protected:
  KMO_Prefs prefs;
  KMO_RawProcessor p{&prefs};
  SyntheticDecoder raw;
  xmp_whitebalance_t wb;
  LogCapture log;

  int open(bool noRender = false) {
    LogCapture::clear();
    return p.processFile(&raw, nullptr, 0, wb, noRender);
  }
  int sliceSide(int plane) const {
    const auto& s = p.images[0].sliced.planes[plane].slices;
    return s.isEmpty() ? 0 : s.first().size;
  }
  int sliceCount(int plane) const { return p.images[0].sliced.planes[plane].slices.size(); }
};

TEST_F(RoadTest, EachSensorKindTakesItsLayoutAndReleasesTheSlotOnce) {
  struct Case {
    const char* what;
    SyntheticDecoder::Kind kind;
    unsigned filters;
    int colors;
    unsigned short fujiWidth;
    int halfXTrans;
    int result;
    int codesSide, floatSide, rawSide;  // 0: plane without slices
    const char* logLine;
  } cases[] = {
      {"Bayer RGGB", SyntheticDecoder::Mono16, 0x94949494, 3, 0, 0, 0, 512, 512, 0, "Allocating Bayer data"},
      {"Bayer, separate fourth colour", SyntheticDecoder::Mono16, 0x1E1E1E1E, 4, 0, 0, 0, 512, 1024, 0,
       "Allocating Bayer data"},
      {"float mosaic", SyntheticDecoder::MonoFloat, 0x94949494, 3, 0, 0, 0, 512, 512, 0, "Allocating Bayer data"},
      {"linear", SyntheticDecoder::Color3, 0, 3, 0, 0, 0, 1024, 1024, 0, "Allocating Full-color data"},
      {"X-Trans full size", SyntheticDecoder::Mono16, 9, 3, 0, 0, 0, 1024, 1024, 1024,
       "Allocating Full-size XTrans data"},
      {"X-Trans half size", SyntheticDecoder::Mono16, 9, 3, 0, 1, 0, 512, 512, 0, "Allocating Half-size XTrans data"},
      {"rotated sensor", SyntheticDecoder::Mono16, 0x94949494, 3, 40, 0, 0, 1024, 1024, 0,
       "Allocating SuperCCD data"},
      {"X-Trans without an integer image", SyntheticDecoder::MonoFloat, 9, 3, 0, 0, 2, 0, 0, 0,
       "Unknown/unsupported file format, giving up"},
      {"monochrome", SyntheticDecoder::Mono16, 0, 1, 0, 0, 0, -1, -1, -1, "BW Processing elapsed="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.ints[pref_key::HighSpeedXTrans] = c.halfXTrans;
    raw.make(c.kind, 96, 72, c.filters, c.colors);
    raw.rotate(c.fujiWidth);
    EXPECT_EQ(open(), c.result);
    EXPECT_EQ(LogCapture::count(kUnlock), 1);
    EXPECT_TRUE(LogCapture::contains(QString::fromLatin1(c.logLine)));
    if (c.codesSide >= 0) {
      EXPECT_EQ(sliceSide(PLANE_CODES), c.codesSide);
      EXPECT_EQ(sliceSide(PLANE_FLOAT), c.floatSide);
      EXPECT_EQ(sliceSide(PLANE_RAW), c.rawSide);
    }
    if (c.result == 0) {
      EXPECT_EQ(p.images[0].flags & 0x67u, 0x67u);
      EXPECT_GE(sliceCount(PLANE_CODES), 1);
      EXPECT_NE(p.images[0].sliced.planes[PLANE_FLOAT].generation, 0u);
    } else {
      EXPECT_FALSE(p.images[0].holdsData());
    }
  }
}

// Floating-point DNG data of a small range (white at most 1023) are
// stretched to 14 bits as they are sliced, mosaic or linear alike: the
// white level and black table read afterwards are the stretched ones.
// Wider ranges and integer data keep their levels.
TEST_F(RoadTest, SmallRangeFloatDngDataAreStretchedToFourteenBits) {
  struct Case {
    const char* what;
    SyntheticDecoder::Kind kind;
    unsigned filters;
    unsigned maximum;
    unsigned dngVersion;
    bool stretched;
  } cases[] = {
      {"float mosaic", SyntheticDecoder::MonoFloat, 0x94949494, 1, 0x01040000, true},
      {"float linear", SyntheticDecoder::Float3, 0, 1, 0x01040000, true},
      {"float linear at the widest stretched range", SyntheticDecoder::Float3, 0, 1023, 0x01040000, true},
      {"float linear of a wider range", SyntheticDecoder::Float3, 0, 1024, 0x01040000, false},
      {"float linear, not a DNG", SyntheticDecoder::Float3, 0, 1, 0, false},
      {"integer linear", SyntheticDecoder::Color3, 0, 1, 0x01040000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raw.make(c.kind, 96, 72, c.filters, 3);
    raw.imgdata.identity.dng_version = c.dngVersion;
    raw.imgdata.color.maximum = c.maximum;
    raw.imgdata.color.black = 0;
    for (int k = 0; k < 4; ++k) raw.imgdata.color.black_table[k] = 0;
    raw.imgdata.color.dng_levels.black_real = 0.125f;
    raw.snapshot();
    ASSERT_EQ(open(true), 0);
    EXPECT_TRUE(LogCapture::contains(
        QString::fromLatin1(c.filters ? "Allocating Bayer data" : "Allocating Full-color data")));
    const float scale = 16383.0f / static_cast<float>(c.maximum);
    EXPECT_EQ(p.colorData.maximum, c.stretched ? static_cast<unsigned>(static_cast<float>(c.maximum) * scale)
                                               : c.maximum);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(p.colorData.black_table[k], c.stretched ? static_cast<unsigned>(0.125f * scale) : 0u) << k;
      if (c.stretched) EXPECT_EQ(p.colorData.linear_maximum[k], 0u) << k;
    }
  }
}

// The colour road makes the half-float copy only when it is both wanted
// and to be made on this side, a full copy of the float plane.
TEST_F(RoadTest, TheHalfFloatCopyIsMadeOnlyWhenTheProcessorIsToMakeIt) {
  kmo_detect_cpu();
  if (!kmo_isFC16()) GTEST_SKIP() << "no half-float instructions";
  const quint32 combinations[] = {0u, quint32(PROC_FLAG_HALF_FLOAT), quint32(PROC_FLAG_HALF_ON_CPU),
                                  quint32(PROC_FLAG_HALF_FLOAT | PROC_FLAG_HALF_ON_CPU)};
  for (const quint32 flags : combinations) {
    SCOPED_TRACE(flags);
    raw.make(SyntheticDecoder::Mono16, 96, 72, 0x94949494, 3);
    p.procData.flags = flags;
    ASSERT_EQ(open(true), 0);
    ASSERT_GT(sliceCount(PLANE_FLOAT), 0);
    const bool made = flags == (PROC_FLAG_HALF_FLOAT | PROC_FLAG_HALF_ON_CPU);
    EXPECT_EQ(sliceCount(PLANE_HALF), made ? sliceCount(PLANE_FLOAT) : 0);
    p.images[0].sliced.release(p.sliceMemory);
  }
}

TEST_F(RoadTest, AnOddWidthAtSquarePixelsLosesItsLastColumn) {
  for (double aspect : {1.0, 2.0}) {
    SCOPED_TRACE(aspect);
    raw.make(SyntheticDecoder::Mono16, 97, 73, 0x94949494, 3);
    raw.imgdata.sizes.pixel_aspect = aspect;
    raw.snapshot();
    ASSERT_EQ(open(true), 0);
    const sliced_descr_t& d = p.images[0].sliced.descr;
    EXPECT_EQ(int(d.width), aspect == 1.0 ? 96 : 97);
    EXPECT_EQ(int(d.height), aspect == 1.0 ? 72 : 73);
  }
}

// The camera's crops by the preference: none (unless the decoder suggests
// the maker's crop), the first crop, or the second before the first; a crop
// outside the sensor or under 55 % of either side is passed over.
TEST_F(RoadTest, TheCameraCropPreferenceChoosesAmongTheInsetCrops) {
  const corvid_raw_inset_crop_t none{0xFFFF, 0xFFFF, 0, 0};
  const corvid_raw_inset_crop_t first{8, 4, 64, 48}, second{16, 8, 56, 40};
  const corvid_raw_inset_crop_t outside{60, 4, 64, 48}, small{8, 4, 51, 48};
  struct Case {
    const char* what;
    int mode;
    bool suggested;
    corvid_raw_inset_crop_t crops[2];
    int width, height;
  } cases[] = {
      {"off", 0, false, {first, second}, 96, 72},
      {"off, maker's crop suggested", 0, true, {first, second}, 64, 48},
      {"first crop", 1, false, {first, second}, 64, 48},
      {"second crop first", 2, false, {first, second}, 56, 40},
      {"any higher mode alike", 3, false, {first, second}, 56, 40},
      {"no second crop", 2, false, {first, none}, 64, 48},
      {"first crop only, none", 1, false, {none, second}, 96, 72},
      {"crop past the sensor", 2, false, {first, outside}, 64, 48},
      {"crop under 55 %", 1, false, {small, second}, 96, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raw.make(SyntheticDecoder::Mono16, 96, 72, 0x94949494, 3);
    raw.imgdata.sizes.raw_inset_crops[0] = c.crops[0];
    raw.imgdata.sizes.raw_inset_crops[1] = c.crops[1];
    raw.imgdata.process_warnings = c.suggested ? 1u << 25 : 0u;
    raw.snapshot();
    prefs.ints[pref_key::UseCameraCrop] = c.mode;
    ASSERT_EQ(open(true), 0);
    const sliced_descr_t& d = p.images[0].sliced.descr;
    EXPECT_EQ(int(d.width), c.width);
    EXPECT_EQ(int(d.height), c.height);
    p.images[0].sliced.release(p.sliceMemory);
  }
}

TEST_F(RoadTest, WithoutRenderingTheRoadStillEndsAndLogsItsTime) {
  raw.make(SyntheticDecoder::Mono16, 64, 48, 0x94949494, 3);
  EXPECT_EQ(open(true), 0);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Processed0 in=")));
  EXPECT_EQ(LogCapture::count(kUnlock), 1);
  EXPECT_GE(p.roadTimes.processed, 0.0f);
}

TEST_F(RoadTest, UnsupportedOrEmptyDataIsRefusedWithOneRelease) {
  struct Case {
    const char* what;
    unsigned filters;
    bool emptyBuffers;
    int expected;
  } cases[] = {{"filters 5", 5, false, 1}, {"no decoded buffer", 0x94949494, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raw.make(SyntheticDecoder::Mono16, 64, 48, c.filters, 3);
    if (c.emptyBuffers) std::memset(&raw.imgdata.raw, 0, offsetof(corvid_raw_buffers_t, identity));
    LogCapture::clear();
    EXPECT_EQ(p.processRAWFile(QStringLiteral("/x"), &raw, wb, true), c.expected);
    EXPECT_EQ(LogCapture::count(kUnlock), 1);
  }
}

TEST_F(RoadTest, TheXmpPacketOutlivesTheDecodersBuffer) {
  raw.make(SyntheticDecoder::Mono16, 64, 48, 0x94949494, 3);
  const QByteArray text("<x:xmpmeta>kept</x:xmpmeta>");
  char* buffer = static_cast<char*>(std::malloc(size_t(text.size())));
  std::memcpy(buffer, text.constData(), size_t(text.size()));
  raw.imgdata.identity.xmp_data = buffer;
  raw.imgdata.identity.xmp_length = unsigned(text.size());
  ASSERT_EQ(open(true), 0);
  // The cache recycles the slot: the decoder's buffer goes.
  raw.imgdata.identity.xmp_data = nullptr;
  raw.imgdata.identity.xmp_length = 0;
  std::free(buffer);
  EXPECT_EQ(p.xmpPacket, text);
}

// A file of which only the embedded preview is usable: the preview is
// decoded and no raw image made. When the decoder can read the file's
// metadata, the camera's colour records, sizes, identity and speed are
// taken over with the metadata and file information; a sensor it cannot
// read (a layered one) leaves them out and names only the file.
TEST_F(RoadTest, AThumbnailOnlyFileGetsItsPreviewAndNoRawImage) {
  const struct {
    bool layeredSensor;
    unsigned flags;  // of image 0
  } cases[] = {{false, SUBIMAGE_METADATA | SUBIMAGE_FILE_INFO | SUBIMAGE_EXISTS},
               {true, SUBIMAGE_FILE_INFO | SUBIMAGE_EXISTS}};
  std::vector<char> pixels(16 * 8 * 3, 0x50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layeredSensor ? "layered sensor" : "metadata readable");
    // An ordinary raw file first, so that nothing of the preview-only one
    // is left over from an empty processor.
    raw.make(SyntheticDecoder::Mono16, 64, 48, 0x94949494, 3);
    ASSERT_EQ(open(true), 0);
    raw.make(SyntheticDecoder::Mono16, 64, 48, 0x94949494, 3);
    raw.processState = 2;
    raw.imageSources = {{IMAGE_SOURCE_PREVIEW, QStringLiteral("/synthetic/file.raw")}};
    corvid_data_t& d = raw.imgdata;
    d.raw.color.black = 77;
    d.raw.color.maximum = 4095;
    d.raw.sizes.width = 640;
    d.raw.sizes.height = 480;
    d.raw.identity.colors = 3;
    d.raw.identity.is_foveon = c.layeredSensor;
    std::strcpy(d.raw.identity.make, "Preview Only");
    d.exposure.iso_speed = 800.0f;
    corvid_thumbnail_t& t = d.thumbnail;
    t.format = CORVID_THUMBNAIL_BITMAP;
    t.width = 16;
    t.height = 8;
    t.colors = 3;
    t.length = unsigned(pixels.size());
    t.data = pixels.data();
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(LogCapture::count(kUnlock), 0) << "no raw road ran";
    EXPECT_EQ(p.images[1].flags, 0x043u);
    EXPECT_FALSE(p.images[0].holdsData());
    EXPECT_EQ(p.images[0].flags, c.flags);
    EXPECT_EQ(p.images[0].name, QStringLiteral("/synthetic/file.raw"));
    EXPECT_TRUE(p.imageMeta[0].exif.tags.contains(exif_key::FileName));
    const bool taken = !c.layeredSensor;
    EXPECT_EQ(p.colorData.maximum, taken ? 4095u : 0u);
    EXPECT_EQ(p.colorData.black, taken ? 77u : 0u);
    EXPECT_EQ(p.sizes.width, taken ? 640 : 0);
    EXPECT_EQ(p.sizes.height, taken ? 480 : 0);
    EXPECT_EQ(std::strcmp(p.identity.make, "Preview Only") == 0, taken);
    EXPECT_EQ(p.isoSpeed, taken ? 800 : 0);
    if (!taken) {
      // The identity of an empty processor: three colours, "RGB".
      EXPECT_EQ(p.identity.colors, 3);
      EXPECT_STREQ(p.identity.color_desc, "RGB");
    }
    std::memset(&t, 0, sizeof t);
  }
}

}  // namespace
}  // namespace processing_raw_processor_road_test
