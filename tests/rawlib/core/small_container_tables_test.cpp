// The codes of the small containers' headers, every value of each: the
// CINE pattern and rotation, and the Broadcom bit packings with their row
// strides.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rawlib/corvid.h"

namespace rawlib_small_container_tables_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes v with its low byte first and grows the buffer with zeros when needed: 1500 (0x5DC)
// becomes DC 05 00 00.
void put32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int k = 0; k < 4; k++) b[at + k] = uint8_t(v >> (8 * k));
}

// The member order matters: stream is built over the memory of bytes, so bytes must be declared,
// and thus constructed, first.
struct Parsed {
  Bytes bytes;
  Corvid_buffer_datastream stream;
  Corvid c{2};
  explicit Parsed(Bytes b, short order) : bytes(std::move(b)), stream(bytes.data(), bytes.size()) {
    c.recycle();
    c.internal_data.input = &stream;
    c.unpacker_data.byte_order = order;
  }
  // The stream is a member here, so c has to let go of it before its own destructor runs.
  ~Parsed() { c.internal_data.input = nullptr; }
};

// A CINE header (as the container test lays it out) with a pattern code
// and a rotation in degrees.
Bytes cineFile(uint32_t cfa, uint32_t rotation) {
  Bytes f(2048, 0);
  f[0] = 'C', f[1] = 'I', f[4] = 2;
  put32(f, 20, 1);
  put32(f, 24, 100);
  put32(f, 28, 200);
  put32(f, 32, 1500);
  put32(f, 104, 1280);
  put32(f, 108, 720);
  f[114] = 16;
  put32(f, 1008, cfa | 0x5A000000u);  // the top byte is not part of the code
  put32(f, 1084, rotation);
  // The offset stored at 32 leads here, to the table of image offsets; the entry is eight bytes
  // wide and its upper half stays zero.
  put32(f, 1500, 1800);
  return f;
}

TEST(SmallContainerTables, CinePatternAndRotationCodes) {
  struct Cfa {
    uint32_t code;
    unsigned filters, raw_count;
  };
  // Code 5 stands for an unknown pattern: the raw count must drop to 0, and the filters are then
  // not compared.
  for (const Cfa k : {Cfa{3, 0x94949494u, 1}, Cfa{4, 0x49494949u, 1}, Cfa{5, 0, 0}}) {
    Parsed p(cineFile(k.code, 0), 0x4949);
    p.c.imgdata.identity.raw_count = 1;
    p.c.parse_cine();
    EXPECT_EQ(p.c.imgdata.identity.raw_count, k.raw_count) << k.code;
    if (k.raw_count) EXPECT_EQ(p.c.imgdata.identity.filters, k.filters) << k.code;
  }
  struct Turn {
    int degrees;
    int flip;
  };
  // Angles count modulo 360 and are signed: -90 gives the same flip as 270, and 450 the same as
  // 90. At 45, no quarter turn, flip keeps the 0 set beforehand.
  for (const Turn t : {Turn{270, 4}, Turn{180, 1}, Turn{90, 7}, Turn{0, 2}, Turn{-90, 4}, Turn{450, 7}, Turn{45, 0}}) {
    Parsed p(cineFile(3, (uint32_t)t.degrees), 0x4949);
    p.c.imgdata.sizes.flip = 0;
    p.c.parse_cine();
    EXPECT_EQ(p.c.imgdata.sizes.flip, t.flip) << t.degrees;
  }
}

TEST(SmallContainerTables, BroadcomBitPackingsChooseTheirLoaderAndStride) {
  struct Packing {
    unsigned code;
    Corvid::loader_fn loader;
    unsigned stride;  // for 2592 + 16 columns
  };
  const unsigned w = 2592 + 16;
  // Rows are rounded up to 32 bytes. For code 3, 2608 columns of 10 bits take 3260 bytes, hence a
  // stride of 3264.
  const Packing packings[] = {
      {2, &Corvid::rpi_load_raw8, (w + 31) & ~31u},
      {3, &Corvid::nokia_load_raw, (((w * 5 + 3) >> 2) + 31) & ~31u},
      {4, &Corvid::rpi_load_raw12, (((w * 3 + 1) >> 1) + 31) & ~31u},
      {5, &Corvid::rpi_load_raw14, (((w * 7 + 3) >> 2) + 31) & ~31u},
      {6, &Corvid::rpi_load_raw16, (w * 2 + 31) & ~31u},
      {7, nullptr, 0},
  };
  for (const Packing& k : packings) {
    Bytes f = {'B', 'R', 'C', 'M'};
    f.resize(4 + 172 + 72, 0);
    const size_t h = 4 + 172;
    f[h + 32] = 0x0A, f[h + 33] = 0x20;  // 2592
    f[h + 34] = 0x07, f[h + 35] = 0x98;  // 1944
    f[h + 37] = 16;
    // The packing code counts only with format 33 here; with 0 no loader is set.
    f[h + 67] = 33;
    f[h + 68] = 2;
    f[h + 69] = (uint8_t)k.code;
    // Makes room for the pixel data, which starts at 4 + 32764 = 32768.
    f.resize(40000, 0);
    Parsed p(f, 0x4D4D);
    p.c.parse_raspberrypi();
    EXPECT_TRUE(p.c.load_raw == k.loader) << k.code;
    if (!k.loader) {
      EXPECT_EQ(p.c.imgdata.identity.raw_count, 0u) << k.code;
      continue;
    }
    EXPECT_EQ(p.c.unpacker_data.stored_row_bytes, k.stride) << k.code;
    // The 16 padding columns enter the stride but not the width.
    EXPECT_EQ(p.c.imgdata.sizes.raw_width, 2592) << k.code;
    EXPECT_EQ(p.c.imgdata.sizes.width, 2592) << k.code;
    EXPECT_EQ(p.c.imgdata.sizes.raw_height, 1944) << k.code;
    EXPECT_EQ(p.c.imgdata.sizes.height, 1944) << k.code;
    EXPECT_EQ(p.c.imgdata.identity.raw_count, 1u) << k.code;
    EXPECT_EQ(p.c.unpacker_data.byte_order, 0x4D4D) << k.code;
  }
}

}  // namespace
}  // namespace rawlib_small_container_tables_test
