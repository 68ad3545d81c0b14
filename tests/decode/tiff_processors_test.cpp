/*
 * Calls the pixel processors directly on samples built in memory, without any TIFF file, and
 * checks each pixel of a small bitmap or a chosen few. A processor gets a source rectangle, a
 * format, an optional byte table and a target position, and returns nonzero when it accepts the
 * layout. The bitmap starts filled with a marker value, so writes outside the rectangle show. The
 * expected words are worked out independently from the same sample formula that fills the source.
 */
#include "decode/tiff_processors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "decode/tiff_format.h"
#include "decode/unaligned_data.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decode_tiff_processors_test {

namespace {

// The top byte is 0x12, while every converted pixel has 0xFF there, so a written pixel can never
// be mistaken for an untouched one.
constexpr quint32 kUntouched = 0x12345678u;

// A 32-bit bitmap of 5 x 4 pixels, every pixel kUntouched.
struct Bitmap {
  unaligned_data_t b;
  Bitmap() {
    b.width = 5;
    b.height = 4;
    // A row is 20 bytes of pixels in a pitch of 32, so code that steps by the width instead of the
    // pitch lands on the wrong place.
    b.pitch = 5 * 4 + 12;  // rows with bytes to spare
    b.bytesPerPixel = 4;
    EXPECT_TRUE(b.ensureCapacity());
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) at(x, y) = kUntouched;
  }
  // The pitch counts bytes, so the row is found on the byte pointer before the cast; x then counts
  // whole pixels.
  quint32& at(int x, int y) { return reinterpret_cast<quint32*>(b.data + y * b.pitch)[x]; }
};

// Red sits in the low byte here and blue sits there in rgb32, so the two differ by a swap of red
// and blue.
quint32 rgba8888(quint32 r, quint32 g, quint32 b) { return 0xFF000000u | b << 16 | g << 8 | r; }
quint32 rgb32(quint32 r, quint32 g, quint32 b) { return 0xFF000000u | r << 16 | g << 8 | b; }
// With three equal channels both layouts give the same word, so grey results do not depend on the
// rgb32 flag.
quint32 grey(quint32 v) { return rgb32(v, v, v); }

// Only the fields given here are set; the rest keep the defaults of the type.
TIFF_Format_Info_t format(int bits, int sampleFormat, int spp) {
  TIFF_Format_Info_t f;
  f.bitsPerSample = quint16(bits);
  f.sampleFormat = quint16(sampleFormat);
  f.samplesPerPixel = quint16(spp);
  f.valid = 1;
  return f;
}

// The byte value of source pixel (column i, row r), channel c: distinct for
// every sample, within 0..250.
int sampleByte(int i, int r, int c) { return 10 + 60 * r + 16 * i + 5 * c; }

// A source rectangle of 3 x 2 pixels of spp samples, rows `stride` samples
// apart, as 8-bit, 16-bit (the byte in the high half) or float (byte / 255,
// a little above so the float truncates back to it) samples.
std::vector<quint8> source(int bits, int sampleFormat, int spp, int stride) {
  const int size = bits == 8 ? 1 : sampleFormat == 3 ? 4 : 2;
  // The filler 0xEE stays in the spare samples after each row, so a reader with the wrong stride
  // picks up values that sampleByte does not give.
  std::vector<quint8> bytes(size_t(2 * stride * size), 0xEE);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 3; ++i)
      for (int c = 0; c < spp; ++c) {
        const int v = sampleByte(i, r, c);
        quint8* at = bytes.data() + size_t((r * stride + i * spp + c) * size);
        if (size == 1) *at = quint8(v);
        else if (size == 2) {
          // The byte 10 becomes 0x0A7F, and only its high half may reach the pixel.
          const quint16 s = quint16(v << 8 | 0x7F);
          std::memcpy(at, &s, 2);
        } else {
          // The byte 10 becomes 10.5 / 255; times 255 that is 10.5, which truncates to 10. Without
          // the added half, rounding in the division could bring it back as 9.
          const float f = (float(v) + 0.5f) / 255.0f;
          std::memcpy(at, &f, 4);
        }
      }
  return bytes;
}

TEST(TiffProcessors, EveryLayoutLandsEachPixelOnItsPlaceAndNothingElse) {
  quint8 table[256];
  // The table inverts, so a skipped lookup shows at once: 10 must come out as 245.
  for (int i = 0; i < 256; ++i) table[i] = quint8(255 - i);
  struct Case {
    const char* name;
    tiff_processor_t processor;
    int bits, sampleFormat, spp;
    bool rgb32, withTable;
  } cases[] = {
      {"grey 8", gray_tiff_processor, 8, 1, 1, false, false},
      {"grey 8 with alpha", gray_tiff_processor, 8, 1, 2, false, false},
      {"grey 16", gray_tiff_processor, 16, 1, 1, true, false},
      {"grey float", gray_tiff_processor, 32, 3, 1, false, false},
      {"grey float through the table", gray_tiff_processor, 32, 3, 2, false, true},
      {"rgb 8", rgb_tiff_processor, 8, 1, 3, false, false},
      {"rgb 8 as rgb32", rgb_tiff_processor, 8, 1, 3, true, false},
      {"rgba 16", rgb_tiff_processor, 16, 1, 4, false, false},
      {"rgba 16 as rgb32", rgb_tiff_processor, 16, 1, 4, true, false},
      {"rgb float", rgb_tiff_processor, 32, 3, 3, false, false},
      {"rgba float as rgb32", rgb_tiff_processor, 32, 3, 4, true, false},
      {"rgb float through the table", rgb_tiff_processor, 32, 3, 3, true, true},
      {"cmyk 8", cmyk_tiff_processor, 8, 1, 4, false, true},
      {"cmyk 16 with alpha", cmyk_tiff_processor, 16, 1, 5, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stride counts samples, not bytes: three RGB pixels take 9 samples and the next row
    // starts at 11, whatever the sample size.
    const int stride = 3 * c.spp + 2;
    const std::vector<quint8> src = source(c.bits, c.sampleFormat, c.spp, stride);
    const TIFF_Format_Info_t f = format(c.bits, c.sampleFormat, c.spp);
    const quint8* t = c.withTable ? table : nullptr;
    Bitmap bm;
    // The rectangle lands at column 1, row 1.
    ASSERT_NE(c.processor(src.data(), f, t, LAB2RGB_data_t{}, c.rgb32, bm.b, 1, 1, 3, 2, stride), 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        // Bitmap column 1, row 1 is source pixel 0, 0. The rectangle covers 6 of the 20 pixels and
        // the other 14 must keep the marker.
        const int i = x - 1, r = y - 1;
        if (i < 0 || i > 2 || r < 0 || r > 1) {
          EXPECT_EQ(bm.at(x, y), kUntouched);
          continue;
        }
        auto v = [&](int ch) {
          const quint32 b = quint32(sampleByte(i, r, ch));
          // Grey and RGB send each channel's byte through the table, float samples too. CMYK uses
          // the table only on the final grey, so its inks are taken as they are.
          return t && c.processor != cmyk_tiff_processor ? quint32(t[b]) : b;
        };
        quint32 want;
        if (c.processor == gray_tiff_processor) {
          want = grey(v(0));
        } else if (c.processor == rgb_tiff_processor) {
          want = c.rgb32 ? rgb32(v(0), v(1), v(2)) : rgba8888(v(0), v(1), v(2));
        } else {
          // For the first pixel the inks are 10, 15, 20 and 25, so k is 230 and red, green and
          // blue are 220, 216 and 211. Their weighted mean is 863 / 4 = 215, which the table turns
          // into 40. The integer divisions truncate at each step, and a fifth sample has no
          // effect.
          const quint32 k = 255 - v(3);
          const quint32 red = (255 - v(0)) * k / 255, green = (255 - v(1)) * k / 255, blue = (255 - v(2)) * k / 255;
          want = grey(table[(red + 2 * green + blue) / 4]);
        }
        EXPECT_EQ(bm.at(x, y), want) << std::hex << bm.at(x, y) << " " << want;
      }
  }
}

TEST(TiffProcessors, ARectangleIsCutAtTheBitmapsRightAndBottomEdges) {
  const int stride = 3;
  const std::vector<quint8> src = source(8, 1, 1, stride);
  // The last two numbers are the columns and rows that fit. At 3, 3 the 3 x 2 rectangle keeps two
  // columns and one row; at column 5 or row 4 it lies wholly outside.
  for (const auto& [x, y, columns, rows] : {std::array<int, 4>{3, 3, 2, 1}, std::array<int, 4>{4, 2, 1, 2},
                                            std::array<int, 4>{5, 0, 0, 0}, std::array<int, 4>{0, 4, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    Bitmap bm;
    // A rectangle with nothing left inside still counts as accepted, so cutting is not reported as
    // a refusal.
    EXPECT_NE(gray_tiff_processor(src.data(), format(8, 1, 1), nullptr, LAB2RGB_data_t{}, false, bm.b, x, y, 3, 2,
                                  stride),
              0);
    int written = 0;
    for (int yy = 0; yy < 4; ++yy)
      for (int xx = 0; xx < 5; ++xx) {
        if (bm.at(xx, yy) == kUntouched) continue;
        ++written;
        // The cut drops the right and bottom parts only, so the source is still read from its
        // first sample.
        EXPECT_EQ(bm.at(xx, yy), grey(quint32(sampleByte(xx - x, yy - y, 0))));
      }
    EXPECT_EQ(written, columns * rows);
  }
}

// A refusal is the return value 0, given before the first pixel is written.
TEST(TiffProcessors, LayoutsAProcessorDoesNotHandleAreRefusedUntouched) {
  const std::vector<quint8> src(64, 0x40);
  quint8 table[256] = {};
  struct Case {
    const char* name;
    tiff_processor_t processor;
    TIFF_Format_Info_t f;
    const quint8* table;
  } cases[] = {
      {"grey without samples", gray_tiff_processor, format(8, 1, 0), nullptr},
      {"grey 12-bit", gray_tiff_processor, format(12, 1, 1), nullptr},
      {"grey signed", gray_tiff_processor, format(8, 2, 1), nullptr},
      {"grey 64-bit float", gray_tiff_processor, format(64, 3, 1), nullptr},
      {"rgb of two samples", rgb_tiff_processor, format(8, 1, 2), nullptr},
      {"rgb 32-bit integers", rgb_tiff_processor, format(32, 1, 3), nullptr},
      {"cmyk without the table", cmyk_tiff_processor, format(8, 1, 4), nullptr},
      {"cmyk of three samples", cmyk_tiff_processor, format(8, 1, 3), table},
      {"cmyk float", cmyk_tiff_processor, format(32, 3, 4), table},
      {"lab of two samples", lab_tiff_processor, format(8, 1, 2), nullptr},
      {"lab float", lab_tiff_processor, format(32, 3, 3), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bm;
    EXPECT_EQ(c.processor(src.data(), c.f, c.table, LAB2RGB_data_t{}, false, bm.b, 0, 0, 2, 2, 8), 0);
    EXPECT_EQ(bm.at(0, 0), kUntouched);
  }
  // Floats of 16 and 24 bits are floats too.
  for (int bits : {16, 24}) {
    // The samples are 32-bit floats although the format says 16 or 24 bits: the processor expects
    // them already widened, and the depth only has to be accepted.
    Bitmap bm;
    const std::vector<float> zero(8, 0.0f);
    EXPECT_NE(gray_tiff_processor(zero.data(), format(bits, 3, 1), nullptr, LAB2RGB_data_t{}, false, bm.b, 0, 0, 2,
                                  1, 2),
              0)
        << bits;
    EXPECT_EQ(bm.at(1, 0), grey(0)) << bits;
  }
}

TEST(TiffProcessors, LabRowsOfBothDepthsGiveWhiteAndBlackPerPixel) {
  const LAB2RGB_data_t c = LAB2RGB_data_t::getLabAndFloatConversionData(0, true, false);
  // White, black, white: L at full scale or zero, a and b neutral.
  const std::vector<quint8> eight = {255, 0, 0, 0, 0, 0, 255, 0, 0};
  // In 16 bits full L is 65535, and a neutral a or b is 0 because both are signed.
  const std::vector<quint16> sixteen = {65535, 0, 0, 0, 0, 0, 65535, 0, 0};
  for (bool rgb32Layout : {false, true})
    for (int bits : {8, 16}) {
      SCOPED_TRACE(testing::Message() << bits << " " << rgb32Layout);
      Bitmap bm;
      const void* src = bits == 8 ? static_cast<const void*>(eight.data()) : sixteen.data();
      // The three pixels end in the last column of the last row, so the neighbours worth checking
      // are those to the left and above.
      ASSERT_NE(lab_tiff_processor(src, format(bits, 1, 3), nullptr, c, rgb32Layout, bm.b, 2, 3, 3, 1, 9), 0);
      EXPECT_EQ(bm.at(2, 3), 0xFFFFFFFFu);
      EXPECT_EQ(bm.at(3, 3), 0xFF000000u);
      EXPECT_EQ(bm.at(4, 3), 0xFFFFFFFFu);
      EXPECT_EQ(bm.at(1, 3), kUntouched);
      EXPECT_EQ(bm.at(2, 2), kUntouched);
    }
}

// Lab pixels between black and white, of both depths and layouts: greys
// brighten with L*, the darkest ones (on the linear part of the curve) too,
// and stay near neutral; a* moves red against green and b* yellow against
// blue.
TEST(TiffProcessors, LabLightnessAndBothColourAxesGiveTheirColours) {
  const LAB2RGB_data_t c = LAB2RGB_data_t::getLabAndFloatConversionData(0, true, false);
  struct Lab {
    float L, a, b;
  };
  // The CIE curve is linear up to L* 8, so only the first grey lies on that part.
  const Lab greys[5] = {{5, 0, 0}, {10, 0, 0}, {20, 0, 0}, {50, 0, 0}, {90, 0, 0}};
  const Lab colours[5] = {{50, 40, 0}, {50, -40, 0}, {50, 0, 40}, {50, 0, -40}, {50, 0, 0}};
  for (bool rgb32Layout : {false, true})
    for (int bits : {8, 16}) {
      SCOPED_TRACE(testing::Message() << bits << " " << rgb32Layout);
      std::vector<quint8> eight;
      std::vector<quint16> sixteen;
      for (const Lab* row : {greys, colours})
        for (int i = 0; i < 5; ++i) {
          // L* 0 to 100 is spread over the full range, so 20 becomes 51 here and 13107 in 16 bits.
          // An a* of -40 becomes 216, or 55296 in 16 bits. The cast goes through the signed type
          // first, because converting a negative float straight to an unsigned type is undefined.
          eight.insert(eight.end(), {quint8(std::lround(row[i].L * 2.55f)), quint8(qint8(row[i].a)),
                                     quint8(qint8(row[i].b))});
          sixteen.insert(sixteen.end(), {quint16(std::lround(row[i].L * 655.35f)), quint16(qint16(row[i].a * 256)),
                                         quint16(qint16(row[i].b * 256))});
        }
      Bitmap bm;
      const void* src = bits == 8 ? static_cast<const void*>(eight.data()) : sixteen.data();
      ASSERT_NE(lab_tiff_processor(src, format(bits, 1, 3), nullptr, c, rgb32Layout, bm.b, 0, 0, 5, 2, 15), 0);
      // Gives red, green, blue in that order for both layouts, so the checks below need no case
      // for each.
      const auto channels = [&](int x, int y) {
        const quint32 v = bm.at(x, y);
        const int low = int(v & 0xFF), mid = int(v >> 8 & 0xFF), high = int(v >> 16 & 0xFF);
        return rgb32Layout ? std::array<int, 3>{high, mid, low} : std::array<int, 3>{low, mid, high};
      };
      for (int x = 0; x < 5; ++x) {
        SCOPED_TRACE(x);
        const std::array<int, 3> px = channels(x, 0);
        // Green stands for the brightness: it must rise strictly from one L* to the next, and the
        // darkest grey must already be above 0.
        EXPECT_GT(px[1], x == 0 ? 0 : channels(x - 1, 0)[1]);
        EXPECT_NEAR(px[0], px[1], 3);
        EXPECT_NEAR(px[2], px[1], 3);
      }
      const std::array<int, 3> reddish = channels(0, 1), greenish = channels(1, 1), yellowish = channels(2, 1),
                               bluish = channels(3, 1), grey = channels(4, 1);
      EXPECT_GT(reddish[0], reddish[1] + 20);
      EXPECT_GT(greenish[1], greenish[0] + 20);
      EXPECT_GT(yellowish[0], yellowish[2] + 20);
      EXPECT_GT(yellowish[1], yellowish[2] + 20);
      EXPECT_GT(bluish[2], bluish[0] + 20);
      // The neutral pixel of the colour row has the same L* of 50 as the fourth grey, so both rows
      // must agree on it.
      EXPECT_NEAR(grey[1], channels(3, 0)[1], 1);
    }
}

}  // namespace
}  // namespace decode_tiff_processors_test
