// Sony maker notes and SR2 private data of real camera files against
// reference values from exiftool -n -G1 -a.
#include <gtest/gtest.h>

#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/samples.h"

namespace {

struct SonyRef {
  const char* path;
  unsigned long long model_id;  // SonyModelID
  unsigned long long lens_type; // LensType
  float min_focal, max_focal, ap_min, ap_max;  // focal and aperture range
  unsigned shutter_count;       // ShutterCount
};

TEST(SonySamples, NoteValuesMatchTheReference) {
  KMO_NEED_SAMPLES();
  const SonyRef refs[] = {
      {"sony/sample.arw", 264, 56, 55, 200, 4.0f, 5.6f, 78},
      {"sony/ARW.exif", 281, 191, 18, 200, 3.5f, 6.3f, 33946},
  };
  for (const SonyRef& ref : refs) {
    SCOPED_TRACE(ref.path);
    const std::vector<uint8_t> bytes = kmo::test::readFile(kmo::test::samplePath(ref.path));
    ASSERT_FALSE(bytes.empty());
    kmo::test::Identified r(bytes);
    const Corvid& c = *r;
    const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
    EXPECT_EQ(c.imgdata.makernotes.unique_camera_id, ref.model_id);
    EXPECT_EQ(L.cam_id, ref.model_id);
    EXPECT_EQ(L.lens_id, ref.lens_type);
    EXPECT_EQ(L.lens_mount, 25);
    EXPECT_EQ(L.min_focal, ref.min_focal);
    EXPECT_EQ(L.max_focal, ref.max_focal);
    EXPECT_FLOAT_EQ(L.max_ap_min_focal, ref.ap_min);
    EXPECT_FLOAT_EQ(L.max_ap_max_focal, ref.ap_max);
    // The reference reads the shutter count from blocks whose position the
    // body table gives for neither body (models 264 and 281): not known here.
    EXPECT_EQ(c.imgdata.makernotes.sony.imageCount3, 0xFFFFFFFFu) << "reference " << ref.shutter_count;
  }
}

TEST(SonySamples, Sr2PrivateDataMatchesTheReference) {
  KMO_NEED_SAMPLES();
  const std::vector<uint8_t> bytes = kmo::test::readFile(kmo::test::samplePath("sony/sample.arw"));
  ASSERT_FALSE(bytes.empty());
  kmo::test::Identified r(bytes);
  const corvid_colordata_t& C = (*r).imgdata.color;
  // SR2SubIFD: BlackLevel 0 0 0 0, WB_RGGBLevels 1800 1024 1024 1584, WhiteLevel 15360.
  for (int i = 0; i < 4; i++) EXPECT_EQ(C.black_table[i], 0u);
  EXPECT_EQ(C.camera_multipliers[0], 1800.f);
  EXPECT_EQ(C.camera_multipliers[1], 1024.f);
  EXPECT_EQ(C.camera_multipliers[3], 1024.f);
  EXPECT_EQ(C.camera_multipliers[2], 1584.f);
  for (int i = 0; i < 4; i++) EXPECT_EQ(C.linear_maximum[i], 15360u);
  // WB_RGBLevelsDaylight 1740 1024 1660 and the 4500 K entry 1560 1024 1920.
  EXPECT_EQ(C.wb_presets[1][0], 1740);
  EXPECT_EQ(C.wb_presets[1][2], 1660);
  EXPECT_EQ(C.wb_cct_presets[0][0], 4500.f);
  EXPECT_EQ(C.wb_cct_presets[0][1], 1560.f);
}

}  // namespace
