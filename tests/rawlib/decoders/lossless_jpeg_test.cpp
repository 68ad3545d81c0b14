#include "rawlib/decoders/lossless_jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"
#include "rawlib/decoders/huffman_tables.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::encode_ljpeg;
using kmo::test::LjpegParams;
using kmo::test::LoaderFixture;
using kmo::test::MsbBitWriter;

std::vector<uint16_t> ramp(size_t n, int bits, int seed = 1) {
  std::vector<uint16_t> v(n);
  unsigned x = 12345u * seed;
  for (size_t i = 0; i < n; i++) {
    x = x * 1103515245u + 12345u;
    v[i] = (uint16_t)(((i * 37) + (x >> 16) % 61) & ((1u << bits) - 1));
  }
  return v;
}

struct Header {
  LoaderFixture fx;
  jhead jh;
  int ok;
  Header(std::vector<uint8_t> bytes, int info_only, unsigned dng_version = 0, unsigned load_flags = 0) {
    fx.corvid().imgdata.identity.dng_version = dng_version;
    fx.corvid().unpacker_data.load_flags = load_flags;
    fx.file(std::move(bytes));
    fx.attach();
    ok = fx.corvid().ljpeg_start(&jh, info_only);
  }
};

TEST(LjpegStart, HeaderOnlyReportsSizesAndAllocatesNothing) {
  LjpegParams s;
  s.width = 40;
  s.height = 7;
  s.components = 2;
  s.precision = 14;
  s.predictor = 6;
  s.point_transform = 2;
  s.restart_interval = 80;
  Header h(encode_ljpeg(s, ramp(40 * 7 * 2, 14)), 1);
  ASSERT_EQ(h.ok, 1);
  EXPECT_EQ(h.jh.sof_type, 0xC3);
  EXPECT_EQ(h.jh.line_width, 40);
  EXPECT_EQ(h.jh.lines, 7);
  EXPECT_EQ(h.jh.components, 2);
  EXPECT_EQ(h.jh.precision, 14);  // frame precision minus the point transform
  EXPECT_EQ(h.jh.predictor, 6);
  EXPECT_EQ(h.jh.restart_interval, 80);
  EXPECT_EQ(h.jh.tables[0], nullptr);
  EXPECT_EQ(h.jh.rows, nullptr);
  EXPECT_EQ(h.fx.corvid().tracked_allocation_count(), 0);
  EXPECT_EQ(h.fx.corvid().unpacker_data.ff_stuffing, 0);
}

// A quantisation segment before the frame gives the 64 quantisers in the
// order stored, each of two bytes after the table's selector byte.
TEST(LjpegStart, QuantisationSegmentGivesItsQuantisers) {
  LjpegParams s;
  s.width = 8;
  s.height = 2;
  std::vector<uint8_t> bytes = encode_ljpeg(s, ramp(8 * 2, 12));
  std::vector<uint8_t> dqt = {0xFF, 0xDB, 0x00, 0x83, 0x10};
  for (int i = 0; i < 64; i++) {
    const unsigned q = 0x0101u * (unsigned)i + 3;
    dqt.push_back((uint8_t)(q >> 8));
    dqt.push_back((uint8_t)q);
  }
  bytes.insert(bytes.begin() + 2, dqt.begin(), dqt.end());
  Header h(bytes, 1);
  ASSERT_EQ(h.ok, 1);
  for (int i = 0; i < 64; i++) EXPECT_EQ(h.jh.quant[i], 0x0101 * i + 3) << i;
}

TEST(LjpegStart, FullModeBuildsTablesAndRowBuffer) {
  LjpegParams s;
  s.width = 8;
  s.height = 2;
  s.components = 3;
  s.h = 2;  // 2 x 1 sampling: one extra luma value per group
  s.second_table = true;
  Header h(encode_ljpeg(s, ramp(8 * 2 * 4, 12)), 0);
  ASSERT_EQ(h.ok, 1);
  EXPECT_EQ(h.jh.extra_luma, 1);
  EXPECT_EQ(h.jh.components, 4);
  EXPECT_EQ(h.jh.restart_interval, 2147483647);
  EXPECT_EQ(h.jh.tables[0], h.jh.owned_tables[0]);
  EXPECT_EQ(h.jh.tables[1], h.jh.tables[0]);  // luma
  EXPECT_EQ(h.jh.tables[2], h.jh.owned_tables[1]);
  EXPECT_EQ(h.jh.tables[3], h.jh.owned_tables[1]);
  EXPECT_NE(h.jh.rows, nullptr);
  EXPECT_EQ(h.fx.corvid().unpacker_data.ff_stuffing, 1);
  h.fx.corvid().ljpeg_end(&h.jh);
  EXPECT_EQ(h.fx.corvid().tracked_allocation_count(), 0);
}

TEST(LjpegStart, StartMarkerOnlyChecksTheSecondByte) {
  LjpegParams s;
  s.width = 4;
  s.height = 1;
  std::vector<uint8_t> b = encode_ljpeg(s, ramp(4, 12));
  b[0] = 0x00;
  EXPECT_EQ(Header(b, 1).ok, 1);
  b[1] = 0xD9;
  EXPECT_EQ(Header(b, 1).ok, 0);
}

TEST(LjpegStart, NineByteFrameHeaderSkipsAByteOnlyOutsideDng) {
  LjpegParams s;
  s.width = 4;
  s.height = 1;
  EXPECT_EQ(Header(encode_ljpeg(s, ramp(4, 12)), 0).ok, 1);
  s.dng = true;  // no filler byte written
  EXPECT_EQ(Header(encode_ljpeg(s, ramp(4, 12)), 0, 0x01040000).ok, 1);
  EXPECT_EQ(Header(encode_ljpeg(s, ramp(4, 12)), 0, 0).ok, 0);
}

// Bytes of a header with the given segments after SOI.
std::vector<uint8_t> with_segments(std::vector<std::vector<uint8_t>> segs) {
  std::vector<uint8_t> b = {0xFF, 0xD8};
  for (auto& s : segs) b.insert(b.end(), s.begin(), s.end());
  return b;
}
std::vector<uint8_t> seg(int marker, std::vector<uint8_t> body) {
  body.insert(body.begin(), {0xFF, (uint8_t)marker, (uint8_t)((body.size() + 2) >> 8),
                             (uint8_t)(body.size() + 2)});
  return body;
}
const std::vector<uint8_t> kSof = {12, 0, 2, 0, 4, 2, 1, 0x11, 0, 2, 0x11, 0};
const std::vector<uint8_t> kSos = {2, 1, 0, 2, 0, 1, 0, 0};

TEST(LjpegStart, HeaderFailuresReturnZeroWithTheirReasonAndReleaseTables) {
  std::vector<uint8_t> dht = {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // after "lossless JPEG: "
  } cases[] = {
      {"no table 0", with_segments({seg(0xC3, kSof), seg(0xDA, kSos)}), "header describes no decodable scan"},
      {"marker below FF01", with_segments({{0x00, 0x10, 0x00, 0x02}}), "header segment without a marker"},
      {"truncated segment", with_segments({{0xFF, 0xC4, 0x00, 0x30, 0x00}}), "header segment cut short"},
      {"end before scan", with_segments({seg(0xC4, dht), seg(0xC3, kSof)}), "header ends before its scan"},
      {"precision 17",
       with_segments(
           {seg(0xC4, dht), seg(0xC3, {17, 0, 2, 0, 4, 2, 1, 0x11, 0, 2, 0x11, 0}), seg(0xDA, kSos)}),
       "header describes no decodable scan"},
      {"point transform above precision",
       with_segments({seg(0xC4, dht), seg(0xC3, kSof), seg(0xDA, {2, 1, 0, 2, 0, 1, 0, 13})}),
       "header describes no decodable scan"},
      {"seven components", with_segments({seg(0xC4, dht), seg(0xC3, {12, 0, 2, 0, 4, 7}), seg(0xDA, kSos)}),
       "header describes no decodable scan"},
      {"zero lines",
       with_segments(
           {seg(0xC4, dht), seg(0xC3, {12, 0, 0, 0, 4, 2, 1, 0x11, 0, 2, 0x11, 0}), seg(0xDA, kSos)}),
       "header describes no decodable scan"},
      // Counts promise 200 symbols but the segment ends after 17 bytes.
      {"definition past its segment",
       with_segments({seg(0xC4, dht), seg(0xC4, {0x01, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                      seg(0xC3, kSof), seg(0xDA, kSos)}),
       "header segment not valid"},
  };
  for (auto& c : cases) {
    Header h(c.bytes, 0);
    EXPECT_EQ(h.ok, 0) << c.what;
    EXPECT_EQ(h.fx.corvid().tracked_allocation_count(), 0) << c.what;
    h.fx.corvid().internal_data.input->seek(0, SEEK_SET);
    EXPECT_EQ(std::string(h.fx.corvid().ljpeg_open(&h.jh, 0)), std::string("lossless JPEG: ") + c.reason)
        << c.what;
  }
  Header good(with_segments({seg(0xC4, dht), seg(0xC3, kSof), seg(0xDA, kSos)}), 0);
  EXPECT_EQ(good.ok, 1);
}

TEST(LjpegRow, CategoriesAbove16AreDataErrors) {
  // One code: bit 0 -> category 40. Every difference is an error, read as 0.
  std::vector<uint8_t> b = with_segments(
      {seg(0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}),
       seg(0xC3, {12, 0, 1, 0, 3, 1, 1, 0x11, 0}), {0x00},
       seg(0xDA, {1, 1, 0, 1, 0, 0})});
  b.insert(b.end(), {0x00, 0x00, 0x00, 0xFF, 0xD9});
  Header h(b, 0);
  ASSERT_EQ(h.ok, 1);
  const unsigned short* row = h.fx.corvid().ljpeg_row(0, &h.jh);
  EXPECT_EQ(row[0], 2048);
  EXPECT_EQ(row[2], 2048);
  EXPECT_GE(h.fx.corvid().unpacker_data.data_error_count, 1);
  h.fx.corvid().ljpeg_end(&h.jh);
}

TEST(LjpegStart, TooManySegmentsFail) {
  std::vector<std::vector<uint8_t>> segs(1025, seg(0xFE, {1}));
  segs.push_back(seg(0xC3, kSof));
  segs.push_back(seg(0xDA, kSos));
  EXPECT_EQ(Header(with_segments(segs), 1).ok, 0);
  segs.erase(segs.begin());
  EXPECT_EQ(Header(with_segments(segs), 1).ok, 0);  // the scan header is segment 1025
  segs.erase(segs.begin());
  EXPECT_EQ(Header(with_segments(segs), 1).ok, 1);
}

}  // namespace

namespace {

// Decodes every row of a stream with ljpeg_row and returns them concatenated.
std::vector<uint16_t> decode_rows(const std::vector<uint8_t>& bytes, int* errors = nullptr,
                                  unsigned dng_version = 0, unsigned load_flags = 0) {
  Header h(bytes, 0, dng_version, load_flags);
  EXPECT_EQ(h.ok, 1);
  std::vector<uint16_t> out;
  if (!h.ok) return out;
  const size_t n = (size_t)h.jh.line_width * h.jh.components;
  for (int r = 0; r < h.jh.lines; r++) {
    const unsigned short* row = h.fx.corvid().ljpeg_row(r, &h.jh);
    out.insert(out.end(), row, row + n);
  }
  h.fx.corvid().ljpeg_end(&h.jh);
  if (errors) *errors = h.fx.corvid().unpacker_data.data_error_count;
  return out;
}

TEST(LjpegRow, RoundTripsEveryPredictorAndComponentCount) {
  for (int predictor = 1; predictor <= 7; predictor++)
    for (int comps = 1; comps <= 4; comps++) {
      LjpegParams s;
      s.width = 23;
      s.height = 6;
      s.components = comps;
      s.precision = predictor == 3 ? 16 : 14;
      s.predictor = predictor;
      s.second_table = comps > 1;
      const auto samples = ramp((size_t)23 * 6 * comps, s.precision, predictor * 10 + comps);
      int errors = -1;
      EXPECT_EQ(decode_rows(encode_ljpeg(s, samples), &errors), samples)
          << "predictor " << predictor << ", components " << comps;
      EXPECT_EQ(errors, 0);
    }
}

TEST(LjpegRow, RestartIntervalResetsPredictorsAndResynchronises) {
  LjpegParams s;
  s.width = 17;
  s.height = 9;
  s.components = 2;
  s.predictor = 4;
  s.restart_interval = 34;  // every second row
  const auto samples = ramp(17 * 9 * 2, 12, 3);
  EXPECT_EQ(decode_rows(encode_ljpeg(s, samples)), samples);
}

TEST(LjpegRow, SampledFirstComponentUsesLumaPredictionAndTables) {
  struct Case {
    int h, v, components;
  } cases[] = {{2, 1, 3}, {2, 2, 3}, {2, 1, 2}};
  for (const auto& c : cases)
    for (int predictor : {1, 6}) {
      LjpegParams s;
      s.width = 11;
      s.height = 5;
      s.components = c.components;
      s.h = c.h;
      s.v = c.v;
      s.predictor = predictor;
      s.second_table = true;
      s.precision = 15;
      const auto samples = ramp((size_t)11 * 5 * s.decoded_components(), 15, c.h * c.v);
      EXPECT_EQ(decode_rows(encode_ljpeg(s, samples)), samples)
          << c.h << "x" << c.v << " predictor " << predictor;
    }
}

TEST(LjpegRow, LargestDifferenceDependsOnDngVersion) {
  // 0 then 32768: the difference -32768 is category 16.
  LjpegParams s;
  s.width = 2;
  s.height = 1;
  s.precision = 16;
  s.dng = true;
  const std::vector<uint16_t> samples = {0x8000, 0};
  EXPECT_EQ(decode_rows(encode_ljpeg(s, samples), nullptr, 0x01040000), samples);
  s.dng_v1_0 = true;  // version 1.0.x streams carry 16 more bits
  EXPECT_EQ(decode_rows(encode_ljpeg(s, samples), nullptr, 0x01000300), samples);
}

TEST(LjpegRow, ValuesWiderThanThePrecisionAreDataErrors) {
  LjpegParams s;
  s.width = 8;
  s.height = 2;
  s.precision = 12;
  auto samples = ramp(16, 12);
  samples[5] = 0x1234;  // 13 bits
  int errors = 0;
  EXPECT_EQ(decode_rows(encode_ljpeg(s, samples), &errors), samples);
  EXPECT_GE(errors, 1);
}

// A stream whose first component is sampled checks its values against the
// precision unless the loader's flag 0x200 lets values past it through.
TEST(LjpegRow, TheRangeFlagLetsASampledStreamsWideValuesThrough) {
  LjpegParams s;
  s.width = 8;
  s.height = 2;
  s.components = 3;
  s.h = 2;
  s.v = 1;
  s.precision = 12;
  auto samples = ramp((size_t)8 * 2 * s.decoded_components(), 12, 2);
  samples[5] = 0x1234;  // 13 bits
  for (unsigned flags : {0u, 0x200u}) {
    SCOPED_TRACE(flags);
    int errors = -1;
    EXPECT_EQ(decode_rows(encode_ljpeg(s, samples), &errors, 0, flags), samples);
    if (flags)
      EXPECT_EQ(errors, 0);
    else
      EXPECT_GE(errors, 1);
  }
}

// ---- the loader ----

std::vector<uint8_t> stream_of(int width, int height, int comps, const std::vector<uint16_t>& v,
                               int predictor = 1) {
  LjpegParams s;
  s.width = width;
  s.height = height;
  s.components = comps;
  s.predictor = predictor;
  return encode_ljpeg(s, v);
}

TEST(LosslessJpegLoadRaw, FillsTheRawImageRowAfterRow) {
  // Two components of 10 groups: each JPEG row is one raw row of 20 columns.
  const auto v = ramp(20 * 8, 12, 7);
  LoaderFixture fx;
  fx.geometry(20, 8);
  fx.file(stream_of(10, 8, 2, v, 7));
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(8, 20), v);
  EXPECT_EQ(fx.data_errors(), 0);
}

// A table of a single one-bit code (category 1): every difference is that
// code and one bit, and the rows are what the left predictor makes of them.
TEST(LosslessJpegLoadRaw, ATableOfOneOneBitCodeDecodesEveryDifference) {
  const int w = 64, h = 24;
  std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 20, 0x00, 1};
  file.insert(file.end(), 15, 0);
  file.push_back(1);  // the one symbol: category 1
  // A frame header of one component, with the filler byte that follows a
  // 9-byte one outside DNG files.
  const uint8_t sof[] = {0xFF, 0xC3, 0, 11, 8, 0, h, 0, w, 1, 1, 0x11, 0, 0};
  const uint8_t sos[] = {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 0, 0};
  file.insert(file.end(), std::begin(sof), std::end(sof));
  file.insert(file.end(), std::begin(sos), std::end(sos));
  MsbBitWriter bits(true);
  std::vector<uint16_t> want((size_t)w * h);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      const int d = (r + c) % 3 ? 1 : -1;
      bits.put(0, 1);              // the code
      bits.put(d > 0 ? 1 : 0, 1);  // +1 or -1
      const int pred = c ? want[(size_t)r * w + c - 1] : r ? want[(size_t)(r - 1) * w] : 128;
      want[(size_t)r * w + c] = (uint16_t)(pred + d);
    }
  bits.flush(true);
  file.insert(file.end(), bits.bytes().begin(), bits.bytes().end());
  file.push_back(0xFF);
  file.push_back(0xD9);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS) << fx.corvid().error_reason();
  EXPECT_EQ(fx.raw_rows(h, w), want);
  EXPECT_EQ(fx.data_errors(), 0);
}

// A table without codes reads no bits: every difference is 0, and every
// row holds the start prediction of 8-bit samples, 128, whatever bytes
// follow the scan header.
TEST(LosslessJpegLoadRaw, ATableWithoutCodesDecodesEveryDifferenceAsZero) {
  const int w = 64, h = 24;
  std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 19, 0x00};
  file.insert(file.end(), 16, 0);
  const uint8_t sof[] = {0xFF, 0xC3, 0, 11, 8, 0, h, 0, w, 1, 1, 0x11, 0, 0};
  const uint8_t sos[] = {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 0, 0};
  file.insert(file.end(), std::begin(sof), std::end(sof));
  file.insert(file.end(), std::begin(sos), std::end(sos));
  file.insert(file.end(), 64, 0x5A);
  file.push_back(0xFF);
  file.push_back(0xD9);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS) << fx.corvid().error_reason();
  EXPECT_EQ(fx.raw_rows(h, w), std::vector<uint16_t>((size_t)w * h, 128));
  EXPECT_EQ(fx.data_errors(), 0);
}

// One object decodes file after file: each scan with its own size and
// predictor, whatever the scan before it had (their tables are alike).
TEST(LosslessJpegLoadRaw, EachFileOfOneObjectDecodesWithItsOwnScan) {
  struct Case {
    int jpeg_width, lines, comps, predictor;
  } cases[] = {{10, 8, 2, 1}, {10, 8, 2, 7}, {20, 8, 1, 6}, {5, 8, 4, 1}, {10, 8, 2, 1}};
  LoaderFixture fx;
  unsigned seed = 3;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.jpeg_width << " x " << k.lines << ", predictor " << k.predictor);
    const auto v = ramp(20 * 8, 12, seed++);
    fx.geometry(20, 8);
    fx.file(stream_of(k.jpeg_width, k.lines, k.comps, v, k.predictor));
    ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS) << fx.corvid().error_reason();
    EXPECT_EQ(fx.raw_rows(8, 20), v);
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

// The smallest frames the header allows: one line of one component, which
// fills raw rows one after the other, and one group a line.
TEST(LosslessJpegLoadRaw, FramesOfOneLineOrOneGroupFillTheRawImage) {
  struct Case {
    int jpeg_width, lines;
  } cases[] = {{20 * 4, 1}, {1, 20 * 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.jpeg_width << " x " << k.lines);
    const auto v = ramp(20 * 4, 12, 5);
    LoaderFixture fx;
    fx.geometry(20, 4);
    fx.file(stream_of(k.jpeg_width, k.lines, 1, v));
    ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS) << fx.corvid().error_reason();
    EXPECT_EQ(fx.raw_rows(4, 20), v);
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

TEST(LosslessJpegLoadRaw, InterlacedRowsAlternateFromTopAndBottom) {
  const auto v = ramp(6 * 4, 12, 2);
  LoaderFixture fx;
  fx.geometry(6, 4);
  fx.flags(1);
  fx.file(stream_of(6, 4, 1, v));
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS);
  const int target[4] = {0, 3, 1, 2};
  for (int j = 0; j < 4; j++)
    for (int c = 0; c < 6; c++) EXPECT_EQ(fx.raw(target[j], c), v[j * 6 + c]);
}

// The JPEG sample order of a raw image cut into column slices.
std::vector<uint16_t> slice_order(const std::vector<uint16_t>& raw, int raw_width, int raw_height,
                                  int count, int width, int last) {
  std::vector<uint16_t> out;
  for (int s = 0; s <= count; s++) {
    const int w = s < count ? width : last;
    for (int r = 0; r < raw_height; r++)
      for (int c = 0; c < w; c++) out.push_back(raw[(size_t)r * raw_width + s * width + c]);
  }
  return out;
}

TEST(LosslessJpegLoadRaw, SlicesFillColumnStripsTopToBottom) {
  const int rw = 24, rh = 6;
  const auto raw = ramp(rw * rh, 12, 5);
  const auto order = slice_order(raw, rw, rh, 2, 8, 8);
  LoaderFixture fx;
  fx.geometry(rw, rh);
  fx.corvid().unpacker_data.ljpeg_slices[0] = 2;
  fx.corvid().unpacker_data.ljpeg_slices[1] = 8;
  fx.corvid().unpacker_data.ljpeg_slices[2] = 8;
  fx.file(stream_of(12, rh, 2, order));  // JPEG rows of 24 samples
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(rh, rw), raw);
}

// A tone curve maps every value, in plain and in sliced layouts; a curve
// that differs from the identity at one end only is a curve too.
TEST(LosslessJpegLoadRaw, ACurveMapsEveryValueInEveryLayout) {
  const int rw = 24, rh = 6;
  const auto raw = ramp(rw * rh, 12, 5);
  const struct {
    const char* what;
    unsigned (*curve)(unsigned);
  } curves[] = {
      {"identity", [](unsigned v) { return v; }},
      {"halving", [](unsigned v) { return v / 2; }},
      {"0 moved", [](unsigned v) { return v ? v : 7u; }},
      {"top moved", [](unsigned v) { return v == 0xFFFF ? 1u : v; }},
  };
  for (const auto& k : curves)
    for (bool sliced : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (sliced ? ", sliced" : ""));
      LoaderFixture fx;
      fx.geometry(rw, rh);
      for (unsigned v = 0; v < 0x10000; v++) fx.corvid().imgdata.color.curve[v] = (unsigned short)k.curve(v);
      if (sliced) {
        fx.corvid().unpacker_data.ljpeg_slices[0] = 2;
        fx.corvid().unpacker_data.ljpeg_slices[1] = 8;
        fx.corvid().unpacker_data.ljpeg_slices[2] = 8;
      }
      fx.file(stream_of(12, rh, 2, sliced ? slice_order(raw, rw, rh, 2, 8, 8) : raw));
      ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS);
      std::vector<uint16_t> want(raw.size());
      for (size_t i = 0; i < raw.size(); i++) want[i] = (uint16_t)k.curve(raw[i]);
      EXPECT_EQ(fx.raw_rows(rh, rw), want);
    }
}

// Sliced data over a raw buffer that still holds an earlier image: slices
// that cover the image leave nothing of it, and a frame with fewer lines
// than the image leaves the rest cleared, as over a cleared buffer.
TEST(LosslessJpegLoadRaw, SlicesOverAnEarlierImageShowNothingOfIt) {
  const int rw = 24, rh = 6;
  const auto raw = ramp(rw * rh, 12, 9);
  const auto order = slice_order(raw, rw, rh, 2, 8, 8);
  for (int lines : {rh, rh - 2}) {
    SCOPED_TRACE(lines);
    const std::vector<uint16_t> part(order.begin(), order.begin() + (size_t)lines * rw);
    std::vector<uint16_t> got[2];
    for (int earlier = 0; earlier < 2; earlier++) {
      LoaderFixture fx;
      fx.geometry(rw, rh);
      unsigned short* sl = fx.corvid().unpacker_data.ljpeg_slices;
      sl[0] = 2;
      sl[1] = 8;
      sl[2] = 8;
      fx.file(stream_of(12, lines, 2, part));
      got[earlier] = fx.run_over(&Corvid::lossless_jpeg_load_raw, rh, rw, earlier ? 0x0BCD : 0);
      EXPECT_EQ(fx.kind(), CORVID_EXC_NONE);
    }
    EXPECT_EQ(got[1], got[0]);
    if (lines == rh) {
      EXPECT_EQ(got[1], raw);
    }
  }
}

TEST(LosslessJpegLoadRaw, SlicedWidth3984RoundTrips) {
  // Sliced data of a 3984-column image: every sample lands two columns left
  // of its computed column, the first two of a row at the end of the row
  // above. So the encoder's input is the raw image moved two columns right.
  const int rw = 3984, rh = 4;
  const auto want = ramp((size_t)rw * rh, 12, 4);
  std::vector<uint16_t> shifted((size_t)rw * rh, 0);
  for (size_t i = 0; i + 2 < want.size(); i++) shifted[i + 2] = want[i];
  const auto order = slice_order(shifted, rw, rh, 2, 1600, 784);
  LoaderFixture fx;
  fx.geometry(rw, rh);
  unsigned short* sl = fx.corvid().unpacker_data.ljpeg_slices;
  sl[0] = 2;
  sl[1] = 1600;
  sl[2] = 784;
  fx.file(stream_of(rw / 2, rh, 2, order));
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS);
  // The last two samples of the image have no source.
  const auto got = fx.raw_rows(rh, rw);
  EXPECT_TRUE(std::equal(want.begin(), want.end() - 2, got.begin()));
}

TEST(LosslessJpegLoadRaw, LayoutErrorsAreCorruptData) {
  const auto v = ramp(16 * 4, 12);
  struct Case {
    const char* what;
    unsigned short slices[3];
  } cases[] = {
      {"slice width 0", {1, 0, 8}},
      {"last slice width 0", {1, 8, 0}},
      {"slice column beyond raw_width", {1, 12, 12}},  // 12 + 12 > 16
  };
  for (const auto& c : cases) {
    LoaderFixture fx;
    fx.geometry(16, 4);
    std::memcpy(fx.corvid().unpacker_data.ljpeg_slices, c.slices, sizeof c.slices);
    fx.file(stream_of(16, 4, 1, v));
    EXPECT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_IO_ERROR) << c.what;
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA) << c.what;
  }
}

TEST(LosslessJpegLoadRaw, AnUnreadableHeaderIsNotSuccessAndSaysWhereItStopped) {
  LoaderFixture fx;
  fx.geometry(16, 4);
  fx.file({0xFF, 0xD8, 0x00, 0x10, 0x00, 0x02, 0, 0});
  EXPECT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  EXPECT_STREQ(fx.corvid().error_reason(), "lossless JPEG: header segment without a marker at 0x6");
}

TEST(LosslessJpegLoadRaw, FewerLinesLeaveZeroedRows) {
  const auto v = ramp(8 * 2, 12, 3);
  LoaderFixture fx;
  fx.geometry(8, 5);
  fx.file(stream_of(8, 2, 1, v));
  ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS);
  for (int r = 2; r < 5; r++)
    for (int c = 0; c < 8; c++) EXPECT_EQ(fx.raw(r, c), 0);
}

}  // namespace

namespace {

// A stream decoded by the codec alone from memory: its header read from the
// bytes, its rows placed on an image of `width` x `height` by `layout`.
struct MemoryScan {
  std::vector<uint16_t> image;
  int errors = -1;
};

MemoryScan decode_in_memory(const std::vector<uint8_t>& bytes, int width, int height, const ljpeg_layout& layout,
                            unsigned dng_version = 0, size_t keep = 0) {
  jhead jh;
  ljpeg_owned_tables tables;
  const size_t at = ljpeg_read_header(bytes.data(), bytes.size(), dng_version != 0, &jh, tables);
  EXPECT_GT(at, 0u);
  MemoryScan out;
  out.image.assign((size_t)width * height, 0xABCD);
  if (!at) return out;
  const size_t size = keep ? keep : bytes.size() - at;
  out.errors = ljpeg_decode_scan(ljpeg_scan::of(jh, dng_version, 0), layout, bytes.data() + at, size,
                                 corvid_plane_view<uint16_t>(out.image.data(), width, height));
  return out;
}

}  // namespace

// The codec alone gives what the library's row decoder gives: every
// predictor, restarts, extra luma values, the DNG 1.0 category 16, with
// no file and no library object.
TEST(LjpegCodec, AScanInMemoryDecodesAsTheRowDecoderDoes) {
  struct Case {
    const char* what;
    int width, height, components, predictor, precision, h, restart_interval;
    bool dng_v1_0;
    unsigned dng_version;
    bool category16 = false;  // samples 0 and 32768: both differences are -32768
  };
  std::vector<Case> cases;
  for (int predictor = 1; predictor <= 7; predictor++)
    cases.push_back({"predictor", 19, 5, 1 + predictor % 4, predictor, 14, 1, 0, false, 0});
  cases.push_back({"restart every second row", 17, 9, 2, 4, 12, 1, 34, false, 0});
  cases.push_back({"2 x 1 sampled luma", 11, 5, 3, 6, 12, 2, 0, false, 0});
  cases.push_back({"DNG 1.0 category 16", 2, 1, 1, 1, 16, 1, 0, true, 0x01000300, true});
  cases.push_back({"last DNG 1.0 version, category 16", 2, 1, 1, 1, 16, 1, 0, true, 0x0100FFFF, true});
  cases.push_back({"DNG 1.1 category 16", 2, 1, 1, 1, 16, 1, 0, false, 0x01010000, true});
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    LjpegParams s;
    s.width = t.width;
    s.height = t.height;
    s.components = t.components;
    s.predictor = t.predictor;
    s.precision = t.precision;
    s.h = t.h;
    s.restart_interval = t.restart_interval;
    s.second_table = t.components > 1;
    s.dng = t.dng_version != 0;
    s.dng_v1_0 = t.dng_v1_0;
    const int n = s.width * s.decoded_components();
    const auto samples =
        t.category16 ? std::vector<uint16_t>{0, 32768} : ramp((size_t)n * s.height, s.precision, s.predictor);
    const auto bytes = encode_ljpeg(s, samples);
    const MemoryScan got = decode_in_memory(bytes, n, s.height, ljpeg_layout(), t.dng_version);
    EXPECT_EQ(got.image, samples);
    EXPECT_EQ(got.errors, 0);
    EXPECT_EQ(got.image, decode_rows(bytes, nullptr, t.dng_version));
  }
}

// A noisy scan, whose entropy-coded bytes hold many stuffed 0xFF bytes,
// with restart markers: the codec in memory gives back every sample, as
// the row decoder does. Cut anywhere (but just after a 0xFF, which then
// reads as a marker), it decodes as if zero bytes followed the cut, with
// or without a marker there, and reads nothing past the bytes it was given.
TEST(LjpegCodec, StuffedBytesRestartsAndCutsDecodeExactly) {
  LjpegParams s;
  s.width = 160;
  s.height = 24;
  s.components = 2;
  s.precision = 14;
  s.restart_interval = s.width * 5;
  s.second_table = true;
  const int n = s.width * s.components;
  std::vector<uint16_t> samples((size_t)n * s.height);
  unsigned x = 7;
  for (uint16_t& v : samples) {
    x = x * 1103515245u + 12345u;
    v = (uint16_t)((x >> 8) & 0x3FFF);
  }
  const auto bytes = encode_ljpeg(s, samples);
  jhead jh;
  ljpeg_owned_tables tables;
  const size_t at = ljpeg_read_header(bytes.data(), bytes.size(), false, &jh, tables);
  ASSERT_GT(at, 0u);
  int stuffed = 0;
  for (size_t i = at; i + 1 < bytes.size(); i++) stuffed += bytes[i] == 0xFF && bytes[i + 1] == 0;
  ASSERT_GT(stuffed, 50);

  const MemoryScan whole = decode_in_memory(bytes, n, s.height, ljpeg_layout());
  EXPECT_EQ(whole.image, samples);
  EXPECT_EQ(whole.errors, 0);
  EXPECT_EQ(decode_rows(bytes), samples);

  for (size_t cut = at + 1; cut < bytes.size(); cut += 1 + cut % 61) {
    if (bytes[cut - 1] == 0xFF) continue;
    SCOPED_TRACE(cut);
    // Exactly the bytes up to the cut, so a read past them leaves the
    // allocation.
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + (long)cut);
    std::vector<uint8_t> padded = prefix;
    padded.resize(bytes.size() + 64, 0);
    std::vector<uint8_t> ended = prefix;  // an end-of-image marker after the cut
    ended.push_back(0xFF);
    ended.push_back(0xD9);
    const std::vector<uint16_t> want = decode_in_memory(padded, n, s.height, ljpeg_layout()).image;
    ASSERT_EQ(decode_in_memory(prefix, n, s.height, ljpeg_layout()).image, want);
    ASSERT_EQ(decode_in_memory(ended, n, s.height, ljpeg_layout()).image, want);
  }
}

// The layouts place the rows as the loader does, and slices of no width are
// refused; a cut scan decodes as zero bits past its end and counts data
// errors.
TEST(LjpegCodec, LayoutsPlaceRowsAndCutDataAreDataErrors) {
  const int rw = 24, rh = 6;
  const auto raw = ramp(rw * rh, 12, 5);
  ljpeg_layout sliced;
  sliced.slices[0] = 2;
  sliced.slices[1] = 8;
  sliced.slices[2] = 8;
  EXPECT_EQ(decode_in_memory(stream_of(12, rh, 2, slice_order(raw, rw, rh, 2, 8, 8)), rw, rh, sliced).image, raw);

  ljpeg_layout interlaced;
  interlaced.interlaced = true;
  interlaced.height = rh;
  std::vector<uint16_t> rows;  // rows 0, 5, 1, 4, 2, 3 of the image
  for (int j = 0; j < rh; j++) {
    const int r = (j & 1) ? rh - 1 - j / 2 : j / 2;
    rows.insert(rows.end(), raw.begin() + r * rw, raw.begin() + (r + 1) * rw);
  }
  EXPECT_EQ(decode_in_memory(stream_of(12, rh, 2, rows), rw, rh, interlaced).image, raw);

  const auto bytes = stream_of(12, rh, 2, raw);
  ljpeg_layout empty_slices;
  empty_slices.slices[0] = 1;  // slices of no width
  EXPECT_THROW(decode_in_memory(bytes, rw, rh, empty_slices), Corvid_exceptions);
  const MemoryScan cut = decode_in_memory(bytes, rw, rh, ljpeg_layout(), 0, 20);
  EXPECT_GT(cut.errors, 0);
  EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + 4, cut.image.begin()));
}

// A component whose table the scan does not hold cannot be decoded: the
// scan is refused as corrupt, with the reason, whichever component it is.
TEST(LjpegCodec, AComponentWithoutATableIsRefused) {
  LjpegParams p;
  p.width = 6;
  p.height = 3;
  p.components = 2;
  p.second_table = true;
  const auto bytes = encode_ljpeg(p, ramp(12 * 3, 12, 1));
  for (int missing : {0, 1}) {
    SCOPED_TRACE(missing);
    jhead jh;
    ljpeg_owned_tables tables;
    const size_t at = ljpeg_read_header(bytes.data(), bytes.size(), false, &jh, tables);
    ASSERT_GT(at, 0u);
    ljpeg_scan scan = ljpeg_scan::of(jh, 0, 0);
    scan.tables[missing] = nullptr;
    std::vector<uint16_t> image(12 * 3, 0xABCD);
    int kind = CORVID_EXC_NONE;
    corvid_clear_failure();
    try {
      ljpeg_decode_scan(scan, ljpeg_layout(), bytes.data() + at, bytes.size() - at,
                        corvid_plane_view<uint16_t>(image.data(), 12, 3));
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA);
    EXPECT_STREQ(corvid_noted_failure().text, "lossless JPEG: component has no Huffman table");
    // The threads do not take such a scan: it is left to the row decoder
    // before a row is handed over.
    int handed = 0;
    const auto count = [](void* ctx, int, const uint16_t*) { ++*static_cast<int*>(ctx); };
    EXPECT_FALSE(ljpeg_decode_rows_parallel(scan, bytes.data() + at, bytes.size() - at, count, &handed, nullptr, 2, 2));
    EXPECT_EQ(handed, 0);
  }
}

// A header read from memory builds its tables in memory of its own and
// keeps every one until it goes, so it stops at kLjpegMostTables: a table
// takes up to 128 KiB from a definition of 18 bytes. The stream's reader,
// which lets a table go when the next definition replaces it, still reads
// such a stream; so does a header whose replaced tables come from another
// header's set, since only the tables it builds count.
TEST(LjpegCodec, AHeaderBuildsNoMoreThanItsShareOfTables) {
  LjpegParams s;
  s.width = 6;
  s.height = 3;
  const std::vector<uint16_t> samples = ramp(18, 12, 5);
  const std::vector<uint8_t> plain = encode_ljpeg(s, samples);
  for (const int count : {(int)kLjpegMostTables - 1, (int)kLjpegMostTables, 300}) {
    SCOPED_TRACE(count);
    const std::vector<uint8_t> bytes = kmo::test::with_replaced_tables(plain, count);
    const bool usable = count < (int)kLjpegMostTables;  // the stream's own table is one more
    jhead jh;
    ljpeg_owned_tables tables;
    EXPECT_EQ(ljpeg_read_header(bytes.data(), bytes.size(), false, &jh, tables) > 0, usable);
    EXPECT_LE(tables.tables.size(), kLjpegMostTables);
    EXPECT_EQ(decode_rows(bytes), samples);

    ljpeg_owned_tables lent;  // the replaced definitions are the other set's
    lent.from = &tables;
    EXPECT_GT(ljpeg_read_header(bytes.data(), bytes.size(), false, &jh, lent), 0u);
    EXPECT_LE(lent.tables.size(), 1u);
  }
}

// Every window of the one-step difference table gives the difference the
// full look-up table gives: the category's code, then its extra bits read
// as a signed value; codes longer than the window and the categories the
// full table handles alone (above 16, and 16 read as -32768) go there.
TEST(LjpegDiffTable, EveryWindowResolvesAsTheFullTable) {
  // Categories 0 to 17 with codes of 2 to 14 bits, so some are longer than
  // the window.
  unsigned char def[16 + 18] = {0, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int s = 0; s < 18; s++) def[16 + s] = (unsigned char)((s * 7) % 18);
  const unsigned entries = corvid_huff_entries(def, def + sizeof def);
  ASSERT_GT(entries, 0u);
  std::vector<unsigned short> full(entries);
  const unsigned char* walk = def;
  corvid_huff_fill(&walk, full.data(), entries);
  for (const bool dng16 : {false, true}) {
    SCOPED_TRACE(dng16 ? "category 16 is -32768" : "category 16 has extra bits");
    corvid_diff_table t;
    t.build(full.data(), dng16);
    ASSERT_EQ(t.L, 14);
    ASSERT_EQ(t.K, corvid_diff_table::kMaxWindow);
    int slow = 0;
    unsigned x = 99;
    for (uint32_t window = 0; window < (1u << t.K); window++) {
      x = x * 1103515245u + 12345u;
      const uint64_t bits = (uint64_t)window << (64 - t.K) | (uint64_t)x << (32 - t.K);
      const unsigned e = t.entries[window];
      // The window's first code decides; a code of at most K bits is the
      // same whatever bits follow it.
      const unsigned f = full[1 + (window << (t.L - t.K))];
      const int len = (int)(f >> 8), sym = (int)(f & 0xFF);
      const bool must_be_slow = len > t.K || sym > 16 || (sym == 16 && dng16);
      ASSERT_EQ((e & corvid_diff_table::kSlow) != 0, must_be_slow) << window;
      if (must_be_slow) {
        slow++;
        continue;
      }
      ASSERT_EQ(full[1 + (unsigned)(bits >> (64 - t.L))], f) << window;
      const int extra = sym ? corvid_diff_table::extend((unsigned)((bits << len) >> (64 - sym)), sym) : 0;
      ASSERT_EQ(corvid_diff_table::used(e), len + sym) << window;
      ASSERT_EQ(corvid_diff_table::value(e, bits >> 32), extra) << window;
      ASSERT_EQ(corvid_diff_table::value_of_cache(e, bits), extra) << window;
    }
    EXPECT_GT(slow, 0);
  }
}
