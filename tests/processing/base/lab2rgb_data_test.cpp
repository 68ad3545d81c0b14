/*
 * Checks which conversion record is chosen for a colour space index, and when the gamma table is
 * requested.
 */
#include "processing/base/lab2rgb_data.h"

#include <gtest/gtest.h>

TEST(Lab2RgbData, RecordAndFlagFollowColourManagementAndThumbnailUse) {
  struct Case {
    int index;
    bool managed, thumbs;
    int entry;
    bool flag;
  } cases[] = {
      {2, false, true, 0, true}, {2, false, false, 2, true}, {2, true, true, 2, true},
      {2, true, false, 2, false}, {-5, true, false, 0, false}, {9, true, false, 3, false},
  };
  // Unmanaged thumbnails take entry 0 whatever the index; otherwise the index is clamped, -5 to 0
  // and 9 to 3. The flag is off just for managed use outside thumbnails.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << c.managed << c.thumbs);
    const LAB2RGB_data_t r = LAB2RGB_data_t::getLabAndFloatConversionData(c.index, c.managed, c.thumbs);
    EXPECT_EQ(r.useGammaTable, c.flag);
    EXPECT_EQ(r.white[0], xyz2rgb_data_table[c.entry].white[0]);
    EXPECT_EQ(r.white[2], xyz2rgb_data_table[c.entry].white[2]);
    EXPECT_EQ(r.matrix[0][0], xyz2rgb_data_table[c.entry].matrix[0][0]);
    EXPECT_EQ(r.gamma, 2.2f);
  }
  // Pins two table constants directly, since the loop compares the table with itself.
  EXPECT_EQ(xyz2rgb_data_table[2].white[2], 0.82521f);
  EXPECT_EQ(xyz2rgb_data_table[1].matrix[2][1], -0.1183897f);
}
