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

// The host's reading of a file's directories, in either byte order.
corvid_dng::dng_info host_parse(const std::vector<uint8_t>& file) {
  MemoryStream stream(file);
  corvid_dng::corvid_host host;
  corvid_dng::dng_info info;
  host.ParseInfo(info, stream);
  host.PostParseInfo(info);
  return info;
}

// The message the host's parse throws for a file ("" when it reads it).
std::string parse_failure(const std::vector<uint8_t>& file) {
  try {
    host_parse(file);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Each field the host takes from a directory: a preview in IFD0, the raw
// image in its first sub-directory, a further directory chained after IFD0.
// The main image is the first of NewSubFileType 0.
TEST(DngHostParse, EachFieldOfTheDirectoriesIsRead) {
  using T = TiffBuilder;
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    T b(little);
    T::Ifd raw(little);
    raw.add(254, T::LONG, {0})
        .add(256, T::LONG, {24})
        .add(257, T::LONG, {20})
        .add(258, T::SHORT, {12})
        .add(259, T::SHORT, {7})
        .add(277, T::SHORT, {1})
        .add(317, T::SHORT, {34892})
        .add(50712, T::SHORT, {0, 10, 20, 30})
        .add(50713, T::SHORT, {16, 16})
        .addBytes(50714, T::BYTE, {7, 9})
        .add(50715, T::SRATIONAL, {-3, 2, 5, 1})
        .add(50716, T::SSHORT, {-4})
        .add(50717, T::RATIONAL, {8191, 2, 300, 1})
        .addBytes(51008, T::UNDEFINED, {1, 2, 3})
        .addBytes(51009, T::UNDEFINED, {4, 5})
        .addBytes(51022, T::UNDEFINED, {6})
        .setTiles(8, 10, {std::vector<uint8_t>(160, 1), std::vector<uint8_t>(160, 2), std::vector<uint8_t>(160, 3),
                          std::vector<uint8_t>(160, 4), std::vector<uint8_t>(160, 5), std::vector<uint8_t>(16, 6)});
    T::Ifd& preview = b.addIfd();
    preview.add(254, T::LONG, {1})
        .add(256, T::LONG, {6})
        .add(257, T::LONG, {5})
        .add(258, T::SHORT, {8})
        .add(277, T::SHORT, {3})
        .add(278, T::LONG, {2})
        .add(339, T::SHORT, {1})
        .addBytes(50706, T::BYTE, {1, 4, 0, 0})
        .addChildren(330, {raw})
        .setStrips({std::vector<uint8_t>(36, 0), std::vector<uint8_t>(36, 0), std::vector<uint8_t>(18, 0)});
    T::Ifd& chained = b.addIfd();
    chained.add(254, T::LONG, {0}).add(256, T::LONG, {99}).add(257, T::LONG, {3}).add(258, T::SHORT, {32});
    chained.add(339, T::SHORT, {3}).add(322, T::LONG, {64}).add(323, T::LONG, {48});
    const corvid_dng::dng_info info = host_parse(b.build());
    EXPECT_TRUE(info.valid);
    ASSERT_EQ(info.main.size(), 2u);
    ASSERT_EQ(info.chained.size(), 1u);
    EXPECT_EQ(info.main_index, 1);

    const corvid_dng::dng_ifd& p = info.main[0];
    EXPECT_EQ(p.little_endian, little);
    EXPECT_EQ(p.new_subfile_type, 1u);
    EXPECT_EQ(p.width, 6u);
    EXPECT_EQ(p.length, 5u);
    EXPECT_EQ(p.samples_per_pixel, 3u);
    EXPECT_EQ(p.tile_width, 6u);  // strips: the width and the rows per strip
    EXPECT_EQ(p.tile_length, 2u);
    EXPECT_EQ(p.pixel_type, (uint32_t)corvid_dng::ttByte);
    EXPECT_EQ(p.tile_offsets.size(), 3u);
    EXPECT_EQ(p.tile_byte_counts, (std::vector<uint64_t>{36, 36, 18}));
    EXPECT_FALSE(p.opcode_list2);
    EXPECT_FALSE(p.opcode_list3);

    const corvid_dng::dng_ifd& r = info.main[1];
    EXPECT_EQ(r.little_endian, little);
    EXPECT_EQ(r.new_subfile_type, 0u);
    EXPECT_EQ(r.width, 24u);
    EXPECT_EQ(r.length, 20u);
    EXPECT_EQ(r.bits_per_sample, 12u);
    EXPECT_EQ(r.compression, 7u);
    EXPECT_EQ(r.predictor, 34892u);
    EXPECT_EQ(r.pixel_type, (uint32_t)corvid_dng::ttShort);
    EXPECT_EQ(r.tile_width, 8u);
    EXPECT_EQ(r.tile_length, 10u);
    ASSERT_EQ(r.tile_offsets.size(), 6u);
    EXPECT_EQ(r.tile_byte_counts, (std::vector<uint64_t>{160, 160, 160, 160, 160, 16}));
    EXPECT_NE(r.offsets_position, 0u);
    EXPECT_EQ(r.linearisation, (std::vector<uint16_t>{0, 10, 20, 30}));
    EXPECT_EQ(r.black_repeat_rows, 16u);  // the largest pattern taken
    EXPECT_EQ(r.black_repeat_cols, 16u);
    EXPECT_EQ(r.black_levels, (std::vector<double>{7, 9}));
    EXPECT_EQ(r.black, 7u);
    EXPECT_EQ(r.black_delta_h, (std::vector<double>{-1.5, 5}));
    EXPECT_EQ(r.black_delta_v, (std::vector<double>{-4}));
    EXPECT_EQ(r.white_levels, (std::vector<double>{4095.5, 300}));
    EXPECT_EQ(r.white, 4095u);
    EXPECT_EQ(r.opcodes[0], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(r.opcodes[1], (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(r.opcodes[2], (std::vector<uint8_t>{6}));
    EXPECT_TRUE(r.opcode_list2);
    EXPECT_TRUE(r.opcode_list3);

    const corvid_dng::dng_ifd& c = info.chained[0];
    EXPECT_EQ(c.width, 99u);
    EXPECT_EQ(c.pixel_type, (uint32_t)corvid_dng::ttFloat);
    EXPECT_EQ(c.tile_width, 64u);
    EXPECT_EQ(c.tile_length, 48u);
  }
}

// A black pattern is taken up to 16 x 16 cells; one larger or empty in
// either direction leaves the single cell. Nine bits make 16-bit samples,
// eight bytes. A strip directory without RowsPerStrip is one strip.
TEST(DngHostParse, BlackPatternLimitsAndSampleTypes) {
  using T = TiffBuilder;
  const struct {
    std::vector<int64_t> repeat;
    uint32_t rows, cols;
  } patterns[] = {{{16, 1}, 16, 1}, {{1, 16}, 1, 16}, {{17, 1}, 1, 1}, {{1, 17}, 1, 1},
                  {{0, 2}, 1, 1},   {{2, 0}, 1, 1},   {{2, 2, 2}, 1, 1}};
  for (const auto& k : patterns) {
    SCOPED_TRACE(testing::Message() << k.repeat.size() << " values " << k.repeat[0] << " " << k.repeat[1]);
    T b;
    b.addIfd()
        .add(256, T::LONG, {4})
        .add(257, T::LONG, {4})
        .add(258, T::SHORT, {16})
        .add(50713, T::SHORT, k.repeat)
        .addBytes(50706, T::BYTE, {1, 4, 0, 0});
    const corvid_dng::dng_info info = host_parse(b.build());
    ASSERT_EQ(info.main.size(), 1u);
    EXPECT_EQ(info.main[0].black_repeat_rows, k.rows);
    EXPECT_EQ(info.main[0].black_repeat_cols, k.cols);
  }
  for (uint32_t bits : {8u, 9u}) {
    T b;
    b.addIfd().add(256, T::LONG, {4}).add(257, T::LONG, {7}).add(258, T::SHORT, {bits}).addBytes(
        50706, T::BYTE, {1, 4, 0, 0});
    const corvid_dng::dng_ifd d = host_parse(b.build()).main.at(0);
    EXPECT_EQ(d.pixel_type, bits == 8 ? (uint32_t)corvid_dng::ttByte : (uint32_t)corvid_dng::ttShort) << bits;
    EXPECT_EQ(d.tile_width, 4u);
    EXPECT_EQ(d.tile_length, 7u);
  }
}

// Entries that hold no values read as zero: a NewSubFileType of none is the
// main image, the sizes and codes are zero and the one strip is the whole
// (empty) image.
TEST(DngHostParse, EntriesOfNoValuesReadAsZero) {
  using T = TiffBuilder;
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    T b(little);
    T::Ifd& d = b.addIfd();
    for (uint16_t tag : {254, 256, 257, 258, 259, 277, 278, 317, 322, 323, 339}) d.add(tag, T::LONG, {});
    d.addBytes(50706, T::BYTE, {1, 4, 0, 0});
    const corvid_dng::dng_info info = host_parse(b.build());
    ASSERT_EQ(info.main.size(), 1u);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.main_index, 0);
    const corvid_dng::dng_ifd& r = info.main[0];
    EXPECT_EQ(r.new_subfile_type, 0u);
    EXPECT_EQ(r.width, 0u);
    EXPECT_EQ(r.length, 0u);
    EXPECT_EQ(r.bits_per_sample, 0u);
    EXPECT_EQ(r.compression, 0u);
    EXPECT_EQ(r.samples_per_pixel, 0u);
    EXPECT_EQ(r.predictor, 0u);
    EXPECT_EQ(r.tile_width, 0u);
    EXPECT_EQ(r.tile_length, 0u);
    EXPECT_EQ(r.pixel_type, (uint32_t)corvid_dng::ttByte);
  }
}

// Which files the host takes for a DNG: a TIFF header in either order and
// the version tag in any directory it reads; the main image the first
// directory of NewSubFileType 0, none without one. Sixteen directories of
// the chain are read and sixteen sub-directories of IFD0.
TEST(DngHostParse, WhichDirectoriesAreReadAndWhichFilesAreDngs) {
  using T = TiffBuilder;
  auto dir = [](T::Ifd& d, int64_t type, int64_t width) {
    d.add(254, T::LONG, {type}).add(256, T::LONG, {width}).add(257, T::LONG, {2});
  };
  {
    T b;
    T::Ifd sub;
    dir(sub, 0, 5);
    sub.addBytes(50706, T::BYTE, {1, 4, 0, 0});  // the version in a sub-directory
    T::Ifd& first = b.addIfd();
    dir(first, 1, 1);
    first.addChildren(330, {sub});
    const corvid_dng::dng_info info = host_parse(b.build());
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.main_index, 1);
  }
  {
    T b;
    dir(b.addIfd(), 0, 1);  // no version
    const corvid_dng::dng_info info = host_parse(b.build());
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.main_index, 0);
  }
  {
    T b;  // every directory a preview
    T::Ifd& first = b.addIfd();
    dir(first, 1, 1);
    first.addBytes(50706, T::BYTE, {1, 4, 0, 0});
    dir(b.addIfd(), 0, 2);  // chained directories are no main image
    const corvid_dng::dng_info info = host_parse(b.build());
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.main_index, -1);
    EXPECT_EQ(info.chained.size(), 1u);
  }
  {
    T b;
    std::vector<T::Ifd> subs(17);
    for (int i = 0; i < 17; i++) dir(subs[i], 1, 100 + i);
    T::Ifd& first = b.addIfd();
    dir(first, 1, 1);
    first.addBytes(50706, T::BYTE, {1, 4, 0, 0}).addChildren(330, subs);
    for (int i = 2; i <= 17; i++) dir(b.addIfd(), 1, i);
    const corvid_dng::dng_info info = host_parse(b.build());
    ASSERT_EQ(info.main.size(), 17u);  // IFD0 and sixteen of its seventeen
    EXPECT_EQ(info.main[16].width, 115u);
    ASSERT_EQ(info.chained.size(), 15u);  // sixteen of the seventeen in the chain
    EXPECT_EQ(info.chained[14].width, 16u);
  }
  std::vector<uint8_t> other = kmo::test::makeSmallDng(true, 4, 4);
  other[0] = other[1] = 'X';
  EXPECT_EQ(parse_failure(other), "not a TIFF file");
  other[0] = 'I', other[1] = 'M';
  EXPECT_EQ(parse_failure(other), "not a TIFF file");
}

// Entries and directories past the lengths the host reads are refused with
// their reason; at the length they are read (here past the end of the file).
TEST(DngHostParse, DirectoryAndEntryLengthsAtAndPastTheirLimits) {
  using T = TiffBuilder;
  auto with = [](const std::function<void(T::Ifd&)>& entry) {
    T b;
    T::Ifd& d = b.addIfd();
    d.add(256, T::LONG, {4}).addBytes(50706, T::BYTE, {1, 4, 0, 0});
    entry(d);
    return b.build();
  };
  const struct {
    const char* what;
    uint16_t tag, type;
    uint32_t count;
    const char* reason;
  } cases[] = {
      {"offsets at the limit", 273, 3, 1u << 24, "DNG read beyond the file"},
      {"offsets past it", 273, 3, (1u << 24) + 1, "DNG entry too long"},
      {"levels at the limit", 50714, 3, 1u << 20, "DNG read beyond the file"},
      {"levels past it", 50714, 3, (1u << 20) + 1, "DNG entry type or length"},
      {"levels of type 0", 50714, 0, 1, "DNG entry type or length"},
      {"levels of type 13", 50714, 13, 1, "DNG entry type or length"},
      {"levels of type 12", 50714, 12, 1u << 20, "DNG read beyond the file"},
      {"opcodes at the limit", 51008, 7, 1u << 26, "DNG read beyond the file"},
      {"opcodes past it", 51008, 7, (1u << 26) + 1, "DNG entry too long"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(parse_failure(with([&](T::Ifd& d) { d.addRawEntry(k.tag, k.type, k.count, 64); })), k.reason);
  }
  // Byte-typed levels read as their bytes.
  const corvid_dng::dng_info info = host_parse(with([](T::Ifd& d) { d.addBytes(50717, T::BYTE, {200, 3}); }));
  EXPECT_EQ(info.main.at(0).white_levels, (std::vector<double>{200, 3}));
  for (int entries : {4096, 4097}) {
    SCOPED_TRACE(entries);
    const std::vector<uint8_t> file = with([&](T::Ifd& d) {
      for (int i = 0; i < entries - 2; i++) d.add((uint16_t)(1000 + i), T::SHORT, {i});
    });
    EXPECT_EQ(parse_failure(file), entries == 4096 ? "" : "DNG directory too long");
  }
}

struct TileRead {
  std::vector<uint8_t> pixels;
  uint32_t width = 0, height = 0, planes = 0;
  std::string failure;
};

// The host's read of one tile stored at the start of `tile`, its length
// given as `count` bytes (all of `tile` when left out).
TileRead read_one_tile(corvid_dng::dng_ifd ifd, const std::vector<uint8_t>& tile, uint64_t count = UINT64_MAX) {
  ifd.tile_offsets = {0};
  ifd.tile_byte_counts = {count == UINT64_MAX ? tile.size() : count};
  MemoryStream stream(tile);
  corvid_dng::corvid_host host;
  corvid_dng::dng_image image;
  TileRead out;
  try {
    host.ReadImage(ifd, stream, image);
    out.pixels.assign(image.pixels.begin(), image.pixels.end());
    out.width = image.width, out.height = image.height, out.planes = image.planes;
  } catch (const std::exception& e) {
    out.failure = e.what();
  }
  return out;
}

// A directory whose sizes the host cannot lay out is refused before any
// sample is read; at each limit the image is read.
TEST(DngHost, DirectorySizesAtAndPastTheirLimits) {
  struct Case {
    const char* what;
    uint32_t width, length, tile_width, tile_length, planes, bits, compression, pixel_type;
    const char* reason;  // null: read
  } cases[] = {
      {"no tile width", 4, 2, 0, 2, 1, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"no tile length", 4, 2, 4, 0, 1, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"no planes", 4, 2, 4, 2, 0, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"four planes", 4, 2, 4, 2, 4, 16, 1, corvid_dng::ttShort, nullptr},
      {"five planes", 4, 2, 4, 2, 5, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"widest", 65535, 1, 65535, 1, 1, 16, 1, corvid_dng::ttShort, nullptr},
      {"too wide", 65536, 1, 65536, 1, 1, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"tallest", 1, 65535, 1, 65535, 1, 16, 1, corvid_dng::ttShort, nullptr},
      {"too tall", 1, 65536, 1, 65536, 1, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"tile too wide", 4, 2, 65536, 2, 1, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"tile too tall", 4, 2, 4, 65536, 1, 16, 1, corvid_dng::ttShort, "DNG directory sizes"},
      {"16-bit floats", 4, 2, 4, 2, 1, 16, 1, corvid_dng::ttFloat, nullptr},
      {"15-bit floats", 4, 2, 4, 2, 1, 15, 1, corvid_dng::ttFloat, "DNG float width"},
      {"32-bit floats", 4, 2, 4, 2, 1, 32, 1, corvid_dng::ttFloat, nullptr},
      {"33-bit floats", 4, 2, 4, 2, 1, 33, 1, corvid_dng::ttFloat, "DNG float width"},
      {"8-bit integers", 4, 2, 4, 2, 1, 8, 1, corvid_dng::ttByte, nullptr},
      {"12-bit integers", 4, 2, 4, 2, 1, 12, 1, corvid_dng::ttShort, "DNG sample width not supported by this host"},
      // Compressed tiles carry their own depth: any width reaches their
      // decoder, which refuses these bytes as no tile of its kind; JPEG XL
      // always decodes to integers, whatever sample type the directory names.
      {"12-bit lossless JPEG", 4, 2, 4, 2, 1, 12, 7, corvid_dng::ttShort, "DNG lossless-JPEG tile header"},
      {"12-bit lossy JPEG", 4, 2, 4, 2, 1, 12, 34892, corvid_dng::ttShort, "DNG lossy tile damaged"},
      {"12-bit JPEG XL", 4, 2, 4, 2, 1, 12, 52546, corvid_dng::ttShort, "JPEG XL tile damaged"},
      {"JPEG XL said to be floats", 4, 2, 4, 2, 1, 15, 52546, corvid_dng::ttFloat, "JPEG XL tile damaged"},
      {"LZW", 4, 2, 4, 2, 1, 16, 5, corvid_dng::ttShort, "DNG compression not supported by this host"},
      {"lossless floats", 4, 2, 4, 2, 1, 16, 7, corvid_dng::ttFloat, "DNG compression not supported by this host"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    corvid_dng::dng_ifd ifd;
    ifd.width = k.width, ifd.length = k.length, ifd.tile_width = k.tile_width, ifd.tile_length = k.tile_length;
    ifd.samples_per_pixel = k.planes, ifd.bits_per_sample = k.bits, ifd.compression = k.compression;
    ifd.pixel_type = k.pixel_type;
    const size_t bytes = (size_t)k.width * k.length * std::max(k.planes, 1u) * 4;
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; i++) data[i] = (uint8_t)(i * 7 / 4);
    const TileRead image = read_one_tile(ifd, data);
    EXPECT_EQ(image.failure, k.reason ? k.reason : "");
    if (k.reason) continue;
    EXPECT_EQ(image.width, k.width);
    EXPECT_EQ(image.height, k.length);
    EXPECT_EQ(image.planes, k.planes);
    const size_t unit = k.pixel_type == corvid_dng::ttFloat ? 4 : k.bits / 8;
    ASSERT_EQ(image.pixels.size(), (size_t)k.width * k.length * k.planes * unit);
    if (k.pixel_type != corvid_dng::ttFloat)  // integers as stored
      EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), data.begin()));
  }
}

// A plain 16-bit tile is read when its length covers its rows and stays
// inside the file, to the file's last byte; shorter or past the end, it
// is refused with its reason.
TEST(DngHost, PlainTileLengthsAgainstItsRowsAndTheFile) {
  std::vector<uint8_t> data(20);
  for (size_t i = 0; i < data.size(); i++) data[i] = (uint8_t)(i * 11 + 1);
  const struct {
    const char* what;
    uint64_t count;
    const char* reason;
  } cases[] = {
      {"its rows", 16, ""},
      {"a byte short", 15, "DNG tile short"},
      {"to the end of the file", 20, ""},
      {"a byte past the file", 21, "DNG tile beyond the file"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    corvid_dng::dng_ifd ifd;
    ifd.width = ifd.tile_width = 4, ifd.length = ifd.tile_length = 2;
    ifd.samples_per_pixel = 1, ifd.bits_per_sample = 16, ifd.compression = 1;
    ifd.pixel_type = corvid_dng::ttShort;
    const TileRead image = read_one_tile(ifd, data, k.count);
    EXPECT_EQ(image.failure, k.reason);
    if (!*k.reason) {
      ASSERT_EQ(image.pixels.size(), 16u);
      EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), data.begin()));
    }
  }
}

// A plain tile whose length fits in the file but whose offset carries it
// past the end is refused, whether its rows go straight into the image
// (16-bit, as wide as it) or through a copy (8-bit); ending at the file's
// last byte it is read.
TEST(DngHost, PlainTileOffsetsAgainstTheEndOfTheFile) {
  std::vector<uint8_t> data(20);
  for (size_t i = 0; i < data.size(); i++) data[i] = (uint8_t)(i * 11 + 1);
  const struct {
    uint32_t bits;
    uint64_t offset;
    const char* reason;
  } cases[] = {
      {16, 4, ""}, {16, 5, "DNG read beyond the file"}, {8, 12, ""}, {8, 13, "DNG read beyond the file"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.bits) + " bits at " + std::to_string(k.offset));
    corvid_dng::dng_ifd ifd;
    ifd.width = ifd.tile_width = 4, ifd.length = ifd.tile_length = 2;
    ifd.samples_per_pixel = 1, ifd.bits_per_sample = k.bits, ifd.compression = 1;
    ifd.pixel_type = k.bits == 8 ? corvid_dng::ttByte : corvid_dng::ttShort;
    const size_t need = 8u * k.bits / 8;
    ifd.tile_offsets = {k.offset};
    ifd.tile_byte_counts = {need};
    ShortStream stream(data, data.size());
    corvid_dng::corvid_host host;
    corvid_dng::dng_image image;
    std::string failure;
    try {
      host.ReadImage(ifd, stream, image);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, k.reason);
    if (!*k.reason) {
      ASSERT_EQ(image.pixels.size(), need);
      EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), data.begin() + (long)k.offset));
    }
  }
}

// A hand-made main directory of w x h x planes samples stored plainly in
// one tile (16-bit little-endian words, bytes, or 32-bit floats).
struct StageFile {
  corvid_dng::dng_info info;
  std::vector<uint8_t> bytes;
};

StageFile stage_file(uint32_t w, uint32_t h, uint32_t planes, uint32_t bits, uint32_t pixel_type,
                     const std::vector<double>& values) {
  StageFile f;
  corvid_dng::dng_ifd d;
  d.width = w, d.length = h, d.samples_per_pixel = planes, d.bits_per_sample = bits, d.pixel_type = pixel_type;
  d.tile_width = w, d.tile_length = h;
  for (double v : values) {
    if (pixel_type == corvid_dng::ttFloat) {
      const float x = (float)v;
      uint8_t b[4];
      std::memcpy(b, &x, 4);
      f.bytes.insert(f.bytes.end(), b, b + 4);
    } else if (bits == 8) {
      f.bytes.push_back((uint8_t)v);
    } else {
      f.bytes.insert(f.bytes.end(), {uint8_t((int)v & 0xFF), uint8_t((int)v >> 8)});
    }
  }
  d.tile_offsets = {0};
  d.tile_byte_counts = {f.bytes.size()};
  f.info.main = {d};
  f.info.main_index = 0;
  f.info.valid = true;
  return f;
}

// The stage-2 samples the host builds for the file.
std::vector<uint16_t> stage2_samples(StageFile f) {
  MemoryStream stream(f.bytes);
  corvid_dng::corvid_host host;
  std::unique_ptr<corvid_dng::dng_negative> negative = host.Make_dng_negative();
  negative->ReadStage1Image(stream, f.info);
  negative->BuildStage2Image();
  const corvid_dng::dng_image& s2 = *negative->Stage2Image();
  EXPECT_EQ(s2.pixel_type, (uint32_t)corvid_dng::ttShort);
  const uint16_t* px = reinterpret_cast<const uint16_t*>(s2.pixels.data());
  return std::vector<uint16_t>(px, px + s2.pixels.size() / 2);
}

uint16_t level(double v, double black, double white) {
  const double s = (v - black) / (white - black);
  return !(s > 0) ? 0 : s >= 1 ? 65535 : (uint16_t)std::lround(s * 65535.0);
}

// Stage 2 takes each plane's own white and black level where the file
// gives one per plane, the first for every plane where it gives one, and
// without a white level the top of the stored range: the sample width's,
// 255 for bytes, 1 for floats, 65535 after a linearisation table (whose
// last entry serves every value past its end).
TEST(DngHostStage2, EachPlaneTakesItsLevelsAndTheRangeFillsInForAMissingWhite) {
  const std::vector<double> stored = {100, 200, 300, 1000, 2000, 3000};  // two pixels of three planes
  struct Case {
    const char* what;
    std::vector<double> whites, blacks;
    double white[3], black[3];
  } cases[] = {
      {"one white, one black", {3000}, {50}, {3000, 3000, 3000}, {50, 50, 50}},
      {"a white and a black per plane", {1500, 2500, 3500}, {10, 20, 30}, {1500, 2500, 3500}, {10, 20, 30}},
      {"two whites for three planes", {1500, 2500}, {}, {1500, 2500, 1500}, {0, 0, 0}},
      {"no white", {}, {}, {65535, 65535, 65535}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StageFile f = stage_file(2, 1, 3, 16, corvid_dng::ttShort, stored);
    f.info.main[0].white_levels = k.whites;
    f.info.main[0].black_levels = k.blacks;
    std::vector<uint16_t> want;
    for (size_t i = 0; i < stored.size(); i++) want.push_back(level(stored[i], k.black[i % 3], k.white[i % 3]));
    EXPECT_EQ(stage2_samples(f), want);
  }
  {
    SCOPED_TRACE("bytes");
    EXPECT_EQ(stage2_samples(stage_file(3, 1, 1, 8, corvid_dng::ttByte, {0, 51, 255})),
              (std::vector<uint16_t>{0, 13107, 65535}));
  }
  {
    SCOPED_TRACE("floats: negative and past the white clip");
    EXPECT_EQ(stage2_samples(stage_file(4, 1, 1, 32, corvid_dng::ttFloat, {-0.5, 0.25, 0.5, 1.5})),
              (std::vector<uint16_t>{0, 16384, 32768, 65535}));
  }
  {
    SCOPED_TRACE("floats with a white level");
    StageFile f = stage_file(2, 1, 1, 32, corvid_dng::ttFloat, {0.25, 2.0});
    f.info.main[0].white_levels = {4.0};
    EXPECT_EQ(stage2_samples(f), (std::vector<uint16_t>{4096, 32768}));
  }
  {
    SCOPED_TRACE("a table: values past its end take its last entry, the range is 65535");
    StageFile f = stage_file(3, 1, 1, 16, corvid_dng::ttShort, {1, 2, 3000});
    f.info.main[0].linearisation = {0, 1000, 2000};
    EXPECT_EQ(stage2_samples(f), (std::vector<uint16_t>{1000, 2000, 2000}));
  }
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "12-bit lossless samples through a table" : "12-bit lossless samples");
    const std::vector<uint16_t> values = {0, 2048, 4095, 1};
    StageFile f = stage_file(4, 1, 1, 12, corvid_dng::ttShort, {});
    f.bytes = ljpeg_tile(values, 4, 1);
    corvid_dng::dng_ifd& d = f.info.main[0];
    d.compression = 7, d.tile_byte_counts = {f.bytes.size()};
    if (table) {
      for (int i = 0; i < 4096; i++) d.linearisation.push_back((uint16_t)(i * 4));
      EXPECT_EQ(stage2_samples(f), (std::vector<uint16_t>{0, 8192, 16380, 4}));
    } else {
      EXPECT_EQ(stage2_samples(f), (std::vector<uint16_t>{0, 32776, 65535, 16}));
    }
  }
}

// A short opcode list that halves every sample of plane 0.
std::vector<uint8_t> halving() { return kmo::test::map_polynomial_list(0, {0.0, 0.5}); }

// OpcodeList1 works on the stored samples, before the levels: a halved
// sample is halved again against the same white. The host applies lists 1
// to 3 of the main directory on request and no other.
TEST(DngHostStage2, OpcodeList1RunsOnTheStoredSamplesAndOnlyListsOneToThreeApply) {
  StageFile f = stage_file(4, 1, 1, 16, corvid_dng::ttShort, {1000, 2000, 4000, 8000});
  f.info.main[0].white_levels = {8000};
  f.info.main[0].opcodes[0] = halving();
  EXPECT_EQ(stage2_samples(f), (std::vector<uint16_t>{level(500, 0, 8000), level(1000, 0, 8000),
                                                      level(2000, 0, 8000), level(4000, 0, 8000)}));

  // Each list scales by its own factor: the host applies the list asked
  // for, and none for a number outside 1 to 3.
  const double factors[3] = {0.5, 0.25, 0.125};
  StageFile g = stage_file(2, 1, 1, 16, corvid_dng::ttShort, {1000, 32000});
  for (int i = 0; i < 3; i++) g.info.main[0].opcodes[i] = kmo::test::map_polynomial_list(0, {0.0, factors[i]});
  g.info.main[0].linearisation = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};  // the directory's other tables stay unused
  for (int list = 0; list <= 4; list++) {
    SCOPED_TRACE(list);
    MemoryStream stream(g.bytes);
    corvid_dng::corvid_host host;
    std::unique_ptr<corvid_dng::dng_negative> negative = host.Make_dng_negative();
    negative->ReadStage1Image(stream, g.info);
    corvid_dng::dng_image& s1 = *negative->Stage1Image();
    host.ApplyOpcodeList(list, *negative, s1);
    const uint16_t* px = reinterpret_cast<const uint16_t*>(s1.pixels.data());
    const double factor = list >= 1 && list <= 3 ? factors[list - 1] : 1.0;
    EXPECT_EQ(px[0], (uint16_t)(1000 * factor));
    EXPECT_EQ(px[1], (uint16_t)(32000 * factor));
  }
}

// The negative reads only a main directory that is there.
TEST(DngHostStage2, NoMainDirectoryIsNoImage) {
  for (int index : {-1, 1}) {
    SCOPED_TRACE(index);
    StageFile f = stage_file(2, 1, 1, 16, corvid_dng::ttShort, {1, 2});
    f.info.main_index = index;
    MemoryStream stream(f.bytes);
    corvid_dng::corvid_host host;
    std::unique_ptr<corvid_dng::dng_negative> negative = host.Make_dng_negative();
    try {
      negative->ReadStage1Image(stream, f.info);
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "no main image");
    }
  }
}

// What the host reads from one tile of a hand-made directory, and the
// reason it gives when it fails ("" when it reads).

corvid_dng::dng_ifd lossy_ifd(uint32_t w, uint32_t h, uint32_t tw, uint32_t th, uint32_t planes, uint32_t compression,
                              uint32_t pixel_type, uint32_t bits) {
  corvid_dng::dng_ifd d;
  d.width = w, d.length = h, d.tile_width = tw, d.tile_length = th, d.samples_per_pixel = planes;
  d.compression = compression, d.pixel_type = pixel_type, d.bits_per_sample = bits;
  return d;
}

// A lossy tile's 8-bit samples take the image's sample type: 16-bit
// samples and floats hold the same values the byte image does. A tile of
// another component count, larger than its cell or not a JPEG is damaged.
TEST(DngHost, LossyTilesFillImagesOfEverySampleTypeAndDamagedOnesFail) {
  const uint32_t w = 24, h = 16;
  for (uint32_t planes : {1u, 3u}) {
    SCOPED_TRACE(planes);
    const std::vector<uint8_t> jpeg = kmo::test::encode_baseline_jpeg(w, h, (int)planes, 5);
    const TileRead bytes = read_one_tile(lossy_ifd(w, h, w, h, planes, 34892, corvid_dng::ttByte, 8), jpeg);
    ASSERT_EQ(bytes.failure, "");
    ASSERT_EQ(bytes.pixels.size(), (size_t)w * h * planes);
    const TileRead words = read_one_tile(lossy_ifd(w, h, w, h, planes, 34892, corvid_dng::ttShort, 16), jpeg);
    const TileRead floats = read_one_tile(lossy_ifd(w, h, w, h, planes, 34892, corvid_dng::ttFloat, 32), jpeg);
    ASSERT_EQ(words.failure, "");
    ASSERT_EQ(floats.failure, "");
    ASSERT_EQ(words.pixels.size(), bytes.pixels.size() * 2);
    ASSERT_EQ(floats.pixels.size(), bytes.pixels.size() * 4);
    size_t wrong = 0;
    for (size_t i = 0; i < bytes.pixels.size(); i++) {
      uint16_t v;
      float f;
      std::memcpy(&v, words.pixels.data() + 2 * i, 2);
      std::memcpy(&f, floats.pixels.data() + 4 * i, 4);
      wrong += v != bytes.pixels[i] || f != (float)bytes.pixels[i];
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(*std::max_element(bytes.pixels.begin(), bytes.pixels.end()), 100);
  }
  const std::vector<uint8_t> grey = kmo::test::encode_baseline_jpeg(w, h, 1, 5);
  const struct {
    const char* what;
    corvid_dng::dng_ifd ifd;
    std::vector<uint8_t> tile;
  } damaged[] = {
      {"three planes from one component", lossy_ifd(w, h, w, h, 3, 34892, corvid_dng::ttByte, 8), grey},
      {"wider than the cell", lossy_ifd(w, h, w - 8, h, 1, 34892, corvid_dng::ttByte, 8), grey},
      {"taller than the cell", lossy_ifd(w, h, w, h - 8, 1, 34892, corvid_dng::ttByte, 8), grey},
      {"no JPEG", lossy_ifd(w, h, w, h, 1, 34892, corvid_dng::ttByte, 8), std::vector<uint8_t>(300, 0x41)},
  };
  for (const auto& k : damaged) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(read_one_tile(k.ifd, k.tile).failure, "DNG lossy tile damaged");
  }
}

// A JPEG XL tile that is cut or is no codestream fails as damaged; one
// larger than its cell as too big; one smaller fills its part of the cell
// and the rest reads zero.
TEST(DngHost, JpegXlTilesThatAreCutOrTooLargeFail) {
  const uint32_t w = 32, h = 16;
  std::vector<uint16_t> px(w * h);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)(i * 131);
  const std::vector<uint8_t> jxl = encode_jxl(px, w, h);
  const corvid_dng::dng_ifd ifd = lossy_ifd(w, h, w, h, 1, 52546, corvid_dng::ttShort, 16);
  const TileRead whole = read_one_tile(ifd, jxl);
  ASSERT_EQ(whole.failure, "");
  EXPECT_EQ(std::memcmp(whole.pixels.data(), px.data(), px.size() * 2), 0);
  EXPECT_EQ(read_one_tile(ifd, std::vector<uint8_t>(jxl.begin(), jxl.begin() + (long)jxl.size() / 2)).failure,
            "JPEG XL tile damaged");
  EXPECT_EQ(read_one_tile(ifd, std::vector<uint8_t>(200, 0x41)).failure, "JPEG XL tile damaged");
  EXPECT_EQ(read_one_tile(lossy_ifd(w, h, w, h - 1, 1, 52546, corvid_dng::ttShort, 16), jxl).failure,
            "JPEG XL tile too big");
  EXPECT_EQ(read_one_tile(lossy_ifd(w, h, w - 1, h, 1, 52546, corvid_dng::ttShort, 16), jxl).failure,
            "JPEG XL tile too big");
  // In a cell of 40 x 20 of an image as large.
  const TileRead small = read_one_tile(lossy_ifd(40, 20, 40, 20, 1, 52546, corvid_dng::ttShort, 16), jxl);
  ASSERT_EQ(small.failure, "");
  ASSERT_EQ(small.pixels.size(), 40u * 20 * 2);
  size_t wrong = 0;
  for (uint32_t r = 0; r < 20; r++)
    for (uint32_t c = 0; c < 40; c++) {
      uint16_t v;
      std::memcpy(&v, small.pixels.data() + 2 * (r * 40 + c), 2);
      wrong += v != (r < h && c < w ? px[r * w + c] : 0);
    }
  EXPECT_EQ(wrong, 0u);
}

// Plain 16-bit strips that the stream does not deliver in full read as
// zeros, strips as wide as the image (read straight into it) and narrower
// tiles alike; what it delivers before them is exact.
TEST(DngHost, PlainSamplesTheStreamDoesNotDeliverReadAsZeros) {
  const uint32_t w = 16, h = 6;
  for (uint32_t tw : {16u, 8u}) {
    SCOPED_TRACE(tw == w ? "strips" : "tiles");
    const uint32_t th = 2;
    const TiledBytes t = tiled_bytes(w, h, tw, th, 1, make_tiles(w, h, tw, th, [](std::vector<uint16_t> v) {
      std::vector<uint8_t> bytes;
      for (uint16_t x : v) bytes.insert(bytes.end(), {uint8_t(x), uint8_t(x >> 8)});
      return bytes;
    }));
    const size_t tile_bytes = (size_t)tw * th * 2;
    ShortStream stream(t.bytes, tile_bytes + tile_bytes / 2);  // the second tile cut in half
    corvid_dng::corvid_host host;
    const std::vector<uint16_t> got = host_read(host, t, &stream);
    ASSERT_EQ(got.size(), (size_t)w * h);
    const uint32_t across = w / tw;
    size_t wrong = 0;
    for (uint32_t r = 0; r < h; r++)
      for (uint32_t c = 0; c < w; c++) {
        const uint32_t tile = r / th * across + c / tw;
        wrong += got[(size_t)r * w + c] != (tile == 0 ? value_at(r, c) : 0);
      }
    EXPECT_EQ(wrong, 0u);
  }
}

}  // namespace
