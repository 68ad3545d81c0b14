// The Minolta RD175 loader: 1481 stored rows of three sensors merged into
// a 1534 x 986 mosaic.
#include <gtest/gtest.h>

#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::LoaderFixture;

// Byte k of stored row i.
uint8_t stored(int i, int k) { return (uint8_t)(i + 3 * k); }

std::vector<uint8_t> rd175_file() {
  std::vector<uint8_t> f;
  for (int i = 0; i < 1481; i++)
    for (int k = 0; k < 768; k++) f.push_back(stored(i, k));
  return f;
}

TEST(MinoltaRd175LoadRaw, StoredRowsLandInTheirBoxesAndTwoAreDiscarded) {
  LoaderFixture fx;
  fx.geometry(1534, 986);
  fx.file(rd175_file());
  ASSERT_EQ(fx.run(&Corvid::minolta_rd175_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 0);
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 510u);
  // Stored row 0 (box 0): odd columns of row 1, each byte doubled.
  EXPECT_EQ(fx.raw(1, 1), 2 * stored(0, 0));
  EXPECT_EQ(fx.raw(1, 3), 2 * stored(0, 1));
  // Stored row 82 (box 1, odd): even columns of row 1, with sums where
  // (column + 1) has bit 1; odd columns of row 0; row 0's columns 1 and
  // 1533 from bytes 1 and 765.
  EXPECT_EQ(fx.raw(1, 0), 2 * stored(82, 0));
  EXPECT_EQ(fx.raw(1, 2), stored(82, 0) + stored(82, 2));
  EXPECT_EQ(fx.raw(0, 3), 2 * stored(82, 1));
  EXPECT_EQ(fx.raw(0, 5), stored(82, 1) + stored(82, 3));
  EXPECT_EQ(fx.raw(0, 1), 2 * stored(82, 1));
  EXPECT_EQ(fx.raw(0, 1533), 2 * stored(82, 765));
  // Stored rows 1477 and 1479 would have gone to rows 24 and 48 after
  // stored rows 986 and 988.
  EXPECT_EQ(fx.raw(24, 0), 2 * stored(986, 0));
  EXPECT_EQ(fx.raw(48, 2), 2 * stored(988, 1));
  // Stored row 1476 is row 984; 1478 (an odd box) row 985's even columns
  // and row 984's odd ones; 1480 row 985's odd columns.
  EXPECT_EQ(fx.raw(984, 0), 2 * stored(1476, 0));
  EXPECT_EQ(fx.raw(985, 0), 2 * stored(1478, 0));
  EXPECT_EQ(fx.raw(984, 3), 2 * stored(1478, 1));
  EXPECT_EQ(fx.raw(984, 5), stored(1478, 1) + stored(1478, 3));
  EXPECT_EQ(fx.raw(985, 1), 2 * stored(1480, 0));
}

TEST(MinoltaRd175LoadRaw, RawAreaSmallerThanTheFixedGeometryIsABadFile) {
  for (auto [w, h] : {std::pair{1534, 985}, std::pair{1533, 986}}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.file(rd175_file());
    EXPECT_NE(fx.run(&Corvid::minolta_rd175_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.kind(), CORVID_EXC_BAD_FILE) << w << "x" << h;
  }
}

TEST(MinoltaRd175LoadRaw, ShortFileEndsWithEndOfData) {
  std::vector<uint8_t> f = rd175_file();
  f.resize(768 * 100 + 5);
  LoaderFixture fx;
  fx.geometry(1534, 986);
  fx.file(f);
  EXPECT_EQ(fx.run(&Corvid::minolta_rd175_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
}

}  // namespace
