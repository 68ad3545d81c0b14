// Real RW2 files: the cut camera sample and a malformed file end with a
// clean result, and the camera file rebuilt with known data takes, like
// the cut one, its 2 x 2 pattern from the sensor's CFA code.
#include <gtest/gtest.h>

#include <string>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

namespace {

// Pattern byte 0x16 of CFA code 4, its second green told apart.
constexpr unsigned kLx3Pattern = 0x1E1E1E1E;

TEST(PanasonicSamples, CutAndMalformedFilesEndCleanly) {
  KMO_NEED_SAMPLES();
  {
    Corvid c;
    ASSERT_EQ(c.open_file(kmo::test::samplePath("panasonic/Panasonic.rw2").c_str()), 0);
    corvid_decoder_info_t info;
    ASSERT_EQ(c.get_decoder_info(&info), 0);
    EXPECT_STREQ(info.decoder_name, "panasonic_load_raw()");
    // CFA code 4 without margins: blue-green over green-red.
    EXPECT_EQ(c.imgdata.makernotes.panasonic.cfa, 4u);
    EXPECT_EQ(c.imgdata.makernotes.panasonic.bit_depth, 12u);
    EXPECT_EQ(c.imgdata.identity.filters, kLx3Pattern);
    EXPECT_NE(c.unpack(), 0);  // the raw data is gone
  }
  {
    Corvid c;
    if (c.open_file(kmo::test::samplePath("malformed/issue_839_poc.rw2").c_str()) == 0) {
      EXPECT_LE(c.unpack(), 0);  // any code, never a crash
    }
  }
}

TEST(PanasonicSamples, RebuiltLx3TakesItsPatternFromTheSensorCode) {
  KMO_NEED_GENERATORS();
  const std::string path = kmo::test::completeRaw("rw2_lx3", "rw2");
  ASSERT_FALSE(path.empty());
  Corvid c;
  ASSERT_EQ(c.open_file(path.c_str()), 0);
  EXPECT_EQ(c.imgdata.identity.filters, kLx3Pattern);
}

}  // namespace
