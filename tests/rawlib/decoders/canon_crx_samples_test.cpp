// Real CR3 files: the cut camera samples end with a clean error from unpack,
// and camera files rebuilt with known lossless CRX data decode to their
// frames through open and unpack.
#include <gtest/gtest.h>

#include <string>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

namespace {

TEST(CanonCrxSamples, CutCameraFilesEndWithAnError) {
  KMO_NEED_SAMPLES();
  for (const char* file : {"canon/CanonRaw.cr3", "canon/canon-r6.cr3", "canon/Canon-R6-pruned.CR3"}) {
    Corvid c;
    ASSERT_EQ(c.open_file(kmo::test::samplePath(file).c_str()), 0) << file;
    const int r = c.unpack();
    EXPECT_NE(r, 0) << file;  // the raw data is gone: an error code, never a crash
  }
}

TEST(CanonCrxSamples, RebuiltCameraFilesDecodeToTheirFrames) {
  KMO_NEED_GENERATORS();
  for (const char* recipe : {"cr3_m50", "cr3_r6"}) {
    const std::string path = kmo::test::completeRaw(recipe, "cr3");
    ASSERT_FALSE(path.empty()) << recipe;
    const kmo::test::NpyArray want = kmo::test::readNpy(kmo::test::generatedDir() + "/" + recipe + ".npy");
    ASSERT_TRUE(want.ok) << recipe;
    ASSERT_EQ(want.shape.size(), 2u) << recipe;
    Corvid c;
    ASSERT_EQ(c.open_file(path.c_str()), 0) << recipe;
    ASSERT_EQ(c.unpack(), 0) << recipe;
    ASSERT_EQ(c.imgdata.sizes.raw_height, want.shape[0]) << recipe;
    ASSERT_EQ(c.imgdata.sizes.raw_width, want.shape[1]) << recipe;
    size_t differ = 0;
    for (size_t i = 0; i < want.values.size(); i++) differ += c.imgdata.raw.raw_image[i] != want.values[i];
    EXPECT_EQ(differ, 0u) << recipe;
    EXPECT_EQ(c.unpacker_data.data_error_count, 0) << recipe;
  }
}

}  // namespace
