/*
 * Checks that the hash of a file pair ignores letter case while equality respects it, so such
 * pairs may collide in a hash but remain different keys.
 */
#include "vocab/dual_file_info.h"

#include <gtest/gtest.h>

namespace {

TEST(DualFileInfo, HashIgnoresCaseEqualityDoesNot) {
  const DualFileInfo upper(QFileInfo("/p/IMG_1.CR2"), QFileInfo("/p/IMG_1.JPG"));
  const DualFileInfo lower(QFileInfo("/p/img_1.cr2"), QFileInfo("/p/IMG_1.JPG"));
  EXPECT_EQ(qHash(upper, 7), qHash(lower, 7));
  EXPECT_NE(upper, lower);
  EXPECT_EQ(upper, DualFileInfo(QFileInfo("/p/IMG_1.CR2"), QFileInfo("/p/IMG_1.JPG")));
  EXPECT_NE(upper, DualFileInfo(QFileInfo("/p/IMG_1.CR2")));
  EXPECT_FALSE(DualFileInfo(QFileInfo("/p/IMG_1.CR2")).hasPair());
}

}  // namespace
