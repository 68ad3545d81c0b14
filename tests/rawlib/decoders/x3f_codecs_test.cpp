// The two raw codings of X3F files, written by the test encoders and decoded
// through opening and unpacking: TRUE planes (plain, Merrill, Quattro with
// full- and half-resolution lower layers) and Huffman-coded or packed rows;
// malformed sections end with corrupt data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"
#include "rawlib/decoders/x3f_model.h"
#include "tests/support/rawlib/x3f_writer.h"

namespace {

using namespace kmo::test;

struct Lcg {
  uint32_t s;
  uint32_t next(uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  }
};

X3fTruePlane plane(uint32_t columns, uint32_t rows, uint32_t seed) {
  X3fTruePlane p{columns, rows, {}};
  Lcg g{seed};
  for (uint32_t i = 0; i < columns * rows; i++) p.values.push_back((uint16_t)g.next(16384));
  return p;
}

// Difference lengths 0 to 14, shorter codes for shorter differences.
X3fPrefixCode trueCode() { return x3f_canonical_code({2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8}); }

X3fWriter described() {
  X3fWriter w;
  w.property("CAMMANUF", "SIGMA").property("CAMMODEL", "Test body");
  return w;
}

uint16_t value(const X3fTruePlane& p, uint32_t row, uint32_t col) { return p.values[(size_t)row * p.columns + col]; }

TEST(X3fTrue, FullResolutionPlanesDecodeToTheirChannels) {
  struct Case {
    const char* name;
    uint32_t type_format;
    bool quattro;
    uint32_t plane_columns;  // wider planes keep only the image's columns
  };
  const uint32_t W = 40, H = 24;
  for (const Case& k : {Case{"TRUE", 0x3001E, false, W}, Case{"Merrill", 0x1001E, false, W},
                        Case{"Quattro layout 0", 0x10023, true, W + 3}}) {
    const X3fTruePlane planes[3] = {plane(k.plane_columns, H, 1), plane(k.plane_columns, H, 2),
                                    plane(k.plane_columns, H, 3)};
    const uint16_t seeds[3] = {512, 1024, 2048};
    X3fWriter w = described();
    w.image(k.type_format >> 16, k.type_format & 0xFFFF, W, H, 0, x3f_true_body(planes, seeds, trueCode(), k.quattro));
    X3fOpened o = open_x3f(w.build());
    ASSERT_EQ(o.open_code, CORVID_SUCCESS) << k.name;
    ASSERT_EQ(o.unpack_code, CORVID_SUCCESS) << k.name;
    ASSERT_EQ(o.c->imgdata.sizes.raw_width, W);
    int wrong = 0;
    for (uint32_t r = 0; r < H; r++)
      for (uint32_t c = 0; c < W; c++)
        for (int ch = 0; ch < 3; ch++) wrong += o.at(r, c, ch) != value(planes[ch], r, c);
    EXPECT_EQ(wrong, 0) << k.name;
  }
}

TEST(X3fTrue, QuattroHalfResolutionLayersLandOnEverySecondPixelAndFillTheirCells) {
  const uint32_t W = 40, H = 24;
  const X3fTruePlane planes[3] = {plane(W / 2, H / 2, 4), plane(W / 2, H / 2, 5), plane(W, H, 6)};
  const uint16_t seeds[3] = {100, 200, 300};
  X3fWriter w = described();
  w.image(1, 0x25, W, H, 0, x3f_true_body(planes, seeds, trueCode(), true));
  const std::vector<uint8_t> file = w.build();

  // Lower layers unfilled (option 0x10): values at even rows and columns only.
  X3fOpened bare = open_x3f(file, 0x10);
  ASSERT_EQ(bare.unpack_code, CORVID_SUCCESS);
  int wrong = 0;
  for (uint32_t r = 0; r < H; r++)
    for (uint32_t c = 0; c < W; c++) {
      const bool even = r % 2 == 0 && c % 2 == 0;
      for (int ch = 0; ch < 2; ch++)
        wrong += bare.at(r, c, ch) != (even ? value(planes[ch], r / 2, c / 2) : 0);
      wrong += bare.at(r, c, 2) != value(planes[2], r, c);
    }
  EXPECT_EQ(wrong, 0);

  // Filled: cells of rows 2 to h - 3 and columns 0 to w - 5 take their value.
  X3fOpened filled = open_x3f(file);
  ASSERT_EQ(filled.unpack_code, CORVID_SUCCESS);
  for (int ch = 0; ch < 2; ch++) {
    EXPECT_EQ(filled.at(5, 1, ch), value(planes[ch], 2, 0));
    EXPECT_EQ(filled.at(19, 31, ch), value(planes[ch], 9, 15));
    EXPECT_EQ(filled.at(1, 1, ch), 0) << "cell row 0 stays unfilled";
    EXPECT_EQ(filled.at(5, 33, ch), 0) << "cell column 16 stays unfilled";
  }
  EXPECT_EQ(filled.at(7, 9, 2), value(planes[2], 7, 9));
}

TEST(X3fTrue, CodesOutsideTheTableDecodeAsNoDifference) {
  // Only "0" (no difference bits) and "10" (one bit) are codes: the bits
  // "11" of an all-ones plane leave the tree, so every value is the seed.
  const uint32_t W = 24, H = 22;
  std::vector<uint8_t> body = {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0, 0};  // seeds 0x1234
  for (uint8_t b : {1, 0x00, 2, 0x80, 0, 0}) body.push_back(b);            // table
  for (int p = 0; p < 3; p++) body.insert(body.end(), {144, 0, 0, 0});      // plane sizes
  body.resize(body.size() + 3 * 144, 0xFF);
  X3fWriter w = described();
  w.image(3, 0x1E, W, H, 0, body);
  X3fOpened o = open_x3f(w.build());
  ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
  for (int ch = 0; ch < 3; ch++) EXPECT_EQ(o.at(H - 1, W - 1, ch), 0x1234);
}

// ---- Huffman coding ----

// Differences 0 and +-1 take short codes, all others 12 bits.
X3fHuffmanRows huffmanCode() {
  std::vector<uint32_t> lengths(1024, 12);
  lengths[512] = 2;
  lengths[511] = lengths[513] = 3;
  return x3f_difference_code(lengths);
}

std::vector<int> walk(uint32_t columns, uint32_t rows, uint32_t seed) {
  Lcg g{seed};
  std::vector<int> v;
  for (uint32_t r = 0; r < rows; r++) {
    int prev[3] = {0, 0, 0};
    for (uint32_t c = 0; c < columns; c++)
      for (int ch = 0; ch < 3; ch++) {
        const int step = (int)g.next(7) == 0 ? (int)g.next(601) - 300 : (int)g.next(3) - 1;
        prev[ch] = std::clamp(prev[ch] + step, 0, 4000);
        v.push_back(prev[ch]);
      }
  }
  return v;
}

TEST(X3fHuffman, CodedRowsDecodeToTheirRunningSums) {
  const uint32_t W = 36, H = 22;
  for (uint32_t format : {5u, 6u}) {
    const std::vector<int> v = walk(W, H, format);
    X3fWriter w = described();
    w.image(3, format, W, H, 0, x3f_huffman_body(huffmanCode(), v, W, H));
    X3fOpened o = open_x3f(w.build());
    ASSERT_EQ(o.unpack_code, CORVID_SUCCESS) << format;
    int wrong = 0;
    for (uint32_t r = 0; r < H; r++)
      for (uint32_t c = 0; c < W; c++)
        for (int ch = 0; ch < 3; ch++) wrong += o.at(r, c, ch) != v[(r * W + c) * 3 + ch];
    EXPECT_EQ(wrong, 0) << format;
  }
}

TEST(X3fHuffman, RowsDippingBelowZeroDecodeAgainAboveTheLowestValue) {
  const uint32_t W = 30, H = 22;
  std::vector<int> v = walk(W, H, 9);
  v[(5 * W + 3) * 3 + 1] = -37;  // one channel of row 5 dips to -37
  v[(5 * W + 4) * 3 + 1] = -10;
  X3fWriter w = described();
  w.image(3, 6, W, H, 0, x3f_huffman_body(huffmanCode(), v, W, H));
  X3fOpened o = open_x3f(w.build());
  ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
  int wrong = 0;
  for (uint32_t r = 0; r < H; r++)
    for (uint32_t c = 0; c < W; c++)
      for (int ch = 0; ch < 3; ch++) wrong += o.at(r, c, ch) != v[(r * W + c) * 3 + ch] + 37;
  EXPECT_EQ(wrong, 0);
}

// The values of a packed body's image that are not the running sums of
// their mapped differences (negative sums read 0) in the first `whole`
// rows, or not 0 in the rows after them.
int wrongPackedValues(const X3fOpened& o, const std::vector<uint16_t>& map, const std::vector<uint32_t>& indices,
                      uint32_t W, uint32_t H, uint32_t whole) {
  int wrong = 0;
  for (uint32_t r = 0; r < H; r++) {
    int16_t sum[3] = {0, 0, 0};
    for (uint32_t c = 0; c < W; c++)
      for (int ch = 0; ch < 3; ch++) {
        sum[ch] = (int16_t)(sum[ch] + map[indices[(r * W + c) * 3 + ch]]);
        wrong += o.at(r, c, ch) != (r < whole ? (sum[ch] < 0 ? 0 : sum[ch]) : 0);
      }
  }
  return wrong;
}

// Rows padded past their pixels, and rows without padding whose last pixel
// is the section's last byte.
TEST(X3fHuffman, PackedRowsSumTheirMappedDifferences) {
  const uint32_t W = 24, H = 22;
  std::vector<uint16_t> map(1024);
  for (int j = 0; j < 1024; j++) map[j] = (uint16_t)(j * 3 - 40);  // some differences are negative
  Lcg g{11};
  std::vector<uint32_t> indices;
  for (uint32_t i = 0; i < W * H * 3; i++) indices.push_back(g.next(1024));
  for (const uint32_t stride : {4 * W + 8, 4 * W}) {
    SCOPED_TRACE(stride);
    X3fWriter w = described();
    w.image(3, 6, W, H, stride, x3f_packed_body(map, indices, W, H, stride));
    X3fOpened o = open_x3f(w.build());
    ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
    EXPECT_EQ(wrongPackedValues(o, map, indices, W, H, H), 0);
  }
}

TEST(X3fHuffman, PackedBodyShorterThanOneRowDecodesNothing) {
  const uint32_t W = 24, H = 22;
  std::vector<uint8_t> body(2048 + 4 * W - 4, 0x11);  // the map, then one row less 4 bytes
  X3fWriter w = described();
  w.image(3, 6, W, H, 4 * W, body);
  X3fOpened o = open_x3f(w.build());
  ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
  EXPECT_EQ(o.at(0, 0, 0), 0);
  EXPECT_EQ(o.at(H - 1, W - 1, 2), 0);
}

// A packed body cut in its third row decodes its two whole rows; the rows
// from the cut one on stay empty.
TEST(X3fHuffman, PackedRowsStopAtTheLastWholeRowOfTheBody) {
  const uint32_t W = 24, H = 22;
  std::vector<uint16_t> map(1024);
  for (int j = 0; j < 1024; j++) map[j] = (uint16_t)(j + 1);
  Lcg g{5};
  std::vector<uint32_t> indices;
  for (uint32_t i = 0; i < W * H * 3; i++) indices.push_back(g.next(1024));
  std::vector<uint8_t> body = x3f_packed_body(map, indices, W, H, 4 * W);
  body.resize(2048 + 4 * W * 2 + 2 * W);
  X3fWriter w = described();
  w.image(3, 6, W, H, 4 * W, body);
  X3fOpened o = open_x3f(w.build());
  ASSERT_EQ(o.unpack_code, CORVID_SUCCESS);
  EXPECT_EQ(wrongPackedValues(o, map, indices, W, H, 2), 0);
}

// ---- malformed sections, decoded straight from the model ----

// The error kind of loading the file's raw section (0 when it loads); the
// reason given, without its position, into `reason` when asked.
int loadKind(const std::vector<uint8_t>& file, std::string* reason = nullptr, long long* offset = nullptr) {
  Corvid_buffer_datastream in(file.data(), file.size());
  x3f_s* x3f = x3f_new_from_file(&in);
  if (!x3f) return -1;
  int kind = 0;
  corvid_clear_failure();
  try {
    x3f_load_data(x3f, x3f_get_raw(x3f));
  } catch (Corvid_exceptions e) {
    kind = e;
  }
  x3f_delete(x3f);
  if (offset) *offset = corvid_noted_failure().offset;
  if (reason) {
    *reason = corvid_noted_failure().text;
    const size_t at = reason->find(" at 0x");
    if (at != std::string::npos) reason->erase(at);
  }
  return kind;
}

std::vector<uint8_t> withImage(uint32_t type, uint32_t format, uint32_t columns, uint32_t rows, uint32_t stride,
                               std::vector<uint8_t> body) {
  X3fWriter w;
  w.image(type, format, columns, rows, stride, std::move(body));
  return w.build();
}

std::vector<uint8_t> huffmanSection(const std::vector<int>& v, uint32_t W, uint32_t H,
                                    const std::function<void(std::vector<uint8_t>&)>& damage) {
  std::vector<uint8_t> body = x3f_huffman_body(huffmanCode(), v, W, H);
  damage(body);
  return withImage(3, 6, W, H, 0, body);
}

TEST(X3fCodecs, MalformedSectionsAreCorruptData) {
  const uint32_t W = 16, H = 4;
  const std::vector<int> v = walk(W, H, 3);
  const size_t rows_at = 2048 + 4096;  // the coded rows follow map and table
  auto row_offset = [&](std::vector<uint8_t>& b, uint32_t r) -> uint8_t* { return &b[b.size() - 4 * (H - r)]; };
  const X3fTruePlane small[3] = {plane(W, H, 7), plane(W, H, 8), plane(W, H, 9)};
  const uint16_t seeds[3] = {1, 2, 3};
  const std::vector<uint8_t> true_body = x3f_true_body(small, seeds, trueCode(), false);
  const size_t sizes_at = 8 + 2 * 16;  // seeds, 15 table pairs and the terminator
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;  // the reason given, without its position
  };
  std::vector<Case> cases = {
      {"coded rows running past the body",
       huffmanSection(v, W, H, [&](std::vector<uint8_t>& b) {
         const uint32_t last = row_offset(b, H - 1)[0] | row_offset(b, H - 1)[1] << 8;
         b.erase(b.begin() + (long)(rows_at + last + 1), b.end() - 4 * H);  // the last row keeps one byte
       }),
       "X3F: codes run past the end of the image data"},
      {"row offset beyond the body",
       huffmanSection(v, W, H, [&](std::vector<uint8_t>& b) { row_offset(b, 2)[2] = 0x7F; }),
       "X3F row 2: starts past the image data"},
      {"row offset at the end of the rows' data",  // a start there, but no codes
       huffmanSection(v, W, H, [&](std::vector<uint8_t>& b) {
         const uint32_t end = (uint32_t)(b.size() - rows_at - 4 * H);
         for (int k = 0; k < 4; k++) row_offset(b, 2)[k] = (uint8_t)(end >> (8 * k));
       }),
       "X3F: codes run past the end of the image data"},
      {"bits leaving the Huffman tree",
       huffmanSection(v, W, H, [&](std::vector<uint8_t>& b) {
         std::fill(b.begin() + 2048, b.begin() + 2048 + 4096, 0);
         b[2048 + 4 * 512] = 1;  // the only code: "1" (length 1); the rows hold "0" bits too
         b[2048 + 4 * 512 + 3] = 1 << 3;
       }),
       "X3F row 0: code outside the Huffman table"},
      {"body ending before the row offsets", withImage(3, 6, W, H, 0, std::vector<uint8_t>(2048 + 4096, 0)),
       "X3F section: too small for its headers"},
      {"Quattro plane rows neither all nor half",
       [&] {
         X3fTruePlane q[3] = {plane(W, H - 1, 1), plane(W, H - 1, 2), plane(W, H, 3)};
         return withImage(1, 0x23, W, H, 0, x3f_true_body(q, seeds, trueCode(), true));
       }(),
       "X3F Quattro: plane of 3 rows for an image of 4"},
      {"TRUE plane narrower than the image",
       [&] {
         X3fTruePlane q[3] = {plane(W, H, 1), plane(W - 1, H, 2), plane(W, H, 3)};
         return withImage(1, 0x23, W, H, 0, x3f_true_body(q, seeds, trueCode(), true));
       }(),
       "X3F plane 1: 15x4 does not cover its 16x4 area"},
      {"TRUE plane start beyond the body",
       [&] {
         std::vector<uint8_t> b = true_body;
         b[sizes_at + 4 + 3] = 0x40;  // plane 1 of 1 GiB
         return withImage(3, 0x1E, W, H, 0, b);
       }(),
       "X3F TRUE: plane 2 starts past the image data"},
      {"TRUE planes running past the body",
       [&] {
         std::vector<uint8_t> b = true_body;
         b.resize(b.size() - 10);
         return withImage(3, 0x1E, W, H, 0, b);
       }(),
       "X3F: codes run past the end of the image data"},
      {"TRUE table of more than 32 codes",
       [&] {
         std::vector<uint8_t> b = {0, 0, 0, 0, 0, 0, 0, 0};
         for (int i = 0; i < 40; i++) b.insert(b.end(), {8, (uint8_t)i});
         b.resize(b.size() + 64, 0);
         return withImage(3, 0x1E, W, H, 0, b);
       }(),
       "X3F TRUE: code table entry 32 not valid"},
      {"TRUE code longer than 8 bits",
       [&] {
         std::vector<uint8_t> b = {0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0};
         b.resize(b.size() + 64, 0);
         return withImage(3, 0x1E, W, H, 0, b);
       }(),
       "X3F TRUE: code table entry 0 not valid"},
      {"TRUE table running into the directory", withImage(3, 0x1E, W, H, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}),
       "X3F section: too small for its headers"},
      {"TRUE table running to the end of the file",
       [&] {
         // The directory at byte 256, the TRUE section after it: its seeds, a
         // code byte, then the file's last four bytes (the directory's offset,
         // 00 01 00 00) read as two more codes and half of a third.
         std::vector<uint8_t> f(256, 0);
         const uint32_t header[] = {0x62564F46, 0x00040000};  // "FOVb", a version without header blocks
         memcpy(f.data(), header, sizeof header);
         const uint32_t directory[] = {0x64434553, 0x00020000, 1, 280, 41, 0x41544144};
         const uint32_t section[] = {0x69434553, 0x00020000, 3, 0x1E, W, H, 0};
         for (const uint32_t word : directory) f.insert(f.end(), (const uint8_t*)&word, (const uint8_t*)&word + 4);
         for (const uint32_t word : section) f.insert(f.end(), (const uint8_t*)&word, (const uint8_t*)&word + 4);
         f.insert(f.end(), {0, 0, 0, 0, 0, 0, 0, 0, 1, 0x00, 0x01, 0x00, 0x00});
         return f;
       }(),
       "X3F TRUE: code table cut short"},
  };
  for (const Case& k : cases) {
    std::string reason;
    long long offset = 0;
    EXPECT_EQ(loadKind(k.file, &reason, &offset), CORVID_EXC_CORRUPT_DATA) << k.name;
    EXPECT_EQ(reason, k.reason) << k.name;
    // What is read from the file as it goes (the section's headers, the
    // TRUE table, the Quattro planes' sizes) fails at its file position;
    // the coded data are a block in memory, whose failures give none.
    const bool read_from_file =
        strstr(k.reason, "code table") || strstr(k.reason, "Quattro") || strstr(k.reason, "headers");
    EXPECT_EQ(offset >= 0, read_from_file) << k.name << " at " << offset;
  }
  // The undamaged sections load.
  EXPECT_EQ(loadKind(huffmanSection(v, W, H, [](std::vector<uint8_t>&) {})), 0);
  EXPECT_EQ(loadKind(withImage(3, 0x1E, W, H, 0, true_body)), 0);
}

TEST(X3fCodecs, AreasAboveTheModelLimitAreRefused) {
  const uint32_t W = 16, H = 4;
  const X3fTruePlane planes[3] = {plane(W, H, 7), plane(W, H, 8), plane(W, H, 9)};
  const uint16_t seeds[3] = {1, 2, 3};
  const std::vector<uint8_t> file = withImage(3, 0x1E, W, H, 0, x3f_true_body(planes, seeds, trueCode(), false));
  Corvid_buffer_datastream in(file.data(), file.size());
  x3f_s* x3f = x3f_new_from_file(&in);
  ASSERT_NE(x3f, nullptr);
  x3f->max_area_bytes = W * H * 6 - 1;
  int kind = 0;
  try {
    x3f_load_data(x3f, x3f_get_raw(x3f));
  } catch (Corvid_exceptions e) {
    kind = e;
  }
  EXPECT_EQ(kind, CORVID_EXC_TOO_BIG);
  x3f->max_area_bytes = W * H * 6;
  EXPECT_EQ(x3f_load_data(x3f, x3f_get_raw(x3f)), 0);
  x3f_delete(x3f);
}

}  // namespace
