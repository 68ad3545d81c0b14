/*
 * Writes TIFFs to a temporary directory, most of them byte by byte with TiffBuilder, and reads
 * them back through tiff2bitmap and tiff2preview, checking result codes, pixels, colour
 * description, orientation and XMP. Other tests call the steps beneath directly: the format check,
 * the bitmap set-up, the strip and tile converter and the float unpacking. Those steps have an
 * order: checkTIFFFormat fills the format and prepareBitmap32 makes the memory before
 * GenericTIFFToRGBA uses both. Tests that change process-wide state, such as libtiff's error
 * handler or the CPU feature flag, put it back.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

#include "decode/decode_options.h"
#include "decode/preview_jpeg.h"
#include "decode/rgb_color_info.h"
#include "decode/tiff_float_samples.h"
#include "decode/tiff_format.h"
#include "decode/tiff_generic.h"
#include "decode/tiff_preview.h"
#include "decode/tiff_reader.h"
#include "decode/unaligned_data.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/open_files.h"
#include "vocab/feature_detector.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decode_tiff_reader_test {

namespace {

using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

// The two differ in the table for floats: 0.5 becomes byte 127 with either, and kWithTable then
// lifts it to 185.
const LAB2RGB_data_t kPlain = LAB2RGB_data_t::getLabAndFloatConversionData(0, true, false);
const LAB2RGB_data_t kWithTable = LAB2RGB_data_t::getLabAndFloatConversionData(0, false, false);

// The bytes are copied in the machine's own order, as shortBytes does too.
std::vector<uint8_t> floatBytes(const std::vector<float>& values) {
  std::vector<uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

std::vector<uint8_t> shortBytes(const std::vector<uint16_t>& values) {
  std::vector<uint8_t> out(values.size() * 2);
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

struct Decoded {
  // The tests expect 0 for a decoded file, 1 for one that does not open or is stopped, 3 for a
  // size over a limit and 4 when no directory can be shown. The -1 is none of these, so a result
  // never set stands out.
  int result = -1;
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  QByteArray xmp;
  int orientation = -1;
  // Bytes red, green, blue, alpha of pixel (x, y).
  std::vector<int> pixel(int x, int y) const {
    // Holds only for a decoded bitmap of four bytes a pixel; the coordinates are not checked. The
    // pitch may be larger than four times the width.
    const quint8* p = bitmap.data + y * bitmap.pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
};

class TiffReader : public testing::Test {
 protected:
  // A second save under the same name replaces the first file, so a test that wants two files side
  // by side passes names.
  QString save(const TiffBuilder& b, const char* name = "t.tif") {
    return kmo::test::writeBytes(dir.filePath(name), b.build());
  }
  // The CMYK option is not part of the default flags, and the default limit is far above the
  // images used here.
  Decoded read(const TiffBuilder& b, quint32 flags = 7, qint64 maxPixels = 1 << 30,
               const LAB2RGB_data_t& conv = kPlain) {
    Decoded d;
    std::atomic<int> run{1};
    d.result = tiff2bitmap(save(b), run, d.bitmap, flags, d.color, d.xmp, d.orientation, maxPixels, conv);
    return d;
  }
  QTemporaryDir dir;
};

TEST_F(TiffReader, SampleLayoutsConvertToRgbaBytes) {
  // The source kinds the colour description names, beside the pixels.
  constexpr quint32 kKinds = RGBCI_GRAY | RGBCI_LAB | RGBCI_FLOAT | RGBCI_CMYK | RGBCI_ICC | RGBCI_CHROMATICITIES;
  // The data is one pixel. Of the float inputs, 1.5 clamps to 255 and both -0.5 and NaN become 0;
  // the half float 0x3800 is 0.5 and gives 127.
  struct Case {
    const char* name;
    uint16_t bits, samples, photometric, format;
    std::vector<uint8_t> data;
    LAB2RGB_data_t conv;
    std::vector<int> first;
    quint32 kinds;
  } cases[] = {
      {"16-bit samples keep their high byte", 16, 3, 2, 1, shortBytes({0x01FF, 0xFF00, 0x8000}), kPlain,
       {1, 255, 128, 255}, 0},
      {"floats clamp", 32, 3, 2, 3, floatBytes({1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN()}), kPlain,
       {255, 0, 0, 255}, RGBCI_FLOAT},
      {"0.5 without the table", 32, 3, 2, 3, floatBytes({0.5f, 0.5f, 0.5f}), kPlain, {127, 127, 127, 255}, RGBCI_FLOAT},
      {"0.5 through the table", 32, 3, 2, 3, floatBytes({0.5f, 0.5f, 0.5f}), kWithTable, {185, 185, 185, 255},
       RGBCI_FLOAT},
      {"grey 8-bit", 8, 1, 1, 1, {77}, kPlain, {77, 77, 77, 255}, RGBCI_GRAY},
      {"grey half float one pixel wide", 16, 1, 1, 3, shortBytes({0x3800}), kPlain, {127, 127, 127, 255},
       RGBCI_GRAY | RGBCI_FLOAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    // The sample format tag holds one value for each sample, so an RGB pixel needs three.
    b.addIfd().setImage(1, 1, c.bits, c.samples, c.photometric, c.data).add(339, TiffBuilder::SHORT,
                                                                             std::vector<int64_t>(c.samples, c.format));
    const Decoded d = read(b, 7, 1 << 20, c.conv);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.pixel(0, 0), c.first);
    // Only the source kinds are compared, so other bits of the description do not matter here.
    EXPECT_EQ(d.color.flags & kKinds, c.kinds);
  }
}

TEST_F(TiffReader, HalfFloatRowsConvertAlikeWithAndWithoutTheInstructions) {
  const bool saved = cpuFeatures.HW_FC16;
  const std::vector<uint16_t> halves = {0x3C00, 0x3555, 0x7C00, 0x7E00, 0xBC00, 0x0001};
  auto run = [&](bool instructions, int n) {
    // The flag is global and selects the path inside unpackFloatSamples, so one machine can run
    // both.
    cpuFeatures.HW_FC16 = instructions;
    // Each run gets its own copy, since the function takes a writable source and converts some
    // depths in place.
    std::vector<uint16_t> raw(halves.begin(), halves.begin() + n);
    std::vector<float> out(size_t(n), -1.0f);
    unpackFloatSamples(reinterpret_cast<quint8*>(raw.data()), out.data(), 16, 1, n, n);
    return out;
  };
  // One and three values are fewer than a group of four, and six leave a remainder of two, so the
  // ends of rows are covered as well.
  for (int n : {1, 3, 6}) {
    SCOPED_TRACE(n);
    const std::vector<float> plain = run(false, n);
    EXPECT_EQ(plain[0], 1.0f);
    // In order these are 1, about a third, infinity, NaN, -1 and the smallest subnormal. Infinity
    // clamps to 1, NaN and -1 become 0, and the subnormal 2^-24 must survive instead of being
    // flushed to 0.
    if (n == 6) EXPECT_EQ(plain, (std::vector<float>{1.0f, 0.33325195f, 1.0f, 0.0f, 0.0f, 5.9604645e-8f}));
    // The instruction path runs only where the CPU has it; elsewhere it would end in an illegal
    // instruction.
    if (FeatureDetector::cpu_x86::detect_FC16()) EXPECT_EQ(run(true, n), plain);
  }
  // Restored before the skip below, because GTEST_SKIP returns from the test and would leave the
  // flag changed for later tests.
  cpuFeatures.HW_FC16 = saved;
  if (!FeatureDetector::cpu_x86::detect_FC16()) GTEST_SKIP() << "no half-float instructions: software path only";
}

TEST_F(TiffReader, TwentyFourBitFloatsRebiasTheirExponent) {
  // The bytes are little-endian: two of mantissa, then the sign bit with seven exponent bits. The
  // bias is 63 against 127 in a 32-bit float, so exponent 63 means 2^0.
  const uint8_t one[3] = {0x00, 0x00, 0x3F};       // exponent 63, mantissa 0
  const uint8_t half[3] = {0x00, 0x00, 0x3E};      // exponent 62
  const uint8_t nan[3] = {0x01, 0x00, 0x7F};
  const uint8_t minusInf[3] = {0x00, 0x00, 0xFF};
  EXPECT_EQ(float24ToFloat(one), 1.0f);
  EXPECT_EQ(float24ToFloat(half), 0.5f);
  // A NaN becomes 0, while an infinity becomes a huge finite value that a later clamp can handle.
  EXPECT_EQ(float24ToFloat(nan), 0.0f);
  EXPECT_LT(float24ToFloat(minusInf), -1e18f);
}

// The value of a 24-bit float by its definition.
double float24Value(uint32_t sign, int exponent, uint32_t mantissa) {
  // With exponent 0 there is no implied leading 1 and the scale stays at 2^-62, so mantissa 0x8000
  // is 2^-63.
  const double magnitude = exponent == 0 ? std::ldexp(double(mantissa) / 65536.0, 1 - 63)
                                         : std::ldexp(1.0 + double(mantissa) / 65536.0, exponent - 63);
  return sign ? -magnitude : magnitude;
}

TEST_F(TiffReader, TwentyFourBitFloatsOfEveryClassAndTheirRows) {
  struct Case {
    uint32_t sign;
    int exponent;
    uint32_t mantissa;
  } cases[] = {
      {0, 0, 0},      {1, 0, 0},       {0, 0, 1},      {0, 0, 0x8000}, {0, 0, 0xFFFF}, {1, 0, 0x0123},
      {0, 1, 0},      {0, 63, 0x8000}, {0, 62, 0xFFFF}, {1, 70, 0x1234}, {0, 126, 0xFFFF}, {0, 20, 0x00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sign << " " << c.exponent << " " << c.mantissa);
    const uint8_t bytes[3] = {uint8_t(c.mantissa), uint8_t(c.mantissa >> 8), uint8_t(c.sign << 7 | c.exponent)};
    const float got = float24ToFloat(bytes);
    // The comparison is exact, since a 32-bit float holds each finite 24-bit value: 16 mantissa
    // bits fit in 23, and even the smallest subnormal, 2^-78, is in range.
    EXPECT_EQ(double(got), float24Value(c.sign, c.exponent, c.mantissa));
    // Negative zero compares equal to zero, so its sign needs a check of its own.
    EXPECT_EQ(std::signbit(got), c.sign != 0);
  }
  const uint8_t plusInf[3] = {0x00, 0x00, 0x7F};
  // Infinity is read as the largest finite 24-bit value, the one with exponent 126 and a full
  // mantissa.
  EXPECT_EQ(double(float24ToFloat(plusInf)), float24Value(0, 126, 0xFFFF));

  // Two rows of three samples, rows four samples apart: every sample of
  // every depth lands clamped on its place, and the spare one stays.
  const double values[2][3] = {{0.25, 1.5, -0.5}, {0.75, 0.0, 0.125}};
  for (int bits : {16, 24, 32}) {
    SCOPED_TRACE(bits);
    std::vector<uint8_t> raw(size_t(2 * 4 * bits / 8), 0);
    for (int r = 0; r < 2; ++r)
      for (int i = 0; i < 3; ++i) {
        // The offset is worked out in bits and then divided: in 24 bits the third sample of the
        // second row is sample 6, at byte 18.
        uint8_t* at = raw.data() + (r * 4 + i) * bits / 8;
        const double v = values[r][i];
        if (bits == 32) {
          const float f = float(v);
          std::memcpy(at, &f, 4);
        } else if (bits == 24) {
          // 0.25 = 2^-2, 1.5 = 2^0 * 1.5, 0.5, 0.75 = 2^-1 * 1.5, 0.125 = 2^-3
          int e = 0;
          // For 0.75 frexp gives m = 0.75 and e = 0, so the mantissa is 0.5 * 65536 = 32768 and
          // the stored exponent 62.
          const double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, m in [0.5, 1)
          // Zero has no leading 1 to strip and the formula would give a negative mantissa, so its
          // bytes stay 0.
          if (v != 0) {
            const uint32_t mantissa = uint32_t((m * 2 - 1) * 65536);
            const int exponent = e - 1 + 63;
            at[0] = uint8_t(mantissa);
            at[1] = uint8_t(mantissa >> 8);
            at[2] = uint8_t((v < 0 ? 0x80 : 0) | exponent);
          }
        } else {
          // These are the half-float codes of the six values above, row by row.
          const uint16_t halves[] = {0x3400, 0x3E00, 0xB800, 0x3A00, 0x0000, 0x3000};
          std::memcpy(at, &halves[r * 3 + i], 2);
        }
      }
    // A spare sample past each row, not converted.
    std::vector<float> floats(8, -7.0f);
    // The output was filled with -7, which lies outside 0 to 1, so a spare sample that gets
    // clamped or overwritten is noticed.
    unpackFloatSamples(raw.data(), floats.data(), bits, 2, 3, 4);
    for (int r = 0; r < 2; ++r) {
      for (int i = 0; i < 3; ++i) {
        float got;
        // For 32 bits the clamped samples are read from the source buffer itself, where they are
        // changed in place; the other depths arrive in the separate float buffer.
        if (bits == 32) std::memcpy(&got, raw.data() + (r * 4 + i) * 4, 4);
        else got = floats[size_t(r * 4 + i)];
        EXPECT_EQ(double(got), std::clamp(values[r][i], 0.0, 1.0)) << r << " " << i;
      }
      if (bits != 32) EXPECT_EQ(floats[size_t(r * 4 + 3)], -7.0f) << r;
    }
  }

  // Clamping goes four at a time and then one by one: seven values.
  float seven[7] = {-1.0f, 0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 3.0f, -0.25f,
                    std::numeric_limits<float>::quiet_NaN()};
  // A NaN stands both in the group of four and in the remainder of three, as the two parts could
  // treat it differently.
  clampUnitFloats(seven, 7);
  const float clamped[7] = {0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(seven[i], clamped[i]) << i;
}

TEST_F(TiffReader, TilesConvertOnlyInsideTheImageAndIgnoreTheRunFlag) {
  // 1000 x 2 grey in 256 x 16 tiles: four tile columns, the last 232 wide.
  std::vector<std::vector<uint8_t>> tiles;
  // Each tile has a value of its own, 10 to 13, so a pixel tells which tile it came from.
  for (int t = 0; t < 4; t++) tiles.emplace_back(256 * 16, uint8_t(10 + t));
  TiffBuilder b;
  b.addIfd().setTiledImage(1000, 2, 8, 1, 1, 256, 16, tiles);
  tiffData_t file;
  file.openTiff(save(b));
  ASSERT_TRUE(file.tif);
  TIFF_Format_Info_t format;
  ASSERT_TRUE(checkTIFFFormat(file.tif, format, 0));
  unaligned_data_t bitmap;
  bool tooLarge;
  ASSERT_TRUE(prepareBitmap32(bitmap, 1000, 2, tooLarge));
  // The marker also fills the spare bytes past each row, where the overhanging part of the last
  // tile would land.
  std::memset(bitmap.data, 0xEE, size_t(bitmap.pitch) * 2);
  std::atomic<int> run{0};
  // The run flag is 0, yet a tiled image is converted to the end; a strip image stops in the same
  // situation.
  EXPECT_TRUE(GenericTIFFToRGBA(file.tif, gray_tiff_processor, run, bitmap, format, nullptr, kPlain, false));
  TIFFClose(file.tif);
  // Column 999 is column 231 of the fourth tile, which starts at 768. The byte right after the
  // last pixel must still hold the marker.
  EXPECT_EQ(bitmap.data[4 * 999], 13);
  EXPECT_EQ(bitmap.data[bitmap.pitch + 4 * 768], 13);
  EXPECT_EQ(bitmap.data[4 * 1000], 0xEE);
}

TEST_F(TiffReader, StripsOfEveryRowCountLandOnTheirRows) {
  // Strips of 7 rows over 1100 rows (the last one short) and of one row,
  // 16-bit RGB and 8-bit grey, several bands of rows each: every pixel
  // keeps its row and column.
  constexpr int kWidth = 4000, kHeight = 1100;
  // A step of one column, row or channel changes the value by 3, 7 or 50, so a pixel taken from a
  // neighbour does not match.
  const auto value = [](int x, int y, int c) { return (x * 3 + y * 7 + c * 50) & 0xFF; };
  for (const int stripRows : {7, 1}) {
    for (const int samples : {3, 1}) {
      SCOPED_TRACE(std::to_string(stripRows) + " rows a strip, " + std::to_string(samples) + " samples");
      const int bits = samples == 3 ? 16 : 8;
      std::vector<std::vector<uint8_t>> strips;
      // Strips of 7 rows leave 1100 - 157 * 7 = 1 row for the last one, so the loop below ends at
      // the image height and not at a full strip.
      for (int y0 = 0; y0 < kHeight; y0 += stripRows) {
        std::vector<uint8_t> strip;
        for (int y = y0; y < std::min(y0 + stripRows, kHeight); ++y)
          for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < samples; ++c) {
              // In 16 bits the low byte comes first and holds the column number; it must vanish,
              // as only the high byte is kept.
              if (bits == 16) strip.push_back(uint8_t(x));
              strip.push_back(uint8_t(value(x, y, c)));
            }
        strips.push_back(std::move(strip));
      }
      TiffBuilder b;
      b.addIfd()
          .add(256, TiffBuilder::LONG, {kWidth})
          .add(257, TiffBuilder::LONG, {kHeight})
          .add(258, TiffBuilder::SHORT, std::vector<int64_t>(size_t(samples), bits))
          .add(259, TiffBuilder::SHORT, {1})
          .add(262, TiffBuilder::SHORT, {samples == 3 ? 2 : 1})
          .add(277, TiffBuilder::SHORT, {samples})
          .add(278, TiffBuilder::LONG, {stripRows})
          .setStrips(std::move(strips));
      const Decoded d = read(b);
      ASSERT_EQ(d.result, 0);
      // The steps of 13 rows and 37 columns keep this check quick; the comparison of whole rows
      // further down covers the pixels in between.
      for (int y = 0; y < kHeight; y += 13)
        for (int x = 0; x < kWidth; x += 37) {
          const int g = value(x, y, samples == 3 ? 1 : 0);
          const std::vector<int> want = samples == 3
                                            ? std::vector<int>{value(x, y, 0), g, value(x, y, 2), 255}
                                            : std::vector<int>{g, g, g, 255};
          ASSERT_EQ(d.pixel(x, y), want) << x << "," << y;
        }
      // The converter itself takes every row (no fallback reader does it).
      tiffData_t file;
      file.openTiff(save(b, "own.tif"));
      ASSERT_TRUE(file.tif);
      TIFF_Format_Info_t format;
      ASSERT_TRUE(checkTIFFFormat(file.tif, format, 0));
      unaligned_data_t bitmap;
      bool tooLarge = false;
      ASSERT_TRUE(prepareBitmap32(bitmap, kWidth, kHeight, tooLarge));
      std::atomic<int> run{1};
      // Called directly, a row the converter cannot take makes it return false instead of being
      // filled by libtiff's reader, which tiff2bitmap might fall back on.
      const bool converted = GenericTIFFToRGBA(file.tif, samples == 3 ? rgb_tiff_processor : gray_tiff_processor,
                                               run, bitmap, format, nullptr, kPlain, false);
      TIFFClose(file.tif);
      ASSERT_TRUE(converted);
      // Only the 4 bytes of each pixel are compared, since nothing is promised about the spare
      // bytes at the end of a row.
      for (int y = 0; y < kHeight; y++)
        ASSERT_EQ(std::memcmp(bitmap.data + qint64(y) * bitmap.pitch, d.bitmap.data + qint64(y) * d.bitmap.pitch,
                              size_t(kWidth) * 4),
                  0)
            << "row " << y;
    }
  }
}

TEST_F(TiffReader, AStripImageStopsWhenTheRunFlagDrops) {
  TiffBuilder b;
  b.addIfd().setImage(4, 4, 8, 3, 2, std::vector<uint8_t>(48, 9));
  Decoded d;
  // The flag is already 0 when the read starts, so the decode must give up with 1 and not report a
  // finished image.
  std::atomic<int> run{0};
  d.result = tiff2bitmap(save(b), run, d.bitmap, 7, d.color, d.xmp, d.orientation, 1 << 20, kPlain);
  EXPECT_EQ(d.result, 1);
}

TEST_F(TiffReader, CmykIsGreyThroughTheEncodingTableAndNeedsTheOption) {
  quint8 table[256];
  gamma22(table);
  TiffBuilder b;
  // The first pixel has no ink and the second full black. Their greys are 255 and 0, which then go
  // through the table, so the expected bytes are table[255] and table[0].
  b.addIfd().setImage(2, 1, 8, 4, 5, {0, 0, 0, 0, 0, 0, 0, 255});
  const Decoded refused = read(b, 7);
  EXPECT_EQ(refused.result, 4);
  EXPECT_EQ(refused.orientation, 0) << "a refused file has no orientation";
  const Decoded d = read(b, 7 | DECODE_CMYK);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{table[255], table[255], table[255], 255}));
  EXPECT_EQ(d.pixel(1, 0), (std::vector<int>{table[0], table[0], table[0], 255}));
  EXPECT_TRUE(d.color.flags & RGBCI_CMYK);
}

// The Lab output curve has one entry per 10-bit code, no more: a gamma of
// zero reads as a straight line.
TEST_F(TiffReader, TheLabOutputCurveHasAnEntryForEachTenBitCode) {
  for (const float gamma : {2.2f, 1.0f, 0.0f}) {
    SCOPED_TRACE(gamma);
    const QByteArray table = gamma10bit(gamma);
    ASSERT_EQ(table.size(), 1024);
    // A gamma of 0 would divide by zero, so the expected curve takes the exponent 1 for it. At
    // gamma 1, code 511 gives 255 * 511 / 1023 = 127.4, which truncates to 127.
    const double exponent = gamma != 0 ? 1.0 / gamma : 1.0;
    for (int i : {0, 1, 100, 511, 1022, 1023})
      EXPECT_EQ(quint8(table[i]), quint8(int(255.0 * std::pow(i / 1023.0, exponent)))) << i;
  }
}

TEST_F(TiffReader, LabWhiteThroughAnIdentityMatrixIsFullScale) {
  LAB2RGB_data_t identity;
  // With a white point of 1, 1, 1 and an identity matrix, full L gives 1 in each channel, and the
  // output curve keeps 1 at 255. An error in the Lab step therefore cannot hide behind the matrix.
  identity.white[0] = identity.white[1] = identity.white[2] = 1.0f;
  for (int i = 0; i < 3; i++) identity.matrix[i][i] = 1.0f;
  identity.gamma = 2.2f;
  TiffBuilder b;
  b.addIfd().setImage(1, 1, 8, 3, 8, {255, 0, 0});
  const Decoded d = read(b, 7, 1 << 20, identity);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_TRUE(d.color.flags & RGBCI_LAB);
}

TEST_F(TiffReader, FormatCheckWithoutPhotometric) {
  // With no photometric tag the kind is taken from the sample count: three samples read as RGB (2)
  // and one as grey (1). Four samples with an extra-sample tag are refused, whether the extra one
  // is marked as alpha (2) or unspecified (0).
  struct Case {
    uint16_t samples;
    std::vector<int64_t> extra;
    bool accepted;
    uint16_t photometric;
  } cases[] = {{3, {}, true, 2}, {1, {}, true, 1}, {4, {2}, false, 0}, {4, {0}, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    TiffBuilder b;
    Ifd& ifd = b.addIfd()
                   .add(256, TiffBuilder::LONG, {2})
                   .add(257, TiffBuilder::LONG, {1})
                   .add(258, TiffBuilder::SHORT, std::vector<int64_t>(c.samples, 8))
                   .add(259, TiffBuilder::SHORT, {1})
                   .add(277, TiffBuilder::SHORT, {c.samples})
                   .add(278, TiffBuilder::LONG, {1});
    if (!c.extra.empty()) ifd.add(338, TiffBuilder::SHORT, c.extra);
    // Two pixels of one byte a sample make up the only strip.
    ifd.setStrips({std::vector<uint8_t>(2 * c.samples, 50)});
    tiffData_t file;
    file.openTiff(save(b));
    ASSERT_TRUE(file.tif);
    TIFF_Format_Info_t format;
    EXPECT_EQ(checkTIFFFormat(file.tif, format, 0), c.accepted);
    // The photometric value means something only after an accepted check.
    if (c.accepted) EXPECT_EQ(format.photometric, c.photometric);
    TIFFClose(file.tif);
  }
}

// libtiff's own RGBA reader stands behind the integer forms it reads; the
// float forms and the CMYK and Lab ones have only their own processors.
TEST_F(TiffReader, TheFormatCheckSaysWhenLibtiffsRgbaReaderStandsBehind) {
  const struct {
    const char* name;
    uint16_t bits, samples, photometric, sampleFormat;
    quint32 flags;
    int rgbaCapable;
  } cases[] = {
      {"grey", 8, 1, 1, 1, 0, 1},         {"white is zero", 8, 1, 0, 1, 0, 1},
      {"RGB", 8, 3, 2, 1, 0, 1},          {"16-bit RGB", 16, 3, 2, 1, 0, 1},
      {"float RGB", 32, 3, 2, 3, 0, 0},   {"CMYK", 8, 4, 5, 1, DECODE_CMYK, 0},
      {"16-bit CMYK", 16, 4, 5, 1, DECODE_CMYK, 0}, {"Lab", 8, 3, 8, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    b.addIfd()
        .setImage(1, 1, c.bits, c.samples, c.photometric, std::vector<uint8_t>(size_t(c.samples * c.bits / 8), 7))
        .add(339, TiffBuilder::SHORT, std::vector<int64_t>(c.samples, c.sampleFormat));
    tiffData_t file;
    file.openTiff(save(b));
    ASSERT_TRUE(file.tif);
    TIFF_Format_Info_t format;
    // The CMYK option already counts in the format check, so the CMYK rows pass it here.
    ASSERT_TRUE(checkTIFFFormat(file.tif, format, c.flags));
    EXPECT_EQ(format.rgbaCapable, c.rgbaCapable);
    EXPECT_EQ(format.photometric, c.photometric);
    EXPECT_EQ(format.valid, 1);
    TIFFClose(file.tif);
  }
}

// Layouts neither the converters nor libtiff's RGBA reader take are refused
// by the format check, whatever their photometric kind.
TEST_F(TiffReader, TheFormatCheckRefusesWhatNoReaderTakes) {
  const struct {
    const char* name;
    uint16_t bits, samples, photometric;
  } cases[] = {
      {"32-bit integer grey", 32, 1, 1},
      {"32-bit integer RGB", 32, 3, 2},
      {"32-bit YCbCr", 32, 3, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    b.addIfd().setImage(1, 1, c.bits, c.samples, c.photometric, std::vector<uint8_t>(size_t(c.samples * c.bits / 8), 7));
    tiffData_t file;
    file.openTiff(save(b));
    ASSERT_TRUE(file.tif);
    TIFF_Format_Info_t format;
    // The CMYK option is on, so these layouts are refused for their depth and not for a missing
    // option.
    EXPECT_FALSE(checkTIFFFormat(file.tif, format, DECODE_CMYK));
    EXPECT_EQ(format.valid, 0);
    TIFFClose(file.tif);
  }
}

// A directory that leaves out the sample count, the planar layout and the
// sample format has one sample a pixel, stored contiguously, of unsigned
// integers: an 8-bit grey one reads as its grey levels, with or without the
// photometric tag.
TEST_F(TiffReader, OmittedSampleTagsTakeTheirDefaults) {
  // The photometric tag is the one difference between the two rounds, and both must reach the same
  // format and the same pixels.
  for (bool photometric : {true, false}) {
    SCOPED_TRACE(photometric);
    TiffBuilder b;
    Ifd& ifd = b.addIfd()
                   .add(256, TiffBuilder::LONG, {3})
                   .add(257, TiffBuilder::LONG, {1})
                   .add(258, TiffBuilder::SHORT, {8})
                   .add(259, TiffBuilder::SHORT, {1})
                   .add(278, TiffBuilder::LONG, {1});
    if (photometric) ifd.add(262, TiffBuilder::SHORT, {1});
    ifd.setStrips({{12, 140, 250}});
    tiffData_t file;
    file.openTiff(save(b));
    ASSERT_TRUE(file.tif);
    TIFF_Format_Info_t format;
    ASSERT_TRUE(checkTIFFFormat(file.tif, format, 0));
    EXPECT_EQ(format.samplesPerPixel, 1);
    EXPECT_EQ(format.planarConfig, PLANARCONFIG_CONTIG);
    EXPECT_EQ(format.sampleFormat, SAMPLEFORMAT_UINT);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(format.firstExtraSample, 0);
    EXPECT_EQ(format.photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(format.valid, 1);
    TIFFClose(file.tif);
    const Decoded d = read(b);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{12, 12, 12, 255}));
    EXPECT_EQ(d.pixel(2, 0), (std::vector<int>{250, 250, 250, 255}));
    EXPECT_TRUE(d.color.flags & RGBCI_GRAY);
  }
}

TEST_F(TiffReader, PaletteGoesThroughLibtiffsReaderWithAPlainPitch) {
  TiffBuilder b;
  // The colour map holds 256 reds, then 256 greens, then 256 blues, of 16 bits each, so entry 1 is
  // the red of index 1 and its green would be entry 257.
  std::vector<int64_t> map(3 * 256, 0);
  map[1] = 0xFFFF;  // red of index 1
  b.addIfd().setImage(3, 1, 8, 1, 3, {1, 0, 1}).add(320, TiffBuilder::SHORT, map);
  const Decoded d = read(b);
  ASSERT_EQ(d.result, 0);
  // Three pixels of four bytes, with no spare bytes at the end of the row.
  EXPECT_EQ(d.bitmap.pitch, 12);
  EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(d.pixel(1, 0), (std::vector<int>{0, 0, 0, 255}));
}

// libtiff's RGBA reader hands the rows over in file order whatever the
// orientation tag says: the tag is the display's to apply, once.
TEST_F(TiffReader, ThePaletteReaderKeepsTheRowsInFileOrderForEveryOrientation) {
  std::vector<int64_t> map(3 * 256, 0);
  map[1] = 0xFFFF;          // red of index 1
  map[256 + 2] = 0xFFFF;    // green of index 2
  for (const int orientation : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(orientation);
    TiffBuilder b;
    // The rows are red, black and then green, red. Any flip or turn changes at least one corner,
    // so all four pixels are compared.
    auto& ifd = b.addIfd().setImage(2, 2, 8, 1, 3, {1, 0, 2, 1}).add(320, TiffBuilder::SHORT, map);
    // An orientation of 0 means that no tag is written, and the reader must then report 0.
    if (orientation) ifd.add(274, TiffBuilder::SHORT, {orientation});
    const Decoded d = read(b);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.orientation, orientation);
    EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(d.pixel(1, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(d.pixel(0, 1), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(d.pixel(1, 1), (std::vector<int>{255, 0, 0, 255}));
  }
}

TEST_F(TiffReader, PixelLimitsAndTheBitmapsThirtyTwoBitSize) {
  TiffBuilder b;
  b.addIfd().setImage(6, 4, 8, 1, 1, std::vector<uint8_t>(24, 3));
  // The image has 24 pixels, so a limit of 24 is still enough, 23 is not, and 0 refuses it too.
  EXPECT_EQ(read(b, 7, 24).result, 0);
  EXPECT_EQ(read(b, 7, 23).result, 3);
  EXPECT_EQ(read(b, 7, 0).result, 3);
  // 40000 x 40000 is under the limit but needs more than 4 GiB of bitmap.
  TiffBuilder huge;
  // The bitmap would take 1.6 billion pixels * 4 = 6.4 billion bytes. The strip data is only 16
  // bytes, as the refusal must come before any pixel is read.
  huge.addIfd().setImage(40000, 40000, 8, 1, 1, std::vector<uint8_t>(16, 3));
  const Decoded d = read(huge, 7, qint64(1) << 40);
  EXPECT_EQ(d.result, 3);
  EXPECT_EQ(d.bitmap.memory, nullptr);
}

// The bitmap of a decode: refused as too large without any block when a
// side is empty or negative, when a row's 32-bit pitch would overflow, or
// when all the rows and the headroom pass 32 bits; otherwise made ready.
TEST_F(TiffReader, TheBitmapIsRefusedAtEachOfItsSizeLimits) {
  // Four bytes a pixel plus up to 192 bytes of padding must fit in a signed 32-bit pitch, which
  // gives 536870863 pixels. One more is refused.
  const qint64 widest = (qint64(0x7FFFFFFF) - 192) / 4;
  struct Case {
    qint64 width, height;
  };
  // 65536 x 16384 pixels take exactly 2^32 bytes, one more than 32 bits can hold, even before any
  // headroom. In the last case each row is tiny and only their number is too large.
  for (const Case& c : {Case{0, 4}, Case{4, 0}, Case{-4, 4}, Case{4, -4}, Case{widest + 1, 1},
                        Case{65536, 16384}, Case{1, qint64(1) << 31}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    unaligned_data_t bitmap;
    bool tooLarge = false;
    EXPECT_FALSE(prepareBitmap32(bitmap, c.width, c.height, tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_EQ(bitmap.memory, nullptr);
    EXPECT_EQ(bitmap.width, 0);
  }
  unaligned_data_t bitmap;
  // The scale and the flag start with the wrong values on purpose, so the checks below show that a
  // successful call resets both.
  bitmap.scale = 0.5f;
  bool tooLarge = true;
  ASSERT_TRUE(prepareBitmap32(bitmap, 5, 3, tooLarge));
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(bitmap.width, 5);
  EXPECT_EQ(bitmap.height, 3);
  EXPECT_EQ(bitmap.bytesPerPixel, 4);
  EXPECT_EQ(bitmap.pitch, previewPitch(5));
  EXPECT_EQ(bitmap.scale, 1.0f);
  EXPECT_NE(bitmap.memory, nullptr);
}

// The most address space the process has held so far (kB).
qint64 peakVirtualKb() {
  // Linux lists the peak as a line of the form "VmPeak: 1234 kB"; the seven characters of the
  // label are cut off and the first word is the number. The result is -1 when the file or the line
  // cannot be found.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmPeak:")) return line.mid(7).trimmed().split(' ').first().toLongLong();
  return -1;
}

// A tile far wider than its image (63764 x 3, 16 bits) claims 4.29 GB of
// buffer, which an overcommitting system grants, or 48.8 GB: both readers
// refuse it before any buffer is made, libtiff's RGBA reader included. A
// tile wider than a small image by the usual tile grid still decodes.
TEST_F(TiffReader, ATileFarLargerThanItsImageIsRefusedBeforeItsBuffer) {
  // The peak never falls during the life of the process, so only its growth from here on says
  // something about these reads.
  const qint64 peakBefore = peakVirtualKb();
  ASSERT_GT(peakBefore, 0);
  for (const uint32_t tileWidth : {0x08000010u, 0x5B000010u}) {
    SCOPED_TRACE(tileWidth);
    const QString path = kmo::test::writeBytes(dir.filePath(QStringLiteral("wide.tif")),
                                               kmo::test::makeWideTileTiff(63764, tileWidth));
    Decoded d;
    std::atomic<int> run{1};
    // The image has 63764 * 3 = 191292 pixels, well under the limit of 4194304, so the code is 4
    // for an unusable directory and not 3 for the pixel limit.
    EXPECT_EQ(tiff2bitmap(path, run, d.bitmap, 7, d.color, d.xmp, d.orientation, 1 << 22, kPlain), 4);
    unaligned_data_t preview;
    int orientation = 0;
    quint32 outFlags = 0;
    EXPECT_EQ(tiff2preview(path, run, orientation, QSize(256, 256), preview, outFlags, 1 << 22, kPlain, 0), 4);
  }
  // The difference is in kB, so the bound is 1 GiB: more than ordinary reads need, but less than
  // the smaller of the two claimed buffers.
  EXPECT_LT(peakVirtualKb() - peakBefore, 1 << 20);

  TiffBuilder small;
  // One tile of 1024 x 16 covers the whole 20 x 3 image, and the pixel checked is the image's last
  // one.
  small.addIfd().setTiledImage(20, 3, 8, 1, 1, 1024, 16, {std::vector<uint8_t>(1024 * 16, 77)});
  const Decoded d = read(small);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.pixel(19, 2), (std::vector<int>{77, 77, 77, 255}));
}

// A directory of 4 x 600000 grey pixels in strips of 4 rows declares
// 150000 strips while the whole file is a few hundred bytes: both readers
// refuse it before any strip is read, where libtiff's RGBA reader would otherwise try
// every strip in turn, one failed read and one error message each. The
// same layout with the strips the file really holds still decodes.
TEST_F(TiffReader, ADirectoryOfMoreStripsThanTheFileHasBytesIsRefused) {
  // The handler must be a plain function pointer, so its lambda cannot capture a local; a static
  // counter can be reached without a capture.
  static std::atomic<int> errors{0};
  const TIFFErrorHandler previous = TIFFSetErrorHandler([](const char*, const char*, va_list) { ++errors; });
  // The height is only declared, while the strips written are those passed in, so the two can
  // disagree.
  auto strips = [](uint32_t height, std::vector<std::vector<uint8_t>> data) {
    TiffBuilder b;
    b.addIfd()
        .add(256, TiffBuilder::LONG, {4})
        .add(257, TiffBuilder::LONG, {height})
        .add(258, TiffBuilder::SHORT, {8})
        .add(259, TiffBuilder::SHORT, {1})
        .add(262, TiffBuilder::SHORT, {1})
        .add(277, TiffBuilder::SHORT, {1})
        .add(278, TiffBuilder::LONG, {4})
        .setStrips(std::move(data));
    return b;
  };
  const TiffBuilder tall = strips(600000, {std::vector<uint8_t>(16, 7)});
  ASSERT_LT(tall.build().size(), 400u);
  std::atomic<int> run{1};
  unaligned_data_t preview;
  int orientation = 0;
  quint32 out = 0;
  // 4 * 600000 = 2.4 million pixels stay under the limit of 4194304, so the refusal comes from the
  // strip count alone.
  EXPECT_EQ(tiff2preview(save(tall), run, orientation, QSize(160, 120), preview, out, 1 << 22, kPlain, 0), 4);
  EXPECT_EQ(read(tall).result, 4);
  EXPECT_LT(errors.load(), 100);
  // The handler belongs to the whole process, so later tests must get the earlier one back.
  TIFFSetErrorHandler(previous);

  const Decoded d = read(strips(8, {std::vector<uint8_t>(16, 7), std::vector<uint8_t>(16, 9)}));
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.bitmap.height, 8);
  // Row 3 is the last of the first strip and row 4 the first of the second, so equal pixels would
  // mean that one strip was used twice.
  EXPECT_NE(d.pixel(3, 3), d.pixel(3, 4));
}

TEST_F(TiffReader, AFileCutAfterItWasOpenedGivesAFailedReadNotACrash) {
  // A file shortened by another program (or on a volume pulled out) while
  // it is open: its strips past the new end read as failures. A reader that
  // mapped the file would be killed by the system on the first such page.
  constexpr int kSide = 512;
  TiffBuilder b;
  b.addIfd().setImage(kSide, kSide, 16, 3, 2, std::vector<uint8_t>(size_t(kSide) * kSide * 6, 0x5A));
  const QString path = save(b);
  tiffData_t file;
  file.openTiff(path);
  ASSERT_NE(file.tif, nullptr);
  // The file shrinks from over 1.5 million bytes to 4096 while the handle is open, so the
  // directory already read describes data that no longer exists.
  ASSERT_TRUE(QFile::resize(path, 4096));
  const tmsize_t stripBytes = TIFFStripSize(file.tif);
  std::vector<uint8_t> strip(size_t(stripBytes) + 16);
  const TIFFErrorHandler previous = TIFFSetErrorHandler(nullptr);
  // The last strip lies furthest from the start, so its data reaches past the new end. Both a
  // short count and the error value -1 are less than the strip size.
  const tmsize_t got = TIFFReadEncodedStrip(file.tif, TIFFNumberOfStrips(file.tif) - 1, strip.data(), stripBytes);
  TIFFSetErrorHandler(previous);
  EXPECT_LT(got, stripBytes);
  TIFFClose(file.tif);
}

TEST_F(TiffReader, MetadataOnlyRecordsTheSizeAndLeavesTheBitmap) {
  TiffBuilder b;
  b.addIfd().setImage(6, 4, 8, 1, 1, std::vector<uint8_t>(24, 3));
  // The size and the grey flag come from the tags alone, so no pixel memory may be allocated.
  const Decoded d = read(b, DECODE_METADATA_ONLY | DECODE_COLORINFO);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.color.imageSize, QSize(6, 4));
  EXPECT_TRUE(d.color.flags & RGBCI_SIZE);
  EXPECT_TRUE(d.color.flags & RGBCI_GRAY);
  EXPECT_EQ(d.bitmap.memory, nullptr);
  EXPECT_EQ(d.bitmap.width, 0);
}

TEST_F(TiffReader, ColourDescriptionPrefersTheProfile) {
  const std::vector<double> white = {0.3127, 0.329};
  const std::vector<double> primaries = {0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
  auto rational = [](const std::vector<double>& v) {
    std::vector<int64_t> out;
    // 0.3127 becomes 3127 / 10000. Rounding matters, as the product may lie just below the whole
    // number and a plain cast would then lose one.
    for (double x : v) out.insert(out.end(), {int64_t(std::lround(x * 10000)), 10000});
    return out;
  };
  TiffBuilder withIcc, chromaOnly;
  withIcc.addIfd().setImage(1, 1, 8, 3, 2, {1, 2, 3}).addBytes(34675, TiffBuilder::UNDEFINED, {9, 8, 7, 6})
      .add(318, TiffBuilder::RATIONAL, rational(white)).add(319, TiffBuilder::RATIONAL, rational(primaries));
  chromaOnly.addIfd().setImage(1, 1, 8, 3, 2, {1, 2, 3}).add(318, TiffBuilder::RATIONAL, rational(white))
      .add(319, TiffBuilder::RATIONAL, rational(primaries));
  const Decoded a = read(withIcc);
  // The file has both a profile and chromaticities; only the profile's flag may be set, so that a
  // user of the record does not have to choose.
  EXPECT_EQ(a.color.flags & (RGBCI_ICC | RGBCI_CHROMATICITIES), RGBCI_ICC);
  EXPECT_EQ(a.color.iccProfile, QByteArray("\x09\x08\x07\x06", 4));
  const Decoded c = read(chromaOnly);
  EXPECT_EQ(c.color.flags & (RGBCI_ICC | RGBCI_CHROMATICITIES | RGBCI_GAMMA), RGBCI_CHROMATICITIES);
  // The gamma field holds 1 / 2.2 although the gamma flag is not set: the value is a default and
  // not something read from the file.
  EXPECT_FLOAT_EQ(c.color.gamma, 0.45454544f);
  const float read[] = {c.color.whiteX, c.color.whiteY, c.color.redX,  c.color.redY,
                        c.color.greenX, c.color.greenY, c.color.blueX, c.color.blueY};
  // The tags give white x and y first, then x and y of red, green and blue in turn.
  const double stored[] = {white[0], white[1], primaries[0], primaries[1],
                           primaries[2], primaries[3], primaries[4], primaries[5]};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(read[i], float(stored[i])) << i;
}

// The colour record is the file's own: a plain file read into the record of
// one with a profile and a size leaves neither behind.
TEST_F(TiffReader, ASecondFileReadIntoTheSameRecordKeepsNothingOfTheFirst) {
  TiffBuilder withIcc, plain;
  withIcc.addIfd().setImage(2, 1, 8, 3, 2, std::vector<uint8_t>(6, 4))
      .addBytes(34675, TiffBuilder::UNDEFINED, {9, 8, 7, 6});
  plain.addIfd().setImage(1, 1, 8, 3, 2, {1, 2, 3});
  Decoded d;
  std::atomic<int> run{1};
  ASSERT_EQ(tiff2bitmap(save(withIcc, "icc.tif"), run, d.bitmap, DECODE_METADATA_ONLY | DECODE_COLORINFO, d.color,
                        d.xmp, d.orientation, 1 << 20, kPlain),
            0);
  // Without this the checks on the second read would prove nothing, as there would be nothing to
  // leave behind.
  ASSERT_EQ(d.color.flags & (RGBCI_ICC | RGBCI_SIZE), RGBCI_ICC | RGBCI_SIZE);
  ASSERT_EQ(tiff2bitmap(save(plain, "plain.tif"), run, d.bitmap, 7, d.color, d.xmp, d.orientation, 1 << 20, kPlain),
            0);
  // The second read leaves the size unset as well, since only the metadata-only read records it.
  EXPECT_EQ(d.color.flags & (RGBCI_ICC | RGBCI_SIZE), 0);
  EXPECT_TRUE(d.color.iccProfile.isEmpty());
  EXPECT_FALSE(d.color.imageSize.isValid());
  EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{1, 2, 3, 255}));
}

TEST_F(TiffReader, ACmykFirstDirectoryIsSkippedUnlessAllowed) {
  TiffBuilder b;
  // Tag 274 is the orientation and 700 the XMP packet. The XMP stands only in this first
  // directory, yet it must be returned when the pixels come from the second.
  b.addIfd().setImage(2, 1, 8, 4, 5, std::vector<uint8_t>(8, 0)).add(274, TiffBuilder::SHORT, {6})
      .addBytes(700, TiffBuilder::BYTE, {'<', 'x', '/', '>'});
  b.addIfd().setImage(1, 1, 8, 3, 2, {10, 20, 30}).add(274, TiffBuilder::SHORT, {8});
  const Decoded rgb = read(b, 7);
  ASSERT_EQ(rgb.result, 0);
  EXPECT_EQ(rgb.bitmap.width, 1);
  EXPECT_EQ(rgb.orientation, 8);
  EXPECT_EQ(rgb.xmp, QByteArray("<x/>"));
  EXPECT_EQ(rgb.pixel(0, 0), (std::vector<int>{10, 20, 30, 255}));
  const Decoded cmyk = read(b, 7 | DECODE_CMYK);
  ASSERT_EQ(cmyk.result, 0);
  EXPECT_EQ(cmyk.bitmap.width, 2);
  // With CMYK allowed the first directory is used, so the size and the orientation both change to
  // its own.
  EXPECT_EQ(cmyk.orientation, 6);
  EXPECT_TRUE(cmyk.color.flags & RGBCI_CMYK);
}

// A directory chosen after the first describes its colours with its own
// profile, else with the first directory's; only when the colours are asked
// for.
TEST_F(TiffReader, ALaterDirectoryTakesItsOwnProfileOrElseTheFirstOnes) {
  const QByteArray firstIcc("\x01\x02\x03\x04", 4), ownIcc("\x05\x06\x07\x08", 4);
  const struct {
    bool ownProfile;
    quint32 flags;
    QByteArray expected;  // empty: no profile
  } cases[] = {
      {true, 7, ownIcc}, {false, 7, firstIcc}, {true, 6, QByteArray()}, {false, 6, QByteArray()}};
  // Flags 6 and 7 differ only in the lowest bit, and without that bit no profile is returned,
  // whichever directory holds one.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ownProfile << " " << c.flags);
    TiffBuilder b;
    // The CMYK directory is passed over for its pixels, as neither flag set allows it, but its
    // profile can still serve the second one.
    b.addIfd().setImage(2, 1, 8, 4, 5, std::vector<uint8_t>(8, 0)).addBytes(34675, TiffBuilder::UNDEFINED, {1, 2, 3, 4});
    auto& rgb = b.addIfd().setImage(1, 1, 8, 3, 2, {10, 20, 30});
    if (c.ownProfile) rgb.addBytes(34675, TiffBuilder::UNDEFINED, {5, 6, 7, 8});
    const Decoded d = read(b, c.flags);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.bitmap.width, 1);
    EXPECT_EQ(d.color.iccProfile, c.expected);
    EXPECT_EQ(bool(d.color.flags & RGBCI_ICC), !c.expected.isEmpty());
  }
}

// A directory chosen after the first takes its own orientation; without one
// it keeps the first directory's, and without either the image has none.
TEST_F(TiffReader, ALaterDirectoryWithoutOrientationKeepsTheFirstOnes) {
  const struct {
    int first, second;  // 0: no orientation tag
    int expected;
  } cases[] = {{6, 0, 6}, {6, 3, 3}, {0, 0, 0}, {0, 8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    TiffBuilder b;
    auto& cmyk = b.addIfd().setImage(2, 1, 8, 4, 5, std::vector<uint8_t>(8, 0));
    // With 0 the tag is left out altogether, which differs from a tag that holds a value.
    if (c.first) cmyk.add(274, TiffBuilder::SHORT, {c.first});
    auto& rgb = b.addIfd().setImage(1, 1, 8, 3, 2, {10, 20, 30});
    if (c.second) rgb.add(274, TiffBuilder::SHORT, {c.second});
    const Decoded d = read(b, 7);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.bitmap.width, 1) << "the CMYK directory is passed over";
    EXPECT_EQ(d.orientation, c.expected);
  }
}

// One 1 x 1 grey strip stored with Compression 6 (old-style JPEG), about
// 190 bytes: a directory that libtiff reads without raw data access.
Ifd& addOldStyleJpegStrip(TiffBuilder& b) {
  return b.addIfd()
      .add(256, TiffBuilder::LONG, {1})
      .add(257, TiffBuilder::LONG, {1})
      .add(258, TiffBuilder::SHORT, {8})
      .add(259, TiffBuilder::SHORT, {6})
      .add(262, TiffBuilder::SHORT, {1})
      .add(277, TiffBuilder::SHORT, {1})
      .add(278, TiffBuilder::LONG, {1})
      .setStrips({std::vector<uint8_t>(64, 0)});
}

TEST_F(TiffReader, PreviewsOfEveryLayoutGiveTheirPixelsInTheLayoutTheySay) {
  struct Case {
    const char* name;
    uint16_t bits, samples, photometric, format;
    std::vector<uint8_t> data;
    quint32 flags;
    bool rgb32;
    std::vector<int> rgba;  // red, green, blue, alpha
  } cases[] = {
      {"rgb bytes", 8, 3, 2, 1, {10, 20, 30}, 0, true, {10, 20, 30, 255}},
      {"rgb 16-bit", 16, 3, 2, 1, shortBytes({0x0AFF, 0x1400, 0x1E80}), 0, true, {10, 20, 30, 255}},
      {"grey bytes", 8, 1, 1, 1, {77}, 0, true, {77, 77, 77, 255}},
      {"rgb floats through the 1/2.2 curve", 32, 3, 2, 3, floatBytes({0.5f, 0.5f, 1.0f}), 0, true,
       {185, 185, 255, 255}},
      {"grey float through the 1/2.2 curve", 32, 1, 1, 3, floatBytes({0.5f}), 0, true, {185, 185, 185, 255}},
      {"Lab white without the curve", 8, 3, 8, 1, {255, 0, 0}, 0, true, {255, 255, 255, 255}},
      {"CMYK without ink when asked for", 8, 4, 5, 1, {0, 0, 0, 0}, DECODE_CMYK, true, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    b.addIfd().setImage(1, 1, c.bits, c.samples, c.photometric, c.data).add(339, TiffBuilder::SHORT,
                                                                             std::vector<int64_t>(c.samples, c.format));
    std::atomic<int> run{1};
    unaligned_data_t preview;
    int orientation = 0;
    quint32 out = 0;
    // The floats go through the 1/2.2 curve although kPlain is passed: the preview gives 185 for
    // 0.5, where tiff2bitmap gives 127 with the same conversion data.
    ASSERT_EQ(tiff2preview(save(b), run, orientation, QSize(64, 64), preview, out, 1 << 20, kPlain, c.flags), 0);
    EXPECT_EQ(bool(out & PREVIEW_RGB32), c.rgb32);
    const quint8* p = preview.data;
    const std::vector<int> bytes = {p[0], p[1], p[2], p[3]};
    // An RGB32 word holds blue in its low byte, so on a little-endian machine the bytes in memory
    // run blue, green, red, alpha and the expected ones are swapped to match.
    const std::vector<int> inMemory =
        c.rgb32 ? std::vector<int>{c.rgba[2], c.rgba[1], c.rgba[0], c.rgba[3]} : c.rgba;
    EXPECT_EQ(bytes, inMemory);
  }
}

TEST_F(TiffReader, ADirectoryWithoutRawDataEndsWithAnErrorCode) {
  TiffBuilder b;
  addOldStyleJpegStrip(b);
  ASSERT_LT(b.build().size(), 200u);
  std::atomic<int> run{1};
  // The outcome is the same error code for each of these flag sets.
  for (quint32 flags : {7u, 0x27u, 0x16u}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(read(b, flags).result, 4);
  }
  unaligned_data_t preview;
  int orientation = 0;
  quint32 out = 0;
  EXPECT_EQ(tiff2preview(save(b), run, orientation, QSize(256, 256), preview, out, 1 << 20, kPlain, 0x20), 4);
  tiffData_t file;
  file.openTiff(save(b));
  ASSERT_TRUE(file.tif);
  TIFF_Format_Info_t format;
  EXPECT_FALSE(checkTIFFFormat(file.tif, format, DECODE_CMYK));
  TIFFClose(file.tif);

  // A later directory that reads its strips as usual is still shown.
  TiffBuilder two;
  // The unreadable directory comes first, so a reader that gave up at its first failure would
  // never reach the RGB one.
  addOldStyleJpegStrip(two);
  two.addIfd().setImage(1, 1, 8, 3, 2, {10, 20, 30});
  const Decoded d = read(two);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.pixel(0, 0), (std::vector<int>{10, 20, 30, 255}));
}

// YCbCr pixels, as JPEG-compressed TIFFs hold them, come out as the RGB
// colours written, by the whole-image reader and the preview reader alike;
// four 8 x 8 squares of one colour each keep the chroma subsampling and the
// compression from blurring the squares' centres. A YCbCr directory whose
// samples are not 8-bit is refused by both.
TEST_F(TiffReader, JpegCompressedYcbcrReadsAsItsRgbColours) {
  // A libtiff can be built without JPEG support, and then the file below could not be written.
  ASSERT_TRUE(TIFFIsCODECConfigured(COMPRESSION_JPEG));
  const int colours[4][3] = {{200, 40, 30}, {30, 180, 60}, {40, 50, 210}, {230, 220, 40}};
  const auto write = [&](const QString& path, int bits) {
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t) return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 16);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    if (bits == 8) {
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
      TIFFSetField(t, TIFFTAG_JPEGQUALITY, 95);
      // In this mode the codec takes RGB rows and makes the YCbCr itself. The setting belongs to
      // the JPEG codec, so it can only be given after the compression has been chosen.
      TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    bool ok = true;
    // One 16-bit row serves both depths; for 8 bits it is narrowed into a byte copy before the
    // write.
    std::vector<uint16_t> row(16 * 3);
    for (int y = 0; y < 16 && ok; ++y) {
      for (int x = 0; x < 16; ++x)
        for (int c = 0; c < 3; ++c) row[size_t(3 * x + c)] = uint16_t(colours[(y / 8) * 2 + x / 8][c]);
      std::vector<uint8_t> bytes(row.begin(), row.end());
      ok = TIFFWriteScanline(t, bits == 8 ? static_cast<void*>(bytes.data()) : row.data(), uint32_t(y), 0) == 1;
    }
    // Closing also writes the directory, so the file can be read only after this.
    TIFFClose(t);
    return ok;
  };
  const QString path = dir.filePath("ycbcr.tif");
  ASSERT_TRUE(write(path, 8));
  // The preview's words are RGB32: blue in the first byte.
  const auto near = [&](const quint8* p, int square, bool rgb32) {
    // A difference of 12 a channel is allowed for the lossy compression; the four colours lie much
    // further apart than that.
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(p[rgb32 ? 2 - c : c]) - colours[square][c]) > 12) return false;
    return true;
  };
  Decoded d;
  std::atomic<int> run{1};
  ASSERT_EQ(tiff2bitmap(path, run, d.bitmap, 7, d.color, d.xmp, d.orientation, 1 << 20, kPlain), 0);
  unaligned_data_t preview;
  int orientation = 0;
  quint32 out = 0;
  ASSERT_EQ(tiff2preview(path, run, orientation, QSize(0, 0), preview, out, 1 << 20, kPlain, 0), 0);
  EXPECT_TRUE(out & PREVIEW_RGB32);
  for (int square = 0; square < 4; ++square) {
    SCOPED_TRACE(square);
    // The points are 4 and 12 in each direction, the middle of each 8 x 8 square and away from its
    // edges.
    const int x = 4 + 8 * (square % 2), y = 4 + 8 * (square / 2);
    EXPECT_TRUE(near(d.bitmap.data + y * d.bitmap.pitch + 4 * x, square, false));
    EXPECT_TRUE(near(preview.data + y * preview.pitch + 4 * x, square, true));
  }

  const QString wide = dir.filePath("ycbcr16.tif");
  ASSERT_TRUE(write(wide, 16));
  Decoded w;
  EXPECT_EQ(tiff2bitmap(wide, run, w.bitmap, 7, w.color, w.xmp, w.orientation, 1 << 20, kPlain), 4);
  unaligned_data_t widePreview;
  EXPECT_EQ(tiff2preview(wide, run, orientation, QSize(0, 0), widePreview, out, 1 << 20, kPlain, 0), 4);
}

// Uncompressed YCbCr samples are no RGB: they are converted to the colours
// they stand for (the default coefficients and reference range), with or
// without chroma subsampling, by both readers.
TEST_F(TiffReader, UncompressedYcbcrIsConvertedToRgb) {
  // For Y 81, Cb 90, Cr 240 this gives red 238, green 14 and blue 14. 128 is the neutral chroma,
  // and values outside 0 to 255 are clamped.
  const auto rgb = [](int y, int cb, int cr) {
    const auto clamp = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
    return std::vector<int>{clamp(y + 1.402 * (cr - 128)), clamp(y - 0.34414 * (cb - 128) - 0.71414 * (cr - 128)),
                            clamp(y + 1.772 * (cb - 128))};
  };
  struct Case {
    const char* name;
    int width, height, subsampling;
    // Without subsampling each pixel is stored as Y, Cb, Cr. With a 2 x 2 block the four Y values
    // come first, followed by the one Cb and Cr they share, so six bytes hold four pixels.
    std::vector<uint8_t> data;
    std::vector<std::vector<int>> pixels;  // row by row
  } cases[] = {
      {"each pixel its own chroma", 2, 1, 1, {81, 90, 240, 145, 54, 34}, {rgb(81, 90, 240), rgb(145, 54, 34)}},
      {"a 2 x 2 block shares one chroma pair",
       2,
       2,
       2,
       {81, 145, 41, 210, 90, 200},
       {rgb(81, 90, 200), rgb(145, 90, 200), rgb(41, 90, 200), rgb(210, 90, 200)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    b.addIfd()
        .setImage(c.width, c.height, 8, 3, 6, c.data)
        .add(530, TiffBuilder::SHORT, {c.subsampling, c.subsampling});
    const QString path = save(b);
    Decoded d;
    std::atomic<int> run{1};
    ASSERT_EQ(tiff2bitmap(path, run, d.bitmap, 7, d.color, d.xmp, d.orientation, 1 << 20, kPlain), 0);
    unaligned_data_t preview;
    int orientation = 0;
    // The flag is set beforehand, so the check below shows that the reader clears it and does not
    // merely leave it alone.
    quint32 out = PREVIEW_RGB32;
    ASSERT_EQ(tiff2preview(path, run, orientation, QSize(0, 0), preview, out, 1 << 20, kPlain, 0), 0);
    EXPECT_FALSE(out & PREVIEW_RGB32);
    for (int k = 0; k < c.width * c.height; ++k) {
      SCOPED_TRACE(k);
      const int x = k % c.width, y = k / c.width;
      const quint8* whole = d.bitmap.data + y * d.bitmap.pitch + 4 * x;
      const quint8* small = preview.data + y * preview.pitch + 4 * x;
      for (int ch = 0; ch < 3; ++ch) {
        // A difference of 2 leaves room for the rounding of an integer conversion.
        EXPECT_NEAR(whole[ch], c.pixels[size_t(k)][size_t(ch)], 2) << ch;
        EXPECT_NEAR(small[ch], c.pixels[size_t(k)][size_t(ch)], 2) << ch;
      }
    }
  }
}

using kmo::test::openFileCount;

// Every read closes its file, whether it decodes, stops at the pixel limit
// or only reads the description; a viewer reads thousands of files a session.
TEST_F(TiffReader, EveryReadClosesItsFile) {
  TiffBuilder b;
  b.addIfd().setImage(2, 2, 8, 3, 2, std::vector<uint8_t>(12, 40));
  const QString path = save(b);
  // Taken after the file was written, so only the reads below can change the count.
  const int before = openFileCount();
  // The image has 4 pixels: the first limit lets it through and the limit of 3 stops the read
  // after the file was opened, a path that must close it too.
  for (const qint64 limit : {qint64(1) << 30, qint64(3)}) {
    for (const quint32 flags : {7u, 7u | DECODE_METADATA_ONLY}) {
      Decoded d;
      std::atomic<int> run{1};
      // The result is not looked at, as it differs from one combination to the next and only the
      // open files count here.
      tiff2bitmap(path, run, d.bitmap, flags, d.color, d.xmp, d.orientation, limit, kPlain);
      unaligned_data_t preview;
      quint32 outFlags = 0;
      int orientation = 0;
      tiff2preview(path, run, orientation, QSize(1, 1), preview, outFlags, limit, kPlain, flags);
    }
  }
  EXPECT_EQ(openFileCount(), before);
}

TEST_F(TiffReader, NotATiffGivesOne) {
  // These four bytes are the start and end markers of a JPEG, not a TIFF header, so the open
  // itself fails.
  const QString path = kmo::test::writeBytes(dir.filePath("x.tif"), {0xFF, 0xD8, 0xFF, 0xD9});
  Decoded d;
  std::atomic<int> run{1};
  EXPECT_EQ(tiff2bitmap(path, run, d.bitmap, 7, d.color, d.xmp, d.orientation, 100, kPlain), 1);
}

}  // namespace
}  // namespace decode_tiff_reader_test
