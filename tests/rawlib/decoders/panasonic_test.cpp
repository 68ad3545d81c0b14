// Panasonic RW2 block-coded data: the rotated 16 KiB block reader, the
// 14-pixel delta blocks and encoding 5, and the C6 and C7 pages.
#include <gtest/gtest.h>

#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/scratch.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/panasonic_encoder.h"

namespace {

using kmo::test::LoaderFixture;
using kmo::test::values;
namespace pana = kmo::test::pana;

void setup(LoaderFixture& fx, int w, int h, unsigned encoding, unsigned bits, unsigned flags,
           std::vector<uint8_t> file) {
  fx.geometry(w, h);
  fx.flags(flags);
  fx.corvid().unpacker_data.pana_encoding = encoding;
  fx.corvid().unpacker_data.pana_bits = bits;
  fx.file(std::move(file));
}

TEST(PanasonicBlockReader, ReadsEachChunkFromItsTopBitAndRotatesBlocks) {
  std::vector<uint8_t> buffer(0x4000);
  for (size_t i = 0; i < buffer.size(); i++) buffer[i] = (uint8_t)(i * 7 + 3);
  for (unsigned k : {0u, 0x2008u}) {
    LoaderFixture fx;
    setup(fx, 16, 1, 4, 12, k, pana::rotate_blocks(buffer, k));
    fx.attach();
    Corvid& c = fx.corvid();
    c.pana_data(0, nullptr);
    EXPECT_EQ(c.pana_data(8, nullptr), buffer[15]) << k;
    EXPECT_EQ(c.pana_data(2, nullptr), (unsigned)buffer[14] >> 6) << k;
    // File byte 0 lands at buffer offset k.
    EXPECT_EQ(c.decoder_scratch->pana_buffer[k], pana::rotate_blocks(buffer, k)[0]) << k;
  }
}

TEST(PanasonicBlockReader, TheByteAfterTheBlockReadsAsZero) {
  std::vector<uint8_t> buffer(0x4000, 0xFF);
  LoaderFixture fx;
  setup(fx, 16, 1, 4, 12, 0, buffer);
  fx.attach();
  Corvid& c = fx.corvid();
  c.pana_data(0, nullptr);
  // After 0x1FF7C bits the next 8-bit read starts at bit 4 of the block's
  // last byte and takes its top 4 bits from the byte after the block.
  for (int i = 0; i < 0x1FF7C / 16; i++) c.pana_data(16, nullptr);
  c.pana_data(0x1FF7C % 16, nullptr);
  EXPECT_EQ(c.pana_data(8, nullptr), 0x0Fu);
}

// Encoding 5 takes the block 16 bytes at a time in order; after its last
// group the next call reads the following block, split at the same place.
TEST(PanasonicBlockReader, GroupsOfEncoding5AreConsecutive16ByteRunsAcrossBlocks) {
  std::vector<uint8_t> stream(0x8000);
  for (size_t i = 0; i < stream.size(); i++) stream[i] = (uint8_t)(i * 13 + i / 251);
  for (unsigned k : {0u, 0x123u}) {
    LoaderFixture fx;
    setup(fx, 16, 1, 5, 12, k, pana::rotate_blocks(stream, k));
    fx.attach();
    Corvid& c = fx.corvid();
    c.pana_data(0, nullptr);
    unsigned bytes[16];
    for (size_t g = 0; g < 0x8000 / 16; g++) {
      c.pana_data(0, bytes);
      std::vector<unsigned> got(bytes, bytes + 16);
      std::vector<unsigned> want(stream.begin() + 16 * g, stream.begin() + 16 * g + 16);
      ASSERT_EQ(got, want) << "group " << g << " split " << k;
    }
  }
}

TEST(PanasonicDelta, BlocksRoundTripWithAndWithoutRotation) {
  const int w = 140, h = 120;  // two 16 KiB blocks
  for (unsigned k : {0u, 0x2008u}) {
    std::vector<uint16_t> want;
    const std::vector<uint8_t> stream = pana::delta_blocks(w, h, 17, want);
    LoaderFixture fx;
    setup(fx, w, h, 4, 12, k, pana::rotate_blocks(stream, k));
    ASSERT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_SUCCESS) << k << " " << fx.kind();
    EXPECT_EQ(fx.raw_rows(h, w), want) << k;
    EXPECT_EQ(fx.data_errors(), 0);
    // One cancel check a block: both blocks decode as blocks, none is left
    // to the block reader in order (which checks on every row).
    EXPECT_EQ(fx.cancel_checks(), 2u);
  }
}

TEST(PanasonicEncoding5, GroupsOf12And14BitValuesRoundTrip) {
  for (int bits : {12, 14}) {
    const int w = 23, h = 400;  // rows end inside a group; two 16 KiB blocks
    const auto v = values((size_t)w * h, bits, 21);
    LoaderFixture fx;
    setup(fx, w, h, 5, bits, 0x2008, pana::rotate_blocks(pana::encoding5_groups(v, w, h, bits), 0x2008));
    ASSERT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_SUCCESS) << bits << " " << fx.kind();
    EXPECT_EQ(fx.raw_rows(h, w), v) << bits;
    EXPECT_EQ(fx.cancel_checks(), 2u) << bits << ": one check a block, every group decoded in its block";
  }
}

// Groups of a depth other than 12 or 14 bits store nothing: the frame is
// cleared, whatever the buffer held before.
TEST(PanasonicEncoding5, OtherDepthsClearTheFrame) {
  const int w = 23, h = 40;
  std::vector<uint8_t> stream =
      pana::encoding5_groups(values((size_t)w * h, 14, 4), w, h, 14);  // groups of 9
  stream.resize(0x4000);                                               // one whole block
  for (unsigned bits : {10u, 16u}) {
    LoaderFixture fx;
    setup(fx, w, h, 5, bits, 0, stream);
    const std::vector<uint16_t> out = fx.run_over(&Corvid::panasonic_load_raw, h, w, 0x7777);
    EXPECT_EQ(fx.kind(), CORVID_EXC_NONE) << bits;
    EXPECT_EQ(out, std::vector<uint16_t>((size_t)w * h, 0)) << bits;
  }
}

// The delta layout decoded straight through the block reader, pixel by
// pixel as the format defines it: the reference the loader must match.
struct InOrder {
  std::vector<uint16_t> raw;
  int errors = 0;  // visible values above 4098
};
InOrder delta_in_order(const std::vector<uint8_t>& file, int w, int h, int vis_w, int vis_h, unsigned k) {
  LoaderFixture fx;
  setup(fx, w, h, 4, 12, k, file);
  fx.geometry(w, h, vis_w, vis_h);
  fx.attach();
  Corvid& c = fx.corvid();
  c.pana_data(0, nullptr);
  InOrder out;
  out.raw.resize((size_t)w * h);
  int pred[2] = {0, 0}, nonz[2] = {0, 0}, sh = 0;
  for (int row = 0; row < h; row++)
    for (int col = 0; col < w; col++) {
      const int i = col % 14, p = col & 1;
      if (!i) pred[0] = pred[1] = nonz[0] = nonz[1] = 0;
      if (i % 3 == 2) sh = 4 >> (3 - (int)c.pana_data(2, nullptr));
      if (nonz[p]) {
        const int j = (int)c.pana_data(8, nullptr);
        if (j) {
          int v = pred[p] - (0x80 << sh);
          if (v < 0 || sh == 4) v &= (1 << sh) - 1;
          pred[p] = v + (j << sh);
        }
      } else if ((nonz[p] = (int)c.pana_data(8, nullptr)) || i > 11) {
        pred[p] = nonz[p] << 4 | (int)c.pana_data(4, nullptr);
      }
      out.raw[(size_t)row * w + col] = (uint16_t)pred[p];
      out.errors += pred[p] > 4098 && col < vis_w && row < vis_h;
    }
  return out;
}

std::vector<uint8_t> random_bytes(size_t n, unsigned seed) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; i++) out[i] = (uint8_t)((i * 2654435761u + seed * 40503u) >> 13);
  return out;
}

TEST(PanasonicDelta, AnyThreadCountDecodesAsTheBlockReaderInOrder) {
  // 140 x 400: 4000 groups in four 16 KiB blocks. From row 200 on the
  // blocks hold arbitrary bytes, whose values above 4098 are data errors
  // where visible. 16 bytes past the blocks keep the stream off its end.
  std::vector<uint16_t> want;
  std::vector<uint8_t> stream = pana::delta_blocks(140, 400, 5, want);
  const std::vector<uint8_t> noise = random_bytes(stream.size() / 2, 9);
  std::copy(noise.begin(), noise.end(), stream.begin() + stream.size() / 2);
  stream.resize(4 * 0x4000, 0);
  std::vector<uint16_t> narrow;
  const std::vector<uint8_t> narrow_stream = pana::delta_blocks(154, 300, 6, narrow);
  struct Case {
    const char* name;
    const std::vector<uint8_t>& stream;
    int w, h, vis_w, vis_h;
    unsigned k;
  } cases[] = {
      {"noise outside the visible rows", stream, 140, 400, 140, 200, 0},
      {"noise outside the visible rows, rotated", stream, 140, 400, 140, 200, 0x2008},
      {"noise inside the visible rows", stream, 140, 400, 140, 400, 0x2008},
      {"visible columns end inside a group", stream, 140, 400, 131, 400, 0},
      {"rows end inside a group", stream, 150, 350, 150, 1, 0x10},
      {"well-formed, rows of 11 groups", narrow_stream, 154, 300, 154, 300, 0x2008},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> file = pana::rotate_blocks(k.stream, k.k);
    file.resize(file.size() + 16, 0);
    const InOrder ref = delta_in_order(file, k.w, k.h, k.vis_w, k.vis_h, k.k);
    unsigned long long one_thread_checks = 0;
    for (unsigned threads : {1u, 2u, 8u}) {
      LoaderFixture fx;
      setup(fx, k.w, k.h, 4, 12, k.k, file);
      fx.geometry(k.w, k.h, k.vis_w, k.vis_h);
      fx.corvid().imgdata.options.dng_tile_threads = threads;
      ASSERT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_SUCCESS) << threads << " " << fx.kind();
      EXPECT_EQ(fx.raw_rows(k.h, k.w), ref.raw) << threads;
      EXPECT_EQ(fx.data_errors(), ref.errors) << threads;
      // The blocks (one cancel check each) and the rows left to the reader
      // in order (one each) split alike on every thread count.
      if (threads == 1) one_thread_checks = fx.cancel_checks();
      EXPECT_EQ(fx.cancel_checks(), one_thread_checks) << threads;
    }
  }
}

// Rows that are not decoded block by block go through the block reader in
// order, which looks for a cancel on every row: a long decode of such a
// frame can be stopped part way.
TEST(PanasonicClassic, TheReaderInOrderLooksForACancelOnEveryRow) {
  const int h = 37;
  std::vector<uint16_t> unused;
  std::vector<uint8_t> delta = pana::delta_blocks(140, 40, 12, unused);  // read as rows of 150
  delta.resize(delta.size() + 0x4000, 0);
  std::vector<uint8_t> groups = pana::encoding5_groups(values((size_t)23 * h, 14, 6), 23, h, 14);
  groups.resize(0x4000);  // one whole block
  struct Case {
    const char* name;
    int w;
    unsigned encoding, bits;
    const std::vector<uint8_t>& file;
  } cases[] = {
      {"delta rows not a whole number of groups", 150, 4, 12, delta},
      {"encoding 5 of a depth that stores nothing", 23, 5, 10, groups},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LoaderFixture fx;
    setup(fx, k.w, h, k.encoding, k.bits, 0, k.file);
    ASSERT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_SUCCESS) << fx.kind();
    EXPECT_EQ(fx.cancel_checks(), (unsigned long long)h);
    if (k.encoding == 4) EXPECT_EQ(fx.raw_rows(h, k.w), delta_in_order(k.file, k.w, h, k.w, h, 0).raw);
  }
}

TEST(PanasonicClassic, BlocksCutByTheEndOfTheDataDecodeAlikeOnAnyThreadCount) {
  // The block the data end inside keeps the bytes of the block before where
  // it has none; it is reported, and fails the decode when it is the first
  // data error at the end of the stream.
  std::vector<uint16_t> want;
  const std::vector<uint8_t> stream = pana::delta_blocks(140, 300, 8, want);
  const auto v = values((size_t)140 * 300, 14, 3);
  const std::vector<uint8_t> groups = pana::encoding5_groups(v, 140, 300, 14);
  for (unsigned encoding : {4u, 5u})
    for (size_t cut : {(size_t)0x4000 * 2 + 100, (size_t)0x4000 + 0x2008}) {
      SCOPED_TRACE(testing::Message() << "encoding " << encoding << ", cut at " << cut);
      std::vector<uint8_t> file = pana::rotate_blocks(encoding == 4 ? stream : groups, 0x2008);
      file.resize(cut);
      std::vector<uint16_t> first;
      int first_kind = 0;
      for (unsigned threads : {1u, 2u, 8u}) {
        LoaderFixture fx;
        setup(fx, 140, 300, encoding, 14, 0x2008, file);
        fx.corvid().imgdata.options.dng_tile_threads = threads;
        const std::vector<uint16_t> out = fx.run_over(&Corvid::panasonic_load_raw, 300, 140, 0x7777);
        if (threads == 1) {
          first = out;
          first_kind = fx.kind();
          EXPECT_NE(first_kind, CORVID_EXC_NONE);
        }
        EXPECT_EQ(out, first) << threads;
        EXPECT_EQ(fx.kind(), first_kind) << threads;
      }
    }
}

TEST(PanasonicEncoding5, AnyThreadCountGivesTheSameFrame) {
  for (int bits : {12, 14}) {
    const int w = 4001, h = 40;  // groups run into the next row
    const auto v = values((size_t)w * h, bits, 4);
    const std::vector<uint8_t> file = pana::rotate_blocks(pana::encoding5_groups(v, w, h, bits), 0x123);
    for (unsigned threads : {1u, 2u, 8u}) {
      LoaderFixture fx;
      setup(fx, w, h, 5, bits, 0x123, file);
      fx.corvid().imgdata.options.dng_tile_threads = threads;
      ASSERT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_SUCCESS) << bits << " " << threads;
      EXPECT_EQ(fx.raw_rows(h, w), v) << bits << " " << threads;
    }
  }
}

TEST(PanasonicClassic, RotationAbove0x3FFFAndCutInputEndWithErrors) {
  std::vector<uint16_t> want;
  const std::vector<uint8_t> stream = pana::delta_blocks(140, 120, 3, want);
  {
    LoaderFixture fx;
    setup(fx, 140, 120, 4, 12, 0x4000, stream);
    EXPECT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
  for (unsigned encoding : {4u, 5u})
    for (const auto& cut : kmo::test::cut_points(stream)) {
      LoaderFixture fx;
      setup(fx, 140, 120, encoding, 14, 0, cut);
      const int r = fx.run(&Corvid::panasonic_load_raw);
      EXPECT_TRUE(r != CORVID_SUCCESS || fx.data_errors() > 0) << encoding << " " << cut.size();
    }
}

std::vector<uint8_t> pages_file(const std::vector<std::array<uint8_t, 16>>& pages) {
  std::vector<uint8_t> out;
  for (const auto& p : pages) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(PanasonicC6, PagesRoundTripInBothLayouts) {
  for (bool twelve : {false, true}) {
    const int per = twelve ? 14 : 11, pages = 3, w = per * pages + 5, h = 21;
    std::vector<std::array<uint8_t, 16>> file;
    std::vector<uint16_t> want((size_t)w * h, 0);  // columns past the pages stay 0
    for (int r = 0; r < h; r++)
      for (int k = 0; k < pages; k++) {
        const auto fields = pana::c6_random_fields(twelve, (unsigned)(r * 31 + k));
        file.push_back(pana::c6_page(twelve, fields));
        const auto v = pana::c6_values(twelve, fields);
        std::copy(v.begin(), v.end(), want.begin() + (size_t)r * w + k * per);
      }
    LoaderFixture fx;
    setup(fx, w, h, 6, twelve ? 12 : 14, 0, pages_file(file));
    ASSERT_EQ(fx.run(&Corvid::panasonicC6_load_raw), CORVID_SUCCESS) << twelve;
    EXPECT_EQ(fx.raw_rows(h, w), want) << twelve;
  }
}

TEST(PanasonicC6, AnchorsScaleAndFloorOfAPage) {
  // Even anchor 0 until a non-zero field (taken unscaled); code 3 scales by
  // 16 without the offset; results of 15 or less store 0.
  const std::vector<unsigned> fields = {0, 100, 3, 5, 7, 9, 0, 0, 0, 0, 0, 0, 0, 0};
  LoaderFixture fx;
  setup(fx, 11, 1, 6, 14, 0, pages_file({pana::c6_page(false, fields)}));
  ASSERT_EQ(fx.run(&Corvid::panasonicC6_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(1, 11), (std::vector<uint16_t>{0, 85, 0, 97, 129, 0, 0, 0, 0, 0, 0}));
}

TEST(PanasonicC7, PagesRoundTripAndOtherDepthsWriteNothing) {
  for (int bits : {12, 14, 16}) {
    const int per = bits == 14 ? 9 : 10, pages = 2, w = per * pages + 3, h = 18;
    const auto v = values((size_t)per * pages * h, bits == 16 ? 12 : bits, 8);
    std::vector<std::array<uint8_t, 16>> file;
    std::vector<uint16_t> want((size_t)w * h, 0);
    for (int r = 0; r < h; r++)
      for (int k = 0; k < pages; k++) {
        std::vector<uint16_t> page(v.begin() + (r * pages + k) * per,
                                   v.begin() + (r * pages + k + 1) * per);
        file.push_back(pana::c7_page(bits == 16 ? 12 : bits, page));
        if (bits != 16) std::copy(page.begin(), page.end(), want.begin() + (size_t)r * w + k * per);
      }
    LoaderFixture fx;
    setup(fx, w, h, 7, bits, 0, pages_file(file));
    ASSERT_EQ(fx.run(&Corvid::panasonicC7_load_raw), CORVID_SUCCESS) << bits;
    EXPECT_EQ(fx.raw_rows(h, w), want) << bits;
  }
}

TEST(PanasonicC6C7, AShortBlockIsTheEndOfTheData) {
  for (auto loader : {&Corvid::panasonicC6_load_raw, &Corvid::panasonicC7_load_raw}) {
    LoaderFixture fx;
    setup(fx, 22, 20, 6, 14, 0, std::vector<uint8_t>(16 * 2 * 17, 1));  // 17 of 20 rows
    EXPECT_EQ(fx.run(loader), CORVID_IO_ERROR);
    EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
    for (const auto& cut : kmo::test::cut_points(std::vector<uint8_t>(16 * 2 * 40, 1))) {
      LoaderFixture cut_fx;
      setup(cut_fx, 22, 40, 6, 14, 0, cut);
      EXPECT_EQ(cut_fx.run(loader), CORVID_IO_ERROR) << cut.size();
    }
  }
}

}  // namespace

namespace {

// The block reader starts each decode at the first block: decoding the
// same data again over a used buffer gives the same picture.
TEST(PanasonicClassic, ASecondDecodeReadsFromTheFirstBlockAgain) {
  const int w = 150, h = 37;
  std::vector<uint16_t> unused;
  std::vector<uint8_t> delta = pana::delta_blocks(140, 40, 12, unused);
  delta.resize(delta.size() + 0x4000, 0);
  const InOrder want = delta_in_order(delta, w, h, w, h, 0);
  LoaderFixture fx;
  setup(fx, w, h, 4, 12, 0, delta);
  ASSERT_EQ(fx.run(&Corvid::panasonic_load_raw), CORVID_SUCCESS) << fx.kind();
  EXPECT_EQ(fx.raw_rows(h, w), want.raw);
  fx.rerun_over_stale(&Corvid::panasonic_load_raw, 0x5555);
  EXPECT_EQ(fx.raw_rows(h, w), want.raw);
}

}  // namespace
