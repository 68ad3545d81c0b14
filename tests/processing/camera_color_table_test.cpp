#include "processing/camera_color_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "rawlib/corvid.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_camera_color_table_test {

namespace {

TEST(CameraColorTable, EveryRowIsAsTheLibraryNormalisesItsMakerAndModel) {
  for (size_t i = 0; i < cameraColorTableCount; ++i) {
    const camera_color_row_t& row = cameraColorTable[i];
    SCOPED_TRACE(testing::Message() << row.makerIndex << " " << row.model);
    const char* maker = Corvid::cameramakeridx2maker(static_cast<unsigned>(row.makerIndex));
    ASSERT_NE(maker, nullptr);
    char make[64] = {}, model[64] = {};
    std::strncpy(make, maker, 63);
    std::strncpy(model, row.model, 63);
    unsigned index = 0;
    EXPECT_EQ(Corvid::simplify_make_model(&index, make, 64, model, 64), 0);
    EXPECT_EQ(index, static_cast<unsigned>(row.makerIndex));
    EXPECT_STREQ(model, row.model);
  }
}

TEST(CameraColorTable, HoldsTheFixedRowsAndOnlyTheCoveredMakers) {
  const std::set<int> makers = {7, 8, 15, 18, 24, 29, 31, 32, 43, 45, 46, 47, 49, 50, 54, 56, 59, 60, 63, 68, 71};
  for (size_t i = 0; i < cameraColorTableCount; ++i) EXPECT_TRUE(makers.count(cameraColorTable[i].makerIndex));

  struct Fixed {
    int maker;
    const char* model;
    int black, maximum, c0, c8;
  } fixed[] = {{7, "RPi IMX219", 66, 1023, 5302, 5136}, {8, "EOS 5D Mark IV", 0, 0, 5057, 5821},
               {63, "ZV-E1", 0, 0, 5071, 5799}};
  for (const Fixed& f : fixed) {
    SCOPED_TRACE(f.model);
    const camera_color_row_t* row = findCameraColorRow(f.maker, f.model);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->black, f.black);
    EXPECT_EQ(row->maximum, f.maximum);
    EXPECT_EQ(row->coeffs[0], f.c0);
    EXPECT_EQ(row->coeffs[8], f.c8);
    EXPECT_EQ(row->coeffs[9], 0);
  }
}

TEST(CameraColorTable, ModelsMatchWholeWithoutRegardToCase) {
  const camera_color_row_t rows[] = {
      {63, "DSC-", 0, 0, {1}},
      {63, "ILCE-7M4", 0, 0, {2}},
      {45, "", 0, 0, {3}},
      {45, "E-M1", 0, 0, {4}},
  };
  struct Case {
    int maker;
    const char* model;
    int hit;  // coeffs[0] of the row found, 0 for none
  } cases[] = {
      {63, "ilce-7m4", 2}, {63, "DSC-", 1}, {63, "DSC-RX100", 0}, {63, "ILCE-7M4 II", 0},
      {45, "E-M1", 3},     {8, "ILCE-7M4", 0}, {63, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maker << " " << (c.model ? c.model : "null"));
    const camera_color_row_t* row = findCameraColorRow(rows, std::size(rows), c.maker, c.model);
    EXPECT_EQ(row ? row->coeffs[0] : 0, c.hit);
  }
}

}  // namespace
}  // namespace processing_camera_color_table_test
