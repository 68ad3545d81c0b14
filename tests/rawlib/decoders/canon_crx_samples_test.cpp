// Real CR3 files: the cut camera samples end with a clean error from unpack.
#include <gtest/gtest.h>

#include <string>

#include "rawlib/core/corvid_class.h"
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

}  // namespace
