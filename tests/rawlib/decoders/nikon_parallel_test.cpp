// Compressed NEF streams of one code tree decoded on threads: the values,
// the data errors and the way the loader ends are the row decoder's, for
// streams the threads decode and for the ones they leave to it (a value
// past the curve, data that end early, bytes that are no stream).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/nikon_writer.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_nikon_parallel_test {

namespace {

using namespace kmo::test;

// Over the million values below which the rows are decoded on one thread.
constexpr int kW = 1200, kH = 900;

// Ramps with grain, as a sensor gives them, below `limit`.
std::vector<uint16_t> sensorValues(int limit, unsigned seed, int w = kW, int h = kH) {
  std::vector<uint16_t> v((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      seed = seed * 1664525u + 1013904223u;
      const int base = (x + 2 * y) * (limit / 2) / (w + 2 * h) + limit / 8;
      v[(size_t)y * w + x] = (uint16_t)std::min(limit - 1, base + (int)(seed >> 26));
    }
  return v;
}

struct Stream {
  uint8_t ver0 = 0x46, ver1 = 0x20;
  int bits = 12;
  int tree = 2;
  int split = 0;
  std::vector<uint8_t> file;  // the linearisation block, then the coded rows
  long long offset = 0;
};

// The block (lossless; lossy with the points of a curve, and with a split
// row from which the rows are coded with the next tree) and the rows coded
// with `tree`; `values` become what the trees can code.
Stream coded(uint8_t ver0, uint8_t ver1, int bits, int tree, int split, std::vector<uint16_t>& values,
             int limit, int w = kW, int h = kH) {
  Stream s;
  s.ver0 = ver0, s.ver1 = ver1, s.bits = bits, s.tree = tree, s.split = split;
  NikonBlock block;
  block.ver0 = ver0;
  block.ver1 = ver1;
  block.predictors[0][0] = 100, block.predictors[0][1] = 200;
  block.predictors[1][0] = 300, block.predictors[1][1] = 400;
  block.split_row = (uint16_t)split;
  const int points = ver0 == 0x46 ? 0 : ver0 == 0x44 ? 33 : 16384;
  for (int i = 0; i < points; i++) block.points.push_back((uint16_t)(5 + (points == 33 ? 1500 : 3) * i));
  s.file = block.bytes(false);
  s.offset = (long long)s.file.size();
  const std::vector<uint8_t> rows =
      NikonTreeWriter(tree, split, block.predictors).encode(values, w, h, limit);
  s.file.insert(s.file.end(), rows.begin(), rows.end());
  return s;
}

using Decoded = NefDecoded;

// The loader on `threads` threads (from a stream that lends no bytes when
// `reading`); `flatFrom` flattens the curve from there on, which lowers the
// top of the values it takes.
Decoded decode(const Stream& s, unsigned threads, int flatFrom = 65536, bool reading = false) {
  std::vector<uint16_t> curve(65536);
  for (unsigned i = 0; i < 65536; i++) curve[i] = (uint16_t)std::min<unsigned>(3 * std::min<int>(i, flatFrom) + 7, 65535);
  return decode_nef(s.file, s.offset, kW, kH, s.bits, threads, curve, false, reading);
}

// Whether the threads decode the stream themselves with the loader's
// curve, in stretches of at least `fewest` bytes, and what they make of it.
bool onThreads(const Stream& s, const std::vector<uint16_t>& curve, std::vector<uint16_t>& out,
               size_t fewest = 16 * 1024) {
  const uint16_t predictors[2][2] = {{100, 200}, {300, 400}};
  const unsigned top = nef_value_top(s.bits, s.ver0 == 0x44 && s.ver1 == 0x40, curve);
  return nef_rows_on_threads(s.file.data() + s.offset, s.file.size() - (size_t)s.offset, s.tree, s.split, kW, kH,
                             predictors, curve, top, 4, fewest, out);
}

TEST(NikonParallel, StreamsDecodeOnThreadsAsInRows) {
  const struct {
    const char* name;
    uint8_t ver0, ver1;
    int bits, tree, split, limit;
  } cases[] = {
      {"12-bit lossless", 0x46, 0x20, 12, 2, 0, 4096},
      {"14-bit lossless", 0x46, 0x20, 14, 5, 0, 16384},
      {"14-bit lossy, no split row", 0x49, 0x20, 14, 3, 0, 16384},
      {"12-bit lossy, split row", 0x44, 0x20, 12, 0, 411, 4000},
      {"12-bit lossy, quarter range, split row", 0x44, 0x40, 12, 0, 650, 1000},
      // The first tree's stretches read all of the frame's data, ten times
      // the codes asked for of them.
      {"12-bit lossy, early split row", 0x44, 0x20, 12, 0, 90, 4000},
  };
  unsigned seed = 3;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint16_t> values = sensorValues(k.limit, seed++);
    const Stream s = coded(k.ver0, k.ver1, k.bits, k.tree, k.split, values, k.limit);
    const Decoded rows = decode(s, 1);
    ASSERT_EQ(rows.result, CORVID_SUCCESS);
    EXPECT_EQ(rows.errors, 0);
    EXPECT_EQ(rows.threaded, 0u);
    for (unsigned threads : {2u, 8u}) {
      const Decoded threaded = decode(s, threads);
      EXPECT_EQ(threaded.result, CORVID_SUCCESS);
      EXPECT_EQ(threaded.errors, 0);
      EXPECT_EQ(threaded.threaded, 1u) << threads << " threads left the stream to the row decoder";
      EXPECT_TRUE(threaded.raw == rows.raw) << threads << " threads";
    }
    // From a stream that lends no bytes (as over a file) the threads take
    // a copy of the data.
    const Decoded read = decode(s, 8, 65536, true);
    EXPECT_EQ(read.result, CORVID_SUCCESS);
    EXPECT_EQ(read.threaded, 1u);
    EXPECT_TRUE(read.raw == rows.raw);
    // The threads took the stream themselves, to the same values.
    std::vector<uint16_t> out;
    EXPECT_TRUE(onThreads(s, rows.curve, out));
    EXPECT_TRUE(out == rows.raw);
    // In stretches of a few hundred bytes every reader but the first comes
    // into step with the codes on its own, and the stretches join; a least
    // stretch of no bytes is one of a byte, as short as the threads make
    // them.
    for (size_t fewest : {0u, 256u, 1024u}) {
      std::vector<uint16_t> short_out;
      EXPECT_TRUE(onThreads(s, rows.curve, short_out, fewest)) << fewest;
      EXPECT_TRUE(short_out == rows.raw) << fewest;
    }
  }
}

// Frames of a million values (the visible rows by the stored width) and
// more go to the threads; one row fewer, or data with stuffed bytes, are
// the row decoder's, to the same values.
TEST(NikonParallel, FramesFromAMillionValuesOnGoToTheThreads) {
  const int w = 1024;
  const struct {
    int h;
    bool stuffed;
    unsigned long long threaded;
  } cases[] = {{1024, false, 1}, {1023, false, 0}, {1024, true, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.h << (k.stuffed ? " rows, stuffed" : " rows"));
    std::vector<uint16_t> values = sensorValues(4096, 21, w, k.h);
    const Stream s = coded(0x46, 0x20, 12, 2, 0, values, 4096, w, k.h);
    std::vector<uint16_t> curve(65536);
    for (unsigned i = 0; i < 65536; i++) curve[i] = (uint16_t)i;
    const Decoded rows = decode_nef(s.file, s.offset, w, k.h, s.bits, 1, curve, k.stuffed);
    const Decoded threaded = decode_nef(s.file, s.offset, w, k.h, s.bits, 4, curve, k.stuffed);
    ASSERT_EQ(rows.result, CORVID_SUCCESS);
    ASSERT_EQ(threaded.result, CORVID_SUCCESS);
    EXPECT_TRUE(threaded.raw == rows.raw);
    EXPECT_EQ(threaded.threaded, k.threaded);
  }
}

// A frame of one short repeating pattern of codes: a reader that starts
// out of step with the codes reads valid codes that never come back into
// step, so every stretch after the first is read again from the code its
// neighbour found past its end, and the stretches still join to the values
// the row decoder gives.
TEST(NikonParallel, StretchesThatNeverComeIntoStepAreReadAgainFromTheStreamsCodes) {
  // Along each row the differences 0, 0, +d, +d, -d, -d over and over.
  for (int d : {1, 30}) {
    SCOPED_TRACE(d);
    std::vector<uint16_t> values((size_t)kW * kH);
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        const int base = (y & 1 ? 300 : 100) + (x & 1) * 100;
        values[(size_t)y * kW + x] = (uint16_t)(base + (x % 6 == 2 || x % 6 == 3 ? d : 0));
      }
    const std::vector<uint16_t> wanted = values;
    const Stream s = coded(0x46, 0x20, 12, 2, 0, values, 4096);
    ASSERT_TRUE(values == wanted);
    const Decoded rows = decode(s, 1);
    ASSERT_EQ(rows.result, CORVID_SUCCESS);
    EXPECT_EQ(rows.errors, 0);
    const Decoded threaded = decode(s, 8);
    EXPECT_EQ(threaded.result, CORVID_SUCCESS);
    EXPECT_EQ(threaded.threaded, 1u);
    EXPECT_TRUE(threaded.raw == rows.raw);
    for (size_t fewest : {256u, 4096u, 16u * 1024}) {
      std::vector<uint16_t> out;
      EXPECT_TRUE(onThreads(s, rows.curve, out, fewest)) << fewest;
      EXPECT_TRUE(out == rows.raw) << fewest;
    }
  }
}

// Where the raw data's size is known the threads read no byte past it: a
// stream that needs more is the row decoder's (which gives the same
// values), from memory and from a stream that reads a copy alike.
TEST(NikonParallel, TheKnownDataSizeBoundsWhatTheThreadsRead) {
  const int w = 1024, h = 1024;
  std::vector<uint16_t> values = sensorValues(4096, 33, w, h);
  const Stream s = coded(0x46, 0x20, 12, 2, 0, values, 4096, w, h);
  const long long rows_bytes = (long long)s.file.size() - s.offset;
  std::vector<uint16_t> curve(65536);
  for (unsigned i = 0; i < 65536; i++) curve[i] = (uint16_t)i;
  const Decoded alone = decode_nef(s.file, s.offset, w, h, s.bits, 1, curve);
  ASSERT_EQ(alone.result, CORVID_SUCCESS);
  const struct {
    long long data_size;
    unsigned long long threaded;
  } cases[] = {{0, 1}, {rows_bytes, 1}, {rows_bytes + 4096, 1}, {rows_bytes / 2, 0}, {1, 0}};
  for (const auto& k : cases)
    for (bool reading : {false, true}) {
      SCOPED_TRACE(testing::Message() << "data size " << k.data_size << (reading ? ", read" : ", in memory"));
      LoaderFixture fx;
      fx.reading_stream(reading);
      fx.geometry(w, h);
      fx.sample_bits(s.bits);
      Corvid& c = fx.corvid();
      std::copy(curve.begin(), curve.end(), c.imgdata.color.curve);
      c.imgdata.options.dng_tile_threads = 4;
      fx.file(s.file, s.offset);
      c.unpacker_data.meta_offset = 0;
      fx.attach();
      c.nikon_read_curve();
      c.unpacker_data.data_size = k.data_size;
      ASSERT_EQ(fx.run(&Corvid::nikon_load_raw), CORVID_SUCCESS);
      EXPECT_EQ(c.threaded_decodes_made(), k.threaded);
      EXPECT_TRUE(fx.raw_rows(h, w) == alone.raw);
    }
}

TEST(NikonParallel, StreamsTheThreadsLeaveEndAsInRows) {
  std::vector<uint16_t> values = sensorValues(4096, 9);
  values[(size_t)700 * kW + 33] = 4001;  // past a curve flat from 4000 on
  const Stream good = coded(0x46, 0x20, 12, 2, 0, values, 4096);
  Stream cut = good;  // the data end two thirds of the way
  cut.file.resize((size_t)good.offset + (good.file.size() - (size_t)good.offset) * 2 / 3);
  // The last code's bits end past the data: bytes of a clean stream taken
  // off until the row decoder reads past its end.
  std::vector<uint16_t> plain = sensorValues(4096, 10);
  Stream last = coded(0x46, 0x20, 12, 2, 0, plain, 4096);
  for (int n = 0; n < 8; n++) {
    last.file.pop_back();
    const Decoded d = decode(last, 1);
    if (d.result != CORVID_SUCCESS || d.errors > 0) break;
  }
  Stream noise = good;  // bytes that are no stream of the tree
  const std::vector<uint16_t> random = kmo::test::values(noise.file.size() - (size_t)good.offset, 8, 77);
  for (size_t i = 0; i < random.size(); i++) noise.file[(size_t)good.offset + i] = (uint8_t)random[i];
  Stream ones = good;  // a run of one bits early on, which start no code of the tree
  std::fill(ones.file.begin() + good.offset + 3000, ones.file.begin() + good.offset + 3400, (uint8_t)0xFF);
  const struct {
    const char* name;
    const Stream& s;
    int flatFrom;
  } cases[] = {
      {"a value past the curve", good, 4000},
      {"a run of one bits", ones, 65536},
      {"data that end early", cut, 65536},
      {"data that end inside the last code", last, 65536},
      {"random bytes", noise, 65536},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Decoded rows = decode(k.s, 1, k.flatFrom);
    EXPECT_GT(rows.errors + (rows.result != CORVID_SUCCESS), 0);
    const Decoded threaded = decode(k.s, 8, k.flatFrom);
    EXPECT_EQ(threaded.result, rows.result);
    EXPECT_EQ(threaded.errors, rows.errors);
    EXPECT_TRUE(threaded.raw == rows.raw);
    EXPECT_EQ(threaded.threaded, 0u);
    // Short stretches, whose readers run on to the end of the data to meet
    // the next ones, leave it too.
    std::vector<uint16_t> out;
    EXPECT_FALSE(onThreads(k.s, rows.curve, out, 256));
  }
}

}  // namespace

}  // namespace decoders_nikon_parallel_test
