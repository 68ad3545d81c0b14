// The reduced-scale decoder against libjpeg at scales 1/8 and 3/8
// (JCS_EXT_BGRA): same pixels, byte for byte, for every stream it decodes;
// damaged streams it either declines or decodes to libjpeg's pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_eighth_decoder.h"
#include "tests/decode/libjpeg_reference.h"
#include "tests/support/decode/jpeg_encoder.h"
#include "tests/support/samples.h"

namespace jpeg_eighth_decoder_test {

using Bytes = std::vector<uint8_t>;

using Layout = kmo::test::JpegLayout;
using kmo::test::MemoryCompressor;

Bytes encode(const Layout& l, unsigned seed = 1) { return kmo::test::encodeJpeg(l, seed); }

using Decoded = kmo::test::DecodedJpeg;  // B, G, R, A rows

// libjpeg at eighths/8 into B, G, R, A rows.
Decoded libjpegScaled(const Bytes& data, unsigned eighths) {
  return kmo::test::libjpegDecode(data, JCS_EXT_BGRA, 8, eighths);
}

enum class Outcome { NotPrepared, Decoded, Declined };

// The reduced-scale decoder on the same header.
Outcome fastScaled(const Bytes& data, unsigned eighths, Decoded& d) {
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data.data(), data.size())) return Outcome::NotPrepared;
  jpeg.cinfo.scale_num = eighths;
  jpeg.cinfo.scale_denom = 8;
  KMO_JpegEighthDecoder decoder;
  if (!decoder.prepare(jpeg.cinfo, data.data(), data.size())) return Outcome::NotPrepared;
  d.width = decoder.width();
  d.height = decoder.height();
  d.pixels.assign(size_t(d.width) * size_t(d.height) * 4, 0x5A);
  const auto result = decoder.decode(d.pixels.data(), ptrdiff_t(d.width) * 4, nullptr);
  d.ok = result == KMO_JpegEighthDecoder::Result::Decoded;
  return d.ok ? Outcome::Decoded : Outcome::Declined;
}

// The first differing byte as text, or empty.
std::string firstDifference(const Decoded& a, const Decoded& b) {
  if (a.width != b.width || a.height != b.height)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  for (size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i]) {
      const size_t pixel = i / 4;
      return "pixel (" + std::to_string(pixel % size_t(a.width)) + ", " + std::to_string(pixel / size_t(a.width)) +
             ") byte " + std::to_string(i % 4) + ": " + std::to_string(a.pixels[i]) + " against " +
             std::to_string(b.pixels[i]);
    }
  return std::string();
}

// Decodes with both; a stream the fast decoder decodes must give libjpeg's
// pixels. Returns what the fast decoder did.
Outcome expectSameAsLibjpeg(const Bytes& data, unsigned eighths, Decoded* decoded = nullptr) {
  Decoded own;
  Decoded& fast = decoded ? *decoded : own;
  const Outcome outcome = fastScaled(data, eighths, fast);
  if (outcome == Outcome::Decoded) {
    const Decoded reference = libjpegScaled(data, eighths);
    EXPECT_TRUE(reference.ok) << "decoded what libjpeg does not";
    EXPECT_EQ(firstDifference(fast, reference), "");
  }
  return outcome;
}

// Every test runs at both scales; at 3/8 the decoder takes no 2x2-sampled
// stream.
class JpegEighthDecoder : public ::testing::TestWithParam<unsigned> {
 protected:
  unsigned eighths() const { return GetParam(); }
  Outcome expectSame(const Bytes& data, Decoded* decoded = nullptr) const {
    return expectSameAsLibjpeg(data, eighths(), decoded);
  }
  // What the decoder does with an intact stream of this sampling.
  Outcome handled(int h, int v) const {
    return eighths() == 3 && h == 2 && v == 2 ? Outcome::NotPrepared : Outcome::Decoded;
  }
};

INSTANTIATE_TEST_SUITE_P(Scales, JpegEighthDecoder, ::testing::Values(1u, 3u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return info.param == 1 ? std::string("OneEighth") : std::string("ThreeEighths");
                         });

TEST_P(JpegEighthDecoder, GivesLibjpegsPixelsForEveryHandledLayout) {
  const Layout layouts[] = {
      // Sizes that are and are not whole MCUs, each sampling, grey.
      {64, 48, 3, 2, 2, 90, 0, false},   {67, 45, 3, 2, 2, 90, 0, false},  {1, 1, 3, 2, 2, 75, 0, false},
      {17, 9, 3, 2, 1, 85, 0, false},    {200, 133, 3, 2, 1, 92, 0, true}, {31, 23, 3, 1, 1, 95, 0, false},
      {203, 101, 3, 1, 1, 60, 0, true},  {45, 77, 1, 1, 1, 80, 0, false},  {320, 9, 1, 1, 1, 100, 0, true},
      // Qualities from 50 to 100, standard and optimised tables.
      {300, 200, 3, 2, 2, 50, 0, false}, {300, 200, 3, 2, 2, 50, 0, true}, {300, 200, 3, 2, 2, 100, 0, false},
      {300, 200, 3, 2, 2, 100, 0, true}, {250, 170, 3, 2, 1, 100, 0, true}, {250, 170, 3, 1, 1, 100, 0, false},
      // Restart intervals: every MCU, a few, more than a row, one beyond the image.
      {130, 70, 3, 2, 2, 90, 1, false},  {130, 70, 3, 2, 1, 90, 3, true},  {130, 70, 3, 1, 1, 90, 11, false},
      {130, 70, 1, 1, 1, 90, 7, true},   {130, 70, 3, 2, 2, 90, 1000, false},
      // As large as a camera's full-size preview, and as a camera's
      // display preview (the chroma upsampled across both edges at 3/8).
      {6000, 4000, 3, 2, 2, 92, 0, false}, {1616, 1080, 3, 2, 1, 95, 0, false},
      {1620, 1080, 3, 2, 1, 90, 0, true},
      // Chroma two and three samples wide at 3/8: repeated, and upsampled.
      {9, 8, 3, 2, 1, 90, 0, false}, {16, 8, 3, 2, 1, 90, 0, false},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(std::to_string(l.width) + "x" + std::to_string(l.height) + " comps " + std::to_string(l.components) +
                 " " + std::to_string(l.h) + "x" + std::to_string(l.v) + " q" + std::to_string(l.quality) +
                 " restart " + std::to_string(l.restart) + (l.optimise ? " optimised" : ""));
    EXPECT_EQ(expectSame(encode(l)), handled(l.h, l.v));
  }
}

TEST_P(JpegEighthDecoder, LeavesOtherLayoutsToLibjpeg) {
  Layout tall = {64, 64, 3, 1, 2, 90, 0, false};
  const Bytes tallSampled = encode(tall);
  Layout wide = {64, 64, 3, 4, 1, 90, 0, false};
  const Bytes wideSampled = encode(wide);
  Decoded d;
  EXPECT_EQ(fastScaled(tallSampled, eighths(), d), Outcome::NotPrepared);
  EXPECT_EQ(fastScaled(wideSampled, eighths(), d), Outcome::NotPrepared);
  // A progressive stream.
  Layout progressiveLayout = {40, 40, 3, 2, 2, 75, 0, false, true};
  const Bytes progressive = encode(progressiveLayout, 3);
  EXPECT_EQ(fastScaled(progressive, eighths(), d), Outcome::NotPrepared);
}

// A decoder has no size and decodes nothing until a stream is prepared,
// and a stream it declines leaves it so again: no caller sizes a buffer
// from an earlier image or writes a row into one of no rows.
TEST(JpegReducedScales, NoSizeBeforeAPreparedStreamOrAfterADeclinedOne) {
  KMO_JpegEighthDecoder fresh;
  EXPECT_EQ(fresh.width(), 0);
  EXPECT_EQ(fresh.height(), 0);
  uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_EQ(fresh.decode(pixel, 4, nullptr), KMO_JpegEighthDecoder::Result::Declined);
  EXPECT_EQ(pixel[0], 1);

  const Bytes good = encode({64, 48, 3, 2, 1, 90, 0, false});
  const Bytes progressive = encode({40, 40, 3, 2, 2, 75, 0, false, true}, 3);
  KMO_JpegDecompressor a, b;
  ASSERT_TRUE(a.readHeader(good.data(), good.size()));
  ASSERT_TRUE(b.readHeader(progressive.data(), progressive.size()));
  a.cinfo.scale_num = b.cinfo.scale_num = 1;
  a.cinfo.scale_denom = b.cinfo.scale_denom = 8;
  KMO_JpegEighthDecoder decoder;
  ASSERT_TRUE(decoder.prepare(a.cinfo, good.data(), good.size()));
  EXPECT_EQ(decoder.width(), 8);
  EXPECT_EQ(decoder.height(), 6);
  EXPECT_FALSE(decoder.prepare(b.cinfo, progressive.data(), progressive.size()));
  EXPECT_EQ(decoder.width(), 0);
  EXPECT_EQ(decoder.height(), 0);
  EXPECT_EQ(decoder.decode(pixel, 4, nullptr), KMO_JpegEighthDecoder::Result::Declined);
}

TEST(JpegReducedScales, OtherScalesAreLeftToLibjpeg) {
  const Bytes data = encode({64, 48, 3, 2, 1, 90, 0, false});
  Decoded d;
  for (unsigned eighths : {2u, 4u, 5u, 8u}) {
    SCOPED_TRACE(eighths);
    EXPECT_EQ(fastScaled(data, eighths, d), Outcome::NotPrepared);
  }
}

// Cut, bit-flipped and random streams: whatever the fast decoder decodes is
// libjpeg's picture. A stream cut inside its data decodes (grey after the
// cut, as libjpeg makes it).
TEST_P(JpegEighthDecoder, DamagedStreamsAreDeclinedOrDecodeAsLibjpegDoes) {
  const Layout layouts[] = {{96, 80, 3, 2, 2, 85, 0, false}, {96, 80, 3, 2, 1, 95, 4, true},
                            {96, 80, 1, 1, 1, 70, 0, false}, {96, 80, 3, 1, 1, 100, 2, false}};
  std::mt19937 random(7);
  int declined = 0, decoded = 0;
  for (const Layout& l : layouts) {
    if (handled(l.h, l.v) != Outcome::Decoded) continue;
    const Bytes good = encode(l, 5);
    // Where the scan's data starts: after the SOS segment.
    size_t scan = 0;
    for (size_t i = 2; i + 3 < good.size(); i += 2 + size_t((good[i + 2] << 8) | good[i + 3]))
      if (good[i + 1] == 0xDA) {
        scan = i + 2 + size_t((good[i + 2] << 8) | good[i + 3]);
        break;
      }
    ASSERT_GT(scan, 0u);
    const size_t dataEnd = good.size() - 2;
    for (size_t cut : {scan, scan + 1, (scan + dataEnd) / 2, dataEnd - 3}) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      EXPECT_EQ(expectSame(Bytes(good.begin(), good.begin() + long(cut))), Outcome::Decoded);
    }
    for (int trial = 0; trial < 300; ++trial) {
      Bytes bad = good;
      const int flips = 1 + int(random() % 4);
      for (int f = 0; f < flips; ++f) {
        const size_t at = scan + random() % (dataEnd - scan);
        bad[at] ^= uint8_t(1u << (random() % 8));
      }
      SCOPED_TRACE("trial " + std::to_string(trial));
      const Outcome outcome = expectSame(bad);
      declined += outcome == Outcome::Declined;
      decoded += outcome == Outcome::Decoded;
    }
    // Random data after the header.
    for (int trial = 0; trial < 50; ++trial) {
      Bytes bad(good.begin(), good.begin() + long(scan));
      for (size_t i = scan; i < good.size(); ++i) bad.push_back(uint8_t(random()));
      expectSame(bad);
    }
  }
  // Both roads are exercised: many flips are caught, some give valid data.
  EXPECT_GT(declined, 0);
  EXPECT_GT(decoded, 0);
}

// Edits around the first restart marker of a stream with restarts: data
// bytes before it are skipped as libjpeg skips them; a wrong, missing or
// padded marker is libjpeg's to resolve, or decodes as libjpeg decodes it.
TEST_P(JpegEighthDecoder, IrregularRestartMarkersDecodeAsLibjpegDoes) {
  const Bytes good = encode({80, 64, 3, 2, 1, 90, 2, false}, 9);
  const size_t rst = kmo::test::restartMarkerFrom(good, good.size() / 4, 0xD0);
  ASSERT_GT(rst, 0u);
  const auto edited = [&](size_t from, size_t to, const Bytes& insert) {
    return kmo::test::splicedBytes(good, from, to, insert);
  };
  const struct {
    const char* what;
    Bytes bytes;
    bool decodes;
  } cases[] = {
      {"data bytes before the marker", edited(rst, rst, {0x12, 0x34, 0xFF, 0x00}), true},
      {"fill bytes before the marker", edited(rst, rst, {0xFF, 0xFF}), false},
      {"the next marker's number", edited(rst, rst + 2, {0xFF, 0xD1}), false},
      {"no marker", edited(rst, rst + 2, {}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = expectSame(c.bytes);
    if (c.decodes) {
      EXPECT_EQ(outcome, Outcome::Decoded);
    }
  }
}

// Data that ends on the first byte of a restart marker, behind data bytes
// that are skipped on the way to it, is declined: the decoder never reads
// the marker's second byte from beyond the end it was given, even where the
// caller's memory goes on with the rest of the stream.
TEST_P(JpegEighthDecoder, DataEndingInsideARestartMarkerIsDeclined) {
  const Bytes plain = encode({64, 48, 3, 1, 1, 90, 1, false}, 5);
  const size_t rst = kmo::test::restartMarkerFrom(plain, plain.size() / 3, 0xD7);
  ASSERT_GT(rst, 0u);
  const Bytes good = kmo::test::splicedBytes(plain, rst, rst, Bytes(12, 0x11));
  const size_t size = rst + 12 + 1;  // the 0xFF only
  KMO_JpegDecompressor jpeg;
  ASSERT_TRUE(jpeg.readHeader(good.data(), size));
  jpeg.cinfo.scale_num = eighths();
  jpeg.cinfo.scale_denom = 8;
  KMO_JpegEighthDecoder decoder;
  ASSERT_TRUE(decoder.prepare(jpeg.cinfo, good.data(), size));
  std::vector<uint8_t> pixels(size_t(decoder.width()) * size_t(decoder.height()) * 4);
  EXPECT_EQ(decoder.decode(pixels.data(), ptrdiff_t(decoder.width()) * 4, nullptr),
            KMO_JpegEighthDecoder::Result::Declined);
}

// Extreme coefficients written straight into the stream: DC values that
// wrap the transform's limit, chroma AC values far outside its range.
TEST_P(JpegEighthDecoder, ExtremeCoefficientsGiveLibjpegsPixels) {
  const int samplings[][2] = {{1, 1}, {2, 2}, {2, 1}};
  for (const auto& sampling : samplings) {
    const int h = sampling[0], v = sampling[1];
    for (int pattern = 0; pattern < 4; ++pattern) {
      SCOPED_TRACE("sampling " + std::to_string(h) + "x" + std::to_string(v) + " pattern " + std::to_string(pattern));
      MemoryCompressor compressor(80, 48, 3, JCS_YCbCr);
      jpeg_compress_struct& cinfo = compressor.cinfo;
      jpeg_set_quality(&cinfo, pattern < 2 ? 100 : 20, TRUE);
      cinfo.optimize_coding = TRUE;
      cinfo.comp_info[0].h_samp_factor = h;
      cinfo.comp_info[0].v_samp_factor = v;
      jvirt_barray_ptr arrays[3];
      for (int c = 0; c < 3; ++c) {
        const int wide = c == 0 ? 10 : 10 / h, high = c == 0 ? 6 : 6 / v;
        arrays[c] = (*cinfo.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, TRUE,
                                                      JDIMENSION(wide), JDIMENSION(high), JDIMENSION(v));
      }
      jpeg_write_coefficients(&cinfo, arrays);
      std::mt19937 random(unsigned(11 + pattern));
      for (int c = 0; c < 3; ++c) {
        jpeg_component_info& comp = cinfo.comp_info[c];
        for (JDIMENSION by = 0; by < comp.height_in_blocks; ++by) {
          JBLOCKARRAY row = (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], by, 1, TRUE);
          for (JDIMENSION bx = 0; bx < comp.width_in_blocks; ++bx) {
            JCOEF* block = row[0][bx];
            for (int k = 0; k < 64; ++k) {
              const int limit = 1023;  // what a baseline encoder writes
              int value = 0;
              if (pattern % 2 == 0)
                value = int(random() % unsigned(2 * limit + 1)) - limit;  // wild
              else if (k < 10 || k % 9 == 0)
                value = (random() % 2 ? limit : -limit) >> int(random() % 6);  // saturating
              block[k] = JCOEF(value);
            }
          }
        }
      }
      const Bytes data = compressor.finish();
      // Chroma transformed at 2x2 whose values leave libjpeg's 16-bit
      // ranges (the wild patterns) is left to libjpeg; the rest decodes.
      const Outcome outcome = expectSame(data);
      if (handled(h, v) != Outcome::Decoded) {
        EXPECT_EQ(outcome, handled(h, v));
      } else if (!(h == 2 && v == 2) || pattern == 1) {
        EXPECT_EQ(outcome, Outcome::Decoded);
      }
    }
  }
}

// Every JPEG inside the sample files.
TEST_P(JpegEighthDecoder, SamplePreviewsGiveLibjpegsPixels) {
  KMO_NEED_SAMPLES();
  int decoded = 0, large = 0;
  kmo::test::forEachSampleJpeg([&](const std::string& where, const Bytes& jpeg) {
    SCOPED_TRACE(where);
    Decoded fast;
    if (expectSame(jpeg, &fast) != Outcome::Decoded) return;
    ++decoded;
    large += fast.width * 8 >= 1600 * int(eighths());
  });
  EXPECT_GT(decoded, 10);
  EXPECT_GT(large, 2);
}

}  // namespace jpeg_eighth_decoder_test
