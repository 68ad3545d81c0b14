// The mark of the as-shot balance a camera already applied to its data, by
// maker, loader and the records that tell it, and the Nikon linear maximum
// a file without one gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rawlib/core/corvid_class.h"

namespace rawlib_open_as_shot_marker_test {
namespace {

TEST(OpenAsShotMarker, MarkByMakerLoaderAndRecord) {
  const struct {
    const char* what;
    unsigned maker;
    std::function<void(Corvid&)> set;
    int mark;
  } cases[] = {
      {"Nikon small raw", 43, [](Corvid& c) { c.load_raw = &Corvid::nikon_load_sraw; }, 9},
      {"small-raw loader of another maker", 8, [](Corvid& c) { c.load_raw = &Corvid::nikon_load_sraw; }, 9},
      {"Nikon multiple exposure", 43, [](Corvid& c) { c.imgdata.makernotes.nikon.nme = 1; }, 5},
      {"Nikon other exposure mode", 43, [](Corvid& c) { c.imgdata.makernotes.nikon.nme = 2; }, 0},
      {"Canon multi-shot", 8,
       [](Corvid& c) { c.imgdata.makernotes.canon.multishot[0] = 8, c.imgdata.makernotes.canon.multishot[1] = 1; }, 3},
      {"Canon fewer shots", 8,
       [](Corvid& c) { c.imgdata.makernotes.canon.multishot[0] = 7, c.imgdata.makernotes.canon.multishot[1] = 1; }, 0},
      {"Canon no second value", 8, [](Corvid& c) { c.imgdata.makernotes.canon.multishot[0] = 9; }, 0},
      {"Pentax flag set", 49, [](Corvid& c) { c.imgdata.makernotes.pentax.cs_byte10 = 1; }, 17},
      {"Pentax flag among others", 49, [](Corvid& c) { c.imgdata.makernotes.pentax.cs_byte10 = 7; }, 17},
      {"Pentax other bits", 49, [](Corvid& c) { c.imgdata.makernotes.pentax.cs_byte10 = 6; }, 0},
      {"Pentax flag under another maker", 48, [](Corvid& c) { c.imgdata.makernotes.pentax.cs_byte10 = 1; }, 0},
      {"Sony YCbCr", 63, [](Corvid& c) { c.load_raw = &Corvid::sony_ycbcr_load_raw; }, 33},
      {"Sony other loader", 63, [](Corvid& c) { c.load_raw = &Corvid::sony_arw_load_raw; }, 0},
  };
  auto c = std::make_unique<Corvid>(2);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->recycle();
    c->imgdata.identity.maker_index = k.maker;
    c->imgdata.color.as_shot_wb_applied = -1;
    k.set(*c);
    c->open_as_shot_marker();
    EXPECT_EQ(c->imgdata.color.as_shot_wb_applied, k.mark);
  }
}

// A Nikon file above 10 bits without a linear maximum gets its white level
// over 1.07; one with its own, a small raw or a 10-bit one keeps what it has.
TEST(OpenAsShotMarker, NikonLinearMaximum) {
  const struct {
    unsigned maker, maximum, linear;
    bool sraw;
    unsigned want;
  } cases[] = {{43, 16383, 0, false, 15311}, {43, 1025, 0, false, 957}, {43, 1024, 0, false, 0},
               {43, 16383, 9000, false, 9000}, {43, 16383, 0, true, 0},  {8, 16383, 0, false, 0}};
  auto c = std::make_unique<Corvid>(2);
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.maker << " " << k.maximum << " " << k.linear << " " << k.sraw);
    c->recycle();
    c->imgdata.identity.maker_index = k.maker;
    c->imgdata.color.maximum = k.maximum;
    for (unsigned& m : c->imgdata.color.linear_maximum) m = k.linear;
    if (k.sraw) c->load_raw = &Corvid::nikon_load_sraw;
    c->open_as_shot_marker();
    for (int i = 0; i < 4; i++) EXPECT_EQ(c->imgdata.color.linear_maximum[i], k.want) << i;
  }
}

}  // namespace
}  // namespace rawlib_open_as_shot_marker_test
