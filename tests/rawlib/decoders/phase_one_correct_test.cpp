#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/phase_one_writers.h"

namespace {

using kmo::test::ByteSink;
using kmo::test::LoaderFixture;

struct Record {
  uint32_t tag;
  std::function<void(ByteSink&)> body;
  bool past_the_file = false;  // the entry's data offset lies past the end of the file
};

// A plain little-endian image (format 0) at 64 and a calibration block
// after it; runs the loader and returns phase_one_correct's result.
int correct(LoaderFixture& fx, int w, int h, const std::function<uint16_t(int, int)>& pixel,
            const std::vector<Record>& records, int split_col = 0, int split_row = 0,
            unsigned long long* cancel_checks = nullptr, const std::function<void(Corvid&)>& loaded = nullptr) {
  ByteSink f(true);
  f.pad_to(64);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) f.u16(pixel(r, c));
  const size_t meta = f.size();
  f.text("II", 2);
  f.pad_to(meta + 8);
  f.u32(16);
  f.pad_to(meta + 16);
  f.u32((uint32_t)records.size());
  f.u32(0);
  const size_t dir = f.size();
  f.pad_to(dir + 12 * records.size());
  for (size_t i = 0; i < records.size(); i++) {
    const size_t at = f.size();
    records[i].body(f);
    f.put_u32_at(dir + 12 * i, records[i].tag);
    f.put_u32_at(dir + 12 * i + 4, (uint32_t)(f.size() - at));
    f.put_u32_at(dir + 12 * i + 8, records[i].past_the_file ? 0x1000000u : (uint32_t)(at - meta));
  }
  f.pad_to(f.size() + 16);
  fx.geometry(w, h);
  fx.little_endian(true);
  fx.file(f.bytes, 64);
  Corvid& c = fx.corvid();
  c.imgdata.color.phase_one_data.split_col = split_col;
  c.imgdata.color.phase_one_data.split_row = split_row;
  if (fx.run(&Corvid::phase_one_load_raw) != CORVID_SUCCESS) return 1;
  if (loaded) loaded(c);
  c.unpacker_data.meta_offset = (long long)meta;
  c.unpacker_data.meta_length = (unsigned)(f.size() - meta);
  const unsigned long long before = c.cancel_checks_made();
  const int r = c.phase_one_correct();
  if (cancel_checks) *cancel_checks = c.cancel_checks_made() - before;
  return r;
}

Record quadrant_gains(float g) {
  return {0x41E, [g](ByteSink& b) {
            const int skips[4] = {4, 5, 3, 3};
            for (int q = 0; q < 4; q++) {
              for (int i = 0; i < skips[q]; i++) b.u32(0);
              b.f32(g * (q + 1));
            }
          }};
}

Record combined_curves(unsigned mult) {
  return {0x431, [mult](ByteSink& b) {
            for (int k = 0; k < 7; k++) b.u32(1000 + 1000 * k);
            for (int i = 0; i < 28; i++) b.u32(mult);
          }};
}

Record gain_table(int selector, float gain, uint16_t x0, uint16_t x1, uint32_t points = 2) {
  return {0x412, [=](ByteSink& b) {
            const uint32_t h[9] = {0, points, 0, 1, 0, 0, 0, 0, 0};
            for (uint32_t v : h) b.u32(v);
            b.u16((uint32_t)selector);
            for (uint32_t i = 0; i < points; i++) b.f32(gain);
            b.u16(x0);
            b.u16(x1);
          }};
}

TEST(PhaseOneCorrect, QuadrantGainsBlockTheCombinedCurves) {
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 8, 4, [](int, int) { return 1000; }, {quadrant_gains(0.1f), combined_curves(20000)}, 4, 2), 0);
  EXPECT_EQ(fx.raw(0, 0), 1100);
  EXPECT_EQ(fx.raw(0, 7), 1200);
  EXPECT_EQ(fx.raw(3, 0), 1300);
  EXPECT_EQ(fx.raw(3, 7), 1400);
}

TEST(PhaseOneCorrect, BadColumnsChooseTheirRepairByTheirNeighbours) {
  // Rows alternate in pairs between 1000 and 5000: at row 0 the averaging
  // repair draws on row 2's 5000s, the gradient repair stays between row 0's
  // neighbours, at most 1000.
  auto pixel = [](int r, int c) -> uint16_t {
    if (c == 100 || c == 102 || c == 200) return 0;
    return (r % 4) < 2 ? 1000 : 5000;
  };
  Record bad{0x400, [](ByteSink& b) {
               for (uint16_t col : {200, 100, 102}) {
                 b.u16(col);
                 b.u16(0);
                 b.u16(131);
                 b.u16(0);
               }
             }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 208, 8, pixel, {bad}), 0);
  EXPECT_GT(fx.raw(0, 100), 1000);
  EXPECT_GT(fx.raw(0, 102), 1000);
  EXPECT_EQ(fx.raw(0, 200), 1000);
}

// Bad columns of either type (131, 137) are repaired; one within four
// columns of another takes the averaging repair, one five or more from any
// other the gradient repair. Defects outside the image are ignored, and no
// other pixel changes.
TEST(PhaseOneCorrect, BadColumnsOfEitherTypeAreIsolatedFromFiveColumnsApart) {
  const int w = 320, h = 8;
  const std::vector<uint16_t> bad = {100, 104, 200, 205, 300};
  auto pixel = [](int r, int c) -> uint16_t {
    if (c == 100 || c == 104 || c == 200 || c == 205 || c == 300) return 0;
    return (r % 4) < 2 ? 1000 : 5000;
  };
  Record records{0x400, [](ByteSink& b) {
                   const uint16_t defects[][3] = {{100, 0, 131}, {104, 0, 137}, {200, 0, 137}, {205, 0, 131},
                                                  {300, 0, 137}, {320, 1, 129}, {10, 8, 129}};
                   for (const auto& d : defects) {
                     b.u16(d[0]);
                     b.u16(d[1]);
                     b.u16(d[2]);
                     b.u16(0);
                   }
                 }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, w, h, pixel, {records}), 0);
  EXPECT_GT(fx.raw(0, 100), 1000);
  EXPECT_GT(fx.raw(0, 104), 1000);
  EXPECT_EQ(fx.raw(0, 200), 1000);
  EXPECT_EQ(fx.raw(0, 205), 1000);
  EXPECT_EQ(fx.raw(0, 300), 1000);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++)
      if (std::find(bad.begin(), bad.end(), c) == bad.end()) EXPECT_EQ(fx.raw(r, c), pixel(r, c)) << r << "," << c;
}

// The three repairs over a pseudo-random mosaic, on every row: an isolated
// bad column (gradient), two close ones (averaging) and single defects on
// sites of each colour. Every direction of the gradient repair, every ring
// of the averaging one and every neighbour of a defect weighs in on some
// rows, so what they leave is held against a digest of the reference run;
// beside it, each gradient repair lies between its neighbours two columns
// away, and no other pixel moves.
TEST(PhaseOneCorrect, RepairsOfAPseudoRandomMosaicAsTheReferenceSays) {
  const int w = 64, h = 48;
  auto pixel = [](int r, int c) -> uint16_t {
    uint32_t x = (uint32_t)(r * 7919 + c * 104729 + 13);
    x ^= x >> 13, x *= 0x5bd1e995u, x ^= x >> 15;
    return (uint16_t)(x % 4096);
  };
  const std::vector<std::pair<int, int>> defects = {{5, 9}, {6, 9}, {5, 10}, {6, 10}, {30, 50}, {31, 51}};
  Record records{0x400, [&](ByteSink& b) {
                   for (uint16_t col : {20, 40, 42}) {
                     b.u16(col), b.u16(0), b.u16(131), b.u16(0);
                   }
                   for (const auto& d : defects) b.u16((uint16_t)d.second), b.u16((uint16_t)d.first), b.u16(129), b.u16(0);
                 }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, w, h, pixel, {records}), 0);
  uint64_t digest = 1469598103934665603ull;
  auto add = [&](uint16_t v) { digest = (digest ^ v) * 1099511628211ull; };
  for (int r = 0; r < h; r++) {
    for (int c : {20, 40, 42}) add(fx.raw(r, c));
    const uint16_t left = fx.raw(r, 18), right = fx.raw(r, 22);
    EXPECT_GE(fx.raw(r, 20), std::min(left, right)) << r;
    EXPECT_LE(fx.raw(r, 20), std::max(left, right)) << r;
  }
  for (const auto& d : defects) add(fx.raw(d.first, d.second));
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      const bool repaired = c == 20 || c == 40 || c == 42 ||
                            std::find(defects.begin(), defects.end(), std::make_pair(r, c)) != defects.end();
      if (!repaired) EXPECT_EQ(fx.raw(r, c), pixel(r, c)) << r << "," << c;
    }
  EXPECT_EQ(digest, 0x95a9149f5b40afa1ull) << std::hex << "digest 0x" << digest;
}

// Of gain tables as near to the file's selector as each other, the first
// is applied.
TEST(PhaseOneCorrect, OfGainTablesAsNearAsEachOtherTheFirstIsApplied) {
  for (const bool gain3_first : {true, false}) {
    LoaderFixture fx;
    fx.corvid().imgdata.color.phase_one_data.tag_21a = 30;
    const Record a = gain_table(10, 3.f, 0, 60000), b = gain_table(50, 1.f, 0, 60000);
    ASSERT_EQ(correct(fx, 4, 4, [](int, int) { return 100; }, gain3_first ? std::vector<Record>{a, b}
                                                                          : std::vector<Record>{b, a}),
              0);
    // p + 2 x gain x row.
    for (int r = 0; r < 4; r++) EXPECT_NEAR(fx.raw(r, 1), 100 + (gain3_first ? 6 : 2) * r, 1) << r;
  }
}

TEST(PhaseOneCorrect, NearestGainTableIsAppliedOnceAfterTheOtherRecords) {
  // Curve 2x first, then the chosen table (gain 1): 2p + 2 x row. The other
  // table (gain 3) would add 6 x row.
  Record doubling{0x41A, [](ByteSink& b) {
                    b.f32(0);
                    b.f32(1);
                    b.f32(0);
                    b.f32(0);
                  }};
  LoaderFixture fx;
  fx.corvid().imgdata.color.phase_one_data.tag_21a = 45;
  ASSERT_EQ(correct(fx, 4, 4, [](int, int) { return 100; },
                    {gain_table(10, 3.f, 0, 60000), gain_table(50, 1.f, 0, 60000), doubling}),
            0);
  for (int r = 0; r < 4; r++) EXPECT_NEAR(fx.raw(r, 1), 200 + 2 * r, 1) << r;
}

TEST(PhaseOneCorrect, HostileGainTablesEndWithAnError) {
  // A header claiming more points than the file holds.
  const Record past_the_end{0x412, [](ByteSink& b) {
                              const uint32_t h[9] = {0, 4000, 0, 1, 0, 0, 0, 0, 0};
                              for (uint32_t v : h) b.u32(v);
                            }};
  const struct {
    Record record;
    const char* reason;
  } cases[] = {{gain_table(0, 1.f, 0, 60000, 0), "IIQ gain table: 0 points in 1 bands"},
               {gain_table(0, 1.f, 500, 500), "IIQ gain table: band "},
               {past_the_end, "IIQ gain table: values past the end of the file"}};
  for (const auto& k : cases) {
    LoaderFixture fx;
    corvid_clear_failure();
    EXPECT_EQ(correct(fx, 4, 4, [](int, int) { return 100; }, {k.record}), -100010);
    const std::string reason = corvid_noted_failure().text;
    EXPECT_EQ(reason.rfind(k.reason, 0), 0u) << reason;
  }
}

TEST(PhaseOneCorrect, BorderDefectAveragesTheNeighboursInside) {
  auto pixel = [](int r, int c) -> uint16_t { return (uint16_t)(r == 0 && c == 2 ? 300 : r == 2 && c == 0 ? 600 : r == 2 && c == 2 ? 900 : 0); };
  Record defect{0x400, [](ByteSink& b) {
                  b.u16(0);
                  b.u16(0);
                  b.u16(129);
                  b.u16(0);
                }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 4, 4, pixel, {defect}), 0);
  EXPECT_EQ(fx.raw(0, 0), 600);
  // An entry whose data lie past the end of the file is passed over; the
  // entries after it still apply.
  Record lost = defect;
  lost.past_the_file = true;
  LoaderFixture after;
  ASSERT_EQ(correct(after, 4, 4, pixel, {lost, defect}), 0);
  EXPECT_EQ(after.raw(0, 0), 600);
}

// Single-pixel defects on the last row and column are repaired; ones a row
// or a column past the image are passed over. The image's last row is
// hidden from the correction, so that a repair below the image would show
// there.
TEST(PhaseOneCorrect, DefectsOnTheLastRowAndColumnAreRepairedAndOnesPastThemIgnored) {
  auto pixel = [](int r, int c) -> uint16_t { return (uint16_t)(100 + 10 * r + c); };
  auto defect = [](uint16_t col, uint16_t row) {
    return Record{0x400, [=](ByteSink& b) {
                    b.u16(col);
                    b.u16(row);
                    b.u16(129);
                    b.u16(0);
                  }};
  };
  // Columns 0 to 5, rows 0 to 4 seen (row 5 below them).
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 6, 6, pixel, {defect(5, 4), defect(6, 0), defect(0, 5), defect(2, 5)}, 0, 0, nullptr,
                    [](Corvid& c) { c.imgdata.sizes.raw_height = 5; }),
            0);
  fx.corvid().imgdata.sizes.raw_height = 6;
  std::vector<uint16_t> want;
  for (int r = 0; r < 6; r++)
    for (int c = 0; c < 6; c++) want.push_back(pixel(r, c));
  // Row 4, column 5 is green under the default pattern: its green
  // neighbours inside are row 3 column 4, row 2 column 5 and row 4 column
  // 3, 134, 125 and 143: 134 on average.
  want[4 * 6 + 5] = 134;
  EXPECT_EQ(fx.raw_rows(6, 6), want);
}


// Quadrant linearisation (0x41F): each quadrant's measured levels map onto
// their mean. Quadrants 0 to 2 measure 1000 x (k + 1), quadrant 3 measures
// 1100 x (k + 1); the mean is 1025 x (k + 1), so 2000 becomes 2050 in the
// first three and 2200 becomes 2050 in the last.
Record linearisation(const int (&factor)[4]) {
  return {0x41F, [factor](ByteSink& b) {
            for (int q = 0; q < 4; q++)
              for (int k = 0; k < 16; k++) b.u32((uint32_t)(factor[q] * (k + 1)));
          }};
}

TEST(PhaseOneCorrect, QuadrantLinearisationMapsEachQuadrantOntoTheMeanLevels) {
  auto pixel = [](int r, int c) -> uint16_t { return r >= 2 && c >= 4 ? 2200 : 2000; };
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 8, 4, pixel, {linearisation({1000, 1000, 1000, 1100})}, 4, 2), 0);
  for (int r : {0, 3})
    for (int c : {0, 3, 4, 7}) EXPECT_NEAR(fx.raw(r, c), 2050, 1) << r << "," << c;
  // A later record of the kind is not applied again.
  LoaderFixture twice;
  ASSERT_EQ(correct(twice, 8, 4, pixel,
                    {linearisation({1000, 1000, 1000, 1100}), linearisation({1000, 1000, 1000, 1100})}, 4, 2),
            0);
  EXPECT_NEAR(twice.raw(0, 0), 2050, 1);
  EXPECT_NEAR(twice.raw(3, 7), 2050, 1);
}

TEST(PhaseOneCorrect, QuadrantLinearisationWithAnEmptyListIsIgnoredAndLevelsThatFallAreRefused) {
  Record incomplete{0x41F, [](ByteSink& b) {
                      for (int i = 0; i < 64; i++) b.u32(i == 63 ? 0 : 1000 * (i % 16 + 1));
                    }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 8, 4, [](int, int) { return 2000; }, {incomplete, linearisation({1000, 1000, 1000, 1100})}, 4, 2), 0);
  EXPECT_NEAR(fx.raw(0, 0), 2050, 1);  // the later, complete record applies
  Record falling{0x41F, [](ByteSink& b) {
                   for (int i = 0; i < 64; i++) b.u32(i % 16 == 5 ? 100 : 1000 * (i % 16 + 1));
                 }};
  LoaderFixture bad;
  EXPECT_EQ(correct(bad, 8, 4, [](int, int) { return 2000; }, {falling}, 4, 2), -100010);
}

// Flat fields: a grid header (left, top, width, height, cell width, cell
// height, two unused) and the grid's gains, row by row; the pixels of the
// covered cells (all but the last cell of each direction) take the gain
// interpolated between the grid points.
Record flat_field(uint32_t tag, const std::vector<std::vector<float>>& rows, int per_cell,
                  std::vector<uint32_t> header = {0, 0, 8, 8, 4, 4, 0, 0}) {
  return {tag, [=](ByteSink& b) {
            for (uint32_t v : header) b.u16(v);
            for (const auto& row : rows)
              for (float g : row) {
                if (tag == 0x401)
                  b.f32(g);
                else
                  b.u16((uint32_t)(g * 32768));
              }
            (void)per_cell;
          }};
}

TEST(PhaseOneCorrect, FlatFieldsScaleTheCoveredCells) {
  struct Case {
    uint32_t tag;
    std::vector<std::vector<float>> grid;  // per grid row: per cell the gains of its colours
    std::function<int(int, int)> want;     // pixel (1000 before) at (row, col)
  };
  auto inside = [](int r, int c) { return r < 4 && c < 4; };
  const std::vector<Case> cases = {
      {0x401, {{1, 1}, {2, 2}}, [&](int r, int c) { return inside(r, c) ? 1000 + 250 * r : 1000; }},
      {0x410, {{1.5f, 1.5f}, {1.5f, 1.5f}}, [&](int r, int c) { return inside(r, c) ? 1500 : 1000; }},
      {0x416, {{0.5f, 1.5f}, {0.5f, 1.5f}}, [&](int r, int c) { return inside(r, c) ? 500 + 250 * c : 1000; }},
      // Colours 0 and 2 of the pattern (0 at even rows and columns, 2 at
      // odd ones) take their own gains; colour 1 stays.
      {0x40B, {{1.5f, 0.5f, 1.5f, 0.5f}, {1.5f, 0.5f, 1.5f, 0.5f}},
       [&](int r, int c) {
         if (!inside(r, c) || (r + c) % 2) return 1000;
         return r % 2 ? 500 : 1500;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.tag);
    LoaderFixture fx;
    ASSERT_EQ(correct(fx, 8, 8, [](int, int) { return 1000; }, {flat_field(k.tag, k.grid, 1)}), 0);
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++) EXPECT_NEAR(fx.raw(r, c), k.want(r, c), 1) << r << "," << c;
  }
}

// A grid of 10 x 10 in cells of 4: three grid points each way, the
// covered part ends 4 before the grid's far edges.
TEST(PhaseOneCorrect, FlatFieldCoverageEndsACellBeforeTheGridsEdge) {
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 8, 8, [](int, int) { return 1000; },
                    {flat_field(0x410, {{1.5f, 1.5f, 1.5f}, {1.5f, 1.5f, 1.5f}, {1.5f, 1.5f, 1.5f}}, 1,
                                {0, 0, 10, 10, 4, 4, 0, 0})}),
            0);
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 8; c++) EXPECT_EQ(fx.raw(r, c), r < 6 && c < 6 ? 1500 : 1000) << r << "," << c;
}

TEST(PhaseOneCorrect, FlatFieldWithAnEmptyGridChangesNothing) {
  Record empty{0x410, [](ByteSink& b) {
                 for (uint32_t v : {0u, 0u, 8u, 8u, 0u, 4u, 0u, 0u}) b.u16(v);
                 for (int i = 0; i < 8; i++) b.u16(65535);
               }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 8, 8, [](int, int) { return 1000; }, {empty}), 0);
  EXPECT_EQ(fx.raw(0, 0), 1000);
}

// 0x419: a polynomial of the columns from the split on, its constant from
// p1_tag_210; 0x41A of the whole image.
TEST(PhaseOneCorrect, SplitCurveMapsTheColumnsFromTheSplitOn) {
  Record split{0x419, [](ByteSink& b) {
                 b.u32(0);
                 for (float p : {0.f, 5.f, 0.f, 1.f, 0.f, 0.001f, 0.5f, 10.f}) b.f32(p);
               }};
  LoaderFixture fx;
  fx.corvid().imgdata.color.phase_one_data.tag_210 = 12;  // c = (12 - 10) x 0.5 + 1 + 1 = 3
  ASSERT_EQ(correct(fx, 8, 4, [](int, int) { return 1000; }, {split}, 4, 2), 0);
  for (int r = 0; r < 4; r++) {
    EXPECT_EQ(fx.raw(r, 3), 1000) << r;
    EXPECT_NEAR(fx.raw(r, 4), 4005, 1) << r;  // (0.001 x 1000 + 3) x 1000 + 5
    EXPECT_NEAR(fx.raw(r, 7), 4005, 1) << r;
  }
}

TEST(PhaseOneCorrect, CombinedQuadrantCurvesAloneScaleEachQuadrantAndBlockLaterGains) {
  Record curves{0x431, [](ByteSink& b) {
                  for (int k = 0; k < 7; k++) b.u32(1000 + 1000 * k);
                  for (int q = 0; q < 4; q++)
                    for (int k = 0; k < 7; k++) b.u32(11000 + 1000 * q);
                }};
  LoaderFixture fx;
  ASSERT_EQ(correct(fx, 8, 4, [](int, int) { return 1000; }, {curves, quadrant_gains(0.5f)}, 4, 2), 0);
  EXPECT_NEAR(fx.raw(0, 0), 1100, 1);
  EXPECT_NEAR(fx.raw(1, 3), 1100, 1);
  EXPECT_NEAR(fx.raw(0, 4), 1200, 1);
  EXPECT_NEAR(fx.raw(2, 0), 1300, 1);
  EXPECT_NEAR(fx.raw(3, 7), 1400, 1);

  Record falling{0x431, [](ByteSink& b) {
                   for (int k = 0; k < 7; k++) b.u32(k == 3 ? 500 : 1000 + 1000 * k);
                   for (int i = 0; i < 28; i++) b.u32(10000);
                 }};
  LoaderFixture bad;
  EXPECT_EQ(correct(bad, 8, 4, [](int, int) { return 1000; }, {falling}, 4, 2), -100010);
}
// Every correction that walks the image looks for a cancel on each of its
// rows (the flat fields on each row of their grid), beyond the one check
// per record of the directory; a cancel asked for before the corrections
// ends them.
TEST(PhaseOneCorrect, EveryCorrectionLooksForACancelOnEachOfItsRows) {
  const Record unknown{0x4FF, [](ByteSink& b) { b.u32(0); }};
  const Record curve{0x41A, [](ByteSink& b) {
                       for (float p : {0.f, 1.f, 0.f, 0.f}) b.f32(p);
                     }};
  const Record split{0x419, [](ByteSink& b) {
                       b.u32(0);
                       for (float p : {0.f, 5.f, 0.f, 1.f, 0.f, 0.001f, 0.5f, 10.f}) b.f32(p);
                     }};
  const int rows = 8;
  const struct {
    const char* what;
    Record record;
    int fewest;  // checks beyond the directory's
  } cases[] = {
      {"gain table", gain_table(10, 1.f, 0, 60000), rows},
      {"quadrant gains", quadrant_gains(0.1f), rows},
      {"combined curves", combined_curves(20000), 4 * rows},
      {"linearisation", linearisation({1000, 1000, 1000, 1100}), rows},
      {"curve", curve, rows},
      {"split curve", split, rows},
      {"flat field", flat_field(0x410, {{1.5f, 1.5f}, {1.5f, 1.5f}}, 1), 2},
  };
  unsigned long long plain = 0;
  {
    LoaderFixture fx;
    ASSERT_EQ(correct(fx, 8, rows, [](int, int) { return 1000; }, {unknown}, 4, 2, &plain), 0);
  }
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    LoaderFixture fx;
    unsigned long long checks = 0;
    ASSERT_EQ(correct(fx, 8, rows, [](int, int) { return 1000; }, {k.record}, 4, 2, &checks), 0);
    EXPECT_GE(checks, plain + (unsigned long long)k.fewest);
  }
}

}  // namespace

namespace {

TEST(PhaseOneTempBuffer, ScratchImageComesAndGoesAndTheRawImageReturns) {
  for (const bool keep : {false, true}) {
    Corvid c;
    c.imgdata.sizes.raw_height = 4;
    c.imgdata.sizes.raw_pitch = 16;
    unsigned short* raw = static_cast<unsigned short*>(c.malloc(64));
    c.imgdata.raw.raw_alloc = raw;
    c.imgdata.raw.raw_image = raw;
    if (keep) c.imgdata.process_warnings |= 1u << 23;
    c.phase_one_allocate_tempbuffer();
    ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
    EXPECT_NE(c.imgdata.raw.raw_image, raw);
    c.imgdata.raw.raw_image[31] = 7;  // the whole scratch image is usable
    c.phase_one_free_tempbuffer();
    EXPECT_EQ(c.imgdata.raw.raw_image, raw);
    EXPECT_EQ(c.imgdata.raw.raw_alloc, keep ? nullptr : raw);
    c.imgdata.raw.raw_alloc = raw;  // recycle frees it
  }
}

}  // namespace

// The black step of the program's processing: without a black level of the
// user's, the stored black and (where the file has them) the column and row
// black tables, split at the split column and row; with one (a level, or
// any colour's level above the unset mark), the per-colour black table, by
// the colour of each pixel. Values below the black become 0.
TEST(PhaseOneSubtractBlack, FileOrUserBlackByWhatTheUserSet) {
  const int W = 18, H = 3, kBlack = 250, kSplitCol = 5, kSplitRow = 1;
  const unsigned kTable[4] = {100, 200, 300, 400};
  // Filters whose even rows hold colours 0 and 1, odd rows 3 and 2.
  auto colour = [](int row, int col) { return (row & 1) ? 3 - (col & 1) : (col & 1); };
  short cols[H][2], rows[W][2];
  for (int r = 0; r < H; r++) cols[r][0] = (short)(10 * r - 7), cols[r][1] = (short)(3 * r + 20);
  for (int c = 0; c < W; c++) rows[c][0] = (short)(c - 9), rows[c][1] = (short)(2 * c + 1);
  struct Case {
    const char* name;
    int user_black, cblack_at, cblack;
    bool tables, user;
  } cases[] = {
      {"file black", -1, 0, -1000001, false, false},
      {"file black and tables", -1, 0, -1000001, true, false},
      {"colour level at the unset mark", -1, 2, -1000000, true, false},
      {"user level", 0, 0, -1000001, true, true},
      {"user level of colour 0", -1, 0, -999999, true, true},
      {"user level of colour 1", -1, 1, 0, false, true},
      {"user level of colour 2", -1, 2, 0, false, true},
      {"user level of colour 3", -1, 3, 0, true, true},
  };
  for (const Case& k : cases)
    for (bool in_place : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.name << (in_place ? " in place" : ""));
      LoaderFixture fx;
      fx.geometry(W, H);
      fx.pattern(0xB4B4B4B4, 4);
      Corvid& c = fx.corvid();
      c.imgdata.color.phase_one_data.t_black = kBlack;
      c.imgdata.raw.color.phase_one_data.split_col = kSplitCol;
      c.imgdata.raw.color.phase_one_data.split_row = kSplitRow;
      std::copy(kTable, kTable + 4, c.imgdata.color.black_table);
      if (k.tables) {
        c.imgdata.raw.phase_one_col_black = cols;
        c.imgdata.raw.phase_one_row_black = rows;
      }
      c.imgdata.output.user_black = k.user_black;
      c.imgdata.output.user_cblack[k.cblack_at] = k.cblack;
      std::vector<uint16_t> src(W * H), dst(W * H, 0xFFFF);
      for (int i = 0; i < W * H; i++) src[i] = (uint16_t)((i * 37 + 90) % 700);
      const std::vector<uint16_t> before = src;
      uint16_t* out = in_place ? src.data() : dst.data();
      const unsigned long long checks = c.cancel_checks_made();
      EXPECT_EQ(c.phase_one_subtract_black(src.data(), out), 0);
      EXPECT_GE(c.cancel_checks_made() - checks, (unsigned long long)H) << "a cancel is looked for on every row";
      c.imgdata.raw.phase_one_col_black = c.imgdata.raw.phase_one_row_black = nullptr;
      for (int r = 0; r < H; r++)
        for (int col = 0; col < W; col++) {
          const int s = before[r * W + col];
          long long want;
          if (k.user) {
            want = s - (long long)kTable[colour(r, col)];
          } else {
            want = s - kBlack;
            if (k.tables) want += cols[r][col >= kSplitCol] + rows[col][r >= kSplitRow];
          }
          ASSERT_EQ(out[r * W + col], want > 0 ? want : 0) << r << "," << col;
        }
    }
}
