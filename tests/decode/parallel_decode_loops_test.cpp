// The parallel decode loops on data from the raw library's test encoders:
// they give the serial loops' output (every plane and strip decoded, none
// left unwritten), count failed CR3 planes as one data error, fail the
// decode on a failed C8 strip, pass strip failures to the caller and run
// the library's serial loops below two threads.
#include "decode/parallel_decode_loops.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/crx_harness.h"
#include "tests/support/rawlib/fuji_harness.h"
#include "tests/support/rawlib/pana8_threaded.h"
#include "tests/support/rawlib/panasonic_encoder.h"

namespace {

// A library object whose three loops are the parallel ones, with a given
// thread count.
class LoopCorvid : public Corvid {
 public:
  int threads = 8;
  void crxLoadDecodeLoop(void* image, int nPlanes) override {
    parallelCrxDecodeLoop(*this, image, nPlanes, threads);
  }
  void fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                        unsigned char* q_bases) override {
    parallelFujiDecodeLoop(*this, params, count, offsets, sizes, q_bases, threads);
  }
  void pana8_decode_loop(void* params) override { parallelPana8DecodeLoop(*this, params, threads); }
};

// A memory stream that notes the threads that read from it and where each
// read started.
class WatchedStream : public Corvid_buffer_datastream {
 public:
  explicit WatchedStream(const std::vector<uint8_t>& bytes)
      : Corvid_buffer_datastream(bytes.data(), bytes.size()) {}
  int read(void* dest, size_t size, size_t nmemb) override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      threads.insert(std::this_thread::get_id());
      starts.push_back(tell());
    }
    return Corvid_buffer_datastream::read(dest, size, nmemb);
  }
  std::set<std::thread::id> threads;
  std::vector<long long> starts;

 private:
  std::mutex lock_;
};

bool ascending(const std::vector<long long>& v) {
  for (size_t i = 1; i < v.size(); i++)
    if (v[i] < v[i - 1]) return false;
  return true;
}

// ---- CR3 ----

namespace crx = kmo::test::crx;

crx::Options crxOptions(int encoding, int levels, int tile_width = 0, int tile_height = 0) {
  crx::Options o;
  o.encoding = encoding;
  o.levels = levels;
  o.tile_width = tile_width;
  o.tile_height = tile_height;
  return o;
}

std::vector<crx::Plane> crxPlanes(const crx::Options& o, int w, int h, unsigned seed) {
  std::vector<crx::Plane> planes;
  const int range = o.encoding == 3 ? 900 : 1 << (o.bits - 1);
  for (int p = 0; p < o.planes; p++) {
    const std::vector<uint16_t> v = kmo::test::values((size_t)w * h, 16, seed + p);
    crx::Plane plane(v.size());
    for (size_t i = 0; i < v.size(); i++) plane[i] = (int32_t)(v[i] % (2 * range)) - range;
    planes.push_back(plane);
  }
  return planes;
}

TEST(ParallelCrxDecodeLoop, PlanesGiveTheSerialOutput) {
  const struct {
    const char* name;
    crx::Options o;
    int w, h;
  } cases[] = {
      {"type 0, 2 x 2 tiles", crxOptions(0, 0, 26, 24), 50, 46},
      {"type 3, 3 levels", crxOptions(3, 3), 53, 42},
      {"type 1, 2 levels", crxOptions(1, 2), 45, 37},
      {"type 3, 3 x 2 tiles", crxOptions(3, 0, 22, 24), 66, 46},
      {"3 levels, 5 x 1 tiles", crxOptions(0, 3, 24, 0), 118, 30},
  };
  unsigned seed = 11;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const std::vector<crx::Plane> planes = crxPlanes(k.o, k.w, k.h, seed += 4);
    crx::CrxRun<> serial;
    ASSERT_EQ(serial.run(k.o, k.w, k.h, planes), CORVID_EXC_NONE);
    // Planes alone, planes in two runs of tiles, in four.
    for (int threads : {4, 8, 16}) {
      SCOPED_TRACE(threads);
      crx::CrxRun<LoopCorvid> parallel;
      parallel.corvid.threads = threads;
      ASSERT_EQ(parallel.run(k.o, k.w, k.h, planes), CORVID_EXC_NONE);
      EXPECT_TRUE(parallel.raw == serial.raw);
      EXPECT_EQ(std::count(parallel.raw.begin(), parallel.raw.end(), 0xABCD), 0);  // all written
    }
  }
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
void put_be32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

TEST(ParallelCrxDecodeLoop, ThreeDamagedPlanesCountOneDataError) {
  // One tile, no wavelet levels: each plane is one band. Planes 0 to 2 get a
  // band whose first run overruns its line; plane 3 keeps its data.
  const crx::Options o = crxOptions(0, 0);
  const int w = 30, h = 24;
  const crx::Sample s = crx::encodeSample(o, w, h, crxPlanes(o, w, h, 9));
  const uint32_t head = s.header_block_size;
  std::vector<uint8_t> sample(s.bytes.begin(), s.bytes.begin() + head);
  size_t data = head;
  for (int k = 0; k < 3; k++) data += be32(sample.data() + 12 + 24 * k + 4);
  const uint32_t last = be32(sample.data() + 12 + 24 * 3 + 4);
  const std::vector<uint8_t> bad = {0xFF, 0xFB, 0x80, 0x00};
  for (int k = 0; k < 3; k++) {
    uint8_t* plane = sample.data() + 12 + 24 * k;
    put_be32(plane + 4, 4);                        // plane size
    put_be32(plane + 16, 4);                       // band size
    plane[21] &= 0xF8, plane[22] = plane[23] = 0;  // no filler
    sample.insert(sample.end(), bad.begin(), bad.end());
  }
  put_be32(sample.data() + 4, 12 + last);  // tile size
  sample.insert(sample.end(), s.bytes.begin() + data, s.bytes.begin() + data + last);
  const std::vector<uint8_t> trailer(64, 0);  // a data error, not the end of the file

  crx::CrxRun<> serial;
  crx::CrxRun<LoopCorvid> parallel;
  const auto header = crx::headerFor(o, w, h, head);
  serial.setup(header, sample);
  parallel.setup(header, sample);
  serial.file.insert(serial.file.end(), trailer.begin(), trailer.end());
  parallel.file.insert(parallel.file.end(), trailer.begin(), trailer.end());
  EXPECT_EQ(serial.go(), CORVID_EXC_NONE);
  EXPECT_EQ(parallel.go(), CORVID_EXC_NONE);
  EXPECT_EQ(serial.corvid.unpacker_data.data_error_count, 3);
  EXPECT_EQ(parallel.corvid.unpacker_data.data_error_count, 1);
  EXPECT_TRUE(parallel.raw == serial.raw);  // the good plane decoded alike
}

// A lossless sample of 3 x 2 tiles of 30 x 24 plane samples, four planes:
// where the coded data of each tile's planes start in it.
struct TiledSample {
  std::vector<uint8_t> bytes;
  uint32_t head = 0;
  size_t band[6][4] = {};  // [tile][plane]
};

TiledSample tiledSample(const crx::Options& o) {
  TiledSample t;
  const crx::Sample s = crx::encodeSample(o, 90, 48, crxPlanes(o, 90, 48, 21));
  t.bytes = s.bytes;
  t.head = s.header_block_size;
  // Each tile's header (12 bytes) and its planes' (12 bytes and one band's
  // 12): the planes' coded data follow one another, tile after tile.
  size_t header = 0, data = t.head;
  for (int tile = 0; tile < 6; tile++, header += 12 + 4 * 24)
    for (int p = 0; p < 4; p++) {
      t.band[tile][p] = data;
      data += be32(t.bytes.data() + header + 12 + 24 * p + 4);
    }
  return t;
}

// Damaged tiles of a plane end it where its decode in grid order would
// end it, whichever run of tiles meets them and in whatever order the runs
// go: a tile whose first run overruns its line ends the plane there (its
// later tiles read 0 though another run decoded them), and a tile whose
// codes run past its data fails the decode only where no earlier tile of
// the plane failed first.
TEST(ParallelCrxDecodeLoop, DamagedTilesEndTheirPlaneAsInGridOrder) {
  const crx::Options o = crxOptions(0, 0, 30, 24);
  const TiledSample good = tiledSample(o);
  const std::vector<uint8_t> overrun = {0xFF, 0xFB, 0x80, 0x00};
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> damaged;  // (tile, plane): a first run that overruns
    int zeroedTile;                            // data all zeros: codes past the data; -1: none
    int kind, serialErrors;
  } cases[] = {
      {"tile 1 of plane 0, tile 4 of plane 2", {{1, 0}, {4, 2}}, -1, CORVID_EXC_NONE, 2},
      {"the last tile of plane 3", {{5, 3}}, -1, CORVID_EXC_NONE, 1},
      {"tile 1 of every plane, tile 5 all zeros",
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
       5,
       CORVID_EXC_NONE,
       4},
      {"tile 2 all zeros", {}, 2, CORVID_EXC_END_OF_DATA, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> sample = good.bytes;
    for (const auto& [tile, plane] : k.damaged)
      std::copy(overrun.begin(), overrun.end(), sample.begin() + long(good.band[tile][plane]));
    if (k.zeroedTile >= 0)
      std::fill(sample.begin() + long(good.band[k.zeroedTile][0]),
                k.zeroedTile < 5 ? sample.begin() + long(good.band[k.zeroedTile + 1][0]) : sample.end(), 0);
    const auto header = crx::headerFor(o, 90, 48, good.head);
    const auto decode = [&](auto& run) {
      run.setup(header, sample);
      // More file after the sample: a data error, not the end of the file.
      run.file.insert(run.file.end(), 64, 0);
      return run.go();
    };
    crx::CrxRun<> serial;
    ASSERT_EQ(decode(serial), k.kind);
    EXPECT_EQ(serial.corvid.unpacker_data.data_error_count, k.serialErrors);
    for (int threads : {8, 16}) {
      SCOPED_TRACE(threads);
      crx::CrxRun<LoopCorvid> parallel;
      parallel.corvid.threads = threads;
      EXPECT_EQ(decode(parallel), k.kind);
      if (k.kind != CORVID_EXC_NONE) continue;
      EXPECT_EQ(parallel.corvid.unpacker_data.data_error_count, k.serialErrors ? 1 : 0);
      EXPECT_TRUE(parallel.raw == serial.raw);
    }
  }
}

// ---- Fujifilm ----

namespace fuji = kmo::test::fuji;

fuji::Options fujiOptions(bool xtrans, bool lossless, int width) {
  fuji::Options o;
  o.xtrans = xtrans;
  o.lossless = lossless;
  o.raw_width = width;
  o.raw_height = 12;
  if (!lossless) o.q_base = [](int strip, int line) { return (uint8_t)((strip + line) % 3); };
  return o;
}

std::vector<uint16_t> fujiImage(const fuji::Options& o, unsigned seed) {
  return kmo::test::values((size_t)o.raw_width * o.raw_height, o.bits, seed);
}

// The compressed loader of `run` over a watched stream.
int fujiWatched(fuji::FujiRun<LoopCorvid>& run, WatchedStream& stream) {
  run.bind();
  run.corvid.internal_data.input = &stream;
  const corvid_image_sizes_t& s = run.corvid.imgdata.sizes;
  run.raw.assign((size_t)s.raw_width * s.raw_height, 0xABCD);
  run.corvid.imgdata.raw.raw_image = run.raw.data();
  int kind = CORVID_EXC_NONE;
  try {
    run.corvid.fuji_compressed_load_raw();
  } catch (Corvid_exceptions e) {
    kind = e;
  }
  run.corvid.imgdata.raw.raw_image = nullptr;
  return kind;
}

TEST(ParallelFujiDecodeLoop, StripsGiveTheSerialOutput) {
  const struct {
    const char* name;
    fuji::Options o;
  } cases[] = {
      {"X-Trans lossless, 4 strips", fujiOptions(true, true, 4 * 768)},
      {"Bayer lossy, 3 strips (line buffers)", fujiOptions(false, false, 3 * 768)},
      {"Bayer lossless, a single strip", fujiOptions(false, true, 768)},
  };
  unsigned seed = 3;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const fuji::Encoded enc = fuji::encode(k.o, fujiImage(k.o, seed++));
    fuji::FujiRun<> serial;
    fuji::FujiRun<LoopCorvid> parallel;
    ASSERT_TRUE(serial.setup(enc.bytes, k.o));
    ASSERT_TRUE(parallel.setup(enc.bytes, k.o));
    ASSERT_EQ(serial.go(), CORVID_EXC_NONE);
    ASSERT_EQ(parallel.go(), CORVID_EXC_NONE);
    EXPECT_TRUE(parallel.raw == serial.raw);
    EXPECT_TRUE(parallel.raw == enc.frame);
  }
}

TEST(ParallelFujiDecodeLoop, ACutStripReachesTheCaller) {
  const fuji::Options o = fujiOptions(true, true, 3 * 768);
  const fuji::Encoded enc = fuji::encode(o, fujiImage(o, 8));
  fuji::FujiRun<LoopCorvid> run;
  ASSERT_TRUE(run.setup(enc.bytes, o));
  run.file.resize(fuji::FujiRun<>::kOffset + enc.last_line_offsets[1] + 8);
  EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
}

TEST(ParallelFujiDecodeLoop, OneThreadRunsTheSerialLoop) {
  const fuji::Options o = fujiOptions(true, true, 4 * 768);
  const fuji::Encoded enc = fuji::encode(o, fujiImage(o, 5));
  fuji::FujiRun<LoopCorvid> run;
  run.corvid.threads = 1;
  ASSERT_TRUE(run.setup(enc.bytes, o));
  WatchedStream stream(run.file);
  ASSERT_EQ(fujiWatched(run, stream), CORVID_EXC_NONE);
  EXPECT_TRUE(run.raw == enc.frame);
  // Strip after strip on the calling thread.
  EXPECT_EQ(stream.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(ascending(stream.starts));
}

// ---- Panasonic C8 ----

namespace pana = kmo::test::pana;

// Five strips, each enough work that the parallel loop would share them out.
struct C8Case {
  int w = 640, h = 64;
  std::vector<uint16_t> values = kmo::test::values((size_t)w * h, 14, 21);
  pana::C8Image img = pana::encode_c8(values, w, h, {128, 128, 128, 128, 128}, pana::c8_default_codes());
};

TEST(ParallelPana8DecodeLoop, StripsGiveTheSerialOutput) {
  const C8Case k;
  std::unique_ptr<Corvid_buffer_datastream> s1, s2;  // outlive the objects reading them
  Corvid serial;
  LoopCorvid parallel;
  ASSERT_EQ(pana::unpack_c8(serial, s1, k.img.file, k.img.tags, k.w, k.h), CORVID_SUCCESS);
  ASSERT_EQ(pana::unpack_c8(parallel, s2, k.img.file, k.img.tags, k.w, k.h), CORVID_SUCCESS);
  const std::vector<uint16_t> a(serial.imgdata.raw.raw_image, serial.imgdata.raw.raw_image + k.w * k.h);
  const std::vector<uint16_t> b(parallel.imgdata.raw.raw_image, parallel.imgdata.raw.raw_image + k.w * k.h);
  EXPECT_TRUE(a == k.values);
  EXPECT_TRUE(b == a);
}

TEST(ParallelPana8DecodeLoop, ADamagedStripFailsTheDecode) {
  C8Case k;
  k.img.file[(size_t)k.img.tags.stripe_offsets[3]] = 0xFF;  // a window that matches no code
  // Both loops name the strip and what stopped it in the same words.
  std::string reasons[2];
  int i = 0;
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    std::unique_ptr<Corvid_buffer_datastream> stream;
    LoopCorvid c;
    c.threads = threads;
    EXPECT_EQ(pana::unpack_c8(c, stream, k.img.file, k.img.tags, k.w, k.h), CORVID_IO_ERROR);
    reasons[i++] = c.error_reason();
  }
  EXPECT_NE(reasons[1].find("Panasonic C8 strip 3"), std::string::npos) << reasons[1];
  EXPECT_EQ(reasons[0], reasons[1]);
}

TEST(ParallelPana8DecodeLoop, OneThreadRunsTheSerialLoop) {
  const C8Case k;
  WatchedStream stream(k.img.file);
  LoopCorvid c;
  c.threads = 1;
  ASSERT_EQ(pana::unpack_c8_from(c, &stream, k.img.tags, k.w, k.h), CORVID_SUCCESS);
  EXPECT_TRUE(std::vector<uint16_t>(c.imgdata.raw.raw_image, c.imgdata.raw.raw_image + k.w * k.h) ==
              k.values);
  EXPECT_EQ(stream.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(ascending(stream.starts));
  c.internal_data.input = nullptr;
}

}  // namespace
