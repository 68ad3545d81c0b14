// Kodak loaders over synthetic data: 65000 CFA, YCbCr and RGB blocks (coded
// and raw), compression 262, DC120, C330, C603, libjpeg-made JPEG data with
// swapped bytes, a hand-built RADC stream, and the preview loader.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/kodak_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace kmo::test {
namespace {

TEST(Kodak65000Decode, CodedBlockOfThreeIsReadAsFourWithTwoPreloadedBytes) {
  const std::vector<int> diffs = {5, -7, 0};
  const std::vector<uint8_t> block = kodak65000_block(diffs);
  // Two length bytes, two preloaded bytes, no further unit needed.
  ASSERT_EQ(block.size(), 4u);
  LoaderFixture fx;
  fx.file(block);
  fx.attach();
  short out[8] = {};
  EXPECT_EQ(fx.corvid().kodak_65000_decode(out, 3), 0);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], -7);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(fx.corvid().internal_data.input->tell(), 4);
}

TEST(Kodak65000Decode, LengthNibbleAbove12MakesTheBlockRawFromItsStart) {
  for (int first : {0xD00, 0xE12, 0xFFF}) {
    std::vector<int> v = {first, 0x123, 1, 2, 3, 4, 5, 0xFFF};
    LoaderFixture fx;
    fx.file(kodak65000_block(v, true));
    fx.attach();
    short out[8] = {};
    EXPECT_EQ(fx.corvid().kodak_65000_decode(out, 8), 1);
    for (int i = 0; i < 8; i++) EXPECT_EQ(out[i], v[i]) << first << " value " << i;
    EXPECT_EQ(fx.corvid().internal_data.input->tell(), 12);
  }
}

// A block holds 0 to 768 values (256 pixels of three): other counts are
// refused before a byte is read.
TEST(Kodak65000Decode, BlocksOfMoreThan768OrFewerThanNoValuesAreRefused) {
  const struct {
    int count;
    const char* reason;
  } cases[] = {{769, "Kodak 65000: block of 769 values"}, {-1, "Kodak 65000: block of -1 values"}};
  for (const auto& k : cases) {
    LoaderFixture fx;
    fx.file(std::vector<uint8_t>(4096, 0));
    fx.attach();
    std::vector<short> out(1024);
    int kind = CORVID_EXC_NONE;
    corvid_clear_failure();
    try {
      fx.corvid().kodak_65000_decode(out.data(), k.count);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA) << k.count;
    EXPECT_STREQ(corvid_noted_failure().text, k.reason);
    EXPECT_EQ(fx.corvid().internal_data.input->tell(), 0);
  }
  LoaderFixture fx;
  fx.file(std::vector<uint8_t>(4096, 0));
  fx.attach();
  std::vector<short> out(768);
  EXPECT_EQ(fx.corvid().kodak_65000_decode(out.data(), 768), 0);
}

TEST(Kodak65000Loader, CodedAndRawRowsGiveThePixelsIncludingAShortLastBlock) {
  const int width = 259, height = 3;  // blocks of 256 and 3 columns
  for (bool raw : {false, true}) {
    std::vector<uint16_t> px = values((size_t)width * height, 12, 40);
    if (raw)
      for (int r = 0; r < height; r++) px[(size_t)r * width] = px[(size_t)r * width + 256] = 0xD01;
    LoaderFixture fx;
    fx.geometry(width, height);
    fx.file(kodak65000_rows(px, width, height, raw));
    ASSERT_EQ(fx.run(&Corvid::kodak_65000_load_raw), CORVID_SUCCESS) << raw << " kind " << fx.kind();
    EXPECT_EQ(fx.raw_rows(height, width), px) << raw;
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

TEST(Kodak65000Loader, CurveResultsOf4096OrMoreAreDataErrors) {
  LoaderFixture fx;
  fx.geometry(4, 1);
  for (int i = 0; i < 0x10000; i++) fx.corvid().imgdata.color.curve[i] = (uint16_t)(i * 2);
  // Bytes after the data: a data error at the very end would end the load.
  std::vector<uint8_t> file = kodak65000_rows({1, 2, 2047, 2048}, 4, 1);
  file.resize(file.size() + 16, 0);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::kodak_65000_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw(0, 3), 4096);  // stored all the same
  EXPECT_EQ(fx.data_errors(), 1);
}

// Coded differences whose running value falls below zero: each such pixel
// is a data error and keeps what the buffer held; the others take the
// curve's value.
TEST(Kodak65000Loader, RunningValuesBelowZeroAreDataErrorsAndWriteNothing) {
  LoaderFixture fx;
  fx.geometry(4, 1);
  for (int i = 0; i < 0x10000; i++) fx.corvid().imgdata.color.curve[i] = (uint16_t)(i + 100);
  std::vector<uint8_t> file = kodak65000_block({-5, 3, 2, 1});
  file.resize(file.size() + 16, 0);
  fx.file(file);
  const std::vector<uint16_t> out = fx.run_over(&Corvid::kodak_65000_load_raw, 1, 4, 0x7777);
  EXPECT_EQ(fx.kind(), CORVID_EXC_NONE);
  EXPECT_EQ(out, (std::vector<uint16_t>{0x7777, 103, 0x7777, 104}));
  EXPECT_EQ(fx.data_errors(), 2);
  EXPECT_STREQ(fx.corvid().data_error_log.first[0].text, "Kodak 65000: value outside the curve");
}

// Rows of one block, and of a block of 128 pixels and a short one.
// The data code rows in pairs: of an odd height the last pair's second row
// lies outside the image and is left out.
TEST(KodakYcbcrLoader, LumaAndChromaGiveThePixels) {
  const struct {
    int width, height;
  } sizes[] = {{8, 4}, {132, 4}, {8, 3}, {132, 5}};
  for (const auto [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const int coded = (height + 1) / 2 * 2;
    std::vector<int> luma((size_t)width * coded), cb((size_t)width * coded / 4), cr(cb.size());
    for (size_t i = 0; i < luma.size(); i++) luma[i] = 200 + (int)(i * 37 % 800);  // 10 bits
    for (size_t i = 0; i < cb.size(); i++) {
      cb[i] = (int)i * 13 - 40;
      cr[i] = 60 - (int)i * 11;
    }
    LoaderFixture fx;
    fx.geometry(width, height);
    fx.pattern(0, 3);
    fx.file(kodak_ycbcr_rows(luma, cb, cr, width, coded));
    ASSERT_EQ(fx.run(&Corvid::kodak_ycbcr_load_raw), CORVID_SUCCESS) << fx.kind();
    auto clip = [](int v) { return v < 0 ? 0 : v > 4095 ? 4095 : v; };
    for (int r = 0; r < height; r++)
      for (int c = 0; c < width; c++) {
        const size_t cell = (size_t)(r / 2) * (width / 2) + c / 2;
        const int y = luma[(size_t)r * width + c];
        const int c1 = (cb[cell] + cr[cell] + 2) >> 2;
        const uint16_t* p = fx.pixel(r, c);
        EXPECT_EQ(p[0], clip(y + cr[cell] - c1)) << r << "," << c;
        EXPECT_EQ(p[1], clip(y - c1)) << r << "," << c;
        EXPECT_EQ(p[2], clip(y + cb[cell] - c1)) << r << "," << c;
      }
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

// Luma wider than the sample bits (the load flags' 10 to 16, else 10) is a
// data error; the limit itself is not.
TEST(KodakYcbcrLoader, LumaWiderThanTheSampleBitsIsADataError) {
  const struct {
    unsigned flags;
    int luma;
    bool error;
  } cases[] = {{0, 1023, false},  {0, 1024, true},   {9, 1024, true}, {10, 1023, false},
               {10, 1024, true},  {12, 4095, false}, {12, 4096, true}, {16, 4096, false},
               {17, 1023, false}, {17, 1024, true}};
  const int width = 8, height = 2;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << k.flags << ", luma " << k.luma);
    // Half the value in the even columns, the value in the odd ones.
    std::vector<int> luma((size_t)width * height), cb((size_t)width / 2, 0), cr(cb.size(), 0);
    for (size_t i = 0; i < luma.size(); i++) luma[i] = i % 2 ? k.luma : k.luma / 2;
    LoaderFixture fx;
    fx.geometry(width, height);
    fx.pattern(0, 3);
    fx.flags(k.flags);
    std::vector<uint8_t> file = kodak_ycbcr_rows(luma, cb, cr, width, height);
    file.resize(file.size() + 256, 0);  // the file goes on past the data
    fx.file(file);
    ASSERT_EQ(fx.run(&Corvid::kodak_ycbcr_load_raw), CORVID_SUCCESS) << fx.kind();
    EXPECT_EQ(fx.data_errors() > 0, k.error);
    EXPECT_EQ(fx.pixel(1, 7)[1], std::min(k.luma, 4095));
  }
}

// Of an odd height the last pair's second row is not written: the pixels
// after the image's last one stay as they were.
TEST(KodakYcbcrLoader, AnOddHeightWritesNothingPastTheLastRow) {
  const int width = 8, height = 3;
  std::vector<int> luma((size_t)width * 4, 300), cb((size_t)width, 20), cr(cb.size(), -20);
  LoaderFixture fx;
  fx.geometry(width, height);
  fx.pattern(0, 3);
  fx.file(kodak_ycbcr_rows(luma, cb, cr, width, 4));
  ASSERT_EQ(fx.run(&Corvid::kodak_ycbcr_load_raw), CORVID_SUCCESS) << fx.kind();
  // The same loader over a buffer that goes on past the image.
  std::vector<std::array<uint16_t, 4>> pixels((size_t)width * (height + 1), {0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF});
  Corvid& c = fx.corvid();
  auto* kept = c.imgdata.image;
  fx.attach();
  c.imgdata.image = reinterpret_cast<uint16_t(*)[4]>(pixels.data());
  c.kodak_ycbcr_load_raw();
  c.imgdata.image = kept;
  for (int col = 0; col < width; col++) {
    SCOPED_TRACE(col);
    EXPECT_EQ(pixels[(size_t)(height - 1) * width + col][1], 300) << "the last row is written";
    EXPECT_EQ(pixels[(size_t)height * width + col][0], 0xBEEF);
    EXPECT_EQ(pixels[(size_t)height * width + col][1], 0xBEEF);
    EXPECT_EQ(pixels[(size_t)height * width + col][2], 0xBEEF);
  }
}

// Rows of one block, and of a block of 256 pixels and a short one.
TEST(KodakRgbLoader, RunningSumsGiveThePixelsAndHighBitsAreCheckedUnlessFlags12) {
  const int height = 2;
  for (int width : {5, 259}) {
    std::vector<uint16_t> rgb = values((size_t)width * height * 3, 12, 41);
    rgb[4] = 0x1234;  // bits above 12
    for (unsigned flags : {0u, 12u}) {
      SCOPED_TRACE(testing::Message() << width << " wide, flags " << flags);
      LoaderFixture fx;
      fx.geometry(width, height);
      fx.pattern(0, 3);
      fx.flags(flags);
      fx.file(kodak_rgb_rows(rgb, width, height));
      ASSERT_EQ(fx.run(&Corvid::kodak_rgb_load_raw), CORVID_SUCCESS) << fx.kind();
      for (int i = 0; i < width * height; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(fx.pixel(i / width, i % width)[c], rgb[i * 3 + c]);
      EXPECT_EQ(fx.data_errors(), flags == 12 ? 0 : 1);
    }
  }
}

TEST(Kodak262Loader, StripsOf32RowsDecodeToThePixelsThroughTheCurve) {
  const int width = 12, height = 40;
  std::vector<uint8_t> px((size_t)width * height);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint8_t)((i * 29 + i / width * 7) & 0xFF);
  LoaderFixture fx;
  fx.geometry(width, height);
  fx.little_endian(true);  // the loader reads the offsets big-endian all the same
  for (int i = 0; i < 0x10000; i++) fx.corvid().imgdata.color.curve[i] = (uint16_t)(i + 1000);
  fx.file(kodak262_file(px, width, height));
  ASSERT_EQ(fx.run(&Corvid::kodak_262_load_raw), CORVID_SUCCESS) << fx.kind();
  for (int r = 0; r < height; r++)
    for (int c = 0; c < width; c++) ASSERT_EQ(fx.raw(r, c), px[(size_t)r * width + c] + 1000) << r << "," << c;
  EXPECT_EQ(fx.data_errors(), 0);
}

TEST(KodakDc120Loader, RotatedRowsGiveThePixels) {
  const int width = 848, height = 5;
  std::vector<uint8_t> px((size_t)width * height);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint8_t)(i * 7 + i / 848);
  LoaderFixture fx;
  fx.geometry(width, height);
  fx.file(kodak_dc120_rows(px, width, height));
  ASSERT_EQ(fx.run(&Corvid::kodak_dc120_load_raw), CORVID_SUCCESS) << fx.kind();
  for (int r = 0; r < height; r++)
    for (int c = 0; c < width; c++) ASSERT_EQ(fx.raw(r, c), px[(size_t)r * width + c]) << r << "," << c;
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 255u);
}

// Y, Cb, Cr per pixel; the pixels of a pair share the even pixel's chroma.
std::vector<uint8_t> ycc_pixels(int width, int height) {
  std::vector<uint8_t> ycc((size_t)width * height * 3);
  for (int r = 0; r < height; r++)
    for (int c = 0; c < width; c++) {
      uint8_t* p = &ycc[((size_t)r * width + c) * 3];
      p[0] = (uint8_t)(r * 31 + c * 17);
      p[1] = (uint8_t)(100 + r * 5 + (c & ~1) * 3);
      p[2] = (uint8_t)(160 - r * 7 + (c & ~1));
    }
  for (int r = 0; r < height; r++)
    for (int c = 1; c < width; c += 2) {
      uint8_t* p = &ycc[((size_t)r * width + c) * 3];
      p[1] = p[-2];
      p[2] = p[-1];
    }
  return ycc;
}

void expect_ycc(const LoaderFixture& fx, const std::vector<uint8_t>& ycc, int width, int height,
                int chroma_row_step) {
  auto clip = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  for (int r = 0; r < height; r++)
    for (int c = 0; c < width; c++) {
      const uint8_t* p = &ycc[((size_t)r * width + c) * 3];
      const uint8_t* ch = &ycc[((size_t)(r / chroma_row_step * chroma_row_step) * width + c) * 3];
      const int y = p[0] - ((ch[1] + ch[2] - 254) >> 2);
      const uint16_t* out = fx.pixel(r, c);
      ASSERT_EQ(out[0], clip(ch[2] + y - 128)) << r << "," << c;
      ASSERT_EQ(out[1], clip(y)) << r << "," << c;
      ASSERT_EQ(out[2], clip(ch[1] + y - 128)) << r << "," << c;
    }
}

TEST(KodakC330Loader, YcbcrRowsGiveThePixelsWithAndWithoutTheSkipRows) {
  const int raw_width = 10, width = 8, height = 66;
  const std::vector<uint8_t> ycc = ycc_pixels(width, height);
  for (bool skip : {false, true}) {
    LoaderFixture fx;
    fx.geometry(raw_width, height, width, height);
    fx.pattern(0, 3);
    fx.flags(skip ? 1 : 0);
    fx.file(kodak_c330_rows(ycc, raw_width, width, height, skip));
    ASSERT_EQ(fx.run(&Corvid::kodak_c330_load_raw), CORVID_SUCCESS) << fx.kind();
    expect_ycc(fx, ycc, width, height, 1);
    EXPECT_EQ(fx.data_errors(), 0) << skip;
    EXPECT_EQ(fx.corvid().imgdata.color.maximum, 255u) << skip;  // the curve's top of 8 bits
  }
}

TEST(KodakC603Loader, RowPairsOfTheStoredWidthGiveThePixels) {
  const int raw_width = 12, width = 8, height = 6;
  const std::vector<uint8_t> ycc = ycc_pixels(width, height);
  LoaderFixture fx;
  fx.geometry(raw_width, height, width, height);
  fx.pattern(0, 3);
  fx.file(kodak_c603_rows(ycc, raw_width, width, height));
  ASSERT_EQ(fx.run(&Corvid::kodak_c603_load_raw), CORVID_SUCCESS) << fx.kind();
  expect_ycc(fx, ycc, width, height, 2);
  EXPECT_EQ(fx.data_errors(), 0);
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 255u);  // the curve's top of 8 bits
}

// The decoded pixels of a JPEG as libjpeg gives them.
std::vector<uint8_t> decode_jpeg(const std::vector<uint8_t>& jpeg, unsigned* w, unsigned* h) {
  jpeg_decompress_struct ci;
  jpeg_error_mgr err;
  ci.err = jpeg_std_error(&err);
  jpeg_create_decompress(&ci);
  jpeg_mem_src(&ci, jpeg.data(), jpeg.size());
  jpeg_read_header(&ci, TRUE);
  jpeg_start_decompress(&ci);
  *w = ci.output_width;
  *h = ci.output_height;
  std::vector<uint8_t> px((size_t)*w * *h * 3);
  while (ci.output_scanline < ci.output_height) {
    JSAMPROW row = &px[(size_t)ci.output_scanline * *w * 3];
    jpeg_read_scanlines(&ci, &row, 1);
  }
  jpeg_finish_decompress(&ci);
  jpeg_destroy_decompress(&ci);
  return px;
}

std::vector<uint8_t> swapped(std::vector<uint8_t> b) {
  if (b.size() & 1) b.push_back(0);
  for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
  return b;
}

TEST(KodakJpegLoader, SwappedJpegLinesGiveTwoRawRowsEach) {
  const std::vector<uint8_t> jpeg = encode_baseline_jpeg(16, 8, 3, 3);
  unsigned w = 0, h = 0;
  const std::vector<uint8_t> rgb = decode_jpeg(jpeg, &w, &h);
  const std::vector<uint8_t> file = swapped(jpeg);
  LoaderFixture fx;
  fx.geometry(16, 16);
  fx.corvid().unpacker_data.data_size = (long long)file.size();
  fx.corvid().imgdata.options.max_raw_memory_mb = 64;
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::kodak_jpeg_load_raw), CORVID_SUCCESS) << fx.kind();
  for (unsigned n = 0; n < h; n++)
    for (unsigned k = 0; 2 * k + 1 < w; k++) {
      const uint8_t* p0 = &rgb[((size_t)n * w + 2 * k) * 3];
      const uint8_t* p1 = p0 + 3;
      EXPECT_EQ(fx.raw(2 * n, 2 * k), 2 * p0[1]);
      EXPECT_EQ(fx.raw(2 * n + 1, 2 * k + 1), 2 * p1[1]);
      EXPECT_EQ(fx.raw(2 * n, 2 * k + 1), p0[0] + p1[0]);
      EXPECT_EQ(fx.raw(2 * n + 1, 2 * k), p0[2] + p1[2]);
    }
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 510u);
}

TEST(KodakJpegLoader, BadStreamsSizesAndLimitsEndWithTheirErrors) {
  const std::vector<uint8_t> file = swapped(encode_baseline_jpeg(16, 8, 3, 3));
  struct Case {
    const char* what;
    int height;
    long long size;
    unsigned limit_mb;
    bool garbage;
    int kind;
    const char* reason;  // the data start at 0x20
  };
  const Case cases[] = {
      {"empty", 16, 0, 64, false, CORVID_EXC_BAD_JPEG_DATA, "Kodak JPEG: data size 0 at 0x20"},
      {"over the memory limit", 16, 2 * 1048576 + 1, 2, false, CORVID_EXC_TOO_BIG,
       "Kodak JPEG: 2097153 bytes above the memory limit at 0x20"},
      {"wrong height", 18, (long long)file.size(), 64, false, CORVID_EXC_BAD_JPEG_DATA,
       "Kodak JPEG: 16x8, 3 components, for a 16x18 image at 0x20"},
      {"not a JPEG", 16, (long long)file.size(), 64, true, CORVID_EXC_BAD_JPEG_DATA,
       "Kodak JPEG: header not valid at 0x20"},
  };
  for (const Case& k : cases) {
    LoaderFixture fx;
    fx.geometry(16, k.height);
    fx.corvid().unpacker_data.data_size = k.size;
    fx.corvid().imgdata.options.max_raw_memory_mb = k.limit_mb;
    std::vector<uint8_t> bytes = file;
    if (k.garbage)
      for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)(i * 7);
    bytes.insert(bytes.begin(), 0x20, 0);
    fx.file(bytes, 0x20);
    EXPECT_NE(fx.run(&Corvid::kodak_jpeg_load_raw), CORVID_SUCCESS) << k.what;
    EXPECT_EQ(fx.kind(), k.kind) << k.what;
    EXPECT_STREQ(fx.corvid().error_reason(), k.reason) << k.what;
    EXPECT_EQ(fx.corvid().tracked_allocation_count(), 0) << k.what;
  }
}

// ---- RADC ----

// The hand-built stream: multipliers, then per pass the table-1 code of tree
// 8 ("11111111") and four raw values of table 18.
struct RadcStream {
  MsbBitWriter w;
  int value_bits = 5;  // 8 - s
  void muls(int a, int b, int c) {
    for (int m : {a, b, c}) w.put((unsigned)m, 6);
  }
  // Four raw tokens of a pass over two columns; top holds their top bits.
  void raw_pass(const int (&top)[4]) {
    w.put(0xFF, 8);
    for (int t : top) w.put((unsigned)t, value_bits);
  }
};

// The curve of the RADC loader at x.
int radc_curve_at(int x) {
  static const int pt[] = {0, 0, 1280, 1344, 2320, 3616, 3328, 8000, 4095, 16383, 65535, 16383};
  for (int i = 2; i < 12; i += 2)
    if (x <= pt[i])
      return (int)((float)(x - pt[i - 2]) / (float)(pt[i] - pt[i - 2]) * (float)(pt[i + 1] - pt[i - 1]) +
                   (float)pt[i - 1] + 0.5f);
  return 16383;
}

TEST(KodakRadcLoader, HandBuiltStreamOfRawValueBlocksDecodes) {
  // Tokens in block order for channel 0 twice, then channels 1 and 2
  // (line 1: x 1, 0; line 2: x 1, 0); the second set has tokens whose top
  // bits are all zeros, before zeros as well (the table's first entry).
  const int token_sets[2][4][4] = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {20, 21, 22, 23}, {24, 25, 26, 27}},
                                   {{0, 0, 3, 4}, {5, 6, 7, 0}, {20, 21, 0, 0}, {24, 0, 0, 27}}};
  for (const auto& tops : token_sets) {
    for (int bpp : {0, 243}) {
      SCOPED_TRACE(tops[0][0] ? "tokens of non-zero top bits" : "tokens of zero top bits");
      RadcStream s;
      const int s_bits = bpp == 243 ? 2 : 3;
      s.value_bits = 8 - s_bits;
      const int mul = 3;
      s.muls(mul, mul, mul);
      for (const auto& t : tops) s.raw_pass(t);
      s.w.flush(false);
      LoaderFixture fx;
      fx.geometry(4, 4);
      fx.corvid().unpacker_data.compressed_bits_per_pixel = bpp;
      fx.file(s.w.bytes());
      ASSERT_EQ(fx.run(&Corvid::kodak_radc_load_raw), CORVID_SUCCESS) << fx.kind();

      auto token = [&](int top) { return top << s_bits | 1 << (s_bits - 1); };
      int plain[4][4] = {};
      // Block values at buf line y (1, 2) and column x (0, 1): token x 16.
      auto put = [&](int pass, int (*pos)(int, int, int), int rowbase) {
        const int* t = tops[pass];
        const int at[4][2] = {{1, 1}, {1, 0}, {2, 1}, {2, 0}};
        for (int k = 0; k < 4; k++) {
          const int y = at[k][0] - 1, x = at[k][1];
          const int r = rowbase + pos(y, x, 0), c = pos(y, x, 1);
          plain[r][c] = token(t[k]) * 16;
        }
      };
      put(0, [](int y, int x, int rc) { return rc ? 2 * x + y : y; }, 0);
      put(1, [](int y, int x, int rc) { return rc ? 2 * x + y : y; }, 2);
      put(2, [](int y, int x, int rc) { return rc ? 2 * x + 1 : 2 * y; }, 0);
      put(3, [](int y, int x, int rc) { return rc ? 2 * x : 2 * y + 1; }, 0);
      for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
          int v = plain[r][c];
          if ((r + c) & 1) {
            const int left = c ? c - 1 : 1, right = c + 1 < 4 ? c + 1 : c - 1;
            v = 2 * v + (plain[r][left] + plain[r][right]) / 2 - 4096;
            if (v < 0) v = 0;
          }
          EXPECT_EQ(fx.raw(r, c), radc_curve_at(v)) << bpp << " at " << r << "," << c;
        }
      EXPECT_EQ(fx.corvid().imgdata.color.maximum, 16383u);
      EXPECT_EQ(fx.corvid().imgdata.color.curve[1280], 1344);
    }
  }
}

TEST(KodakRadcLoader, RunWithAStepReachingPastColumnZeroAddsItAtColumnZeroOnly) {
  // Width 6: each pass is one run from column 3 of two repeats ("0", then
  // table 9's "01"): the first fills columns 1 and 2, the second has only one
  // column left, fills nothing and reads the step (table 10's "10": 2 x 16),
  // which lands on column 0 alone.
  const int mul = 4;
  RadcStream s;
  s.muls(mul, mul, mul);
  for (int pass = 0; pass < 4; pass++) s.w.put(0x06, 5);  // 0 01 10
  s.w.flush(false);
  LoaderFixture fx;
  fx.geometry(6, 4);
  fx.file(s.w.bytes());
  ASSERT_EQ(fx.run(&Corvid::kodak_radc_load_raw), CORVID_SUCCESS) << fx.kind();
  // Every prediction line holds 128 x mul after the first rescale. Column 0
  // keeps its value between the two passes of channel 0 and takes the step
  // again; the carried line raises the second pass's predictions at column 1.
  const int base = 128 * mul;
  auto out = [&](int b) { return b * 16 / mul; };
  const int val[3] = {out(base + 32), out(base), out(base)};
  const int second[2][3] = {{out(base + 64), out(base + 16), out(base)},
                            {out(base + 64), out(base + 8), out(base)}};
  int plain[4][6] = {};
  for (int x = 0; x < 3; x++)
    for (int y = 0; y < 2; y++) {
      plain[y][2 * x + y] = val[x];             // channel 0, first pass
      plain[2 + y][2 * x + y] = second[y][x];   // channel 0, second pass
      plain[2 * y][2 * x + 1] = val[x];         // channel 1
      plain[2 * y + 1][2 * x] = val[x];         // channel 2
    }
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 6; c++) {
      int v = plain[r][c];
      if ((r + c) & 1) {
        const int left = c ? c - 1 : 1, right = c + 1 < 6 ? c + 1 : c - 1;
        v = 2 * v + (plain[r][left] + plain[r][right]) / 2 - 4096;
        if (v < 0) v = 0;
      }
      EXPECT_EQ(fx.raw(r, c), radc_curve_at(v)) << r << "," << c;
    }
}

TEST(KodakRadcLoader, ZeroMultiplierAndOversizeImagesAreCorruptData) {
  struct Case {
    const char* what;
    int raw_width, raw_height, width, height;
    int mul0;
  };
  const Case cases[] = {
      {"zero multiplier", 4, 4, 4, 4, 0},   {"width 769", 769, 4, 769, 4, 3},
      {"raw width 769", 769, 4, 768, 4, 3}, {"height 513", 4, 513, 4, 513, 3},
      {"width 1", 1, 4, 1, 4, 3},
  };
  for (const Case& k : cases) {
    RadcStream s;
    s.muls(k.mul0, 3, 3);
    s.w.flush(false);
    LoaderFixture fx;
    fx.geometry(k.raw_width, k.raw_height, k.width, k.height);
    fx.file(s.w.bytes());
    EXPECT_NE(fx.run(&Corvid::kodak_radc_load_raw), CORVID_SUCCESS) << k.what;
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA) << k.what;
  }
}

// ---- preview ----

TEST(KodakThumbLoader, ChannelsOfThePreviewFillThePixelsAndMoreThanFourAreRefused) {
  const int width = 3, height = 2;
  for (int colors : {1, 3, 4, 5}) {
    std::vector<uint16_t> v = values((size_t)width * height * colors, 12, 50 + colors);
    std::vector<uint8_t> file;
    for (uint16_t x : v) file.push_back((uint8_t)(x >> 8)), file.push_back((uint8_t)x);
    LoaderFixture fx;
    fx.geometry(width, height);
    fx.pattern(0, 3);
    fx.corvid().unpacker_data.thumb_sample_format = colors << 5 | 12;
    fx.file(file);
    const int r = fx.run(&Corvid::kodak_thumb_load_raw);
    if (colors > 4) {
      EXPECT_NE(r, CORVID_SUCCESS);
      EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
      continue;
    }
    ASSERT_EQ(r, CORVID_SUCCESS) << colors;
    for (int i = 0; i < width * height; i++)
      for (int c = 0; c < colors; c++) EXPECT_EQ(fx.pixel(i / width, i % width)[c], v[i * colors + c]);
    EXPECT_EQ(fx.corvid().imgdata.color.maximum, 4095u);
  }
}

TEST(KodakFullColourLoaders, NoFourColourImageIsCorruptData) {
  for (Corvid::loader_fn f : {&Corvid::kodak_c330_load_raw, &Corvid::kodak_c603_load_raw,
                              &Corvid::kodak_ycbcr_load_raw, &Corvid::kodak_rgb_load_raw,
                              &Corvid::kodak_thumb_load_raw}) {
    LoaderFixture fx;
    fx.geometry(4, 4);
    fx.file(std::vector<uint8_t>(64, 0));
    fx.attach();
    fx.corvid().imgdata.image = nullptr;
    int kind = CORVID_EXC_NONE;
    try {
      (fx.corvid().*f)();
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA);
  }
}

}  // namespace
}  // namespace kmo::test
