// Kodak's raw-like RGB preview rendered to 8-bit pixels: the pre-multiplier
// scaling, the fixed colour conversion (not for Canon's files), the white
// point from the histogram, the gamma curve and the orientation; the
// image's own curve and sizes come back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/kodak_writers.h"
#include "tests/support/rawlib/sha256.h"

namespace rawlib_kodak_preview_test {
namespace {

constexpr int kW = 40, kH = 24;
constexpr long long kAt = 64;

// A ramp across, a step down, and grey in the last eight columns.
std::vector<uint16_t> previewValues() {
  std::vector<uint16_t> rgb((size_t)kW * kH * 3);
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      uint16_t* p = &rgb[((size_t)y * kW + x) * 3];
      if (x >= kW - 8) {
        p[0] = p[1] = p[2] = (uint16_t)(400 + 40 * y);
      } else {
        p[0] = (uint16_t)(100 * x + 3 * y + 50);
        p[1] = (uint16_t)(60 * y + 200);
        p[2] = (uint16_t)(4000 - 90 * x - 7 * y);
      }
    }
  return rgb;
}

struct KodakPreview {
  std::vector<uint8_t> bytes;
  Corvid_buffer_datastream* stream = nullptr;
  Corvid c{2};
  // The preview's rows as stored (by default the RGB rows of
  // previewValues()), of the given format and size.
  explicit KodakPreview(size_t slack = 4096, std::vector<uint8_t> stored = {}, int format = 3, int w = kW,
                        int h = kH) {
    bytes.assign(kAt, 0);
    const std::vector<uint8_t> rows =
        stored.empty() ? kmo::test::kodak_rgb_rows(previewValues(), kW, kH) : std::move(stored);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    bytes.resize(bytes.size() + slack, 0);
    stream = new Corvid_buffer_datastream(bytes.data(), bytes.size());
    c.internal_data.input = stream;
    c.internal_data.input_internal = 1;
    c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    unpacker_data_t& U = c.unpacker_data;
    U.byte_order = 0x4949;
    U.thumb_format = format;
    U.thumb_offset = kAt;
    U.thumb_length = (unsigned)rows.size();
    U.thumb_width = (unsigned short)w;
    U.thumb_height = (unsigned short)h;
    c.imgdata.identity.colors = 3;
    c.imgdata.sizes.width = c.imgdata.sizes.image_width = 3000;
    c.imgdata.sizes.height = c.imgdata.sizes.image_height = 2000;
    c.imgdata.color.maximum = 16383;
    for (int i = 0; i < 4; i++) c.imgdata.color.pre_multipliers[i] = 1.f;
    for (int i = 0; i < 0x10000; i++) c.imgdata.color.curve[i] = (unsigned short)(i ^ 0x5A5A);
  }
  std::vector<uint8_t> render() {
    EXPECT_EQ(c.unpack_thumb(), CORVID_SUCCESS);
    const corvid_thumbnail_t& t = c.imgdata.thumbnail;
    EXPECT_EQ(t.format, CORVID_THUMBNAIL_BITMAP);
    EXPECT_EQ(t.colors, 3);
    EXPECT_EQ(t.length, (unsigned)t.width * t.height * 3);
    return std::vector<uint8_t>(t.data, t.data + t.length);
  }
};

const uint8_t* pixel(const std::vector<uint8_t>& img, int w, int x, int y) { return &img[((size_t)y * w + x) * 3]; }

// The preview's offset, its place in the file and its sizes are checked
// before it is decoded: each value just past its limit is refused with its
// reason and leaves no thumbnail; the value at the limit passes that check.
TEST(KodakPreview, OffsetsAndSizesPastTheirLimitsAreRefusedWithTheirReason) {
  const long long kSlack = 16384;  // what the stream may lack behind the preview
  struct Case {
    const char* name;
    int width, height;
    long long offset;  // below 0: that far past the last offset that passes
    const char* reason;
  } cases[] = {
      {"offset below 0", kW, kH, -1000000, "Kodak preview: offset below 0"},
      {"past the end", kW, kH, -1, "Kodak preview: past the end of the file"},
      {"narrow", 15, kH, kAt, "Kodak preview: size 15x24 at 0x40"},
      {"low", kW, 15, kAt, "Kodak preview: size 40x15 at 0x40"},
      {"wide", 8193, 16, kAt, "Kodak preview: size 8193x16 at 0x40"},
      {"tall", 16, 8193, kAt, "Kodak preview: size 16x8193 at 0x40"},
  };
  // A reason up to its first number.
  const auto stem = [](const std::string& r) { return r.substr(0, r.find_first_of("0123456789")); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (bool past : {true, false}) {
      // The stream holds every size's data, so only the checked value differs.
      KodakPreview p(8193 * 16 * 6);
      unpacker_data_t& U = p.c.unpacker_data;
      const long long size = (long long)p.bytes.size();
      const int width = past ? k.width : k.width == 15 ? 16 : k.width == 8193 ? 8192 : k.width;
      const int height = past ? k.height : k.height == 15 ? 16 : k.height == 8193 ? 8192 : k.height;
      U.thumb_width = (unsigned short)width;
      U.thumb_height = (unsigned short)height;
      const long long last = size + kSlack - (long long)width * height / 3;
      U.thumb_offset = k.offset == -1000000 ? (past ? -1 : 0) : k.offset < 0 ? last + (past ? 1 : 0) : k.offset;
      const int r = p.c.unpack_thumb();
      const char* reason = p.c.error_reason();
      const std::string got = reason ? reason : "";
      if (past) {
        EXPECT_NE(r, CORVID_SUCCESS);
        EXPECT_EQ(got.rfind(k.reason, 0), 0u) << got;  // then where the preview starts
        EXPECT_EQ(p.c.imgdata.thumbnail.length, 0u);
      } else {
        EXPECT_NE(got.rfind(stem(k.reason), 0), 0u) << got;
      }
    }
  }
}

TEST(KodakPreview, RendersScaledConvertedAndTurnedAndGivesBackTheImagesState) {
  KodakPreview plain;
  const std::vector<uint8_t> base = plain.render();
  ASSERT_EQ(plain.c.imgdata.thumbnail.width, kW);
  ASSERT_EQ(plain.c.imgdata.thumbnail.height, kH);
  // The image's curve, sizes and colours are its own again.
  for (int i : {0, 1, 777, 0x8000, 0xFFFF}) EXPECT_EQ(plain.c.imgdata.color.curve[i], (unsigned short)(i ^ 0x5A5A));
  EXPECT_EQ(plain.c.imgdata.sizes.width, 3000);
  EXPECT_EQ(plain.c.imgdata.sizes.height, 2000);
  EXPECT_EQ(plain.c.imgdata.identity.colors, 3);
  EXPECT_EQ(plain.c.imgdata.image, nullptr);
  {
    // Every field the preview borrows comes back, each to its own value.
    KodakPreview p;
    corvid_image_sizes_t& S = p.c.imgdata.sizes;
    S.image_width = 3100, S.image_height = 2100;
    p.c.imgdata.identity.filters = 0x94949494;
    p.c.unpacker_data.load_flags = 7;
    p.render();
    EXPECT_EQ(S.width, 3000);
    EXPECT_EQ(S.height, 2000);
    EXPECT_EQ(S.image_width, 3100);
    EXPECT_EQ(S.image_height, 2100);
    EXPECT_EQ(p.c.imgdata.identity.filters, 0x94949494u);
    EXPECT_EQ(p.c.unpacker_data.load_flags, 7u);
  }
  // The conversion keeps grey grey, brighter lower down; the ramp rises in
  // red and falls in blue.
  for (int y = 0; y < kH; y++) {
    const uint8_t* g = pixel(base, kW, kW - 4, y);
    EXPECT_NEAR(g[0], g[1], 1) << y;
    EXPECT_NEAR(g[2], g[1], 1) << y;
    if (y) EXPECT_GE(g[1], pixel(base, kW, kW - 4, y - 1)[1]) << y;
  }
  EXPECT_GT(pixel(base, kW, 30, 5)[0], pixel(base, kW, 2, 5)[0]);
  EXPECT_LT(pixel(base, kW, 30, 5)[2], pixel(base, kW, 2, 5)[2]);
  // The whole rendering, held against its digest.
  EXPECT_EQ(kmo::test::sha256Hex(base.data(), base.size()),
            "cb2a054efada9826cf0b7c3b81c141a9fab45d84476537df044a0344e31dac2a") << "plain rendering";

  // Orientations: turned half round, and turned a quarter (sides swapped).
  struct Turn {
    int flip;
    int w, h;
  };
  for (const Turn t : {Turn{3, kW, kH}, Turn{6, kH, kW}, Turn{5, kH, kW}}) {
    KodakPreview p;
    p.c.imgdata.sizes.flip = t.flip;
    const std::vector<uint8_t> img = p.render();
    ASSERT_EQ(p.c.imgdata.thumbnail.width, t.w) << t.flip;
    ASSERT_EQ(p.c.imgdata.thumbnail.height, t.h) << t.flip;
    EXPECT_EQ(p.c.imgdata.sizes.flip, t.flip);
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        int ox = x, oy = y;
        if (t.flip == 3) ox = kW - 1 - x, oy = kH - 1 - y;
        if (t.flip == 6) ox = kH - 1 - y, oy = x;
        if (t.flip == 5) ox = y, oy = kW - 1 - x;
        ASSERT_EQ(0, memcmp(pixel(img, t.w, ox, oy), pixel(base, kW, x, y), 3))
            << "flip " << t.flip << " at " << x << "," << y;
      }
  }
  // The option that keeps files unturned renders as stored.
  KodakPreview unturned;
  unturned.c.imgdata.sizes.flip = 6;
  unturned.c.imgdata.options.options |= 0x8;
  EXPECT_EQ(unturned.render(), base);
  EXPECT_EQ(unturned.c.imgdata.sizes.flip, 6);  // the image keeps its own orientation

  // Canon's files skip the conversion; pre-multipliers scale each channel
  // by its ratio to the smallest; a white point fixed by the options and
  // another brightness move the curve.
  KodakPreview canon;
  canon.c.imgdata.identity.maker_index = 8;
  const std::vector<uint8_t> unconverted = canon.render();
  EXPECT_NE(unconverted, base);
  for (int y = 0; y < kH; y++) {
    const uint8_t* g = pixel(unconverted, kW, kW - 2, y);
    EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]) << y;
  }
  EXPECT_NE(pixel(unconverted, kW, 2, 5)[2], pixel(base, kW, 2, 5)[2]);
  KodakPreview warm;
  warm.c.imgdata.color.pre_multipliers[0] = 2.f;
  const std::vector<uint8_t> warmer = warm.render();
  EXPECT_NE(warmer, base);
  EXPECT_GT(pixel(warmer, kW, kW - 4, 10)[0], pixel(base, kW, kW - 4, 10)[0]);
  // The values fill a quarter of the range: the histogram's white point
  // brightens them unless the options fix it at the top.
  KodakPreview fixed;
  fixed.c.imgdata.output.no_auto_bright = 1;
  EXPECT_LT(pixel(fixed.render(), kW, kW - 4, 10)[1] + 20, pixel(base, kW, kW - 4, 10)[1]);
  KodakPreview bright;
  bright.c.imgdata.output.brightness = 2.f;
  EXPECT_GT(pixel(bright.render(), kW, kW - 4, 10)[1], pixel(base, kW, kW - 4, 10)[1]);
}

// With the white point fixed, the channel of the smallest pre-multiplier
// keeps its values and the others grow by their ratio to it, whichever
// channel holds the smallest.
TEST(KodakPreview, EachChannelGrowsByItsRatioToTheSmallestPreMultiplier) {
  auto rendered = [](float r, float g, float b, float fourth = 1) {
    KodakPreview p;
    p.c.imgdata.identity.maker_index = 8;  // no colour conversion: each channel on its own
    p.c.imgdata.output.no_auto_bright = 1;
    float* pre = p.c.imgdata.color.pre_multipliers;
    pre[0] = r, pre[1] = g, pre[2] = b, pre[3] = fourth;
    return p.render();
  };
  const std::vector<uint8_t> plain = rendered(1, 1, 1);
  // The fourth multiplier, of no channel of an RGB preview, is not one of them.
  EXPECT_EQ(rendered(1, 1, 1, 0.25f), plain);
  const struct {
    float pre[3];
    int smallest;
  } cases[] = {{{2, 1, 1.5f}, 1}, {{1.5f, 2, 1}, 2}, {{1, 2, 1.5f}, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.pre[0] << " " << k.pre[1] << " " << k.pre[2]);
    const std::vector<uint8_t> img = rendered(k.pre[0], k.pre[1], k.pre[2]);
    for (int y = 0; y < kH; y += 5) {
      const uint8_t* a = pixel(plain, kW, kW - 4, y);
      const uint8_t* p = pixel(img, kW, kW - 4, y);
      for (int c = 0; c < 3; c++) {
        if (c == k.smallest)
          EXPECT_EQ(p[c], a[c]) << "channel " << c << " row " << y;
        else
          EXPECT_GT(p[c], a[c]) << "channel " << c << " row " << y;
      }
    }
  }
}

// The white point comes from the brightest channel, whichever it is: a
// preview bright in blue renders its blue as the same preview bright in
// red renders its red.
TEST(KodakPreview, TheWhitePointIsTheBrightestChannelsWhicheverItIs) {
  auto values = [](int bright) {
    std::vector<uint16_t> rgb((size_t)kW * kH * 3);
    for (int i = 0; i < kW * kH; i++)
      for (int c = 0; c < 3; c++) rgb[(size_t)i * 3 + c] = (uint16_t)(c == bright ? 200 + 3 * i : 300 + (i % 7));
    return rgb;
  };
  std::vector<uint8_t> out[3];
  for (int bright = 0; bright < 3; bright++) {
    KodakPreview p(4096, kmo::test::kodak_rgb_rows(values(bright), kW, kH));
    p.c.imgdata.identity.maker_index = 8;  // each channel on its own
    out[bright] = p.render();
  }
  size_t differ = 0;
  for (int i = 0; i < kW * kH; i++)
    for (int bright = 1; bright < 3; bright++)
      differ += out[bright][(size_t)i * 3 + bright] != out[0][(size_t)i * 3] ||
                out[bright][(size_t)i * 3] != out[0][(size_t)i * 3 + bright];
  EXPECT_EQ(differ, 0u);
  EXPECT_GT(out[0][(size_t)(kW * kH - 1) * 3], 200);  // the brightest values near the top
}

// A YCbCr preview of odd sides is read with its sides rounded up to even
// and rendered at its own size: grey luma renders as the RGB preview of the
// same values does.
TEST(KodakPreview, YCbCrPreviewsOfOddSidesRenderAtTheirOwnSize) {
  const int w = 41, h = 25, ew = 42, eh = 26;
  auto luma = [](int x, int y) { return 300 + 60 * y + 7 * x; };
  std::vector<int> y((size_t)ew * eh), cb((size_t)ew / 2 * eh / 2, 0), cr(cb.size(), 0);
  for (int r = 0; r < eh; r++)
    for (int c = 0; c < ew; c++) y[(size_t)r * ew + c] = luma(c, r);
  std::vector<uint16_t> rgb;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) rgb.insert(rgb.end(), 3, (uint16_t)luma(c, r));
  KodakPreview ycc(4096, kmo::test::kodak_ycbcr_rows(y, cb, cr, ew, eh), 2, w, h);
  KodakPreview plain(4096, kmo::test::kodak_rgb_rows(rgb, w, h), 3, w, h);
  for (KodakPreview* p : {&ycc, &plain}) {
    p->c.imgdata.identity.maker_index = 8;
    p->c.imgdata.output.no_auto_bright = 1;
    for (int i = 0; i < 0x10000; i++) p->c.imgdata.color.curve[i] = (unsigned short)i;
  }
  const std::vector<uint8_t> got = ycc.render();
  EXPECT_EQ(ycc.c.imgdata.thumbnail.width, w);
  EXPECT_EQ(ycc.c.imgdata.thumbnail.height, h);
  EXPECT_EQ(got, plain.render());
  EXPECT_GT(got[(size_t)(w * h - 1) * 3], got[0]);
}

// A preview of plain samples says its own channel count: the thumbnail has
// that many, and the image gets its own count back afterwards.
TEST(KodakPreview, PlainSamplePreviewsHaveTheirOwnChannelsAndGiveTheImageItsCountBack) {
  for (int channels : {1, 3}) {
    SCOPED_TRACE(channels);
    std::vector<uint8_t> stored;
    for (int i = 0; i < kW * kH * channels; i++) {
      const unsigned v = 100 + (unsigned)i % 3000;
      stored.push_back((uint8_t)v);
      stored.push_back((uint8_t)(v >> 8));
    }
    KodakPreview p(4096, stored, 1);
    p.c.unpacker_data.thumb_sample_format = channels << 5 | 12;
    p.c.imgdata.identity.colors = 4;
    p.c.imgdata.identity.maker_index = 8;
    ASSERT_EQ(p.c.unpack_thumb(), CORVID_SUCCESS);
    const corvid_thumbnail_t& t = p.c.imgdata.thumbnail;
    EXPECT_EQ(t.format, CORVID_THUMBNAIL_BITMAP);
    EXPECT_EQ(t.colors, channels);
    EXPECT_EQ(t.length, (unsigned)(kW * kH * channels));
    EXPECT_EQ(p.c.imgdata.identity.colors, 4);
    EXPECT_EQ(p.c.imgdata.sizes.width, 3000);
    EXPECT_EQ(p.c.imgdata.image, nullptr);
  }
}

// The white point is the level below which all but a hundredth of the
// preview's pixels lie (a two-hundredth for a sensor laid out turned),
// never below 256; the options that keep highlights or fix the brightness
// leave it at the top of the range. Grey levels of a few pixels each make
// the tail: a pixel at or above the white point renders full, one below it
// does not.
TEST(KodakPreview, TheWhitePointIsTheHistogramsTailAboveItsFloor) {
  struct Level {
    int count, value;
  };
  const std::vector<Level> tail = {{4, 3200}, {1, 1600}, {4, 800}, {10, 400}};  // over a bulk at 200
  const std::vector<Level> dark = {{3, 256}, {3, 250}, {2, 264}};                  // over a bulk at 100
  struct Case {
    const char* what;
    const std::vector<Level>* levels;
    int bulk;
    bool turned;
    int highlight, no_auto_bright;
    std::vector<int> full, below;
  } cases[] = {
      // 960 pixels: a hundredth is 9; the 19 pixels from 400 up pass it.
      {"plain", &tail, 200, false, 0, 0, {3200, 1600, 800, 400}, {200}},
      {"blending highlights still finds it", &tail, 200, false, 2, 0, {400}, {200}},
      // A two-hundredth is 4: the five pixels from 1600 up pass it.
      {"turned sensor", &tail, 200, true, 0, 0, {3200, 1600}, {800, 400}},
      {"clipped highlights kept", &tail, 200, false, 1, 0, {}, {3200, 400}},
      {"highlights rebuilt", &tail, 200, false, 3, 0, {}, {3200, 400}},
      {"highlights rebuilt harder", &tail, 200, false, 5, 0, {}, {3200, 400}},
      {"brightness fixed", &tail, 200, false, 0, 1, {}, {3200, 400}},
      // Eight pixels above 256 are fewer than a hundredth: the floor holds.
      {"dark", &dark, 100, false, 0, 0, {264, 256}, {250, 100}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<uint16_t> rgb((size_t)kW * kH * 3, (uint16_t)k.bulk);
    size_t i = 0;
    for (const Level& l : *k.levels)
      for (int n = 0; n < l.count; n++, i++) {
        for (int c = 0; c < 3; c++) rgb[i * 3 + c] = (uint16_t)l.value;
      }
    auto where = [&](int value) {
      for (size_t j = 0; j < (size_t)kW * kH; j++)
        if (rgb[j * 3] == value) return j;
      ADD_FAILURE() << "no pixel of " << value;
      return (size_t)0;
    };
    KodakPreview p(4096, kmo::test::kodak_rgb_rows(rgb, kW, kH));
    p.c.imgdata.identity.maker_index = 8;  // each channel on its own
    p.c.imgdata.color.maximum = 0;         // the values as they are
    p.c.internal_output_params.fuji_width = k.turned ? 1200 : 0;
    p.c.imgdata.output.highlight = k.highlight;
    p.c.imgdata.output.no_auto_bright = k.no_auto_bright;
    const std::vector<uint8_t> img = p.render();
    for (int v : k.full)
      for (int c = 0; c < 3; c++) EXPECT_EQ(img[where(v) * 3 + c], 255) << v << " channel " << c;
    for (int v : k.below)
      for (int c = 0; c < 3; c++) EXPECT_LT(img[where(v) * 3 + c], 255) << v << " channel " << c;
  }
}

}  // namespace
}  // namespace rawlib_kodak_preview_test
