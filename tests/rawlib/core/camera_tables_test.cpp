#include "rawlib/core/camera_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <string>

namespace {

const adobe_coeff_row_t* findRow(corvid_maker maker, const char* prefix) {
  for (size_t i = 0; i < _adobe_coeff_count; ++i)
    if (corvid_maker(_adobe_coeff_table[i].maker_index) == maker &&
        !strcasecmp(_adobe_coeff_table[i].prefix, prefix))
      return &_adobe_coeff_table[i];
  return nullptr;
}

bool startsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

TEST(CameraTables, NoRowHidesALaterRowOfTheSameMaker) {
  // The first matching row wins, so a shorter model name that begins a
  // longer one must come after it.
  for (size_t i = 0; i < _adobe_coeff_count; ++i)
    for (size_t j = i + 1; j < _adobe_coeff_count; ++j) {
      const auto& a = _adobe_coeff_table[i];
      const auto& b = _adobe_coeff_table[j];
      if (a.maker_index == b.maker_index) {
        EXPECT_FALSE(startsWithNoCase(b.prefix, a.prefix)) << a.prefix << " hides " << b.prefix;
      }
    }
}

TEST(CameraTables, CarryMatricesForCamerasAndTheFixedRows) {
  const auto* mark3 = findRow(corvid_maker::Canon, "EOS 5D Mark III");
  ASSERT_NE(mark3, nullptr);
  EXPECT_EQ(mark3->trans[0], 6722);
  EXPECT_EQ(mark3->trans[8], 5668);
  EXPECT_EQ(mark3->black, 0);
  const auto* p330 = findRow(corvid_maker::Nikon, "COOLPIX P330");
  ASSERT_NE(p330, nullptr);
  EXPECT_EQ(p330->black, -200);
  EXPECT_EQ(p330->trans[0], 10321);
  for (size_t i = 0; i < _adobe_coeff_count; ++i) {
    EXPECT_GT(_adobe_coeff_table[i].maker_index, 0);
    EXPECT_NE(_adobe_coeff_table[i].trans[0] | _adobe_coeff_table[i].trans[4], 0) << _adobe_coeff_table[i].prefix;
  }
}

TEST(CameraTables, CameraListIsSortedAndNullTerminated) {
  ASSERT_GT(_camera_list_count, 800u);
  EXPECT_STREQ(_camera_list[0], "Adobe Digital Negative (DNG)");
  EXPECT_EQ(_camera_list[_camera_list_count], nullptr);
  for (size_t i = 2; i < _camera_list_count; ++i)
    EXPECT_LE(strcasecmp(_camera_list[i - 1], _camera_list[i]), 0) << _camera_list[i];
}

}  // namespace
