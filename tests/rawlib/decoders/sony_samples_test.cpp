// Sony and Minolta raw files: the complete 8 x 8 sample decodes, and the
// samples cut after their metadata end with an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/samples.h"

namespace {

// sony/testARW.arw is a complete 8 x 8 NEX-6 file. Opening refuses images
// narrower or lower than 22 pixels, so its raw strip (64 bytes at 1705: one
// byte a pixel, the second ARW format) goes to the loader directly: rows
// narrower than one block pair (31 pixels) hold no blocks and read as 0.
TEST(SonySamples, TheSmallCompleteArwUnpacksWithinItsLevels) {
  KMO_NEED_SAMPLES();
  const std::string path = kmo::test::samplePath("sony/testARW.arw");
  {
    Corvid c;
    EXPECT_EQ(c.open_file(path.c_str()), CORVID_FILE_UNSUPPORTED);
  }
  const std::vector<uint8_t> bytes = kmo::test::readFile(path);
  ASSERT_EQ(bytes.size(), 1769u);
  kmo::test::LoaderFixture fx;
  fx.geometry(8, 8);
  fx.little_endian(true);
  fx.corvid().imgdata.color.maximum = 4095;
  fx.file(bytes, 1705);
  ASSERT_EQ(fx.run(&Corvid::sony_arw2_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 0);
  const corvid_colordata_t& C = fx.corvid().imgdata.color;
  const std::vector<uint16_t> got = fx.raw_rows(8, 8);
  for (uint16_t v : got) EXPECT_TRUE(v >= C.black && v <= C.maximum) << v;
  EXPECT_EQ(got, std::vector<uint16_t>(64, 0));
}

// The samples cut after their metadata: unpacking ends with an error code
// or counted data errors, never with a silent success.
TEST(SonySamples, CutSamplesUnpackWithAnErrorOrDataErrors) {
  KMO_NEED_SAMPLES();
  for (const char* name : {"sony/sample.arw", "sony/ARW.exif", "minolta/Minolta.mrw"}) {
    Corvid c;
    const int opened = c.open_file(kmo::test::samplePath(name).c_str());
    if (opened != 0) {
      EXPECT_LT(opened, 0) << name;
      continue;
    }
    const int r = c.unpack();
    EXPECT_TRUE(r < 0 || c.unpacker_data.data_error_count > 0) << name << " code " << r;
  }
}

}  // namespace
