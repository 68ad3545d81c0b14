// A lossless-JPEG scan decoded on several threads gives exactly what the row
// decoder gives on one, and every scan it cannot take (or whose data are
// not whole) is left to the row decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::encode_ljpeg;
using kmo::test::LjpegParams;
using kmo::test::LoaderFixture;

// A gradient with noise of a few bits, as a sensor gives it.
std::vector<uint16_t> noisy(size_t n, int width, int bits, unsigned seed) {
  std::vector<uint16_t> v(n);
  const unsigned mask = (1u << bits) - 1;
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = (uint16_t)((((i % (size_t)width) * 3 + i / (size_t)width) + (seed >> 24) + ((i & 1) ? 300 : 0)) &
                      mask);
  }
  return v;
}

struct Scan {
  std::vector<uint8_t> bytes;
  jhead jh{};
  ljpeg_owned_tables tables;
  size_t at = 0;
  ljpeg_scan scan() const { return ljpeg_scan::of(jh, 0, 0); }
  const uint8_t* data() const { return bytes.data() + at; }
  size_t size() const { return bytes.size() - at; }
};

void read(Scan& s) {
  s.at = ljpeg_read_header(s.bytes.data(), s.bytes.size(), false, &s.jh, s.tables);
  ASSERT_GT(s.at, 0u);
}

struct Rows {
  std::vector<uint16_t> image;
  size_t n = 0;
  std::atomic<int> handed{0};
  static void put(void* ctx, int jrow, const uint16_t* row) {
    Rows& r = *static_cast<Rows*>(ctx);
    std::copy(row, row + r.n, r.image.begin() + (long)(jrow * r.n));
    r.handed++;
  }
};

// The row decoder's image of a scan, and its data errors.
std::vector<uint16_t> serial(const Scan& s, int* errors) {
  const ljpeg_scan scan = s.scan();
  std::vector<uint16_t> image(scan.row_values() * scan.lines, 0xABCD);
  *errors = ljpeg_decode_scan(scan, ljpeg_layout(), s.data(), s.size(),
                              corvid_plane_view<uint16_t>(image.data(), scan.row_values(), scan.lines));
  return image;
}

// Encodes `samples` with `p`; the row decoder gives them back without an
// error, and the threads hand on every row with the same values.
void expectThreadsDecodeAsTheRows(const LjpegParams& p, const std::vector<uint16_t>& samples, int threads,
                                  int pieces) {
  Scan s;
  s.bytes = encode_ljpeg(p, samples);
  read(s);
  int errors = -1;
  ASSERT_EQ(serial(s, &errors), samples);
  ASSERT_EQ(errors, 0);
  Rows rows;
  rows.n = (size_t)p.width * p.components;
  rows.image.assign(samples.size(), 0xABCD);
  ASSERT_TRUE(ljpeg_decode_rows_parallel(s.scan(), s.data(), s.size(), &Rows::put, &rows, nullptr, threads, pieces));
  EXPECT_EQ(rows.image, samples);
  EXPECT_EQ(rows.handed.load(), p.height);
}

TEST(LjpegParallel, DecodesAsTheRowDecoderDoes) {
  struct Case {
    const char* what;
    int width, height, components, precision, predictor;
    bool second_table;
    int threads, pieces;
    bool flat = false;  // nearly even samples: codes of a bit or two, more of them than the bytes hold
    bool halves = false;  // 16-bit samples a half range apart here and there: differences of -32768
  } cases[] = {
      {"one component", 700, 120, 1, 12, 1, false, 4, 8},
      {"two components, one table", 400, 150, 2, 14, 1, false, 4, 16},
      {"two components, two tables", 400, 150, 2, 14, 1, true, 3, 7},
      {"four components", 150, 160, 4, 12, 1, false, 4, 9},
      {"one line, any predictor", 20000, 1, 3, 14, 6, false, 2, 5},
      {"many short stretches", 600, 200, 2, 14, 1, false, 3, 64},
      // With two tables a reader that starts inside a code may read a long
      // way out of step, or meet a bad code at once: the reader before it
      // hands it the place of the scan's codes.
      {"two tables, many stretches", 1500, 400, 2, 14, 1, true, 4, 64},
      {"two tables, more stretches", 1500, 400, 2, 14, 1, true, 4, 128},
      {"short codes outgrow a stretch's first room", 900, 200, 2, 14, 1, false, 4, 8, true},
      {"16 bits, differences of a half range", 500, 120, 2, 16, 1, false, 4, 8, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LjpegParams p;
    p.width = c.width;
    p.height = c.height;
    p.components = c.components;
    p.precision = c.precision;
    p.predictor = c.predictor;
    p.second_table = c.second_table;
    const int n = c.width * c.components;
    auto samples = noisy((size_t)n * c.height, n, c.precision, 99u + (unsigned)c.pieces);
    if (c.flat)
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = (uint16_t)(1000 + (i % 97 == 0));
    if (c.halves)
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = (uint16_t)(samples[i] + (i % 7 < 2 ? 0x8000 : 0));
    expectThreadsDecodeAsTheRows(p, samples, c.threads, c.pieces);
  }
}

// With a table whose category 0 takes one bit, an even image is a scan of
// one-bit codes; over eight widths its data end on every bit of their last
// byte, once on the last bit of the last code with no padding after it. Each
// is the threads' whole, to the last value.
TEST(LjpegParallel, OneBitCodesToEveryBitOfTheLastByte) {
  for (int width = 600; width < 608; width++) {
    SCOPED_TRACE(width);
    LjpegParams p;
    p.width = width;
    p.height = 33;
    p.precision = 12;
    p.first_table = 2;
    std::vector<uint16_t> samples((size_t)width * p.height, 1000);
    expectThreadsDecodeAsTheRows(p, samples, 4, 8);
  }
}

// Scans the threads cannot take, or whose data hold errors, are refused:
// the row decoder then decodes them and counts the errors.
TEST(LjpegParallel, LeavesWhatItCannotTakeToTheRowDecoder) {
  struct Case {
    const char* what;
    int predictor, restart_interval, h;
    size_t keep_percent;     // of the entropy-coded data
    int narrower_precision;  // the frame says fewer bits than the samples hold
    bool data_errors;        // the row decoder counts errors
    bool ones = false;       // a third of the data in the middle all one bits, which start no code
  } cases[] = {
      {"predictor from the row above", 4, 0, 1, 100, 0, false},
      {"restarts every few rows", 1, 400 * 3, 1, 100, 0, false},
      {"extra luma values", 1, 0, 2, 100, 0, false},
      {"data cut short", 1, 0, 1, 70, 0, true},
      {"values wider than the precision", 1, 0, 1, 100, 2, true},
      {"bits that start no code", 1, 0, 1, 100, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LjpegParams p;
    p.width = 400;
    p.height = 150;
    p.components = 2;
    p.precision = 14;
    p.predictor = c.predictor;
    p.restart_interval = c.restart_interval;
    p.h = c.h;
    const int n = p.width * p.decoded_components();
    Scan s;
    s.bytes = encode_ljpeg(p, noisy((size_t)n * p.height, n, p.precision, 5u));
    if (c.narrower_precision)
      for (size_t i = 0; i + 4 < s.bytes.size(); i++)
        if (s.bytes[i] == 0xFF && s.bytes[i + 1] == 0xC3) {
          s.bytes[i + 4] = (uint8_t)(p.precision - c.narrower_precision);
          break;
        }
    read(s);
    const size_t keep = s.size() * c.keep_percent / 100;
    s.bytes.resize(s.at + keep);
    if (c.ones)
      for (size_t i = s.at + s.size() / 3; i + 1 < s.at + 2 * s.size() / 3; i += 2) {
        s.bytes[i] = 0xFF;
        s.bytes[i + 1] = 0;
      }
    int errors = -1;
    serial(s, &errors);
    EXPECT_EQ(errors > 0, c.data_errors);
    Rows rows;
    rows.n = (size_t)n;
    rows.image.assign((size_t)n * p.height, 0);
    EXPECT_FALSE(ljpeg_decode_rows_parallel(s.scan(), s.data(), s.size(), &Rows::put, &rows, nullptr, 4, 8));
  }
}

// The loader on several threads leaves the raw image, its result and its
// data errors as it does on one: whole and cut data, slices (as CR2 files
// lay them out) and the plain layout, a frame of fewer lines.
TEST(LjpegParallel, TheLoaderOnThreadsGivesWhatItGivesOnOne) {
  struct Case {
    const char* what;
    int raw_width, raw_height, lines;
    unsigned short slices[3];
    size_t keep_percent;
    // The last value jumps far from its neighbour (a long last code) and
    // the scan's last byte is cut: every code but the last is whole.
    bool last_code_cut = false;
  } cases[] = {
      {"slices", 640, 180, 180, {2, 240, 160}, 100},
      {"plain", 640, 180, 180, {0, 0, 0}, 100},
      {"plain, fewer lines", 640, 180, 150, {0, 0, 0}, 100},
      {"slices, cut", 640, 180, 180, {2, 240, 160}, 60},
      {"plain, cut", 640, 180, 180, {0, 0, 0}, 85},
      {"plain, the last code cut", 640, 180, 180, {0, 0, 0}, 100, true},
      {"slices, the last code cut", 640, 180, 180, {2, 240, 160}, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LjpegParams p;
    p.width = c.raw_width / 2;
    p.height = c.lines;
    p.components = 2;
    p.precision = 14;
    std::vector<uint16_t> values = noisy((size_t)c.raw_width * c.lines, c.raw_width, p.precision, 17u);
    if (c.last_code_cut) values.back() = (uint16_t)((values[values.size() - 3] + 8000) & 0x3FFF);
    std::vector<uint8_t> bytes = encode_ljpeg(p, values);
    bytes.resize(bytes.size() * c.keep_percent / 100);
    if (c.last_code_cut) {
      // The scan's last byte before the end marker (with its stuffed zero).
      ASSERT_GE(bytes.size(), 4u);
      ASSERT_EQ(bytes[bytes.size() - 2], 0xFF);
      ASSERT_EQ(bytes[bytes.size() - 1], 0xD9);
      const size_t last = bytes.size() - 3;
      const size_t drop = bytes[last] == 0 && bytes[last - 1] == 0xFF ? 2 : 1;
      bytes.erase(bytes.begin() + (long)(last + 1 - drop), bytes.begin() + (long)(last + 1));
    }
    // On one thread, on four, and on four from a stream that lends no bytes
    // (as over a file).
    std::vector<uint16_t> got[3];
    int result[3], errors[3], kind[3];
    unsigned long long on_threads[3];
    for (int threaded = 0; threaded < 3; threaded++) {
      LoaderFixture fx;
      fx.reading_stream(threaded == 2);
      fx.geometry(c.raw_width, c.raw_height);
      std::memcpy(fx.corvid().unpacker_data.ljpeg_slices, c.slices, sizeof c.slices);
      fx.corvid().imgdata.options.dng_tile_threads = threaded ? 4 : 1;
      fx.file(bytes);
      result[threaded] = fx.run(&Corvid::lossless_jpeg_load_raw);
      kind[threaded] = fx.kind();
      on_threads[threaded] = fx.corvid().threaded_decodes_made();
      errors[threaded] = result[threaded] == CORVID_SUCCESS ? fx.data_errors() : -1;
      if (result[threaded] == CORVID_SUCCESS) got[threaded] = fx.raw_rows(c.raw_height, c.raw_width);
    }
    for (int k : {1, 2}) {
      SCOPED_TRACE(k == 1 ? "four threads" : "four threads, a reading stream");
      EXPECT_EQ(result[k], result[0]);
      EXPECT_EQ(kind[k], kind[0]);
      EXPECT_EQ(errors[k], errors[0]);
      EXPECT_EQ(got[k], got[0]);
      if (c.keep_percent == 100 && !c.last_code_cut) {
        EXPECT_EQ(errors[k], 0);
        // Whole scans are the threads' own, not left to the row decoder.
        EXPECT_EQ(on_threads[k], 1u);
      }
    }
    EXPECT_EQ(on_threads[0], 0u);
  }
}

// A scan whose bytes to the end of the raw data come to 64 KiB is the
// threads'; one byte less is the row decoder's, to the same image.
TEST(LjpegParallel, ScansOf64KiBToTheEndOfTheDataGoToTheThreads) {
  LjpegParams p;
  p.width = 128;
  p.height = 64;
  p.components = 2;
  p.precision = 14;
  const std::vector<uint8_t> bytes = encode_ljpeg(p, noisy((size_t)256 * 64, 256, p.precision, 23u));
  // The scan starts after the start-of-scan segment.
  size_t scan = 0;
  for (size_t i = 0; i + 3 < bytes.size(); i++)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) {
      scan = i + 2 + ((size_t)bytes[i + 2] << 8 | bytes[i + 3]);
      break;
    }
  ASSERT_GT(scan, 0u);
  ASSERT_LT(bytes.size(), scan + 65535);
  for (const size_t scan_bytes : {(size_t)65536, (size_t)65535}) {
    SCOPED_TRACE(scan_bytes);
    std::vector<uint8_t> file = bytes;
    file.resize(scan + scan_bytes, 0);
    std::vector<uint16_t> got[2];
    unsigned long long on_threads = 0;
    for (int threaded = 0; threaded < 2; threaded++) {
      LoaderFixture fx;
      fx.geometry(256, 64);
      fx.corvid().imgdata.options.dng_tile_threads = threaded ? 4 : 1;
      fx.corvid().unpacker_data.data_size = (long long)file.size();
      fx.file(file);
      ASSERT_EQ(fx.run(&Corvid::lossless_jpeg_load_raw), CORVID_SUCCESS) << fx.kind();
      EXPECT_EQ(fx.data_errors(), 0);
      got[threaded] = fx.raw_rows(64, 256);
      on_threads = fx.corvid().threaded_decodes_made();
    }
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(on_threads, scan_bytes == 65536 ? 1u : 0u);
  }
}

}  // namespace
