// Real and generated DNG files through the TIFF parser, the raw choice and
// our own DNG loaders: every one unpacks, and the generated ones give back
// exactly the frame they were made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host_tiles.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/tiff_parse.h"
#include "tests/support/samples.h"

namespace {

using namespace kmo::test;

// Parses a DNG, sets what identification would set for its loader, and
// unpacks it, its tiles on `threads` threads.
struct DngUnpack {
  ParsedTiff p;
  int raw = -1;
  int result = -999;
  explicit DngUnpack(std::vector<uint8_t> bytes, unsigned threads = 1) : p(std::move(bytes), {}, true) {
    Corvid& c = *p;
    c.imgdata.options.dng_tile_threads = threads;
    raw = c.find_ifd_by_offset(c.unpacker_data.data_offset);
    if (p.error || raw < 0) return;
    const tiff_ifd_t& d = c.ifds[raw];
    corvid_image_sizes_t& S = c.imgdata.sizes;
    if (!S.width) S.width = S.raw_width;
    if (!S.height) S.height = S.raw_height;
    c.imgdata.identity.colors = 3;
    c.imgdata.identity.filters = d.photometric == 32803 ? 0x94949494u : 0u;
    c.imgdata.options.options = 0;  // floats stay floats
    c.load_raw = loader(d);
    c.imgdata.identity.raw_count = std::max(c.imgdata.identity.raw_count, 1u);
    c.imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY;
    result = c.unpack();
  }
  static Corvid::loader_fn loader(const tiff_ifd_t& d) {
    switch (d.compression) {
      case 7:
        return &Corvid::lossless_dng_load_raw;
      case 8:
        return &Corvid::deflate_dng_load_raw;
      case 34892:
        return &Corvid::lossy_dng_load_raw;
      default:
        return d.sample_format == 3 ? &Corvid::uncompressed_fp_dng_load_raw : &Corvid::packed_dng_load_raw;
    }
  }
  Corvid& c() { return *p; }
};

TEST(DngSamples, CompleteSampleUnpacksWithinItsLevels) {
  KMO_NEED_SAMPLES();
  const char* path = "dng/canon_eos_6d.dng";
  DngUnpack u(readFile(samplePath(path)));
  ASSERT_EQ(u.p.error, 0) << path;
  ASSERT_EQ(u.result, CORVID_SUCCESS) << path;
  Corvid& c = u.c();
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const unsigned black = c.imgdata.color.black, maximum = c.imgdata.color.maximum;
  ASSERT_GT(maximum, black) << path;
  size_t n = 0, outside = 0, nonzero = 0;
  auto check = [&](unsigned v) {
    n++;
    nonzero += v != 0;
    outside += v < black || v > maximum;
  };
  if (R.raw_image) {
    for (size_t i = 0; i < (size_t)S.raw_width * S.raw_height; i++) check(R.raw_image[i]);
  } else {
    ASSERT_NE(R.color4_image, nullptr) << path;
    for (size_t i = 0; i < (size_t)S.raw_width * S.raw_height; i++)
      for (int k = 0; k < 3; k++) check(R.color4_image[i][k]);
  }
  EXPECT_EQ(outside, 0u) << path << ": black " << black << ", maximum " << maximum;
  EXPECT_GT(nonzero, n / 2) << path;
}

// The lossy sample's OpcodeList2 maps each plane through the polynomial
// 0.0078125 x + 0.9921875 x^3 (x the 8-bit sample over 255): opened by path
// like any file, every decoded sample is an entry of that table, never one
// of the sRGB-style gamma table meant for lossy DNGs without such a list.
TEST(DngSamples, ALossyFileOpenedByPathMapsItsSamplesThroughItsOpcodeList) {
  KMO_NEED_SAMPLES();
  Corvid c;
  c.imgdata.options.rawspeed_flags = 0;
  ASSERT_EQ(c.open_file(samplePath("dng/canon_eos_6d.dng").c_str()), CORVID_SUCCESS);
  ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
  std::vector<bool> in_table(65536, false);
  for (int i = 0; i < 256; i++) {
    const double x = i / 255.0;
    in_table[(size_t)(65535 * (0.0078125 * x + 0.9921875 * x * x * x))] = true;
  }
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  ASSERT_NE(R.color4_image, nullptr);
  size_t outside = 0;
  for (size_t i = 0; i < (size_t)S.width * S.height; i++)
    for (int k = 0; k < 3; k++) outside += !in_table[R.color4_image[i][k]];
  EXPECT_EQ(outside, 0u);
}

TEST(DngSamples, FrameHeaderRunningPastTheEndIsReported) {
  KMO_NEED_SAMPLES();
  // The 8 x 8 file ends inside its frame header: no frame starts, and the
  // load says so instead of returning a cleared image.
  DngUnpack u(readFile(samplePath("pentax/testDNG.dng")));
  ASSERT_EQ(u.p.error, 0);
  EXPECT_EQ(u.result, CORVID_IO_ERROR);
}

// Sample s of pixel i of the decoded frame: the floats, or the integer
// samples (one, three or four a pixel) in rows of raw_pitch bytes.
double decoded_at(const Corvid& c, size_t pixel, size_t s) {
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const size_t row = pixel / S.raw_width, col = pixel % S.raw_width;
  auto pitch = [&](size_t bytes) { return S.raw_pitch ? S.raw_pitch / bytes : S.raw_width; };
  if (R.float_image) return R.float_image[pixel];
  if (R.raw_image) return R.raw_image[row * pitch(2) + col];
  if (R.color3_image) return R.color3_image[row * pitch(6) + col][s];
  return R.color4_image[row * pitch(8) + col][s];
}

// Compares a decoded frame with the builder's expected one: exactly, or for
// float data decoded as integers, after the one scale factor that fits best
// (least squares), within 2.
void expect_frame(Corvid& c, const NpyArray& want, const std::string& what) {
  ASSERT_TRUE(want.ok) << what;
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  ASSERT_TRUE(R.float_image || R.raw_image || R.color3_image || R.color4_image) << what;
  ASSERT_EQ(want.shape[0], c.imgdata.sizes.raw_height) << what;
  ASSERT_EQ(want.shape[1], c.imgdata.sizes.raw_width) << what;
  const size_t samples = want.shape.size() > 2 ? want.shape[2] : 1;
  auto got = [&](size_t i) { return decoded_at(c, i / samples, i % samples); };
  const size_t n = want.values.size();
  double scale = 1, tolerance = 0;
  if (want.floating && !R.float_image) {
    double eg = 0, ee = 0;
    for (size_t i = 0; i < n; i++) {
      const double e = std::isnan(want.values[i]) ? 0 : want.values[i];
      eg += e * got(i);
      ee += e * e;
    }
    scale = eg / std::max(ee, 1e-300);
    tolerance = 2;
  }
  size_t differ = 0;
  for (size_t i = 0; i < n; i++) {
    const double e = std::isnan(want.values[i]) ? 0 : want.values[i];
    const double expected = tolerance ? std::round(e * scale) : want.values[i];
    differ += !(std::fabs(got(i) - expected) <= tolerance);
  }
  EXPECT_EQ(differ, 0u) << what << " (scale " << scale << ")";
}

TEST(DngSamples, GeneratedVariantsDecodeToTheirExactFrames) {
  KMO_NEED_GENERATORS();
  struct Case {
    const char* name;
    const char* options;
  } cases[] = {
      {"dng_a_strips_ii", "--size 96x64 --variant a"},
      {"dng_b_tiles_mm", "--size 300x200 --variant b"},
      {"dng_c_ljpeg_tiles", "--size 300x270 --variant c"},
      {"dng_d_ljpeg_p6_strips", "--size 96x64 --variant d --rows-per-strip 24"},
      {"dng_d_ljpeg_p7_mm_strips",
       "--size 96x64 --variant d --ljpeg-predictor 7 --byteorder MM --rows-per-strip 16"},
      {"dng_e_half", "--size 300x200 --variant e --float-bits 16"},
      {"dng_e_float_34895", "--size 300x200 --variant e --float-bits 32 --predictor 34895"},
      {"dng_e_plain_strips",
       "--size 96x64 --variant e --float-bits 32 --compression 1 --layout strips --rows-per-strip 16"},
      {"dng_e_plain_tiles_mm", "--size 300x200 --variant e --float-bits 16 --compression 1 --byteorder MM"},
      {"dng_f_12bit", "--size 96x64 --variant f"},
      {"dng_g_linear", "--size 96x64 --variant g"},
  };
  for (const Case& k : cases) {
    const std::string path = makeDng(k.name, k.options);
    ASSERT_FALSE(path.empty()) << k.name;
    for (unsigned threads : {1u, 8u}) {
      SCOPED_TRACE(threads);
      DngUnpack u(readFile(path), threads);
      ASSERT_EQ(u.result, CORVID_SUCCESS) << k.name << " error " << u.p.error;
      expect_frame(u.c(), readNpy(path.substr(0, path.size() - 4) + ".npy"), k.name);
    }
  }
}

// A generated tiled DNG of each tile kind with one tile damaged decodes alike
// on one thread and on eight: the damaged tile counts its data error where
// the kind can tell (a lossless JPEG frame or a Deflate stream that does not
// start; plain samples are taken as they stand), and every other tile is
// exact.
TEST(DngSamples, OneDamagedTileCostsOnlyItsRectangleOnEveryThreadCount) {
  KMO_NEED_GENERATORS();
  struct Case {
    const char* name;
    const char* options;
    bool detected;
  } cases[] = {
      {"dng_b_tiles_mm", "--size 300x200 --variant b", false},
      {"dng_c_ljpeg_tiles", "--size 300x270 --variant c", true},
      {"dng_e_half", "--size 300x200 --variant e --float-bits 16", true},
      {"dng_e_plain_tiles_mm", "--size 300x200 --variant e --float-bits 16 --compression 1 --byteorder MM",
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string path = makeDng(k.name, k.options);
    ASSERT_FALSE(path.empty());
    std::vector<uint8_t> file = readFile(path);
    const NpyArray want = readNpy(path.substr(0, path.size() - 4) + ".npy");
    // Tile 1 (top right, cut by the image's right edge): its first bytes
    // (the frame or stream header of the compressed kinds) are scrambled.
    long long at = 0, size = 0, tile_width = 0, tile_length = 0;
    {
      ParsedTiff p(file, {}, true);
      Corvid& c = *p;
      const int raw = c.find_ifd_by_offset(c.unpacker_data.data_offset);
      ASSERT_GE(raw, 0);
      const bool little = file[0] == 'I';
      const auto u32 = [&](long long o) {
        const uint8_t* b = file.data() + o;
        return little ? (long long)b[0] | b[1] << 8 | b[2] << 16 | (long long)b[3] << 24
                      : (long long)b[0] << 24 | b[1] << 16 | b[2] << 8 | (long long)b[3];
      };
      at = u32(c.unpacker_data.data_offset + 4);
      size = u32(c.ifds[raw].bytes + 4);
      tile_width = c.ifds[raw].tile_width;
      tile_length = c.ifds[raw].tile_length;
    }
    ASSERT_GT(size, 64);
    for (long long i = 0; i < 32; i++) file[(size_t)(at + i)] ^= 0xA5;
    int errors[2] = {-1, -1};
    std::vector<double> frames[2];
    for (int run = 0; run < 2; run++) {
      DngUnpack u(file, run ? 8 : 1);
      ASSERT_EQ(u.result, CORVID_SUCCESS);
      Corvid& c = u.c();
      errors[run] = c.unpacker_data.data_error_count;
      const size_t samples = want.shape.size() > 2 ? want.shape[2] : 1;
      for (size_t i = 0; i < want.values.size(); i++)
        frames[run].push_back(decoded_at(c, i / samples, i % samples));
    }
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(errors[0] > 0, k.detected);
    EXPECT_TRUE(frames[1] == frames[0]);
    const size_t width = want.shape[1], samples = want.shape.size() > 2 ? want.shape[2] : 1;
    size_t differ = 0, inside_differ = 0;
    for (size_t i = 0; i < want.values.size(); i++) {
      const size_t row = i / samples / width, col = i / samples % width;
      const bool inside = row < (size_t)tile_length && col >= (size_t)tile_width;
      const double e = want.values[i];
      const bool same = frames[0][i] == e || (std::isnan(e) && frames[0][i] == 0);
      (inside ? inside_differ : differ) += !same;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(inside_differ, 0u);
  }
}

// An object that decoded a whole lossless-JPEG DNG keeps its raw buffer for
// the next one; when a tile of that one has no frame, its rectangle is
// cleared, never the earlier image, on one thread and on eight.
TEST(DngSamples, ATileWithoutAFrameNeverShowsTheEarlierImage) {
  KMO_NEED_GENERATORS();
  const std::string path = makeDng("dng_c_ljpeg_tiles", "--size 300x270 --variant c");
  ASSERT_FALSE(path.empty());
  const std::vector<uint8_t> whole = readFile(path);
  std::vector<uint8_t> damaged = whole;
  long long table = 0;
  {
    ParsedTiff p(whole, {}, true);
    table = (*p).unpacker_data.data_offset;
  }
  const uint8_t* b = whole.data() + table + 4;  // tile 1, little-endian
  const size_t at = (size_t)b[0] | (size_t)b[1] << 8 | (size_t)b[2] << 16 | (size_t)b[3] << 24;
  for (size_t i = 0; i < 16; i++) damaged[at + i] = 0;
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    Corvid c;
    c.imgdata.options.rawspeed_flags = 0;  // the library's DNG loader alone
    c.imgdata.options.dng_tile_threads = threads;
    ASSERT_EQ(c.open_buffer(whole.data(), whole.size()), CORVID_SUCCESS);
    ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
    const void* block = c.imgdata.raw.raw_alloc;
    ASSERT_EQ(c.open_buffer(damaged.data(), damaged.size()), CORVID_SUCCESS);
    ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
    EXPECT_EQ(c.imgdata.raw.raw_alloc, block);
    EXPECT_EQ(c.unpacker_data.data_error_count, 1);
    const corvid_image_sizes_t& S = c.imgdata.sizes;
    size_t nonzero = 0;
    for (unsigned row = 0; row < 256; row++)
      for (unsigned col = 256; col < S.raw_width; col++) nonzero += c.imgdata.raw.raw_image[row * S.raw_width + col] != 0;
    EXPECT_EQ(nonzero, 0u);
  }
}

// Every file of the builder's standard corpus (each layout at 512 x 340, the
// large ones at 6000 x 4000 too), and two layouts it lacks (big-endian
// 16-bit strips, lossless JPEG in one strip), opens, is identified and
// unpacks like any file a user opens, to its exact frame: read from the file
// with its tiles in order on one thread and on eight, from memory on eight,
// from memory the object shares (whose frame may be handed out without a
// copy), and through the DNG host as the program's default settings have it
// (every kind of DNG it reads, floats kept, its image taken over without a
// copy). Opened by path, the raw data come through the file stream, which
// the loaders read whole where a stream in memory lends its bytes.
TEST(DngCorpus, EveryFileDecodesToItsFrame) {
  KMO_NEED_GENERATORS();
  std::vector<std::string> files = makeDngCorpus();
  ASSERT_GE(files.size(), 16u);
  files.push_back(makeDng("dng_a_strips_mm", "--size 96x64 --variant a --byteorder MM"));
  files.push_back(makeDng("dng_d_ljpeg_one_strip", "--size 96x64 --variant d --rows-per-strip 64"));
  ASSERT_FALSE(files.back().empty() || files[files.size() - 2].empty());
  enum Source { File, Memory, Shared, Host };
  struct Mode {
    Source source;
    unsigned threads;
    const char* name;
  } modes[] = {{File, 1, ""},
               {File, 8, " from the file on 8 threads"},
               {Memory, 8, " from memory on 8 threads"},
               {Shared, 1, " from shared memory"},
               {Host, 1, " through the DNG host"}};
  for (const std::string& path : files)
    for (const Mode& m : modes) {
      const std::string name = path.substr(path.rfind('/') + 1) + m.name;
      corvid_dng::corvid_host host;
      Corvid c;
      c.imgdata.options.rawspeed_flags = 0;  // the library's own readers, or its DNG host
      const auto bytes = std::make_shared<const std::vector<uint8_t>>(
          m.source == Memory || m.source == Shared ? readFile(path) : std::vector<uint8_t>());
      c.imgdata.options.dng_tile_threads = m.threads;
      if (m.source == Host) {
        c.set_dng_host(&host);
        c.imgdata.options.dng_sdk_flags = 63;
        c.imgdata.options.options = 0x80;
      }
      const int opened =
          m.source == Memory ? c.open_buffer(bytes->data(), bytes->size())
          : m.source == Shared
              ? c.open_shared_buffer(std::shared_ptr<const void>(bytes, bytes->data()), bytes->size())
              : c.open_file(path.c_str());
      const int unpacked = opened == CORVID_SUCCESS ? c.unpack() : opened;
      EXPECT_EQ(unpacked, CORVID_SUCCESS) << name;
      if (unpacked != CORVID_SUCCESS) continue;  // the other files still tell
      EXPECT_EQ(c.unpacker_data.data_error_count, 0) << name;
      expect_frame(c, readNpy(path.substr(0, path.size() - 4) + ".npy"), name);
    }
}

}  // namespace
