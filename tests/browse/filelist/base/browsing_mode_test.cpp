/*
 * Walks one browsing state through a chain of flag words, checking which bits choose the mode and
 * what a change of mode clears. Each call builds on the state left before it, so the order of the
 * steps matters.
 */
#include "browse/filelist/base/browsing_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowsingMode, DeliveriesSetTheModeAHotFolderStays) {
  kmo_browsing_t b;
  EXPECT_TRUE(b.setupFixedListBrowsing(0x30000));  // both bits: subfolders
  EXPECT_EQ(b.browsingMode, BrowseSubfolders);
  EXPECT_TRUE(b.multiFolderListing);
  b.browseFolders = {"/a", "/a/"};
  b.browseSource = "/a";
  b.browseDepth = 3;
  EXPECT_TRUE(b.setupFixedListBrowsing(0x20000));  // to a fixed list: the list's members stay
  EXPECT_EQ(b.browsingMode, BrowseFixedList);
  EXPECT_EQ(b.browseDepth, 3);
  b.multiFolderListing = false;
  // 0xA0020 contains 0x20000 but not 0x10000, so it asks for the fixed list already in place and
  // the false set by hand survives.
  EXPECT_FALSE(b.setupFixedListBrowsing(0xA0020));  // same mode: nothing changes
  EXPECT_FALSE(b.multiFolderListing);
  EXPECT_TRUE(b.setupFixedListBrowsing(0x80020));   // a folder again
  EXPECT_EQ(b.browsingMode, BrowseFolder);
  EXPECT_TRUE(b.browseFolders.isEmpty());
  EXPECT_TRUE(b.browseSource.isEmpty());
  EXPECT_EQ(b.browseDepth, -2);
  EXPECT_FALSE(b.multiFolderListing);

  b.browsingMode = BrowseHotfolder;
  EXPECT_FALSE(b.setupFixedListBrowsing(0x10000));
  EXPECT_FALSE(b.setupFixedListBrowsing(0x20000));
  EXPECT_EQ(b.browsingMode, BrowseHotfolder);
  EXPECT_FALSE(b.multiFolderListing);
}

}  // namespace
