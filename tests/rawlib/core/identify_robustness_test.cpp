// Damaged camera files through the whole opening: seeded byte flips and
// cuts of small real files end with a code, never a crash, and leave no
// tracked memory behind when they fail. Bounded; run in the sanitizer
// build too.
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/rawlib/mutator.h"
#include "tests/support/samples.h"

namespace {

std::vector<uint8_t> readSample(const std::string& relative) {
  std::vector<uint8_t> bytes;
  FILE* f = fopen(kmo::test::samplePath(relative).c_str(), "rb");
  if (!f) return bytes;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  fclose(f);
  return bytes;
}

bool knownCode(int rc) {
  switch (rc) {
    case CORVID_SUCCESS:
    case CORVID_UNSPECIFIED_ERROR:
    case CORVID_FILE_UNSUPPORTED:
    case CORVID_UNSUFFICIENT_MEMORY:
    case CORVID_DATA_ERROR:
    case CORVID_IO_ERROR:
    case CORVID_TOO_BIG:
    case CORVID_NOT_IMPLEMENTED:
      return true;
    default:
      return false;
  }
}

TEST(IdentifyRobustness, MutatedCameraFilesOpenOrFailCleanly) {
  KMO_NEED_SAMPLES();
  const char* files[] = {"nikon/Nikon.nef",     "pentax/testPEF.pef", "pentax/testDNG.dng",
                         "sony/testARW.arw",    "dng/DNG.dng",        "panasonic/Panasonic.rw2",
                         "canon/CanonRaw.cr2",  "fujifilm/FujiFilm.raf", "minolta/Minolta.mrw",
                         "dng/IMG_1361.dng"};
  kmo::test::Mutator mutator(20261213);
  Corvid c(2);
  for (const char* name : files) {
    const std::vector<uint8_t> original = readSample(name);
    ASSERT_FALSE(original.empty()) << name;
    for (int i = 0; i < 150; i++) {
      const std::vector<uint8_t> bytes = mutator.mutate(original);
      const int rc = c.open_buffer(bytes.data(), bytes.size());
      EXPECT_TRUE(knownCode(rc)) << name << " variant " << i << ": " << rc;
      if (rc != CORVID_SUCCESS && rc != CORVID_UNSPECIFIED_ERROR) {
        EXPECT_EQ(c.tracked_allocation_count(), 0) << name << " variant " << i;
      }
      c.recycle();
    }
  }
}

}  // namespace
