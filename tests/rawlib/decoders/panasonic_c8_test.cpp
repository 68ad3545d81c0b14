// Panasonic C8 strips: round trips through the test encoder, the tone
// curve, the strip table checks and damaged strips; strips decoded on
// threads give the serial loop's output.
#include "rawlib/decoders/panasonic_c8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/pana8_threaded.h"
#include "tests/support/rawlib/panasonic_encoder.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_panasonic_c8_test {

namespace {

using kmo::test::LoaderFixture;
using kmo::test::values;
namespace pana = kmo::test::pana;

// Values of `bits` bits, each at most `limit`.
std::vector<uint16_t> frame(int w, int h, int bits, unsigned seed, unsigned limit = 0xFFFF) {
  std::vector<uint16_t> v = values((size_t)w * h, bits, seed);
  for (uint16_t& x : v) x = (uint16_t)(x > limit ? limit : x);
  return v;
}

// " at 0x<offset>", as an error reason ends.
std::string at_offset(long long offset) {
  char text[32];
  std::snprintf(text, sizeof text, " at 0x%llX", offset);
  return text;
}

int run_c8(LoaderFixture& fx, const pana::C8Image& img, int w, int h) {
  fx.geometry(w, h);
  fx.corvid().unpacker_data.pana8 = img.tags;
  fx.file(img.file);
  return fx.run(&Corvid::panasonicC8_load_raw);
}

// The columns and rows a strip table decodes: odd last columns and rows of
// a strip stay 0.
std::vector<uint16_t> expected(const std::vector<uint16_t>& v, int w, int h,
                               const std::vector<int>& strips) {
  std::vector<uint16_t> out(v.size(), 0);
  int left = 0;
  for (int sw : strips) {
    for (int r = 0; r < h / 2 * 2; r++)
      for (int c = left; c < left + sw / 2 * 2; c++) out[(size_t)r * w + c] = v[(size_t)r * w + c];
    left += sw;
  }
  return out;
}

TEST(PanasonicC8, StripTablesRoundTripExactly) {
  struct Case {
    const char* what;
    std::vector<int> strips;
    int height;
    int bits;
    uint16_t max_value;
  } cases[] = {
      {"one strip", {24}, 8, 14, 0xFFFF},
      {"two strips, odd width and odd height", {10, 7}, 9, 12, 0xFFFF},
      {"five strips of 16 bits", {8, 6, 10, 4, 12}, 6, 16, 0xFFFF},
      {"max_value below 65535", {12, 12}, 4, 12, 3000},
      {"values of two bits: many differences of nothing", {16, 8}, 6, 2, 0xFFFF},
  };
  for (const Case& k : cases) {
    const int w = std::accumulate(k.strips.begin(), k.strips.end(), 0);
    const auto v = frame(w, k.height, k.bits, 11, k.max_value);
    const pana::C8Image img =
        pana::encode_c8(v, w, k.height, k.strips, pana::c8_default_codes(), k.max_value,
                        {100, 200, 300, 400}, 64);
    LoaderFixture fx;
    ASSERT_EQ(run_c8(fx, img, w, k.height), CORVID_SUCCESS) << k.what << " kind " << fx.kind();
    EXPECT_EQ(fx.raw_rows(k.height, w), expected(v, w, k.height, k.strips)) << k.what;
  }
}

TEST(PanasonicC8, ToneCurveMapsDecodedValuesAndIdentityBuildsNoTable) {
  pana8_tags_t t{};
  t.tag3B = 0xFFFF;
  EXPECT_TRUE(pana8_param_t(t).gamma_is_identity);
  EXPECT_TRUE(pana8_param_t(t).gamma_table.empty());
  t.tag3B = 4000;  // a lower limit alone is no identity
  EXPECT_FALSE(pana8_param_t(t).gamma_is_identity);

  // Segment 0 (below 2048) as stored; segment 1 (2048..65534) divided by 4
  // with rounding, from a base of 0.
  const int w = 16, h = 4;
  const auto v = frame(w, h, 14, 5);
  pana::C8Image img = pana::encode_c8(v, w, h, {w}, pana::c8_default_codes());
  img.tags.tag3A[1] = 2048;
  for (int k = 2; k < 6; k++) img.tags.tag3A[k] = 0xFFFF;
  img.tags.tag39[1] = 2;
  LoaderFixture fx;
  ASSERT_EQ(run_c8(fx, img, w, h), CORVID_SUCCESS);
  for (int i = 0; i < w * h; i++) {
    const unsigned x = v[i];
    EXPECT_EQ(fx.raw(i / w, i % w), x < 2048 ? x : (x - 2048 + 2) >> 2) << i;
  }
}

TEST(PanasonicC8, ToneCurveSegmentRules) {
  pana8_tags_t t{};
  t.tag3B = 60000;
  const uint16_t starts[6] = {0, 100, 200, 300, 400, 500};
  const unsigned modes[6] = {0, 0x10 | 3, 15, 4, 31, 0};
  for (int k = 0; k < 6; k++) {
    t.tag3A[k] = starts[k];
    t.tag39[k] = modes[k];
  }
  const pana8_param_t p(t);
  EXPECT_EQ(p.gammaCurve(50), 50);               // sh 0: as it is
  EXPECT_EQ(p.gammaCurve(110), 80);              // bit 4: (110 - 100) << 3
  EXPECT_EQ(p.gammaCurve(250), 0);               // sh 15: the base only
  EXPECT_EQ(p.gammaCurve(340), (40 + 8) >> 4);   // rounded shift
  EXPECT_EQ(p.gammaCurve(450), 0);               // sh 31: the next segment's base
  EXPECT_EQ(p.gammaCurve(65535), 60000);         // limited
}

TEST(PanasonicC8, DamagedStripTablesAndStripsAreCorruptDataWithTheirReason) {
  const int w = 16, h = 4;
  const auto v = frame(w, h, 12, 3);
  const pana::C8Image good = pana::encode_c8(v, w, h, {8, 8}, pana::c8_default_codes());
  const std::string strip1 = at_offset(good.tags.stripe_offsets[1]);
  struct Case {
    const char* what;
    void (*damage)(pana::C8Image&);
    std::string reason;
  } cases[] = {
      {"strip past raw_width", [](pana::C8Image& i) { i.tags.stripe_left[1] = 10; },
       "Panasonic C8 strip 1: columns past the raw width"},
      {"strip data beyond the file", [](pana::C8Image& i) { i.tags.stripe_offsets[1] += 4; },
       "Panasonic C8 strip 1: data outside the file at 0x"},
      {"no strips", [](pana::C8Image& i) { i.tags.stripe_count = 0; },
       "Panasonic C8: strips cover 0 of 16 columns"},
      {"strip height other than raw_height", [](pana::C8Image& i) { i.tags.stripe_height[0] = 2; },
       "Panasonic C8 strip 0: 2 rows, not the raw height"},
      {"widths short of raw_width", [](pana::C8Image& i) { i.tags.stripe_width[1] = 6; },
       "Panasonic C8: strips cover 14 of 16 columns"},
      {"window matching no code",
       [](pana::C8Image& i) {
         const size_t at = (size_t)i.tags.stripe_offsets[1];
         i.file[at] = 0xFF;  // the stream starts with 111...
       },
       "Panasonic C8 strip 1: data match no code" + strip1},
      {"words ending before the last value", [](pana::C8Image& i) { i.tags.stripe_compressed_size[1] = 64; },
       "Panasonic C8 strip 1: strip data shorter than two words" + strip1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    pana::C8Image img = good;
    k.damage(img);
    LoaderFixture fx;
    EXPECT_EQ(run_c8(fx, img, w, h), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
    EXPECT_EQ(std::string(fx.corvid().error_reason()).rfind(k.reason, 0), 0u) << fx.corvid().error_reason();
  }
}

// A strip loop that runs elsewhere and throws the kind alone still ends
// with the failed strip's reason.
TEST(PanasonicC8, StripsOnThreadsReportTheFailedStripsReason) {
  const int w = 16, h = 4;
  pana::C8Image img = pana::encode_c8(frame(w, h, 12, 3), w, h, {8, 8}, pana::c8_default_codes());
  img.file[(size_t)img.tags.stripe_offsets[1]] = 0xFF;
  std::unique_ptr<Corvid_buffer_datastream> stream;
  pana::StripThreadsCorvid threaded;
  ASSERT_EQ(pana::unpack_c8(threaded, stream, img.file, img.tags, w, h), CORVID_IO_ERROR);
  EXPECT_EQ(std::string(threaded.error_reason()),
            "Panasonic C8 strip 1: data match no code" + at_offset(img.tags.stripe_offsets[1]));
}

TEST(PanasonicC8, StripsOnThreadsGiveTheSerialOutput) {
  const int w = 40, h = 16;
  const auto v = frame(w, h, 14, 9);
  const pana::C8Image img =
      pana::encode_c8(v, w, h, {8, 8, 8, 8, 8}, pana::c8_default_codes(), 0xFFFF, {1, 2, 3, 4});
  std::unique_ptr<Corvid_buffer_datastream> s1, s2;  // outlive the objects reading them
  Corvid serial;
  pana::StripThreadsCorvid threaded;
  ASSERT_EQ(pana::unpack_c8(serial, s1, img.file, img.tags, w, h), CORVID_SUCCESS);
  ASSERT_EQ(pana::unpack_c8(threaded, s2, img.file, img.tags, w, h), CORVID_SUCCESS);
  for (int i = 0; i < w * h; i++) {
    ASSERT_EQ(threaded.imgdata.raw.raw_image[i], serial.imgdata.raw.raw_image[i]) << i;
    ASSERT_EQ(serial.imgdata.raw.raw_image[i], v[i]) << i;
  }
}

TEST(PanasonicC8, CutInputEndsWithAnError) {
  const int w = 16, h = 8;
  const pana::C8Image img = pana::encode_c8(frame(w, h, 12, 4), w, h, {8, 8}, pana::c8_default_codes());
  for (const auto& cut : kmo::test::cut_points(img.file)) {
    pana::C8Image c = img;
    c.file = cut;
    LoaderFixture fx;
    EXPECT_NE(run_c8(fx, c, w, h), CORVID_SUCCESS) << cut.size();
  }
}

// The codec alone, from bytes in memory into a window of a wider image:
// the strip's values land in the window, nothing outside it changes, and a
// strip cut short fails.
TEST(PanasonicC8, CodecDecodesAStripFromMemoryIntoAView) {
  const int w = 10, h = 6, pitch = 14;
  const std::vector<uint16_t> v = frame(w, h, 14, 7);
  const pana::C8Image img = pana::encode_c8(v, w, h, {w}, pana::c8_default_codes(), 0xFFFF, {5, 6, 7, 8});
  const pana8_param_t param(img.tags);
  std::vector<uint16_t> image((size_t)pitch * h, 0xABCD);
  const corvid_plane_view<uint16_t> whole(image.data(), pitch, h);
  pana8_bufio_t reader(img.file.data(), img.file.size(), img.tags.stripe_compressed_size[0]);
  ASSERT_TRUE(param.decode(reader, whole.sub(0, 3, h, w)));
  for (int r = 0; r < h; r++)
    for (int c = 0; c < pitch; c++)
      ASSERT_EQ(image[(size_t)r * pitch + c], c >= 3 && c < 3 + w ? v[(size_t)r * w + c - 3] : 0xABCD)
          << r << "," << c;

  std::vector<uint16_t> out((size_t)w * h, 0);
  pana8_bufio_t cut(img.file.data(), img.file.size() / 2, img.tags.stripe_compressed_size[0]);
  EXPECT_FALSE(param.decode(cut, corvid_plane_view<uint16_t>(out.data(), w, h)));
  ASSERT_NE(cut.stop_reason, nullptr);
  EXPECT_STREQ(cut.stop_reason, "strip data ends early");
  EXPECT_EQ(cut.stop_offset, (int64_t)(img.file.size() / 2));
}

// Each whole 8-byte word is turned round bit by bit: the last byte, its
// bits reversed, comes first. Bytes after the last whole word stay.
TEST(PanasonicC8Bits, InvertBitsTurnsEachWholeWordRound) {
  for (size_t length : {0u, 7u, 8u, 19u}) {
    std::vector<unsigned char> in(length);
    for (size_t i = 0; i < length; i++) in[i] = (unsigned char)(i * 37 + 11);
    std::vector<unsigned char> out = in;
    invertBits(out.data(), out.size());
    auto reversed = [](unsigned char b) {
      unsigned char r = 0;
      for (int k = 0; k < 8; k++) r = (unsigned char)(r | ((b >> k & 1) << (7 - k)));
      return r;
    };
    for (size_t i = 0; i < length; i++) {
      const size_t word = i / 8 * 8;
      const unsigned char want = word + 8 <= length ? reversed(in[word + 7 - i % 8]) : in[i];
      EXPECT_EQ(out[i], want) << length << " bytes, byte " << i;
    }
  }
}

}  // namespace
}  // namespace decoders_panasonic_c8_test
