/*
 * Checks which table row findConstantOE() picks for a shot. dfShot() builds a minimal data block,
 * and each case changes the ISO speed, white level or model; a null result means that no row
 * applies.
 */
#include "vocab/constant_oe.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "rawlib/core/camera_makers.h"
#include "rawlib/core/corvid_types.h"

namespace {

// A data block as the raw library fills it for a Nikon Df shot.
std::unique_ptr<corvid_data_t> dfShot(float iso, unsigned white, const char* model = "Df") {
  auto data = std::make_unique<corvid_data_t>();
  std::memset(data.get(), 0, sizeof(corvid_data_t));
  std::strcpy(data->identity.make, "NIKON CORPORATION");
  std::strcpy(data->identity.normalized_model, model);
  // Set along with the make text, because the lookup finds nothing when either the index or the
  // text is missing.
  data->identity.maker_index = static_cast<unsigned>(corvid_maker::Nikon);
  data->color.maximum = white;
  data->exposure.iso_speed = iso;
  return data;
}

// The white level selects between 14-bit and 12-bit entries, so 16383 gives 15500 where 4095 gives
// 3870 at the same ISO. A white level far from both matches neither.
TEST(ConstantOE, RowsByIsoWhiteLevelAndModel) {
  const struct {
    float iso;
    unsigned white;
    const char* model;
    int levels[4];  // all 0: no row
  } cases[] = {
      {6400, 16383, "Df", {16383, 15500, 16383, 15500}},
      {25600, 16383, "Df", {16383, 16383, 16383, 16383}},
      {14400, 16383, "Df", {}},  // between the two ranges
      {6400, 4095, "Df", {4095, 3870, 4095, 3870}},
      {6400, 16383, "DF", {16383, 15500, 16383, 15500}},  // letter case does not matter
      {6400, 10000, "Df", {}},   // 0.61 of the 14-bit entry, 2.44 of the 12-bit one
      {6400, 16383, "D750", {}},
      {0.5f, 16383, "Df", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iso << " " << c.white << " " << c.model);
    const auto data = dfShot(c.iso, c.white, c.model);
    const oedata_item_t* row = findConstantOE(*data);
    // An empty initializer leaves all four levels at 0, which marks a case that expects null.
    if (c.levels[0] == 0) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row->levels[i], c.levels[i]);
  }
}

TEST(ConstantOE, OtherMakersAndEmptyNamesFindNothing) {
  auto data = dfShot(6400, 16383);
  data->identity.maker_index = static_cast<unsigned>(corvid_maker::unknown);
  EXPECT_EQ(findConstantOE(*data), nullptr);
  data = dfShot(6400, 16383);
  data->identity.make[0] = 0;
  EXPECT_EQ(findConstantOE(*data), nullptr);
}

}  // namespace
