// DNG floating-point data: Deflate tiles with the byte-plane predictors and
// plain tiles or strips of 16-, 24- and 32-bit floats give back the source
// values; the conversions of infinities and NaN; the integer copy.
#include "rawlib/decoders/dng_float.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using namespace kmo::test;

// Values exact at 16 bits (and so at 24 and 32), some negative.
std::vector<float> source(size_t n, unsigned seed) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; i++) {
    // The seed steps by unsigned arithmetic, which wraps modulo 2^32, so a given seed yields the
    // same values on each run and a test can build its expected image again.
    seed = seed * 1664525u + 1013904223u;
    // The top ten bits give 0 to 1023, so the values run from -75 to 180.75 in steps of a quarter.
    // Each numerator stays below 2^10 in size and fits the 11 significant bits of a half float, so
    // no sample size rounds it.
    v[i] = (float)((int)(seed >> 22) - 300) / 4.0f;
  }
  return v;
}

// Copies the w x h rectangle at (x0, y0) out of an image `width` pixels wide with s interleaved
// samples a pixel. Sample k of pixel (x, y) is at (y * width + x) * s + k. Nothing is clipped, so
// the rectangle has to lie inside the source.
std::vector<float> crop(const std::vector<float>& v, int width, int x0, int y0, int w, int h, int s) {
  std::vector<float> out;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++)
      for (int k = 0; k < s; k++) out.push_back(v[((size_t)y * width + x) * s + k]);
  return out;
}

// Sets the raw directory of a floating-point DNG on the fixture.
tiff_ifd_t& float_setup(LoaderFixture& fx, int W, int H, int samples, int bits, int tile_width,
                        int tile_length, bool little) {
  fx.geometry(W, H);
  fx.little_endian(little);
  // One sample a pixel keeps the fixture's mosaic. More samples need the pattern changed, because
  // the loader refuses several samples on a mosaic.
  if (samples > 1) fx.pattern(0, samples == 4 ? 4 : 3);
  Corvid& c = fx.corvid();
  c.imgdata.identity.dng_version = 0x01040000;
  // This count and ifd.samples below have to agree, or the loader refuses the directory by its
  // sample count.
  c.unpacker_data.raw_samples = samples;
  c.unpacker_data.tile_width = tile_width;
  c.unpacker_data.tile_length = tile_length;
  c.unpacker_data.ifd_count = 1;
  c.imgdata.options.options = 0;  // keep the floats
  tiff_ifd_t& ifd = c.ifds[0];
  // The loader finds its directory by comparing this offset with the position of the raw data. 0
  // fits data that start the file; a test that starts them elsewhere has to change both together.
  ifd.offset = 0;
  ifd.samples = samples;
  ifd.bits = bits;
  // Sample format 3 is IEEE floating point in TIFF; with another value the loader stops with bad
  // raw data.
  ifd.sample_format = 3;
  // The reference points into the fixture's own Corvid, so later changes by the caller reach the
  // loader, and it is valid only as long as the fixture lives.
  return ifd;
}

// The largest value counts every decoded value, also those of tile parts
// past the image.
float largest(const std::vector<float>& decoded) {
  // Starting at 0 means an image without a positive value has the maximum 0, which is also what a
  // cleared image is expected to report.
  float maximum = 0;
  for (float v : decoded) maximum = std::max(maximum, v);
  return maximum;
}

// Compares the float image of the given sample count with `want`, value for value and without
// tolerance, then the recorded maximum and the row pitch. `maximum` is passed separately because
// it can come from values that lie outside the visible image.
void expect_image(const Corvid& c, const std::vector<float>& want, int samples, float maximum,
                  const char* what) {
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const float* got = samples == 1   ? R.float_image
                     : samples == 3 ? &R.float3_image[0][0]
                                    : &R.float4_image[0][0];
  // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop below
  // from reading through a null pointer.
  ASSERT_NE(got, nullptr) << what;
  for (size_t i = 0; i < want.size(); i++) ASSERT_EQ(got[i], want[i]) << what << " value " << i;
  EXPECT_EQ(c.imgdata.color.float_maximum, maximum) << what;
  // The pitch is in bytes: 20 pixels of 3 samples give 20 * 4 * 3 = 240.
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, (unsigned)(c.imgdata.sizes.raw_width * 4 * samples)) << what;
}

// Builds each file from a known image, so the loader's output is checked against the source values
// and not against stored results. Each case runs on one thread and on four.
TEST(DeflateDng, TilesOfEveryWidthAndPredictorGiveTheSourceFloats) {
  // 20 x 10 in 16 x 8 tiles: edge tiles reach past the image.
  const int W = 20, H = 10, TW = 16, TL = 8;
  struct Case {
    int samples, bits, predictor;
  } cases[] = {{1, 16, 34894}, {1, 24, 34895}, {1, 32, 34894}, {3, 16, 34895},
               {4, 32, 34895}, {3, 24, 3},     {1, 32, 3}};
  for (const Case& k : cases) {
    // The predictor decides how many pixels back a byte's difference reaches: 4 for 34895, 2 for
    // 34894 and 1 for 3. The tile writer has to use the same factor that the directory announces,
    // or the decoded bytes are wrong.
    const int f = k.predictor == 34895 ? 4 : k.predictor == 34894 ? 2 : 1;
    // 32 x 16 pixels fill all four 16 x 8 tiles, so the edge tiles carry real values beyond the 20
    // x 10 image. The largest value expected below is therefore taken over the whole 32 x 16.
    const std::vector<float> image = source((size_t)32 * 16 * k.samples, 7 + k.bits);
    std::vector<std::vector<uint8_t>> tiles;
    for (int ty = 0; ty < 2; ty++)
      for (int tx = 0; tx < 2; tx++)
        tiles.push_back(deflate_float_tile(crop(image, 32, tx * TW, ty * TL, TW, TL, k.samples), TW, TL,
                                           k.samples, k.bits, f));
    // Offsets, byte counts, then the tiles.
    std::vector<uint8_t> file = tile_file(tiles, true);
    // The byte counts are appended after what tile_file returned, so the size at this moment is
    // the position of their table.
    const size_t counts_at = file.size();
    for (const auto& t : tiles)
      for (int i = 0; i < 4; i++) file.push_back((uint8_t)(t.size() >> (8 * i)));
    // Threads must change neither the samples nor the maximum, which has to be gathered over all
    // four tiles whichever thread decodes them.
    for (unsigned threads : {1u, 4u}) {
      LoaderFixture fx;
      tiff_ifd_t& ifd = float_setup(fx, W, H, k.samples, k.bits, TW, TL, true);
      ifd.predictor = k.predictor;
      // With several tiles the field holds the position of the table of byte counts. With a single
      // tile, as in the tests below, it is the byte count itself.
      ifd.bytes = (long long)counts_at;
      fx.corvid().imgdata.options.dng_tile_threads = threads;
      fx.file(file);
      ASSERT_EQ(fx.run(&Corvid::deflate_dng_load_raw), CORVID_SUCCESS) << fx.kind();
      expect_image(fx.corvid(), crop(image, 32, 0, 0, W, H, k.samples), k.samples, largest(image),
                   threads > 1 ? "deflate on threads" : "deflate");
    }
  }
}

// Tells a fault of the directory from a fault of the data: integer samples stop the load with an
// exception, while a tile that fails to inflate lets the load succeed and is only counted.
TEST(DeflateDng, IntegerSamplesAreBadRawDataAndABrokenStreamADataError) {
  const std::vector<float> image = source(8 * 4, 3);
  const std::vector<uint8_t> tile = deflate_float_tile(image, 8, 4, 1, 32, 1);
  for (int variant = 0; variant < 2; variant++) {
    SCOPED_TRACE(variant);
    LoaderFixture fx;
    // INT_MAX for both tile sides makes one tile cover the whole image, so ifd.bytes can hold its
    // byte count directly.
    tiff_ifd_t& ifd = float_setup(fx, 8, 4, 1, 32, INT_MAX, INT_MAX, true);
    ifd.bytes = (long long)tile.size();
    std::vector<uint8_t> file = tile;
    if (variant == 0) ifd.sample_format = 1;
    // XOR with a nonzero value is certain to change the byte, and the middle of the stream lies
    // past its header.
    if (variant == 1) file[file.size() / 2] ^= 0x55;
    fx.file(file);
    const int result = fx.run(&Corvid::deflate_dng_load_raw);
    if (variant == 0) {
      EXPECT_NE(result, CORVID_SUCCESS);
      EXPECT_EQ(fx.kind(), CORVID_EXC_BAD_RAW_DATA);
    } else {
      // The one tile is damaged: a data error, and its rectangle cleared.
      ASSERT_EQ(result, CORVID_SUCCESS);
      EXPECT_EQ(fx.data_errors(), 1);
      expect_image(fx.corvid(), std::vector<float>(image.size(), 0.0f), 1, 0.0f, "broken");
    }
  }
}

// The directory claims 2147483647 bytes for a tile of a few. The load must end as an input error
// of the kind end of data, not as a failed allocation of the claimed size.
TEST(DeflateDng, ByteCountPastTheEndOfTheFileIsEndOfData) {
  const std::vector<uint8_t> tile = deflate_float_tile(source(8 * 4, 5), 8, 4, 1, 32, 1);
  LoaderFixture fx;
  tiff_ifd_t& ifd = float_setup(fx, 8, 4, 1, 32, INT_MAX, INT_MAX, true);
  ifd.bytes = 0x7FFFFFFF;  // a buffer of the file's size, not of the count
  fx.file(tile);
  EXPECT_EQ(fx.run(&Corvid::deflate_dng_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
}

// At most a million tiles: tiles of 1 x 4 over 1000 x 4000 pixels are the
// most, one more column of them is refused.
TEST(DeflateDng, AMillionTilesAreTheMost) {
  // 4000 rows in tiles of 4 make 1000 rows of tiles, so a width of 1000 gives exactly 1000000
  // tiles and 1001 gives 1001000.
  for (int W : {1000, 1001}) {
    LoaderFixture fx;
    float_setup(fx, W, 4000, 1, 32, 1, 4, true);
    fx.file(std::vector<uint8_t>(64, 0));
    // Both widths fail, since 64 zero bytes hold no usable tiles. Only the reason tells them
    // apart: the allowed width must fail for something other than its number of tiles.
    EXPECT_NE(fx.run(&Corvid::deflate_dng_load_raw), CORVID_SUCCESS);
    const std::string reason = fx.corvid().error_reason();
    if (W == 1001)
      EXPECT_EQ(reason, "DNG float: 1001000 tiles");
    else
      EXPECT_EQ(reason.find(" tiles"), std::string::npos) << reason;
  }
}

// 6 x 5 floats in strips of 2 rows (the last strip short) after 16 bytes;
// the file ends after `keep_rows` rows.
struct FloatStrips {
  std::vector<float> image;
  std::vector<uint8_t> file;
  long long offsets[3], counts[3];

  // At 32 bits the strips start at 16, 64 and 112 with 48, 48 and 24 bytes. The sample size also
  // seeds the image, so each size gets different values.
  FloatStrips(int bits, bool little, int keep_rows = 5) : image(source(6 * 5, bits)), file(16, 0) {
    for (int s = 0; s < 3; s++) {
      // Five rows in strips of two leave 2, 2 and 1 rows; the minimum shortens the last one.
      const int rows = std::min(2, 5 - 2 * s);
      const std::vector<uint8_t> strip = plain_float_tile(crop(image, 6, 0, 2 * s, 6, rows, 1), bits, little);
      offsets[s] = (long long)file.size();
      counts[s] = (long long)strip.size();
      file.insert(file.end(), strip.begin(), strip.end());
    }
    // Keeping all 5 rows changes nothing: 16 + 5 * 6 * 4 = 136 bytes at 32 bits. Keeping 3 leaves
    // 88, which cuts the second strip in half and drops the third, while offsets and counts still
    // describe the whole data.
    file.resize(16 + (size_t)keep_rows * 6 * (bits / 8));
  }
  // Puts the strips into a directory that float_setup has already filled and hands the file to the
  // fixture. Changes to the directory that a test wants come after this call and before the run.
  void set(LoaderFixture& fx, tiff_ifd_t& ifd) const {
    Corvid& c = fx.corvid();
    ifd.rows_per_strip = 2;
    ifd.strip_offsets_count = ifd.strip_byte_counts_count = 3;
    // The tables are allocated through the Corvid itself, because the directory that points to
    // them is part of it; they are copies, so they do not depend on this object afterwards.
    ifd.strip_offsets = static_cast<long long*>(c.calloc(3, sizeof(long long)));
    ifd.strip_byte_counts = static_cast<long long*>(c.calloc(3, sizeof(long long)));
    std::copy(offsets, offsets + 3, ifd.strip_offsets);
    std::copy(counts, counts + 3, ifd.strip_byte_counts);
    fx.file(file);
  }
};

// The same values are stored in either byte order, so the two runs must give equal images. The
// order is told to the writer and to the fixture alike.
TEST(UncompressedFloatDng, StripsInBothByteOrdersGiveTheSourceFloats) {
  for (int bits : {16, 24, 32})
    for (bool little : {true, false})
      for (unsigned threads : {1u, 4u}) {
        const FloatStrips strips(bits, little);
        LoaderFixture fx;
        tiff_ifd_t& ifd = float_setup(fx, 6, 5, 1, bits, INT_MAX, INT_MAX, little);
        fx.corvid().imgdata.options.dng_tile_threads = threads;
        strips.set(fx, ifd);
        ASSERT_EQ(fx.run(&Corvid::uncompressed_fp_dng_load_raw), CORVID_SUCCESS) << fx.kind();
        expect_image(fx.corvid(), strips.image, 1, largest(strips.image), little ? "little" : "big");
      }
}

// Without strips shorter than the image, the data are one block at the
// directory's offset, its byte count the directory's.
TEST(UncompressedFloatDng, OneBlockOverTheWholeImageStartsAtTheDirectorysOffset) {
  // No strip height at all and one equal to the image height of 5 both mean a single block.
  for (int rows_per_strip : {0, 5}) {
    SCOPED_TRACE(rows_per_strip);
    const std::vector<float> image = source(6 * 5, 32);
    // The 16 filler bytes are not zero, so a loader that started at the beginning of the file
    // would give wrong samples.
    std::vector<uint8_t> file(16, 0xEE);
    const std::vector<uint8_t> block = plain_float_tile(image, 32, true);
    file.insert(file.end(), block.begin(), block.end());
    LoaderFixture fx;
    tiff_ifd_t& ifd = float_setup(fx, 6, 5, 1, 32, INT_MAX, INT_MAX, true);
    // This has to equal the data position passed to fx.file below, since the directory is looked
    // up by it.
    ifd.offset = 16;
    ifd.bytes = (long long)block.size();
    ifd.rows_per_strip = rows_per_strip;
    fx.file(file, 16);
    ASSERT_EQ(fx.run(&Corvid::uncompressed_fp_dng_load_raw), CORVID_SUCCESS) << fx.kind();
    expect_image(fx.corvid(), image, 1, largest(image), "one block");
  }
}

// A sample size is rounded up to whole bytes: 9 to 16 bits are two-byte
// floats, read as 16-bit ones.
TEST(UncompressedFloatDng, SampleSizesOfTwoBytesReadAs16BitFloats) {
  for (int bits : {9, 15}) {
    // The data are written as 16-bit floats for both sizes; only the directory is changed
    // afterwards. 9 bits round up as (9 + 7) / 8 = 2 bytes, and 15 bits as 22 / 8 = 2.
    const FloatStrips strips(16, true);
    LoaderFixture fx;
    tiff_ifd_t& ifd = float_setup(fx, 6, 5, 1, 16, INT_MAX, INT_MAX, true);
    strips.set(fx, ifd);
    ifd.bits = bits;
    ASSERT_EQ(fx.run(&Corvid::uncompressed_fp_dng_load_raw), CORVID_SUCCESS) << bits << " " << fx.kind();
    expect_image(fx.corvid(), strips.image, 1, largest(strips.image), "two-byte samples");
  }
}

// Directories the float loaders refuse, each a change of a directory they
// read: samples other than 1, 3 or 4 or other than the raw samples, more
// than one sample on a mosaic, sample sizes without a conversion, a raw size
// of 0, an image above the memory limit.
TEST(UncompressedFloatDng, DirectoriesWithoutAConversionAreRefused) {
  // One change to a directory that otherwise loads, with the exception kind and the exact reason
  // it must lead to.
  struct Case {
    const char* what;
    std::function<void(Corvid&, tiff_ifd_t&)> change;
    int kind;  // 0: loads
    const char* reason;
  };
  // The first case changes nothing and must load. It shows that the base directory is good, so
  // each refusal after it comes from that case's own change.
  const std::vector<Case> cases = {
      {"the directory as it is", [](Corvid&, tiff_ifd_t&) {}, 0, ""},
      {"two samples", [](Corvid& c, tiff_ifd_t& ifd) { ifd.samples = c.unpacker_data.raw_samples = 2; },
       CORVID_EXC_BAD_RAW_DATA, "DNG float: 2 samples a pixel"},
      {"samples other than the raw samples", [](Corvid&, tiff_ifd_t& ifd) { ifd.samples = 3; },
       CORVID_EXC_BAD_RAW_DATA, "DNG float: 3 samples a pixel"},
      {"three samples on a mosaic",
       [](Corvid& c, tiff_ifd_t& ifd) { ifd.samples = c.unpacker_data.raw_samples = 3; },
       CORVID_EXC_BAD_RAW_DATA, "DNG float: 3 samples a pixel on a mosaic"},
      {"8-bit samples", [](Corvid&, tiff_ifd_t& ifd) { ifd.bits = 8; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: 8 bits a sample"},
      {"33-bit samples", [](Corvid&, tiff_ifd_t& ifd) { ifd.bits = 33; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: 33 bits a sample"},
      {"0-bit samples", [](Corvid&, tiff_ifd_t& ifd) { ifd.bits = 0; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: 0 bits a sample"},
      {"integer samples", [](Corvid&, tiff_ifd_t& ifd) { ifd.sample_format = 1; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: sample format 1, not floating point"},
      {"no memory for the image", [](Corvid& c, tiff_ifd_t&) { c.imgdata.options.max_raw_memory_mb = 0; },
       CORVID_EXC_TOO_BIG, "DNG float: image of 144 bytes above the memory limit"},
      {"tiles of no width",
       [](Corvid& c, tiff_ifd_t&) { c.unpacker_data.tile_width = 0, c.unpacker_data.tile_length = 4; },
       CORVID_EXC_BAD_RAW_DATA, "DNG float: tile size 0x4"},
      {"tiles of no length",
       [](Corvid& c, tiff_ifd_t&) { c.unpacker_data.tile_width = 4, c.unpacker_data.tile_length = 0; },
       CORVID_EXC_BAD_RAW_DATA, "DNG float: tile size 4x0"},
      {"a raw width of 0", [](Corvid& c, tiff_ifd_t&) { c.imgdata.sizes.raw_width = 0; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: raw size of 0"},
      {"a raw height of 0", [](Corvid& c, tiff_ifd_t&) { c.imgdata.sizes.raw_height = 0; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: raw size of 0"},
      {"no directory at the data", [](Corvid&, tiff_ifd_t& ifd) { ifd.offset += 1; }, CORVID_EXC_BAD_RAW_DATA,
       "DNG float: no directory holds the raw data at 0x0"},
  };
  // Each case gets a new fixture, so a change made for one cannot reach the next.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const FloatStrips strips(32, true);
    LoaderFixture fx;
    tiff_ifd_t& ifd = float_setup(fx, 6, 5, 1, 32, INT_MAX, INT_MAX, true);
    strips.set(fx, ifd);
    // The change comes last, over the finished directory, so neither float_setup nor set can
    // overwrite it.
    k.change(fx.corvid(), ifd);
    const int result = fx.run(&Corvid::uncompressed_fp_dng_load_raw);
    if (!k.kind) {
      ASSERT_EQ(result, CORVID_SUCCESS) << fx.kind();
      expect_image(fx.corvid(), strips.image, 1, largest(strips.image), k.what);
    } else {
      EXPECT_NE(result, CORVID_SUCCESS);
      EXPECT_EQ(fx.kind(), k.kind);
      EXPECT_STREQ(fx.corvid().error_reason(), k.reason);
    }
  }
}

// An image of floats that takes the memory limit exactly loads; a row more
// is refused.
TEST(UncompressedFloatDng, AnImageOfTheMemoryLimitLoadsAndOneRowMoreIsRefused) {
  for (int H : {512, 513}) {
    SCOPED_TRACE(H);
    LoaderFixture fx;
    tiff_ifd_t& ifd = float_setup(fx, 512, H, 1, 32, INT_MAX, INT_MAX, true);
    // 512 x 512 x 4 bytes are 1048576, exactly one megabyte of 2^20 bytes, so the limit is
    // inclusive. Row 513 adds 2048 bytes and gives the 1050624 of the message.
    fx.corvid().imgdata.options.max_raw_memory_mb = 1;  // 512 x 512 floats
    // The file holds all the rows in both runs, so the refusal of the taller image cannot come
    // from missing data.
    const std::vector<uint8_t> file((size_t)512 * H * 4, 0);
    ifd.bytes = (long long)file.size();
    fx.file(file);
    const int result = fx.run(&Corvid::uncompressed_fp_dng_load_raw);
    if (H == 512) {
      EXPECT_EQ(result, CORVID_SUCCESS) << fx.corvid().error_reason();
    } else {
      EXPECT_EQ(fx.kind(), CORVID_EXC_TOO_BIG);
      EXPECT_STREQ(fx.corvid().error_reason(), "DNG float: image of 1050624 bytes above the memory limit");
    }
  }
}

// The file stops halfway through the second strip. On several threads the failure of one strip has
// to reach the caller with the same result and kind as on one thread.
TEST(UncompressedFloatDng, RowsPastTheEndOfTheFileAreEndOfData) {
  for (unsigned threads : {1u, 4u}) {
    const FloatStrips strips(32, true, 3);
    LoaderFixture fx;
    tiff_ifd_t& ifd = float_setup(fx, 6, 5, 1, 32, INT_MAX, INT_MAX, true);
    fx.corvid().imgdata.options.dng_tile_threads = threads;
    strips.set(fx, ifd);
    EXPECT_EQ(fx.run(&Corvid::uncompressed_fp_dng_load_raw), CORVID_IO_ERROR) << threads;
    EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
  }
}

// With a maximum of 1.0 the scale is 16383: 0.5 becomes 8191.5 and is cut to 8191, 0.25 becomes
// 4095.75 and is cut to 4095, and -1 is clamped to 0.
TEST(UncompressedFloatDng, IntegerCopyOnRequestReplacesTheFloats) {
  const std::vector<float> image = {1.0f, 0.5f, 0.25f, -1.0f};
  LoaderFixture fx;
  tiff_ifd_t& ifd = float_setup(fx, 4, 1, 1, 32, INT_MAX, INT_MAX, true);
  // Replaces the 0 that float_setup stores to keep the floats, so this must come after that call.
  fx.corvid().imgdata.options.options = 2;
  fx.corvid().imgdata.color.maximum = 1;
  const std::vector<uint8_t> file = plain_float_tile(image, 32, true);
  ifd.bytes = (long long)file.size();
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::uncompressed_fp_dng_load_raw), CORVID_SUCCESS) << fx.kind();
  EXPECT_FALSE(fx.corvid().have_fpdata());
  EXPECT_EQ(fx.raw_rows(1, 4), (std::vector<uint16_t>{16383, 8191, 4095, 0}));
  // The integer copy also moves the white level from the 1 set above to the level the samples were
  // scaled to.
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 16383u);
}

// A DNG of 40 x 36 half floats in four 32 x 32 tiles, plain or Deflate
// (predictor 34894).
std::vector<uint8_t> four_tile_float_dng(const std::vector<float>& image, bool deflate) {
  const int W = 40, H = 36, T = 32;
  // The padding completes four whole 32 x 32 tiles as 64 x 64 values. It is zero, so it cannot
  // raise the maximum from which the scale is taken.
  std::vector<float> padded((size_t)2 * T * 2 * T, 0.0f);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) padded[(size_t)y * 2 * T + x] = image[(size_t)y * W + x];
  std::vector<std::vector<uint8_t>> tiles;
  for (int ty = 0; ty < 2; ty++)
    for (int tx = 0; tx < 2; tx++) {
      const std::vector<float> tile = crop(padded, 2 * T, tx * T, ty * T, T, T, 1);
      // Factor 2 belongs to the predictor 34894 that is written into the directory below for the
      // Deflate form only.
      tiles.push_back(deflate ? deflate_float_tile(tile, T, T, 1, 16, 2) : plain_float_tile(tile, 16, true));
    }
  TiffBuilder tb(true);
  TiffBuilder::Ifd& ifd = tb.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0});
  ifd.add(256, TiffBuilder::LONG, {W});
  ifd.add(257, TiffBuilder::LONG, {H});
  ifd.add(258, TiffBuilder::SHORT, {16});
  // TIFF compression 8 is Deflate and 1 is none; together with sample format 3 below, this decides
  // which float loader is chosen.
  ifd.add(259, TiffBuilder::SHORT, {deflate ? 8 : 1});
  ifd.add(262, TiffBuilder::SHORT, {32803});
  ifd.add(277, TiffBuilder::SHORT, {1});
  if (deflate) ifd.add(317, TiffBuilder::SHORT, {34894});
  ifd.add(339, TiffBuilder::SHORT, {3});
  ifd.addText(271, "Kelmora");
  ifd.addText(272, "Float Fixture");
  ifd.add(33421, TiffBuilder::SHORT, {2, 2});
  ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd.setTiles(T, T, std::move(tiles));
  return tb.build();
}

// Unlike the tests on the fixture, this one goes through opening and parsing a whole file, so it
// also checks the choice of the loader.
TEST(UncompressedFloatDng, FourTilesOpenAndConvertLikeTheirDeflateTwin) {
  // Four tile offsets once chose a four-shot loader for the plain form. The
  // Deflate twin decodes and converts alike on one thread and on four. Read
  // from disk, the tiles are not in memory: the plain ones go a row at a
  // time, each tile to its own corner, the Deflate ones are read in first.
  const std::vector<float> image = source(40 * 36, 9);
  struct Case {
    bool deflate;
    unsigned threads;
    bool disk;
  } cases[] = {{false, 1, false}, {true, 1, false}, {true, 4, false},
               {false, 4, false}, {false, 1, true},  {true, 4, true}};
  // The process number keeps test programs that run at the same time from writing to one another's
  // file.
  const std::string path = testing::TempDir() + "kmo_four_tile_float_" + std::to_string(getpid()) + ".dng";
  // Filled by the first case, plain tiles from memory on one thread, and then compared with all
  // the cases, so that case has to stay first.
  std::vector<uint16_t> want(image.size());
  float first_scale = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.deflate ? "deflate" : "plain") + " on " + std::to_string(k.threads) +
                 (k.disk ? " from disk" : ""));
    // Declared before the Corvid and so destroyed after it: the bytes outlive the object that was
    // opened on them.
    const std::vector<uint8_t> file = four_tile_float_dng(image, k.deflate);
    Corvid c;
    c.imgdata.options.dng_tile_threads = k.threads;
    if (k.disk) {
      {
        // The inner block closes the stream, which flushes it, before the file is opened for
        // reading.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), (std::streamsize)file.size());
      }
      ASSERT_EQ(c.open_file(path.c_str()), CORVID_SUCCESS);
    } else {
      ASSERT_EQ(c.open_buffer(file.data(), file.size()), CORVID_SUCCESS);
    }
    // Asked before unpacking, so that a wrong choice of loader shows by name and not only as wrong
    // samples.
    EXPECT_STREQ(c.unpack_function_name(),
                 k.deflate ? "deflate_dng_load_raw()" : "uncompressed_fp_dng_load_raw()");
    ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
    // The options are left at their defaults here, and the result is an integer image instead of
    // floats.
    ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
    const float scale = c.imgdata.color.float_norm;
    if (!first_scale) {
      first_scale = scale;
      for (size_t i = 0; i < image.size(); i++) {
        // Repeats the conversion by hand: multiply by the recorded scale, cut the fraction, make
        // negative values 0. No source value exceeds 180.75, well below 4096, so the level is
        // scaled and the scale is not 0.
        const float v = image[i] * scale;
        want[i] = v > 0 ? (uint16_t)v : 0;
      }
    }
    EXPECT_GT(scale, 0.0f);
    // Exact equality is meant: the scale follows from the largest value, so tiles, threads or the
    // way of reading must not alter it by a single bit.
    EXPECT_EQ(scale, first_scale);
    EXPECT_EQ(std::vector<uint16_t>(c.imgdata.raw.raw_image, c.imgdata.raw.raw_image + image.size()), want);
  }  std::remove(path.c_str());
}

TEST(UncompressedFloatDng, ZeroTileSizeIsBadRawData) {
  LoaderFixture fx;
  float_setup(fx, 8, 8, 1, 32, 4, 0, true);
  // 8 x 8 floats need 256 bytes and the file has 1024, so the refusal cannot be blamed on a short
  // file.
  fx.file(std::vector<uint8_t>(1024, 0));
  EXPECT_NE(fx.run(&Corvid::uncompressed_fp_dng_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_BAD_RAW_DATA);
}

// Infinities become the largest finite value of their format with the sign kept, and NaN becomes
// 0. The 24-bit format has 7 exponent bits with a bias of 63 and 16 fraction bits: 0xBF8000 has
// exponent 63 and fraction 0.5, so it is -1.5, and its smallest subnormal is 2^(-62-16) = 2^-78.
TEST(FloatConversion, InfinitiesNaNAndSubnormalsOfSixteenAndTwentyFourBits) {
  struct Case {
    unsigned stored;
    float value;
  } half[] = {{0x7C00, 65504.f},
              {0xFC00, -65504.f},
              {0x7E00, 0.f},
              {0x8000, -0.f},
              {0x0001, std::ldexp(1.f, -24)},
              {0x3C00, 1.f}},
    fp24[] = {{0x7F0000, 0x1.ffffp+63f},
              {0x7F0001, 0.f},
              {0x000001, std::ldexp(1.f, -78)},
              {0x3F0000, 1.f},
              {0xBF8000, -1.5f}};
  // The conversions return the bits of a 32-bit float; copying the bytes reinterprets them without
  // breaking the aliasing rules.
  auto as_float = [](unsigned bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  };
  for (const Case& k : half) EXPECT_EQ(as_float(corvid_half_to_float_bits(k.stored)), k.value) << k.stored;
  for (const Case& k : fp24) EXPECT_EQ(as_float(corvid_fp24_to_float_bits(k.stored)), k.value) << k.stored;
  // -0 and 0 compare equal, so the table alone would not notice a lost sign.
  EXPECT_TRUE(std::signbit(as_float(corvid_half_to_float_bits(0x8000))));
}

// The row rules in their plainest form: value k is assembled from byte k of
// each plane (plane 0 the most significant) after every byte adds the one d
// before it, and converted by the scalar conversions.
uint32_t rule_bits(uint32_t v, int bytes) {
  // Four-byte values already are 32-bit floats and pass unchanged, infinities and NaN included.
  return bytes == 2 ? corvid_half_to_float_bits(v) : bytes == 3 ? corvid_fp24_to_float_bits(v) : v;
}

// The largest value counting from `from`. A comparison with NaN is false, so NaN values never
// count, and a row with nothing larger returns `from` itself.
float rule_max(const std::vector<uint32_t>& bits, float from) {
  for (uint32_t b : bits) {
    float f;
    std::memcpy(&f, &b, 4);
    if (f > from) from = f;
  }
  return from;
}

std::vector<uint8_t> random_bytes(size_t n, unsigned seed) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    b = (uint8_t)(seed >> 24);
  }
  return v;
}

// Comparing bits instead of floats lets equal NaN values match and tells -0 from 0, neither of
// which a comparison of floats does.
std::vector<uint32_t> float_bits(const float* v, size_t n) {
  std::vector<uint32_t> bits(n);
  std::memcpy(bits.data(), v, n * 4);
  return bits;
}

// Computes each row twice, by the plain rules here and by corvid_float_predictor_row, and compares
// the undone bytes, the floats and the maximum.
TEST(FloatRows, PredictorRowsFollowTheByteRulesForEveryLayout) {
  // Random bytes give every kind of value: subnormal, infinite and NaN
  // halves and floats among them. Widths below, at and past the sixteen
  // values of a step, and cut by the predictor's factor.
  for (int bytes : {2, 3, 4})
    for (int samples : {1, 3, 4})
      for (int factor : {1, 2, 4})
        for (size_t width : {1, 7, 16, 33, 70, 256}) {
          SCOPED_TRACE(std::to_string(bytes) + " bytes, " + std::to_string(samples) + " samples, factor " +
                       std::to_string(factor) + ", width " + std::to_string(width));
          const size_t values = width * samples;
          std::vector<uint8_t> row = random_bytes(values * bytes, (unsigned)(values * 31 + bytes + factor));
          // The function undoes the differences in the row itself, so the rule works on a copy
          // made beforehand, and the row is compared with it afterwards.
          std::vector<uint8_t> rule = row;
          // Only whole groups of `factor` pixels count towards a plane: width 7 with factor 2 and
          // one sample gives planes of 6 bytes and a distance of 2.
          const size_t d = (size_t)samples * factor, plane = width / factor * factor * samples;
          // The sum runs on from one plane into the next without starting anew. At width 7, factor
          // 2, one sample and two bytes it covers 3 * 2 * 2 = 12 of the 14 bytes and leaves the
          // last two as they are.
          for (size_t i = d; i < width / factor * bytes * d; i++) rule[i] = (uint8_t)(rule[i] + rule[i - d]);
          std::vector<uint32_t> want(values);
          for (size_t k = 0; k < values; k++) {
            uint32_t v = 0;
            // k runs over all the values, also past the shortened plane. With planes of 6, value 6
            // takes bytes 6 and 12, still inside the row of 14.
            for (int p = 0; p < bytes; p++) v = v << 8 | rule[p * plane + k];
            want[k] = rule_bits(v, bytes);
          }
          std::vector<float> out(values);
          const float maximum =
              corvid_float_predictor_row(row.data(), width, samples, factor, bytes, out.data());
          EXPECT_EQ(row, rule);
          EXPECT_EQ(float_bits(out.data(), values), want);
          EXPECT_EQ(maximum, rule_max(want, 0.0f));
        }
}

TEST(FloatRows, PlainRowsFollowTheRulesInBothByteOrders) {
  // Only the first `keep` values are stored; all of them count towards the
  // largest value, which starts from the caller's (here below 0).
  for (int bytes : {2, 3, 4})
    for (bool little : {true, false})
      for (size_t n : {3, 8, 17, 40})
        for (bool negative : {false, true}) {
          // Widths above 5 hold back the last three values, as at the right edge of a tile that
          // reaches past the image: 17 are read and 14 stored.
          const size_t keep = n > 5 ? n - 3 : n;
          SCOPED_TRACE(std::to_string(bytes) + " bytes, " + (little ? "little" : "big") + ", " +
                       std::to_string(n) + (negative ? ", all negative" : ""));
          std::vector<uint8_t> row = random_bytes(n * bytes, (unsigned)(n * 7 + bytes + little));
          // Negative finite values: the sign byte set, the exponent not all ones.
          if (negative)
            for (size_t k = 0; k < n; k++) row[k * bytes + (little ? bytes - 1 : 0)] = 0xBF;
          std::vector<uint32_t> want(n);
          for (size_t k = 0; k < n; k++) {
            uint32_t v = 0;
            // The value is built from its most significant byte down, so little-endian data are
            // read from the last byte of each value backwards.
            for (int i = 0; i < bytes; i++) v = v << 8 | row[k * bytes + (little ? bytes - 1 - i : i)];
            want[k] = rule_bits(v, bytes);
          }
          // The 7.0 marks places that were not written; the first one after the stored values must
          // still hold it.
          std::vector<float> out(n, 7.0f);
          // The start below 0 shows that the function does not begin again at 0. Two-byte values
          // with the sign byte 0xBF lie between -2 and -1.75, so for those rows the answer stays
          // -1.
          const float maximum = corvid_plain_float_row(row.data(), bytes, little, n, keep, out.data(), -1.0f);
          EXPECT_EQ(float_bits(out.data(), keep), std::vector<uint32_t>(want.begin(), want.begin() + keep));
          EXPECT_EQ(out[keep < n ? keep : n - 1], keep < n ? 7.0f : out[n - 1]);
          // `want` holds all n values, so a largest value among the three that are not stored must
          // still be reported.
          EXPECT_EQ(maximum, rule_max(want, -1.0f));
        }
}

// Expected codes are not written down: zlib's uncompress is run on the same input, and its answer
// is what corvid_inflate must give.
TEST(FloatRows, InflateAnswersAsZlibDoes) {
  // Whatever the stream, the result code and the bytes written are zlib's:
  // whole streams, streams cut short, damaged ones, and ones longer than the
  // room given (whose first bytes the DNG host still takes).
  std::vector<uint8_t> plain = random_bytes(5000, 3);
  for (size_t i = 0; i < plain.size(); i += 3) plain[i] = 0;  // compressible
  // compressBound is an upper limit for the buffer. compress then puts the real size into
  // packed_size, and the vector is cut to it so that no unused bytes follow the stream.
  uLongf packed_size = compressBound((uLong)plain.size());
  std::vector<uint8_t> packed(packed_size);
  ASSERT_EQ(compress(packed.data(), &packed_size, plain.data(), (uLong)plain.size()), Z_OK);
  packed.resize(packed_size);
  std::vector<uint8_t> damaged = packed, bad_header = packed, trailing = packed;
  damaged[packed.size() / 2] ^= 0x5A;
  // The low four bits of a zlib stream's first byte name the method, which must be 8; 0x79 has 9
  // there, so the header is refused.
  bad_header[0] = 0x79;
  trailing.insert(trailing.end(), 100, 0xEE);
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    size_t room;
  } cases[] = {{"whole", packed, plain.size()},
               {"more room than needed", packed, plain.size() + 100},
               {"bytes after the stream", trailing, plain.size()},
               {"cut short", std::vector<uint8_t>(packed.begin(), packed.end() - 9), plain.size()},
               {"damaged", damaged, plain.size()},
               {"not a zlib header", bad_header, plain.size()},
               {"room for part of it", packed, plain.size() - 1000},
               {"empty", {}, plain.size()}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> zlib_out(k.room, 0), ours(k.room, 0);
    // On input this is the room and on return the number of bytes written, so it has to be set
    // again for each case.
    uLongf zlib_written = (uLongf)k.room;
    const int zlib_result =
        uncompress(zlib_out.data(), &zlib_written, k.stream.data(), (uLong)k.stream.size());
    size_t written = 0;
    EXPECT_EQ(corvid_inflate(k.stream.data(), k.stream.size(), ours.data(), k.room, &written), zlib_result);
    // ASSERT, because the comparison after it reads this many bytes from both buffers.
    ASSERT_EQ(written, (size_t)zlib_written);
    EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + (long)written, zlib_out.begin()));
  }
}

TEST(FloatConversion, IntegerCopyClampsOutOfRangeValuesAndScalesLevels) {
  Corvid c;
  corvid_image_sizes_t& S = c.imgdata.sizes;
  S.raw_width = 7;
  S.raw_height = 1;
  const float inf = std::numeric_limits<float>::infinity();
  // Allocated by the Corvid, since the buffer becomes its raw_alloc below and belongs to it from
  // then on.
  auto* img = static_cast<float*>(c.malloc(7 * sizeof(float)));
  // In order: NaN gives 0, +infinity and 1e9 the largest 16-bit value, -infinity and -5 give 0.
  // The scale of 8191.5 turns 0.5 into 4095.75, cut to 4095, and 2 into 16383.
  const float in[7] = {std::nanf(""), inf, -inf, 1e9f, -5.f, 0.5f, 2.f};
  std::memcpy(img, in, sizeof in);
  c.imgdata.raw.raw_alloc = img;
  c.imgdata.raw.float_image = img;
  c.imgdata.color.maximum = 1;
  c.imgdata.color.float_maximum = 2;  // level 2: scaled by 16383 / 2
  c.imgdata.color.black = 2;
  c.imgdata.color.black_table[0] = 4;
  c.imgdata.color.black_table[4] = 2;  // pattern size entries keep their values
  // The arguments are the lowest and highest level left alone and the level that others are scaled
  // to. Black levels take the same factor: 2 becomes 16383 and 4 becomes 32766.
  c.convertFloatToInt(4096, 32767, 16383);
  ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
  EXPECT_FALSE(c.have_fpdata());
  const uint16_t want[7] = {0, 65535, 0, 65535, 0, 4095, 16383};
  for (int i = 0; i < 7; i++) EXPECT_EQ(c.imgdata.raw.raw_image[i], want[i]) << i;
  EXPECT_EQ(c.imgdata.color.maximum, 16383u);
  EXPECT_FLOAT_EQ(c.imgdata.color.float_norm, 16383.f / 2);
  EXPECT_EQ(c.imgdata.color.black, 16383u);
  EXPECT_EQ(c.imgdata.color.black_table[0], 32766u);
  EXPECT_EQ(c.imgdata.color.black_table[4], 2u);
  // The pitch goes from four bytes a sample to two: 7 * 2 = 14.
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, 14u);
}

// A level of 10000.7 lies between 4096 and 32767, so the values only lose their fraction, and
// float_norm stays 0 as the sign that nothing was scaled.
TEST(FloatConversion, LevelInsideTheRangeIsNotScaled) {
  Corvid c;
  c.imgdata.sizes.raw_width = 2;
  c.imgdata.sizes.raw_height = 1;
  auto* img = static_cast<float*>(c.malloc(2 * sizeof(float)));
  img[0] = 10000.7f;
  img[1] = 3.2f;
  c.imgdata.raw.raw_alloc = img;
  c.imgdata.raw.float_image = img;
  c.imgdata.color.float_maximum = 10000.7f;
  c.convertFloatToInt(4096, 32767, 16383);
  EXPECT_EQ(c.imgdata.color.float_norm, 0.f);
  EXPECT_EQ(c.imgdata.raw.raw_image[0], 10000);
  EXPECT_EQ(c.imgdata.raw.raw_image[1], 3);
}

// Levels from 4096 to 32767 keep their scale, others are brought to 16383;
// one, three and four samples a pixel become the matching integer image,
// converted in the float buffer or into a new one.
TEST(FloatConversion, EverySampleCountAndLevelEndsInTheIntegerImageOfItsShape) {
  // The levels sit on both sides of each limit: 4096 and 32767 are kept, 4095 and 32768 are
  // scaled.
  struct Case {
    int samples;
    bool in_place;
    float level;
    bool scaled;
  } cases[] = {{1, false, 4096.f, false}, {3, false, 32767.f, false}, {4, true, 32768.f, true},
               {3, true, 4095.f, true},   {4, false, 40000.f, true},  {1, true, 20000.f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.samples << " samples, level " << k.level
                                    << (k.in_place ? " in place" : ""));
    Corvid c;
    c.imgdata.sizes.raw_width = 5;
    c.imgdata.sizes.raw_height = 3;
    const size_t n = 15 * (size_t)k.samples;
    auto* img = static_cast<float*>(c.malloc(n * sizeof(float)));
    std::vector<float> in(n);
    // The values climb from 0.25 to just below the level. For one sample and level 4096 the last
    // is 4096 * 14 / 15 + 0.25, about 3823.2.
    for (size_t i = 0; i < n; i++) in[i] = k.level * (float)i / (float)n + 0.25f;
    std::copy(in.begin(), in.end(), img);
    // When raw_alloc is the float buffer itself, the result is written over it. With an unrelated
    // block there, the conversion has to provide a new buffer.
    c.imgdata.raw.raw_alloc = k.in_place ? img : c.malloc(16);
    // Only one of the three pointers is set, and which one tells the conversion the number of
    // samples a pixel.
    c.imgdata.raw.float_image = k.samples == 1 ? img : nullptr;
    c.imgdata.raw.float3_image = k.samples == 3 ? reinterpret_cast<float(*)[3]>(img) : nullptr;
    c.imgdata.raw.float4_image = k.samples == 4 ? reinterpret_cast<float(*)[4]>(img) : nullptr;
    c.imgdata.color.maximum = 1;
    c.imgdata.color.float_maximum = k.level;
    c.convertFloatToInt(4096, 32767, 16383);
    const corvid_raw_buffers_t& R = c.imgdata.raw;
    const uint16_t* out = k.samples == 1   ? R.raw_image
                          : k.samples == 3 ? &R.color3_image[0][0]
                                           : &R.color4_image[0][0];
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(R.raw_image != nullptr, k.samples == 1);
    EXPECT_EQ(R.color3_image != nullptr, k.samples == 3);
    EXPECT_EQ(R.color4_image != nullptr, k.samples == 4);
    EXPECT_FALSE(c.have_fpdata());
    EXPECT_EQ((const void*)out == (const void*)img, k.in_place);
    // Either way raw_alloc ends up as the block that holds the integer image.
    EXPECT_EQ((const void*)out, R.raw_alloc);
    const float scale = k.scaled ? 16383.f / k.level : 1.f;
    EXPECT_FLOAT_EQ(c.imgdata.color.float_norm, k.scaled ? scale : 0.f);
    // An unscaled image keeps the white level it had, here 1, and reports a factor of 0 instead of
    // 1.
    EXPECT_EQ(c.imgdata.color.maximum, k.scaled ? 16383u : 1u);
    EXPECT_EQ(c.imgdata.sizes.raw_pitch, 10u * (unsigned)k.samples);
    for (size_t i = 0; i < n; i++) ASSERT_EQ(out[i], (uint16_t)(in[i] * scale)) << i;
  }
}

// The answer comes from the directory whose offset equals the data offset, not from any directory
// with float samples: 200 finds the second one, 100 the first, which has no float format, and 300
// matches none and gives false.
TEST(FloatQueries, FloatingPointOnlyForTheRawDirectoryOfFormatThree) {
  Corvid c;
  c.unpacker_data.ifd_count = 2;
  c.ifds[0].offset = 100;
  c.ifds[1].offset = 200;
  c.ifds[1].sample_format = 3;
  c.unpacker_data.data_offset = 200;
  EXPECT_TRUE(c.is_floating_point());
  c.unpacker_data.data_offset = 100;
  EXPECT_FALSE(c.is_floating_point());
  c.unpacker_data.data_offset = 300;
  EXPECT_FALSE(c.is_floating_point());
}

}  // namespace
