/*
 * Packs known pixels into stored rows, runs the row loaders on them through the fixture and
 * compares the raw image with the pixels that went in. One table gives the packing, byte
 * reordering, white level and row length of a loader, and rows_of builds the file bytes from
 * these. Other tests feed hand-written bytes, row sizes that override the default or are too
 * small, pictures that do or do not make the 8-bit loader switch the mosaic, and rows stored
 * bottom up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::LoaderFixture;

using kmo::test::values;

// Packers, the inverse of each stored packing: one group from its pixels.
void pack10x4(const uint16_t* p, uint8_t* b) {
  // Cleared first because the loop ORs two low bits of each pixel into it: pixel 0 in bits 0 and
  // 1, pixel 3 in bits 6 and 7.
  b[4] = 0;
  for (int k = 0; k < 4; k++) {
    b[k] = (uint8_t)(p[k] >> 2);
    b[4] |= (uint8_t)((p[k] & 3) << (2 * k));
  }
}
// Six values fill 60 bits of a little-endian 64-bit word, pixel 0 lowest, and the top four bits
// stay 0. Values must be below 1024, or one would spill into the next.
void pack10x6(const uint16_t* p, uint8_t* b) {
  uint64_t n = 0;
  for (int k = 0; k < 6; k++) n |= (uint64_t)p[k] << (10 * k);
  for (int k = 0; k < 8; k++) b[k] = (uint8_t)(n >> (8 * k));
}
// High bytes first, then both low nibbles with pixel 0's in the low half: 0xABC and 0x123 become
// AB 12 3C.
void pack12(const uint16_t* p, uint8_t* b) {
  b[0] = (uint8_t)(p[0] >> 4);
  b[1] = (uint8_t)(p[1] >> 4);
  b[2] = (uint8_t)((p[0] & 15) | (p[1] & 15) << 4);
}
// Four high bytes, then the four 6-bit remainders as one 24-bit run, highest bit first. The second
// remainder straddles bytes 4 and 5 (2 + 4 bits), the third bytes 5 and 6 (4 + 2).
void pack14(const uint16_t* p, uint8_t* b) {
  for (int k = 0; k < 4; k++) b[k] = (uint8_t)(p[k] >> 6);
  b[4] = (uint8_t)((p[0] & 63) << 2 | (p[1] >> 4 & 3));
  b[5] = (uint8_t)((p[1] & 15) << 4 | (p[2] >> 2 & 15));
  b[6] = (uint8_t)((p[2] & 3) << 6 | (p[3] & 63));
}
void pack16(const uint16_t* p, uint8_t* b) {
  b[0] = (uint8_t)p[0];
  b[1] = (uint8_t)(p[0] >> 8);
}
void pack8(const uint16_t* p, uint8_t* b) { b[0] = (uint8_t)p[0]; }

// The pack function reads and writes a whole group, so its caller has to pad a partial one.
struct Packing {
  int bytes, pixels, bits;
  void (*pack)(const uint16_t*, uint8_t*);
};

// Stored rows of row_bytes each; little-endian reordering applied when asked.
std::vector<uint8_t> rows_of(const std::vector<uint16_t>& v, int width, int height, size_t row_bytes,
                             const Packing& pk, bool reverse_fours) {
  std::vector<uint8_t> file;
  for (int r = 0; r < height; r++) {
    // Whole groups are written, so the scratch row has room for them even where row_bytes is
    // shorter. The later resize cuts the excess, or keeps the zero padding of a longer row.
    std::vector<uint8_t> row(std::max(row_bytes, (size_t)(width + pk.pixels) / pk.pixels * pk.bytes), 0);
    std::vector<uint16_t> px(v.begin() + r * width, v.begin() + (r + 1) * width);
    // A partial last group is filled up with zero pixels: 32 pixels in groups of six become 36.
    px.resize((width + pk.pixels - 1) / pk.pixels * pk.pixels, 0);
    for (size_t g = 0; g * pk.pixels < px.size(); g++) pk.pack(&px[g * pk.pixels], &row[g * pk.bytes]);
    row.resize(row_bytes);
    // Reversing is its own inverse, so the loader's reordering restores the packed order. It
    // follows the cut to row_bytes because the fours are counted over the stored row; a tail of
    // under four bytes stays as it is.
    if (reverse_fours)
      for (size_t i = 0; i + 4 <= row.size(); i += 4) std::reverse(row.begin() + i, row.begin() + i + 4);
    file.insert(file.end(), row.begin(), row.end());
  }
  return file;
}

struct LoaderCase {
  const char* name;
  void (Corvid::*loader)();
  Packing pk;
  // True where the loader reverses fours in little-endian files; the Android cases expect the same
  // bytes under both settings.
  bool reorders;
  unsigned maximum;  // 0: not set by the loader
  size_t (*row_bytes)(int width);
};

const LoaderCase kCases[] = {
    {"nokia", &Corvid::nokia_load_raw, {5, 4, 10, pack10x4}, true, 1023, [](int w) { return (5 * (size_t)w + 1) / 4; }},
    {"android_tight", &Corvid::android_tight_load_raw, {5, 4, 10, pack10x4}, false, 0, [](int w) { return (5 * (size_t)w + 31) / 32 * 8; }},
    {"android_loose", &Corvid::android_loose_load_raw, {8, 6, 10, pack10x6}, false, 0, [](int w) { return ((size_t)w + 5) / 6 * 8; }},
    {"rpi8", &Corvid::rpi_load_raw8, {1, 1, 8, pack8}, true, 255, [](int w) { return (size_t)w; }},
    {"rpi12", &Corvid::rpi_load_raw12, {3, 2, 12, pack12}, true, 4095, [](int w) { return (3 * (size_t)w + 1) / 2; }},
    {"rpi14", &Corvid::rpi_load_raw14, {7, 4, 14, pack14}, true, 16383, [](int w) { return (7 * (size_t)w + 3) / 4; }},
    {"rpi16", &Corvid::rpi_load_raw16, {2, 1, 16, pack16}, true, 65535, [](int w) { return 2 * (size_t)w; }},
};

TEST(SensorRowLoaders, RoundTripInBothByteOrders) {
  for (const auto& c : kCases)
    for (bool little : {false, true}) {
      // The row lengths come to 32 to 64 bytes here, so no partial four is left over.
      const int w = 32, h = 4;  // rows a multiple of 4 bytes
      const auto v = values(w * h, c.pk.bits, c.pk.bits * 3 + little);
      LoaderFixture fx;
      fx.geometry(w, h);
      fx.little_endian(little);
      std::strcpy(fx.corvid().imgdata.identity.make, "RaspberryPi");
      fx.file(rows_of(v, w, h, c.row_bytes(w), c.pk, c.reorders && little));
      ASSERT_EQ(fx.run(c.loader), CORVID_SUCCESS) << c.name;
      EXPECT_EQ(fx.raw_rows(h, w), v) << c.name << (little ? " little" : " big");
      if (c.maximum) {
        EXPECT_EQ(fx.corvid().imgdata.color.maximum, c.maximum) << c.name;
      }
    }
}

TEST(SensorRowLoaders, StoredRowBytesOverrideTheDefault) {
  // Broadcom rows carry padding up to stored_row_bytes.
  const int w = 8, h = 3;
  const auto v = values(w * h, 10, 11);
  const Packing pk{5, 4, 10, pack10x4};
  LoaderFixture fx;
  fx.geometry(w, h);
  // Eight pixels pack into 10 bytes, so six of padding follow. A loader stepping by 10 would read
  // row 1 from the padding.
  fx.corvid().unpacker_data.stored_row_bytes = 16;
  fx.file(rows_of(v, w, h, 16, pk, false));
  ASSERT_EQ(fx.run(&Corvid::broadcom_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

TEST(SensorRowLoaders, LittleEndianRowsReverseEveryFourBytes) {
  // Stored 01 02 03 04 05 ... is unpacked from 04 03 02 01 08 ...
  LoaderFixture fx;
  fx.geometry(4, 1);
  fx.little_endian(true);
  std::strcpy(fx.corvid().imgdata.identity.make, "RaspberryPi");
  // The fifth packed byte comes from the second four, so the row has to hold both: 05 06 07 08
  // reversed puts 08 there.
  fx.corvid().unpacker_data.stored_row_bytes = 8;
  fx.file({1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(fx.run(&Corvid::nokia_load_raw), CORVID_SUCCESS);
  // pixels from bytes 04 03 02 01 | 08: low bits of 0x08 = 0b00001000
  EXPECT_EQ(fx.raw(0, 0), 4 << 2 | 0);
  // Pixel 1 takes bits 2 and 3 of 0x08, which make 2, so it is 14; the other pixels get low bits
  // of 0.
  EXPECT_EQ(fx.raw(0, 1), 3 << 2 | 2);
  EXPECT_EQ(fx.raw(0, 2), 2 << 2 | 0);
  EXPECT_EQ(fx.raw(0, 3), 1 << 2 | 0);
}

TEST(SensorRowLoaders, LooseTenBitGroupBytes) {
  LoaderFixture fx;
  fx.geometry(6, 1);
  // FF 03 read low byte first is 0x3FF: pixel 0 is full and pixel 1 starts at bit 10 with 0.
  fx.file({0xFF, 0x03, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(fx.run(&Corvid::android_loose_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw(0, 0), 1023);
  EXPECT_EQ(fx.raw(0, 1), 0);
}

TEST(SensorRowLoaders, RowSizeTooSmallForTheWidthIsCorrupt) {
  // Sixteen pixels need 20 bytes. The file's 64 bytes exceed two such rows, so the failure comes
  // from the row size, not from short data.
  for (unsigned short bytes : {(unsigned short)0, (unsigned short)4}) {
    LoaderFixture fx;
    fx.geometry(16, 2);
    fx.corvid().unpacker_data.stored_row_bytes = bytes;
    fx.file(std::vector<uint8_t>(64, 0x5A));
    EXPECT_EQ(fx.run(&Corvid::broadcom_load_raw), CORVID_IO_ERROR) << bytes;
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
}

TEST(SensorRowLoaders, PatternCheckSwitchesTheMosaicUnlessTheMakerIsExempt) {
  // Middle rows 2 and 3: row 3 bright on even columns only, so the
  // diagonals from odd columns of row 2 differ most.
  const int w = 8, h = 4;
  std::vector<uint16_t> v(w * h, 0);
  for (int c = 0; c < w; c += 2) v[3 * w + c] = 255;
  for (const char* make : {"Acme", "RaspberryPi"}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    std::strcpy(fx.corvid().imgdata.identity.make, make);
    fx.file(rows_of(v, w, h, w, {1, 1, 8, pack8}, false));
    ASSERT_EQ(fx.run(&Corvid::rpi_load_raw8), CORVID_SUCCESS);
    const bool exempt = std::strcmp(make, "RaspberryPi") == 0;
    EXPECT_EQ(fx.corvid().imgdata.identity.filters == 0x4B4B4B4B, !exempt) << make;
  }
}

// The check compares the two diagonals of rows raw_height / 2 and the one
// below over the visible columns: the mosaic switches only when the
// diagonals from odd columns differ strictly more, with two columns and
// three rows at least, and never for the makers that store it as it is.
TEST(SensorRowLoaders, PatternCheckWeighsTheMiddleRowsOverTheVisibleColumns) {
  enum Shape { kEvenBright, kOddBright, kFlat, kFirstColumnOnly };
  const struct {
    const char* what;
    const char* make;
    int raw_width, raw_height, width;
    Shape shape;
    bool switched;
  } cases[] = {
      {"even columns bright below", "Acme", 8, 6, 8, kEvenBright, true},
      {"odd columns bright below", "Acme", 8, 6, 8, kOddBright, false},
      {"even diagonals", "Acme", 8, 6, 8, kFlat, false},
      {"Sony", "Sony", 8, 6, 8, kEvenBright, false},
      {"OmniVision", "OmniVision", 8, 6, 8, kEvenBright, false},
      {"three rows", "Acme", 8, 3, 8, kEvenBright, true},
      {"two rows", "Acme", 8, 2, 8, kEvenBright, false},
      // Column 0 leans one way, the columns past the visible two the other.
      {"two visible columns", "Acme", 8, 6, 2, kFirstColumnOnly, true},
      {"all the columns", "Acme", 8, 6, 8, kFirstColumnOnly, false},
      {"one visible column", "Acme", 8, 6, 1, kFirstColumnOnly, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With two rows this is 2, past the image, so nothing is brightened.
    const int w = c.raw_width, h = c.raw_height, below = h / 2 + 1;
    std::vector<uint16_t> v((size_t)w * h, 40);
    if (below < h)
      for (int x = 0; x < w; x++) {
        uint16_t& px = v[(size_t)below * w + x];
        if (c.shape == kEvenBright && x % 2 == 0) px = 250;
        if (c.shape == kOddBright && x % 2 == 1) px = 250;
        // Column 0 has one diagonal neighbour above, in odd column 1; column 5 has two, in even
        // columns 4 and 6. Over all columns the difference of 210 thus counts twice for even and
        // once for odd, and nothing switches; over two visible columns only the odd one is left.
        if (c.shape == kFirstColumnOnly && (x == 0 || x == 5)) px = 250;
      }
    // Rows away from the middle two count for nothing.
    for (int x = 0; x < w; x++) v[(size_t)x] = (uint16_t)(x % 2 ? 0 : 255);
    LoaderFixture fx;
    fx.geometry(w, h, c.width, h);
    std::strcpy(fx.corvid().imgdata.identity.make, c.make);
    fx.file(rows_of(v, w, h, w, {1, 1, 8, pack8}, false));
    // Read after geometry and before the run, as the loader may overwrite it.
    const unsigned before = fx.corvid().imgdata.identity.filters;
    ASSERT_EQ(fx.run(&Corvid::rpi_load_raw8), CORVID_SUCCESS);
    EXPECT_EQ(fx.corvid().imgdata.identity.filters, c.switched ? 0x4B4B4B4Bu : before);
  }
}

TEST(UnpackedLoadRawReversed, RowsAreStoredBottomUp) {
  const int w = 6, h = 4;
  const auto v = values(w * h, 12, 21);
  std::vector<uint8_t> file;
  for (int r = h - 1; r >= 0; r--)
    for (int c = 0; c < w; c++) {
      file.push_back((uint8_t)v[r * w + c]);
      file.push_back((uint8_t)(v[r * w + c] >> 8));
    }
  LoaderFixture fx;
  // Raw row 0 is a top margin, leaving rows 1 to 3 visible.
  fx.geometry(w, h, w, h - 1, 1, 0);
  fx.little_endian(true);
  fx.corvid().imgdata.color.maximum = 4095;
  // Byte 1 is the high byte of the first stored pixel, so the value passes the maximum of 4095 set
  // above.
  file[1] = 0x10;  // bottom row, column 0: 4096 + low byte, visible
  file[(h - 1) * w * 2 + 1] = 0x10;  // top row is the margin: not counted
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::unpacked_load_raw_reversed), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 1);
  // Raw row 1 is stored third, so finding its pixel here shows that the rows were turned over.
  EXPECT_EQ(fx.raw(1, 3), v[w + 3]);
}

}  // namespace
