#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host_tiles.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/jxl_encoder.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/samples.h"

namespace {

using kmo::test::TiffBuilder;

// A lossless one-channel 16-bit JPEG XL codestream of w x h samples.
std::vector<uint8_t> encode_jxl(const std::vector<uint16_t>& px, uint32_t w, uint32_t h) {
  std::vector<uint8_t> out = kmo::test::encodeJxl(px, w, h, 1);
  EXPECT_FALSE(out.empty());
  return out;
}

// A one-plane CFA DNG of w x h in the byte order; `data` adds its tiles or
// strips and any further tags.
std::vector<uint8_t> cfa_dng(bool little, uint32_t w, uint32_t h, uint32_t compression, uint32_t bits, long white,
                             const std::function<void(TiffBuilder::Ifd&)>& data) {
  TiffBuilder b(little);
  TiffBuilder::Ifd& ifd = b.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0})
      .add(256, TiffBuilder::LONG, {w})
      .add(257, TiffBuilder::LONG, {h})
      .add(258, TiffBuilder::SHORT, {bits})
      .add(259, TiffBuilder::SHORT, {compression})
      .add(262, TiffBuilder::SHORT, {32803})
      .addText(271, "Canon")
      .addText(272, "EOS 6D")
      .add(277, TiffBuilder::SHORT, {1})
      .add(33421, TiffBuilder::SHORT, {2, 2})
      .addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2})
      .addBytes(50706, TiffBuilder::BYTE, {1, 7, 0, 0})
      .add(50717, TiffBuilder::LONG, {white});
  data(ifd);
  return b.build();
}

// A little-endian one from tiles of tw x th, with extra tags.
std::vector<uint8_t> tiled_dng(uint32_t w, uint32_t h, uint32_t tw, uint32_t th, uint32_t compression,
                               uint32_t bits, std::vector<std::vector<uint8_t>> tiles,
                               const std::function<void(TiffBuilder::Ifd&)>& more = nullptr,
                               long white = 4095) {
  return cfa_dng(true, w, h, compression, bits, white, [&](TiffBuilder::Ifd& ifd) {
    ifd.setTiles(tw, th, std::move(tiles));
    if (more) more(ifd);
  });
}

std::vector<uint8_t> jxl_dng(const std::vector<uint16_t>& px, uint32_t w, uint32_t h,
                             uint32_t tw = 0, uint32_t th = 0) {
  return tiled_dng(w, h, tw ? tw : w, th ? th : h, 52546, 16, {encode_jxl(px, w, h)}, nullptr, 65535);
}

TEST(DngHost, JpegXlTilesDecodeToTheRawBuffer) {
  const uint32_t w = 64, h = 32;
  std::vector<uint16_t> px(w * h);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)(i * 31);
  const std::vector<uint8_t> file = jxl_dng(px, w, h);
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  ASSERT_EQ(c.imgdata.sizes.raw_width, w);
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x20000u);
  ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
  for (size_t i = 0; i < px.size(); i += 37) EXPECT_EQ(c.imgdata.raw.raw_image[i], px[i]) << i;

  Corvid none;  // without a host the loader placeholder refuses the data
  ASSERT_EQ(none.open_buffer(file.data(), file.size()), 0);
  EXPECT_EQ(none.unpack(), CORVID_FILE_UNSUPPORTED);
}

uint16_t value_at(uint32_t r, uint32_t c) { return (uint16_t)((r * 613 + c * 97 + (r * c) % 13) & 0xFFF); }

// Tiles of value_at() over w x h, each through `code`.
std::vector<std::vector<uint8_t>> make_tiles(uint32_t w, uint32_t h, uint32_t tw, uint32_t th,
                                             const std::function<std::vector<uint8_t>(std::vector<uint16_t>)>& code) {
  std::vector<std::vector<uint8_t>> tiles;
  for (uint32_t y = 0; y < h; y += th)
    for (uint32_t x = 0; x < w; x += tw) {
      std::vector<uint16_t> t((size_t)tw * th, 0);
      for (uint32_t r = 0; r < th; r++)
        for (uint32_t c = 0; c < tw; c++)
          if (y + r < h && x + c < w) t[(size_t)r * tw + c] = value_at(y + r, x + c);
      tiles.push_back(code(t));
    }
  return tiles;
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& in) {
  uLongf n = compressBound((uLong)in.size());
  std::vector<uint8_t> out(n);
  EXPECT_EQ(compress(out.data(), &n, in.data(), (uLong)in.size()), Z_OK);
  out.resize(n);
  return out;
}

// Unpacks through our host (sent there by `flags`) and checks every sample
// against value_at(), of which files of fewer bits hold the low bits.
void expect_host_decodes(const std::vector<uint8_t>& file, uint32_t w, uint32_t h, unsigned flags = 0x10,
                         uint16_t mask = 0xFFFF) {
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  c.imgdata.options.dng_sdk_flags = flags;
  ASSERT_TRUE(c.valid_for_dngsdk());
  ASSERT_EQ(c.try_dngsdk(), 0);
  ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
  size_t wrong = 0;
  for (uint32_t r = 0; r < h; r++)
    for (uint32_t col = 0; col < w; col++) wrong += c.imgdata.raw.raw_image[(size_t)r * w + col] != (value_at(r, col) & mask);
  EXPECT_EQ(wrong, 0u);
}

// The host, sent the file, refuses it and leaves no raw image: the loader
// takes it instead.
void expect_host_refuses(const std::vector<uint8_t>& file) {
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  c.imgdata.options.dng_sdk_flags = 0x10;
  EXPECT_NE(c.try_dngsdk(), 0);
  EXPECT_EQ(c.imgdata.raw.raw_image, nullptr);
}

// The floats the host hands out for a floating-point file, kept as floats;
// none when it refuses the file.
std::vector<float> host_floats(const std::vector<uint8_t>& file, size_t count) {
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  if (c.open_buffer(file.data(), file.size()) != 0) return {};
  c.imgdata.options.dng_sdk_flags = 1;
  c.imgdata.options.options &= ~2u;  // keep the floats
  if (c.try_dngsdk() != 0 || !c.imgdata.raw.float_image) return {};
  return std::vector<float>(c.imgdata.raw.float_image, c.imgdata.raw.float_image + count);
}

TEST(DngHost, DeflateAndLosslessJpegTilesDecode) {
  const uint32_t w = 40, h = 30, tw = 16, th = 16;  // edge tiles hang over
  // Deflate with horizontal differences (factor 1, 2 and 4), little-endian words.
  for (uint32_t predictor : {2u, 34892u, 34893u}) {
    SCOPED_TRACE(predictor);
    const uint32_t f = predictor == 2 ? 1 : predictor == 34892 ? 2 : 4;
    auto code = [&](std::vector<uint16_t> t) {
      for (uint32_t r = 0; r < th; r++)
        for (uint32_t c = tw; c-- > f;) t[r * tw + c] = (uint16_t)(t[r * tw + c] - t[r * tw + c - f]);
      std::vector<uint8_t> bytes;
      for (uint16_t v : t) bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)});
      return deflate(bytes);
    };
    expect_host_decodes(tiled_dng(w, h, tw, th, 8, 16, make_tiles(w, h, tw, th, code),
                                  [&](TiffBuilder::Ifd& d) { d.add(317, TiffBuilder::SHORT, {predictor}); }),
                        w, h);
  }
  auto ljpeg = [&](std::vector<uint16_t> t) {
    kmo::test::LjpegParams p;
    p.width = tw, p.height = th, p.precision = 12, p.predictor = 1, p.dng = true;
    return kmo::test::encode_ljpeg(p, t);
  };
  expect_host_decodes(tiled_dng(w, h, tw, th, 7, 12, make_tiles(w, h, tw, th, ljpeg)), w, h);
}

// Integer tiles with a predictor the host does not know are refused and
// left to the loader.
TEST(DngHost, IntegerTilesOfAnUnknownPredictorAreRefused) {
  const uint32_t w = 40, h = 30, tw = 16, th = 16;
  auto plain = [&](std::vector<uint16_t> t) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : t) bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)});
    return bytes;
  };
  for (uint32_t predictor : {3u, 34894u}) {
    SCOPED_TRACE(predictor);
    expect_host_refuses(tiled_dng(w, h, tw, th, 1, 16, make_tiles(w, h, tw, th, plain),
                                  [&](TiffBuilder::Ifd& d) { d.add(317, TiffBuilder::SHORT, {predictor}); }));
  }
}

TEST(DngHost, PlainTilesDecodeInEitherByteOrder) {
  const uint32_t w = 40, h = 30, tw = 16, th = 16;  // edge tiles hang over
  for (bool little : {true, false})
    for (uint32_t predictor : {1u, 2u}) {
      SCOPED_TRACE(std::string(little ? "little-endian" : "big-endian") + ", predictor " +
                   std::to_string(predictor));
      auto code = [&](std::vector<uint16_t> t) {
        if (predictor == 2)
          for (uint32_t r = 0; r < th; r++)
            for (uint32_t c = tw; c-- > 1;) t[r * tw + c] = (uint16_t)(t[r * tw + c] - t[r * tw + c - 1]);
        std::vector<uint8_t> bytes;
        for (uint16_t v : t)
          bytes.insert(bytes.end(), {uint8_t(little ? v : v >> 8), uint8_t(little ? v >> 8 : v)});
        return bytes;
      };
      expect_host_decodes(cfa_dng(little, w, h, 1, 16, 4095,
                                  [&](TiffBuilder::Ifd& ifd) {
                                    ifd.setTiles(tw, th, make_tiles(w, h, tw, th, code))
                                        .add(317, TiffBuilder::SHORT, {predictor});
                                  }),
                          w, h);
    }
}

// Eight-bit tiles, with and without the difference predictor, reach the
// raw buffer as their byte values; widths the host does not read (here 12
// bits) are refused and left to the loader.
TEST(DngHost, EightBitTilesDecodeAndOtherWidthsAreRefused) {
  const uint32_t w = 40, h = 30, tw = 16, th = 16;
  for (uint32_t predictor : {1u, 2u}) {
    SCOPED_TRACE("predictor " + std::to_string(predictor));
    auto code = [&](std::vector<uint16_t> t) {
      std::vector<uint8_t> bytes(t.size());
      for (size_t i = 0; i < t.size(); i++) bytes[i] = uint8_t(t[i]);
      if (predictor == 2)
        for (uint32_t r = 0; r < th; r++)
          for (uint32_t c = tw; c-- > 1;)
            bytes[r * tw + c] = uint8_t(bytes[r * tw + c] - bytes[r * tw + c - 1]);
      return bytes;
    };
    expect_host_decodes(cfa_dng(true, w, h, 1, 8, 255,
                                [&](TiffBuilder::Ifd& ifd) {
                                  ifd.setTiles(tw, th, make_tiles(w, h, tw, th, code))
                                      .add(317, TiffBuilder::SHORT, {predictor});
                                }),
                        w, h, 0x20, 0xFF);
  }
  expect_host_refuses(cfa_dng(true, w, h, 1, 12, 4095, [&](TiffBuilder::Ifd& ifd) {
    ifd.setTiles(tw, th, make_tiles(w, h, tw, th, [](std::vector<uint16_t> t) {
                   return std::vector<uint8_t>(t.size() * 3 / 2, 0);
                 }));
  }));
}

// A little- or big-endian one in strips of `rows` rows, the last one
// holding only the rows left, each strip's bytes made by `code` from its
// first row and its number of rows.
std::vector<uint8_t> strip_dng(bool little, uint32_t w, uint32_t h, uint32_t rows, uint32_t compression,
                               uint32_t bits,
                               const std::function<std::vector<uint8_t>(uint32_t y, uint32_t n)>& code,
                               const std::function<void(TiffBuilder::Ifd&)>& more = nullptr) {
  std::vector<std::vector<uint8_t>> strips;
  for (uint32_t y = 0; y < h; y += rows) strips.push_back(code(y, std::min(rows, h - y)));
  return cfa_dng(little, w, h, compression, bits, 65535, [&](TiffBuilder::Ifd& ifd) {
    ifd.add(278, TiffBuilder::LONG, {rows}).setStrips(std::move(strips));
    if (more) more(ifd);
  });
}

TEST(DngHost, StripsWhoseLastHoldsOnlyTheRowsLeftDecode) {
  // 40 x 71 in strips of 2 rows: the last strip has 1. (The bridge finds
  // the raw directory of more than 32 strips by its first offset.)
  const uint32_t w = 40, h = 71, rows = 2;
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    const std::vector<uint8_t> file = strip_dng(little, w, h, rows, 1, 16, [&](uint32_t y, uint32_t n) {
      std::vector<uint8_t> bytes;
      for (uint32_t r = 0; r < n; r++)
        for (uint32_t c = 0; c < w; c++) {
          const uint16_t v = value_at(y + r, c);
          bytes.insert(bytes.end(), {uint8_t(little ? v : v >> 8), uint8_t(little ? v >> 8 : v)});
        }
      return bytes;
    });
    expect_host_decodes(file, w, h);
  }
  // Half floats, Deflate with the floating-point predictor.
  std::vector<float> values(w * h);
  for (size_t i = 0; i < values.size(); i++) values[i] = 0.5f * (float)(i % 53) - 3.0f;
  const std::vector<uint8_t> file = strip_dng(
      true, w, h, rows, 8, 16,
      [&](uint32_t y, uint32_t n) {
        return kmo::test::deflate_float_tile(
            std::vector<float>(values.begin() + y * w, values.begin() + (y + n) * w), w, n, 1, 16, 2);
      },
      [](TiffBuilder::Ifd& d) { d.add(317, TiffBuilder::SHORT, {34894}).add(339, TiffBuilder::SHORT, {3}); });
  EXPECT_EQ(host_floats(file, values.size()), values);
}

// A stream over bytes in memory.
class MemoryStream : public corvid_dng::dng_stream {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t DoGetLength() override { return bytes_.size(); }
  uint32_t DoRead(void* data, uint32_t count, uint64_t offset) override {
    std::memcpy(data, bytes_.data() + offset, count);
    return count;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Runs the parts of an area task one tile at a time, last part first, as
// threads finishing in any order would.
class BackwardsHost : public corvid_dng::corvid_host {
 public:
  void PerformAreaTask(corvid_dng::dng_area_task& task, const corvid_dng::dng_rect& area,
                       corvid_dng::dng_area_task_progress*) override {
    const corvid_dng::dng_point tile = task.FindTileSize(area);
    std::vector<corvid_dng::dng_rect> parts;
    for (int32_t t = area.t; t < area.b; t += tile.v)
      for (int32_t l = area.l; l < area.r; l += tile.h)
        parts.emplace_back(t, l, std::min(t + tile.v, area.b), std::min(l + tile.h, area.r));
    task.Start((uint32_t)parts.size(), area, tile, nullptr);
    for (size_t i = parts.size(); i-- > 0;) task.Process((uint32_t)i, parts[i], nullptr);
    task.Finish((uint32_t)parts.size());
  }
};

TEST(DngHost, EveryTileCellIsWrittenEvenIntoABufferThatHeldAnotherImage) {
  // 40 x 30 in cells of 16 x 16 (three across, two down); the directory
  // lists four tiles, so the last two cells have no data.
  const uint32_t w = 40, h = 30, tw = 16, th = 16;
  std::vector<uint8_t> file;
  corvid_dng::dng_ifd ifd;
  ifd.width = w, ifd.length = h, ifd.bits_per_sample = 16, ifd.compression = 1;
  ifd.tile_width = tw, ifd.tile_length = th;
  uint32_t index = 0;
  for (uint32_t y = 0; y < h; y += th)
    for (uint32_t x = 0; x < w; x += tw, index++) {
      if (index >= 4) continue;
      ifd.tile_offsets.push_back(file.size());
      ifd.tile_byte_counts.push_back(tw * th * 2);
      for (uint32_t r = 0; r < th; r++)
        for (uint32_t c = 0; c < tw; c++) {
          const uint16_t v = (y + r < h && x + c < w) ? value_at(y + r, x + c) : 0xFFF;
          file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)});
        }
    }
  MemoryStream stream(file);
  corvid_dng::corvid_host plain;
  BackwardsHost backwards;
  for (corvid_dng::dng_host* host :
       {static_cast<corvid_dng::dng_host*>(&plain), static_cast<corvid_dng::dng_host*>(&backwards)}) {
    corvid_dng::dng_image image;
    image.pixels.assign(4 * w * h, 0xAB);  // what an earlier, larger image left
    image.pixels.resize(100);
    host->ReadImage(ifd, stream, image);
    ASSERT_EQ(image.pixels.size(), 2u * w * h);
    const uint16_t* px = reinterpret_cast<const uint16_t*>(image.pixels.data());
    size_t wrong = 0;
    for (uint32_t r = 0; r < h; r++)
      for (uint32_t c = 0; c < w; c++) {
        const bool listed = r < th || c < tw;  // cells 0 to 3
        wrong += px[(size_t)r * w + c] != (listed ? value_at(r, c) : 0);
      }
    EXPECT_EQ(wrong, 0u);
  }
}

// A hand-made directory of one 16-bit plane in tiles of tw x th, their
// bytes one after another in a stream.
struct TiledBytes {
  corvid_dng::dng_ifd ifd;
  std::vector<uint8_t> bytes;
};

TiledBytes tiled_bytes(uint32_t w, uint32_t h, uint32_t tw, uint32_t th, uint32_t compression,
                       const std::vector<std::vector<uint8_t>>& tiles) {
  TiledBytes t;
  t.ifd.width = w, t.ifd.length = h, t.ifd.bits_per_sample = 16, t.ifd.compression = compression;
  t.ifd.tile_width = tw, t.ifd.tile_length = th;
  for (const std::vector<uint8_t>& tile : tiles) {
    t.ifd.tile_offsets.push_back(t.bytes.size());
    t.ifd.tile_byte_counts.push_back(tile.size());
    t.bytes.insert(t.bytes.end(), tile.begin(), tile.end());
  }
  return t;
}

// The samples the host reads into a buffer that held other bytes (from the
// directory's own bytes, or through `stream`).
std::vector<uint16_t> host_read(corvid_dng::dng_host& host, const TiledBytes& t,
                                corvid_dng::dng_stream* stream = nullptr) {
  MemoryStream own(t.bytes);
  corvid_dng::dng_image image;
  image.pixels.assign(4u * t.ifd.width * t.ifd.length, 0xAB);
  image.pixels.resize(10);
  host.ReadImage(t.ifd, stream ? *stream : own, image);
  const uint16_t* px = reinterpret_cast<const uint16_t*>(image.pixels.data());
  return std::vector<uint16_t>(px, px + image.pixels.size() / 2);
}

std::vector<uint16_t> values_at(uint32_t w, uint32_t h) {
  std::vector<uint16_t> v;
  for (uint32_t r = 0; r < h; r++)
    for (uint32_t c = 0; c < w; c++) v.push_back(value_at(r, c));
  return v;
}

// A lossless tile of 12-bit samples as a DNG holds it: one component, or
// two read with two tables.
std::vector<uint8_t> ljpeg_tile(const std::vector<uint16_t>& t, uint32_t tw, uint32_t th, int first_table = 0,
                                bool two = false) {
  kmo::test::LjpegParams p;
  p.width = two ? tw / 2 : tw, p.height = th, p.precision = 12, p.dng = true;
  p.components = two ? 2 : 1, p.second_table = two, p.first_table = first_table;
  return kmo::test::encode_ljpeg(p, t);
}

// Tiles on one thread take the tables of the tile before them when they
// define the same and build their own when they do not: the tables change
// from tile to tile (another definition, a second table, both components
// on one table, back to the first), and a header with more tables than a
// header read in memory builds goes to the library's stream decoder. Every
// sample comes out exact, in tile order and in reverse order.
TEST(DngHost, LosslessTilesDecodeWhateverTablesTheTileBeforeDefined) {
  const uint32_t w = 56, h = 32, tw = 16, th = 16;  // 4 x 2 tiles, the last column cut
  const struct {
    int first_table;
    bool two;
    int replaced;  // definitions the stream's own replace
  } codes[8] = {{0, false, 0}, {0, false, 0}, {1, false, 0},  {0, true, 0},
                {1, true, 0},  {0, false, 0}, {0, false, 70}, {1, false, 0}};
  size_t k = 0;
  const TiledBytes t = tiled_bytes(w, h, tw, th, 7, make_tiles(w, h, tw, th, [&](std::vector<uint16_t> tile) {
    const auto& c = codes[k++];
    const std::vector<uint8_t> bytes = ljpeg_tile(tile, tw, th, c.first_table, c.two);
    return c.replaced ? kmo::test::with_replaced_tables(bytes, c.replaced) : bytes;
  }));
  ASSERT_EQ(k, 8u);
  corvid_dng::corvid_host plain;
  BackwardsHost backwards;
  EXPECT_EQ(host_read(plain, t), values_at(w, h));
  EXPECT_EQ(host_read(backwards, t), values_at(w, h));
}

// A lossless frame fills its tile's cell in reading order whatever its own
// rows: its values run on from one row of the cell to the next, those past
// the cell are dropped, the samples past the frame's are zero, and nothing
// lands beyond the image.
TEST(DngHost, LosslessFramesFillTheirCellInReadingOrder) {
  const struct {
    const char* what;
    int width, height, components;
    uint32_t w, h;  // the image, one cell of 16 x 16
  } cases[] = {
      {"frame rows of two cell rows", 32, 8, 1, 16, 16},
      {"a frame row far wider than the cell", 4096, 2, 2, 16, 16},
      {"cell rows of two frame rows", 4, 32, 2, 16, 16},
      {"fewer values than the cell", 16, 10, 1, 16, 16},
      {"more rows than the cell", 16, 20, 1, 16, 16},
      {"frame rows that end inside cell rows", 12, 11, 2, 16, 16},
      {"a cell the image cuts", 16, 16, 1, 11, 9},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    kmo::test::LjpegParams p;
    p.width = k.width, p.height = k.height, p.components = k.components, p.precision = 12, p.dng = true;
    std::vector<uint16_t> frame((size_t)k.width * k.height * k.components);
    for (size_t j = 0; j < frame.size(); j++) frame[j] = (uint16_t)((j * 37 + 11) & 0xFFF);
    std::vector<uint16_t> want;
    for (uint32_t r = 0; r < k.h; r++)
      for (uint32_t c = 0; c < k.w; c++) {
        const size_t j = (size_t)r * 16 + c;
        want.push_back(j < frame.size() ? frame[j] : 0);
      }
    corvid_dng::corvid_host host;
    EXPECT_EQ(host_read(host, tiled_bytes(k.w, k.h, 16, 16, 7, {kmo::test::encode_ljpeg(p, frame)})), want);
  }
}

// The samples the library's stream decoder gives for a lossless tile, up to
// `count`, zeros after.
std::vector<uint16_t> stream_samples(const std::vector<uint8_t>& tile, size_t count) {
  kmo::test::LoaderFixture fx;
  fx.corvid().imgdata.identity.dng_version = 1;
  fx.file(tile);
  fx.attach();
  jhead jh;
  std::vector<uint16_t> out;
  if (!fx.corvid().ljpeg_start(&jh, 0)) return out;
  const size_t row = (size_t)jh.line_width * jh.components;
  for (int r = 0; r < jh.lines && out.size() < count; r++) {
    const unsigned short* values = fx.corvid().ljpeg_row(r, &jh);
    out.insert(out.end(), values, values + std::min(row, count - out.size()));
  }
  fx.corvid().ljpeg_end(&jh);
  out.resize(count, 0);
  return out;
}

// Data errors the codec alone meets in a lossless tile.
int codec_errors(const std::vector<uint8_t>& tile) {
  jhead jh;
  ljpeg_owned_tables tables;
  const size_t at = ljpeg_read_header(tile.data(), tile.size(), true, &jh, tables);
  if (!at) return -1;
  return ljpeg_decode_rows(ljpeg_scan::of(jh, 1, 0), tile.data() + at, tile.size() - at,
                           [](void*, int, const uint16_t*) {}, nullptr);
}

// A lossless tile whose data are damaged, among good ones, reads as the
// library's stream decoder reads it, the good tiles exact; one whose data
// are cut ends the read, as that decoder meets the end of the data.
TEST(DngHost, ADamagedLosslessTileReadsAsTheStreamDecoderReadsIt) {
  const uint32_t w = 48, h = 32, tw = 16, th = 16;
  std::vector<std::vector<uint8_t>> tiles =
      make_tiles(w, h, tw, th, [&](std::vector<uint16_t> t) { return ljpeg_tile(t, tw, th); });
  std::vector<uint8_t> changed = tiles[4];
  for (size_t i = changed.size() / 2; i < changed.size() / 2 + 8; i++) changed[i] ^= 0x5A;
  ASSERT_GT(codec_errors(changed), 0);
  std::vector<uint8_t> cut(tiles[4].begin(), tiles[4].begin() + (long)tiles[4].size() / 2);
  ASSERT_GT(codec_errors(cut), 0);

  std::vector<uint16_t> want = values_at(w, h);
  const std::vector<uint16_t> damaged = stream_samples(changed, tw * th);
  ASSERT_EQ(damaged.size(), (size_t)tw * th);
  for (uint32_t r = 0; r < th; r++)
    for (uint32_t c = 0; c < tw; c++) want[(size_t)(th + r) * w + tw + c] = damaged[(size_t)r * tw + c];
  corvid_dng::corvid_host plain;
  BackwardsHost backwards;
  for (corvid_dng::dng_host* host :
       {static_cast<corvid_dng::dng_host*>(&plain), static_cast<corvid_dng::dng_host*>(&backwards)}) {
    tiles[4] = changed;
    EXPECT_EQ(host_read(*host, tiled_bytes(w, h, tw, th, 7, tiles)), want);
    tiles[4] = cut;
    EXPECT_ANY_THROW(host_read(*host, tiled_bytes(w, h, tw, th, 7, tiles)));
  }
}

// A stream that reports more bytes than it delivers.
class ShortStream : public corvid_dng::dng_stream {
 public:
  ShortStream(std::vector<uint8_t> bytes, size_t delivered)
      : bytes_(std::move(bytes)), delivered_(delivered) {}
  uint64_t DoGetLength() override { return bytes_.size(); }
  uint32_t DoRead(void* data, uint32_t count, uint64_t offset) override {
    const uint32_t n = offset >= delivered_ ? 0 : (uint32_t)std::min<uint64_t>(count, delivered_ - offset);
    std::memcpy(data, bytes_.data() + offset, n);
    return n;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t delivered_;
};

// What the stream does not deliver of a tile reads as zeros, never as the
// bytes of the tile read before it on the same thread.
TEST(DngHost, TileBytesTheStreamDoesNotDeliverReadAsZeros) {
  const uint32_t tw = 16, th = 16;
  const std::vector<uint8_t> tile = ljpeg_tile(values_at(tw, th), tw, th);
  const TiledBytes t = tiled_bytes(2 * tw, th, tw, th, 7, {tile, tile});  // the same bytes twice
  const size_t delivered = t.bytes.size() - tile.size() / 2;
  TiledBytes zeroed = t;
  std::fill(zeroed.bytes.begin() + (long)delivered, zeroed.bytes.end(), 0);
  corvid_dng::corvid_host host;
  ShortStream stream(t.bytes, delivered);
  const std::vector<uint16_t> got = host_read(host, t, &stream);
  EXPECT_EQ(got, host_read(host, zeroed));
  EXPECT_NE(got, host_read(host, t));
}

TEST(DngHost, FloatingPointDeflateTilesKeepTheirValues) {
  const uint32_t w = 32, h = 24;
  std::vector<float> values(w * h);
  for (size_t i = 0; i < values.size(); i++) values[i] = 0.25f * (float)(i % 37) - 2.0f;
  const std::vector<uint8_t> tile = kmo::test::deflate_float_tile(values, w, h, 1, 32, 2);
  const std::vector<uint8_t> file = tiled_dng(w, h, w, h, 8, 32, {tile}, [](TiffBuilder::Ifd& d) {
    d.add(317, TiffBuilder::SHORT, {34894}).add(339, TiffBuilder::SHORT, {3});
  });
  EXPECT_EQ(host_floats(file, values.size()), values);
}

// Stage 2 linearises, takes the levels and applies OpcodeList2; stage 3
// starts from the stage-2 image and applies OpcodeList3 over it.
TEST(DngHost, Stage2AppliesLinearisationLevelsAndOpcodeList2) {
  const uint32_t w = 24, h = 22;
  std::vector<uint8_t> words;
  for (uint32_t i = 0; i < w * h; i++) words.insert(words.end(), {uint8_t(100 + i % 100), 0});
  std::vector<long> table(256);
  for (long i = 0; i < 256; i++) table[i] = 2 * i;  // doubles the stored value
  const std::vector<uint8_t> file = tiled_dng(w, h, w, h, 1, 16, {words}, [&](TiffBuilder::Ifd& d) {
    d.add(50712, TiffBuilder::SHORT, table)
        .add(50713, TiffBuilder::SHORT, {1, 2})
        .add(50714, TiffBuilder::LONG, {20, 40})  // even columns 20, odd columns 40
        .addBytes(51009, TiffBuilder::UNDEFINED, kmo::test::map_polynomial_list(0, {0.0, 0.5}))
        .addBytes(51022, TiffBuilder::UNDEFINED, kmo::test::map_polynomial_list(0, {0.0, 0.5}));
  }, 420);
  const struct {
    const char* what;
    unsigned option, warning;
    double scale;
  } stages[] = {{"apply OpcodeList2: the stage path", 0x1000, 0x00080000u, 0.5},
                {"build the stage-3 image", 0x2000, 0x00100000u, 0.25}};
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.what);
    corvid_dng::corvid_host host;
    Corvid c;
    c.set_dng_host(&host);
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
    c.imgdata.options.dng_sdk_flags = 0x10;
    c.imgdata.options.options |= stage.option;
    ASSERT_EQ(c.try_dngsdk(), 0);
    EXPECT_TRUE(c.imgdata.process_warnings & stage.warning);
    EXPECT_EQ(c.imgdata.color.maximum, 0xFFFFu);
    EXPECT_EQ(c.imgdata.color.black, 0u);
    for (uint32_t i = 0; i < w * h; i++) {
      const double black = (i % 2) ? 40 : 20;
      const double level = (2.0 * (100 + i % 100) - black) / (420 - black);
      EXPECT_NEAR(c.imgdata.raw.raw_image[i], level * stage.scale * 65535, 1.0) << i;
    }
  }
}

// The black level in every number type a file may use, in either byte
// order, and the deltas by column and by row added to it, as the stage-2
// image applies them.
TEST(DngHost, BlackLevelsOfEveryNumberTypeAndTheirDeltas) {
  const uint32_t w = 24, h = 22;
  using T = TiffBuilder;
  struct Case {
    const char* what;
    std::function<void(T::Ifd&)> tags;
    std::function<double(uint32_t row, uint32_t col)> black;
  } cases[] = {
      {"short", [](T::Ifd& d) { d.add(50714, T::SHORT, {30}); }, [](uint32_t, uint32_t) { return 30.0; }},
      {"signed short", [](T::Ifd& d) { d.add(50714, T::SSHORT, {30}); },
       [](uint32_t, uint32_t) { return 30.0; }},
      {"long", [](T::Ifd& d) { d.add(50714, T::LONG, {31}); }, [](uint32_t, uint32_t) { return 31.0; }},
      {"signed long", [](T::Ifd& d) { d.add(50714, T::SLONG, {32}); },
       [](uint32_t, uint32_t) { return 32.0; }},
      {"rational",
       [](T::Ifd& d) {
         d.add(50714, T::RATIONAL, {67, 2});
       },
       [](uint32_t, uint32_t) { return 33.5; }},
      {"signed rational",
       [](T::Ifd& d) {
         d.add(50714, T::SRATIONAL, {-69, -2});
       },
       [](uint32_t, uint32_t) { return 34.5; }},
      {"float", [](T::Ifd& d) { d.addReal(50714, T::FLOAT, {35.25}); },
       [](uint32_t, uint32_t) { return 35.25; }},
      {"double", [](T::Ifd& d) { d.addReal(50714, T::DOUBLE, {36.75}); },
       [](uint32_t, uint32_t) { return 36.75; }},
      {"deltas",
       [](T::Ifd& d) {
         d.add(50714, T::SHORT, {30});
         std::vector<int64_t> across, down;
         for (uint32_t x = 0; x < w; x++) across.insert(across.end(), {int64_t(x % 3) * 2 - 2, 1});
         for (uint32_t y = 0; y < h; y++) down.insert(down.end(), {int64_t(y % 4), 2});
         d.add(50715, T::SRATIONAL, across).add(50716, T::SRATIONAL, down);
       },
       [](uint32_t row, uint32_t col) { return 30.0 + (col % 3) * 2.0 - 2 + (row % 4) / 2.0; }},
  };
  for (bool little : {true, false})
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (little ? " little" : " big"));
      std::vector<uint8_t> words;
      for (uint32_t i = 0; i < w * h; i++) {
        const uint16_t v = uint16_t(100 + 7 * (i % 40));
        if (little)
          words.insert(words.end(), {uint8_t(v), uint8_t(v >> 8)});
        else
          words.insert(words.end(), {uint8_t(v >> 8), uint8_t(v)});
      }
      const std::vector<uint8_t> file = cfa_dng(little, w, h, 1, 16, 420, [&](T::Ifd& d) {
        d.setTiles(w, h, {words});
        k.tags(d);
        d.addBytes(51009, T::UNDEFINED, kmo::test::map_polynomial_list(0, {0.0, 1.0}));
      });
      corvid_dng::corvid_host host;
      Corvid c;
      c.set_dng_host(&host);
      ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
      c.imgdata.options.dng_sdk_flags = 0x10;
      c.imgdata.options.options |= 0x1000;
      ASSERT_EQ(c.try_dngsdk(), 0);
      for (uint32_t i = 0; i < w * h; i += 5) {
        const double black = k.black(i / w, i % w);
        const double level = (100 + 7 * (i % 40) - black) / (420 - black);
        ASSERT_NEAR(c.imgdata.raw.raw_image[i], level * 65535, 1.5) << i;
      }
    }
}

TEST(DngHost, OversizedOrCutTilesFailWithoutHarm) {
  const uint32_t w = 64, h = 32;
  std::vector<uint16_t> px(w * h, 1000);
  corvid_dng::corvid_host host;
  {
    // The tile decodes to 64 x 32 where the directory says 32 x 16.
    const std::vector<uint8_t> file = jxl_dng(px, w, h, 32, 16);
    Corvid c;
    c.set_dng_host(&host);
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
    EXPECT_EQ(c.try_dngsdk(), -1);
    EXPECT_TRUE(c.imgdata.process_warnings & 0x04000000u);
  }
  const std::vector<uint8_t> whole = jxl_dng(px, w, h);
  for (size_t cut : {whole.size() / 2, whole.size() - 40, whole.size() - 1}) {
    std::vector<uint8_t> file(whole.begin(), whole.begin() + cut);
    Corvid c;
    c.set_dng_host(&host);
    if (c.open_buffer(file.data(), file.size()) != 0) continue;
    const int rc = c.unpack();  // a cut tile must end in a code, never a crash
    EXPECT_EQ(c.imgdata.process_warnings & 0x20000u, rc == 0 ? 0x20000u : 0u) << cut;
  }
}

TEST(DngHost, LossyTilesOfASampleAndVc5) {
  KMO_NEED_SAMPLES();
  corvid_dng::corvid_host host;
  Corvid c;
  c.set_dng_host(&host);
  ASSERT_EQ(c.open_file(kmo::test::samplePath("dng/canon_eos_6d.dng").c_str()), 0);
  const unsigned rw = c.imgdata.sizes.raw_width, rh = c.imgdata.sizes.raw_height;
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_TRUE(c.imgdata.process_warnings & 0x20000u);
  ASSERT_NE(c.imgdata.raw.color3_image, nullptr);
  EXPECT_EQ(c.imgdata.sizes.raw_width, rw);
  EXPECT_EQ(c.imgdata.sizes.raw_height, rh);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, rw * 6);

  Corvid g;
  g.set_dng_host(&host);
  ASSERT_EQ(g.open_file(kmo::test::samplePath("gopro/Hero8.GPR").c_str()), 0);
  EXPECT_EQ(g.try_dngsdk(), -1);
  EXPECT_TRUE(g.imgdata.process_warnings & 0x04000000u);
  EXPECT_EQ(g.unpack(), CORVID_FILE_UNSUPPORTED);
}

}  // namespace
