/*
 * Tests how buildRenameMap turns a list of old and new paths into a lookup by lower-cased old
 * path.
 */
#include "vocab/rename_result.h"

#include <gtest/gtest.h>

namespace {

TEST(RenameResult, MapHoldsMainPairedAndSidecarFilesByLowerCasedOldPath) {
  rename_result_t r;
  r.files = {{"/p/IMG_1.CR2", "/p/A_1.CR2", 0}, {"/p/IMG_1.JPG", "/p/A_1.JPG", 1},
             {"/p/IMG_1.xmp", "/p/A_1.xmp", 2}, {"/p/IMG_1.dop", "/p/A_1.dop", 3},
             {"/p/img_2.cr2", "/p/first.cr2", 0}, {"/p/IMG_2.CR2", "/p/second.cr2", 0}};
  r.buildRenameMap();
  // Six pairs give four entries: the pair of kind 3 is left out, and the two img_2 paths fall on
  // one key.
  EXPECT_EQ(r.renameMap.size(), 4);
  EXPECT_EQ(r.renameMap.value("/p/img_1.cr2"), "/p/A_1.CR2");
  EXPECT_EQ(r.renameMap.value("/p/img_1.jpg"), "/p/A_1.JPG");
  EXPECT_EQ(r.renameMap.value("/p/img_1.xmp"), "/p/A_1.xmp");
  EXPECT_FALSE(r.renameMap.contains("/p/img_1.dop"));
  EXPECT_EQ(r.renameMap.value("/p/img_2.cr2"), "/p/second.cr2");  // the later pair wins
}

}  // namespace
