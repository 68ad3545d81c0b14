/*
 * Checks the loader for tiled Sony YCbCr lossless JPEG, and the decompressor that reads its tile
 * headers, against tiles built in memory. ycc_image makes sample planes and codes them into a
 * file, setup hands that file and the tile layout to a LoaderFixture, and the tests compare the
 * loader's pixels with the same planes. The failure tests start from a sound stream and change a
 * few bytes, either through run_tile, which runs the whole loader, or directly on the
 * decompressor, whose state is then read. Changes that locate a segment do so by its marker, so
 * they depend on the segment layout that sony_ycc_tile writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/sony_ycc_decompressor.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/sony_writers.h"

namespace {

using kmo::test::LoaderFixture;
using kmo::test::values;

// Planes of one image and its tiles as a file: the tile offsets at 0, the
// byte counts after them, then the streams (big-endian tables).
struct YccImage {
  // After ycc_image these are the sizes rounded up to whole tiles, not the visible image; tw and
  // tl are one tile's width and length. v is how many rows share a chroma sample: 1 for 4:2:2, 2
  // for 4:2:0.
  int width, height, tw, tl, v;
  std::vector<uint16_t> y, cb, cr;  // whole image: y per pixel, chroma per block
  std::vector<uint8_t> file;
  long long counts_at = 0;
};

// Two columns and v rows share one sample, and a plane row holds width / 2 of them. With width 16
// and v 2, pixel (3, 5) reads index 1 * 8 + 2 = 10. The width has to be the padded one, since that
// is the stride of the planes.
uint16_t chroma_at(const YccImage& im, const std::vector<uint16_t>& p, int r, int c) {
  return p[(size_t)(r / im.v) * (im.width / 2) + c / 2];
}

// Needs an even tw and a tl divisible by v, so that no chroma block straddles two tiles. A width
// of 12 in tiles of 8 is padded to 16.
YccImage ycc_image(int width, int height, int tw, int tl, int v, unsigned seed) {
  YccImage im{width, height, tw, tl, v, {}, {}, {}, {}, 0};
  // Tiles are coded whole: the planes cover every tile fully.
  const int fw = (width + tw - 1) / tw * tw, fh = (height + tl - 1) / tl * tl;
  // Set before the tile loop, because chroma_at takes its row stride from im.width.
  im.width = fw;
  im.height = fh;
  im.y = values((size_t)fw * fh, 14, seed);
  im.cb = values((size_t)(fw / 2) * (fh / v), 14, seed + 1);
  im.cr = values((size_t)(fw / 2) * (fh / v), 14, seed + 2);
  std::vector<std::vector<uint8_t>> tiles;
  // Tiles go left to right, then down, and the offset and count tables keep that order.
  for (int r0 = 0; r0 < height; r0 += tl)
    for (int c0 = 0; c0 < width; c0 += tw) {
      std::vector<uint16_t> ty, tcb, tcr;
      for (int r = 0; r < tl; r++)
        for (int c = 0; c < tw; c++) ty.push_back(im.y[(size_t)(r0 + r) * fw + c0 + c]);
      // Steps by whole chroma blocks, so each shared sample is coded once.
      for (int r = 0; r < tl; r += v)
        for (int c = 0; c < tw; c += 2) {
          tcb.push_back(chroma_at(im, im.cb, r0 + r, c0 + c));
          tcr.push_back(chroma_at(im, im.cr, r0 + r, c0 + c));
        }
      tiles.push_back(kmo::test::sony_ycc_tile(ty, tcb, tcr, tw, tl, v));
    }
  auto put32 = [&](uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) im.file.push_back((uint8_t)(x >> s));
  };
  // Each table takes 4 bytes a tile: with four tiles the counts start at 16 and the first stream
  // at 32.
  im.counts_at = 4 * (long long)tiles.size();
  uint32_t at = (uint32_t)(8 * tiles.size());
  for (const auto& t : tiles) put32(at), at += (uint32_t)t.size();
  for (const auto& t : tiles) put32((uint32_t)t.size());
  for (const auto& t : tiles) im.file.insert(im.file.end(), t.begin(), t.end());
  return im;
}

// raw_width and raw_height are the visible size, which may be smaller than the padded planes in
// im. The loader finds the byte counts through data_size, so that field carries a file position
// here.
void setup(LoaderFixture& fx, const YccImage& im, int raw_width, int raw_height, unsigned specials) {
  fx.geometry(raw_width, raw_height);
  fx.pattern(0, 3);
  Corvid& c = fx.corvid();
  c.unpacker_data.tile_width = im.tw;
  c.unpacker_data.tile_length = im.tl;
  c.unpacker_data.data_size = im.counts_at;
  c.imgdata.options.specials = specials;
  fx.file(im.file, 0);
}

// Drops the fraction rather than rounding. The bounds are tested before the cast because
// converting a float outside the range of uint16_t is undefined.
uint16_t clamp16(float v) { return v <= 0 ? 0 : v >= 65535 ? 65535 : (uint16_t)v; }

TEST(SonyYcbcrLoadRaw, TilesIn422And420AsRgbAndAsYcbcr) {
  // 12 x 8 in 8 x 4 tiles: the right tiles reach past the image.
  const int w = 12, h = 8;
  for (int v : {1, 2})
    for (unsigned specials : {0u, 0x40u, 0xC0u}) {
      SCOPED_TRACE(testing::Message() << "v " << v << " specials " << specials);
      const YccImage im = ycc_image(w, h, 8, 4, v, 3 + v);
      LoaderFixture fx;
      setup(fx, im, w, h, specials);
      ASSERT_EQ(fx.run(&Corvid::sony_ycbcr_load_raw), CORVID_SUCCESS) << fx.kind();
      EXPECT_EQ(fx.data_errors(), 0);
      for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
          const uint16_t* p = fx.pixel(r, c);
          const int y = im.y[(size_t)r * im.width + c];
          const int cb = chroma_at(im, im.cb, r, c), cr = chroma_at(im, im.cr, r, c);
          if (!specials) {
            // Compared exactly, truncation included. For y 1000, cb 16383 and cr 16283, fb is 0
            // and fr is -100, which gives red 859 (from 859.8), green 1071 and blue 1000.
            const float fb = cb - 16383.f, fr = cr - 16383.f;
            ASSERT_EQ(p[0], clamp16(y + 1.402f * fr)) << r << "," << c;
            ASSERT_EQ(p[1], clamp16(y - 0.34414f * fb - 0.71414f * fr));
            ASSERT_EQ(p[2], clamp16(y + 1.772f * fb));
            continue;
          }
          ASSERT_EQ(p[0], y);
          // With 0x40 every pixel carries its block's chroma; with 0xC0 only the top left pixel of
          // a block does and the others hold 0. So pixel (1, 0) has chroma when v is 1 and none
          // when v is 2.
          const bool chroma = specials == 0x40 || (c % 2 == 0 && r % v == 0);
          // The offset of 8192 is taken off and the result stops at 0: 9000 is stored as 808, 8000
          // as 0.
          ASSERT_EQ(p[1], chroma ? std::max(0, cb - 8192) : 0) << r << "," << c;
          ASSERT_EQ(p[2], chroma ? std::max(0, cr - 8192) : 0);
        }
      const corvid_colordata_t& C = fx.corvid().imgdata.color;
      // The levels follow the output form, not the subsampling: both YCbCr modes share one pair.
      EXPECT_EQ(C.maximum, specials ? 18091u : 17536u);
      EXPECT_EQ(C.black, specials ? 0u : 1024u);
    }
}

// One 8 x 4 4:2:2 tile whose stream is changed before the loader reads it.
int run_tile(const std::function<void(std::vector<uint8_t>&)>& change, int* errors = nullptr, int tw = 8,
             int raw_width = 8, std::string* reason = nullptr) {
  // A single tile has one offset and one count, so its stream starts at byte 8.
  YccImage im = ycc_image(8, 4, 8, 4, 1, 9);
  std::vector<uint8_t> tile(im.file.begin() + 8, im.file.end());
  change(tile);
  im.file.resize(8);
  // The count is rewritten to the changed size, so a shortened tile ends by its own count while
  // the file still has bytes after it.
  for (int i = 0; i < 4; i++) im.file[4 + i] = (uint8_t)(tile.size() >> (24 - 8 * i));
  im.file.insert(im.file.end(), tile.begin(), tile.end());
  im.file.resize(im.file.size() + 16, 0);  // the file goes on after the tile
  // Changed only after the stream is coded, so the layout can disagree with a frame that is itself
  // sound.
  im.tw = tw;
  LoaderFixture fx;
  setup(fx, im, raw_width, 4, 0);
  const int r = fx.run(&Corvid::sony_ycbcr_load_raw);
  if (errors) *errors = fx.data_errors();
  if (reason) *reason = fx.corvid().error_reason();
  // 0 means the loader succeeded, perhaps with data errors, which is why callers interested in
  // those pass errors as well.
  return r == CORVID_SUCCESS ? 0 : fx.kind();
}

// Finds the first match by plain byte search, without walking the segments, and gives t.size()
// when there is none. The callers use the result as an index at once, so the marker has to be
// present.
size_t find_marker(const std::vector<uint8_t>& t, uint8_t code) {
  for (size_t i = 0; i + 1 < t.size(); i++)
    if (t[i] == 0xFF && t[i + 1] == code) return i;
  return t.size();
}

// Offsets count from the marker: two bytes of marker, two of length, then the content at +4. In a
// frame segment +4 is the precision and +11 the first component's sampling. The 0x8 in each reason
// is where the tile's stream starts in the file.
TEST(SonyYcbcrLoadRaw, BadHeadersAndLayoutsAreCorruptData) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* reason;  // a header the decompressor refuses is no 3-component frame
  } cases[] = {
      {"frame 0xC0", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 1] = 0xC0; },
       "Sony YCbCr tile 0: not a 3-component frame at 0x8"},
      {"table class 1", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC4) + 4] = 0x10; },
       "Sony YCbCr tile 0: not a 3-component frame at 0x8"},
      {"quantisation segment", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC4) + 1] = 0xDB; },
       "Sony YCbCr tile 0: not a 3-component frame at 0x8"},
      {"no start of image", [](std::vector<uint8_t>& t) { t[1] = 0xD9; },
       "Sony YCbCr tile 0: not a 3-component frame at 0x8"},
      {"precision 8", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 4] = 8; },
       "Sony YCbCr tile 0: not a 3-component frame at 0x8"},
      {"header cut short", [](std::vector<uint8_t>& t) { t.resize(find_marker(t, 0xC4) + 10); },
       "Sony YCbCr tile 0: frame reads past its data at 0x8"},
      {"4:4:4 sampling", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 11] = 0x11; },
       "Sony YCbCr tile 0: frame cannot be decoded at 0x8"},
  };
  for (const Case& k : cases) {
    std::string reason;
    EXPECT_EQ(run_tile(k.change, nullptr, 8, 8, &reason), CORVID_EXC_CORRUPT_DATA) << k.what;
    EXPECT_EQ(reason, k.reason) << k.what;
  }
  // The stream stays sound here, so only the tile layout can cause the refusal.
  auto none = [](std::vector<uint8_t>&) {};
  EXPECT_EQ(run_tile(none, nullptr, 0), CORVID_EXC_CORRUPT_DATA) << "tile width 0";
  EXPECT_EQ(run_tile(none, nullptr, 9, 8), CORVID_EXC_CORRUPT_DATA) << "tile wider than the image";
}

// The state the tile decompressor's header reading ends in, for each way a
// header can be wrong.
TEST(SonyYcbcrDecompressor, EachBadHeaderEndsInItsState) {
  const YccImage im = ycc_image(8, 4, 8, 4, 1, 9);
  // The decompressor gets the bare stream, without the two 4-byte table entries before it.
  const std::vector<uint8_t> good(im.file.begin() + 8, im.file.end());
  using D = Corvid_LjpegDecompressor;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    int state;
  } cases[] = {
      {"as it is", [](std::vector<uint8_t>&) {}, D::kReady},
      {"no start of image", [](std::vector<uint8_t>& t) { t[0] = 0; }, D::kNoStartOfImage},
      {"start of image alone", [](std::vector<uint8_t>& t) { t.resize(2); }, D::kNoScan},
      {"no marker after the start",
       [](std::vector<uint8_t>& t) {
         t.assign({0xFF, 0xD8, 0, 0, 0});
       },
       D::kNoScan},
      {"end of image first",
       [](std::vector<uint8_t>& t) {
         t.assign({0xFF, 0xD8, 0xFF, 0xD9, 0, 0});
       },
       D::kNoScan},
      {"precision 11", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 4] = 11; }, D::kBadPrecision},
      // The frame reader itself refuses a precision above 16.
      {"precision 17", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 4] = 17; }, D::kBadFrame},
      {"table class 1", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC4) + 4] = 0x10; }, D::kBadHuffman},
      {"table of no length", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC4) + 3] = 1; },
       D::kBadHuffman},
      // A segment may hold several tables one after another; its length
      // must cover each table whole.
      {"two tables in one segment",
       [](std::vector<uint8_t>& t) {
         const size_t at = find_marker(t, 0xC4);
         // The length counts its own two bytes but not the marker, so the table runs from at + 4
         // up to at + 2 + length.
         const size_t length = (size_t)t[at + 2] << 8 | t[at + 3];
         std::vector<uint8_t> table(t.begin() + (long)at + 4, t.begin() + (long)(at + 2 + length));
         // Class 0, index 1: the copy gets an index of its own.
         table[0] = 0x01;
         t.insert(t.begin() + (long)at + 4, table.begin(), table.end());
         // The insertion happened behind the length bytes, so they have not moved. A length of 24
         // covers a table of 22 bytes and becomes 46.
         t[at + 2] = (uint8_t)((length + table.size()) >> 8);
         t[at + 3] = (uint8_t)(length + table.size());
       },
       D::kReady},
      {"table one byte longer than its segment", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC4) + 3] -= 1; },
       D::kBadHuffman},
      {"quantisation segment", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC4) + 1] = 0xDB; },
       D::kQuantisation},
      {"frame of five components", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 9] = 5; }, D::kBadFrame},
      {"frame length one byte short", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 3] -= 1; },
       D::kBadFrame},
      // The scan must name every frame component, by its identifier, with
      // a table selector of one byte's two halves.
      {"scan of two components", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xDA) + 4] = 2; }, D::kBadScan},
      {"scan of an unknown component", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xDA) + 5] = 9; },
       D::kBadScan},
      {"scan table selector 0x40", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xDA) + 6] = 0x40; },
       D::kBadScan},
      // With the frame's marker made an application segment, the scan
      // comes before any frame.
      {"scan without a frame", [](std::vector<uint8_t>& t) { t[find_marker(t, 0xC3) + 1] = 0xE1; }, D::kBadScan},
  };
  for (const Case& k : cases) {
    // Every case changes a fresh copy, so no change carries over to the next.
    std::vector<uint8_t> t = good;
    k.change(t);
    // Construction alone reads the header; no sample has to be decoded before the state is known.
    Corvid_SonyYCC_Decompressor d(t.data(), (unsigned)t.size());
    EXPECT_EQ(d.state, k.state) << k.what;
  }
}

TEST(SonyYcbcrLoadRaw, MoreThan1024TilesAreCorruptData) {
  const YccImage im = ycc_image(8, 4, 8, 4, 1, 1);
  LoaderFixture fx;
  setup(fx, im, 2050, 4, 0);
  // Set after setup, which would otherwise put back the 8 from im. 2050 columns in tiles of 2, one
  // tile high, are one tile over the limit.
  fx.corvid().unpacker_data.tile_width = 2;  // 1025 tiles across
  EXPECT_NE(fx.run(&Corvid::sony_ycbcr_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
}

TEST(SonyYcbcrLoadRaw, CodedDataEndingInsideATileIsOneDataError) {
  // Starts at -1 so that a count that was never written cannot pass for 0.
  int errors = -1;
  // The end-of-image marker after a complete tile is normal.
  EXPECT_EQ(run_tile([](std::vector<uint8_t>&) {}, &errors), 0);
  EXPECT_EQ(errors, 0);
  // The lost bytes count as one error however many samples they held, and the load still succeeds.
  EXPECT_EQ(run_tile([](std::vector<uint8_t>& t) { t.resize(t.size() - 30); }, &errors), 0);
  EXPECT_EQ(errors, 1);
}

TEST(SonyYcbcrLoadRaw, ATileReachingPastTheFileEndsTheData) {
  YccImage im = ycc_image(8, 4, 8, 4, 1, 2);
  {
    LoaderFixture fx;
    std::vector<uint8_t> file = im.file;
    // Byte 7 is the low byte of the only count. Nothing follows the stream in this file, unlike in
    // run_tile, so one byte more already passes its end and the load fails instead of counting a
    // data error.
    file[7] = (uint8_t)(file[7] + 1);  // count one byte past the end
    im.file = file;
    setup(fx, im, 8, 4, 0);
    EXPECT_EQ(fx.run(&Corvid::sony_ycbcr_load_raw), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
  }
}

}  // namespace
