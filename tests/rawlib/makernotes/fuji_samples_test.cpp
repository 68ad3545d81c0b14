// The real FinePix S5Pro RAF: its RAF directory and maker note against the
// values exiftool (-n -G1 -a) reports for the file; the cut file ends with
// an error code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/samples.h"

namespace kmo::test {
namespace {

std::vector<int> preset(Corvid& c, int index) {
  const int* p = c.imgdata.color.wb_presets[index];
  return {p[0], p[1], p[2], p[3]};
}

// exiftool's WB_GRGBLevels (G, R, G2, B) as a preset record (R, G, B, G2).
std::vector<int> grgb(int g, int r, int g2, int b) {
  return {r, g, b, g2};
}

TEST(FujiSamples, S5ProRafDirectoryAndMakerNoteMatchExiftool) {
  KMO_NEED_SAMPLES();
  Identified id(readFile(samplePath("fujifilm/FujiFilm.raf")));
  ASSERT_EQ(id.error, 0);
  Corvid& c = *id;
  const corvid_image_sizes_t& s = c.imgdata.sizes;
  // [RAF] RawImageFullSize 4352 1444, RawImageCropTopLeft 10 48,
  // RawImageCroppedSize 4256 1424.
  EXPECT_EQ(s.raw_width, 4352);
  EXPECT_EQ(s.raw_height, 1444);
  EXPECT_EQ(s.raw_inset_crops[0].top, 10);
  EXPECT_EQ(s.raw_inset_crops[0].left, 48);
  EXPECT_EQ(s.raw_inset_crops[0].width, 4256);
  EXPECT_EQ(s.raw_inset_crops[0].height, 1424);
  // FujiLayout 1 2 1 0: layout bit clear, rotated (SuperCCD) layout.
  EXPECT_EQ(c.unpacker_data.fuji_layout, 1 >> 7);
  EXPECT_EQ(c.internal_output_params.fuji_width != 0, (2 & 8) == 0);
  // WB_GRGBLevels (as shot) 384 601 384 515, and the presets.
  EXPECT_EQ(preset(c, 81), grgb(384, 601, 384, 515));
  const float* mul = c.imgdata.color.camera_multipliers;
  EXPECT_EQ(std::vector<float>(mul, mul + 4), (std::vector<float>{601, 384, 515, 384}));
  struct Named {
    const char* name;
    int index;
    std::vector<int> want;
  };
  const Named presets[] = {
      {"Auto", 82, grgb(384, 601, 384, 515)},
      {"Daylight", 9, grgb(384, 601, 384, 515)},
      {"Cloudy", 11, grgb(384, 679, 384, 438)},
      {"DaylightFluor", 12, grgb(384, 775, 384, 460)},
      {"DayWhiteFluor", 13, grgb(384, 648, 384, 573)},
      {"WhiteFluorescent", 14, grgb(384, 644, 384, 711)},
      {"WarmWhiteFluor", 15, grgb(384, 509, 384, 878)},
      {"LivingRoomWarmWhiteFluor", 16, grgb(384, 419, 384, 920)},
      {"Tungsten", 3, grgb(384, 384, 384, 832)},
  };
  for (const Named& p : presets) EXPECT_EQ(preset(c, p.index), p.want) << p.name;
  // [RAF] RelativeExposure 0, RawExposureBias 0.
  EXPECT_FLOAT_EQ(c.imgdata.makernotes.fuji.relative_exposure, 0.f);
  EXPECT_FLOAT_EQ(c.imgdata.makernotes.fuji.exposure_shift, 0.f);

  // [FujiFilm] InternalSerialNumber
  // "FPX20582698 592D313134360702198C0020100A84": the long word is the model
  // code 59 2D 31 31 34 36 ("Y-1146"), the date 07 02 19 and a 12-character
  // tail.
  EXPECT_STREQ(c.imgdata.shooting.internal_body_serial, "FPX20582698 Y-1146 2007:02:19 8C0020100A84");
  EXPECT_STREQ(c.imgdata.color.model_extra, "Y-1146");
  // FocusMode 0, DynamicRange 3, FilmMode 0, MinFocalLength 28.
  EXPECT_EQ(c.imgdata.makernotes.fuji.focus_mode, 0);
  EXPECT_EQ(c.imgdata.shooting.focus_mode, 0);
  EXPECT_EQ(c.imgdata.makernotes.fuji.dynamic_range, 3);
  EXPECT_EQ(c.imgdata.makernotes.fuji.film_mode, 0);
  EXPECT_FLOAT_EQ(c.imgdata.lens.makernotes.min_focal, 28.f);
}

TEST(FujiSamples, CutRafsEndWithAnErrorCode) {
  KMO_NEED_SAMPLES();
  for (const char* file : {"fujifilm/FujiFilm.raf", "malformed/issue_857_poc.raf"}) {
    Corvid c(2);
    const int opened = c.open_file(samplePath(file).c_str());
    if (opened == 0)
      EXPECT_LT(c.unpack(), 0) << file;  // the raw data is not there
    else
      EXPECT_LT(opened, 0) << file;
  }
}

}  // namespace
}  // namespace kmo::test
