/*
 * Checks how file masks become extension sets, combined caches and a file dialog filter. Masks are
 * the source; the sets are derived from them and can be out of date until they are rebuilt.
 */
#include "vocab/ext_file_list_info.h"

#include <gtest/gtest.h>

namespace {

// A leading "*." or "." is dropped and the rest is put in upper case. Text with anything else
// before the dot is kept whole, so "x.cr2" gives "X.CR2".
TEST(Ext2Name, MasksDotsAndPlainTexts) {
  const struct {
    const char* mask;
    const char* name;
  } cases[] = {{"*.cr2", "CR2"}, {"*.Cr2", "CR2"}, {".dng", "DNG"}, {"heic", "HEIC"},
               {"*.*", "*"},     {"", ""},         {"x.cr2", "X.CR2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(ext2name(c.mask), c.name);
  }
}

// The copy constructor derives the sets from the masks again, so the stale entry disappears.
// Assignment copies the sets as they stand, so a record changed by hand carries its stale sets
// along.
TEST(ExtFileListInfo, CopyRebuildsTheSetsAssignmentCopiesThem) {
  extFileListInfo_t filled;
  filled.rawMasks << "*.cr2";
  filled.heifMasks << "*.heic";
  filled.rawExt << "STALE";  // sets filled without reindex()
  const extFileListInfo_t copied(filled);
  EXPECT_EQ(copied.rawExt, QSet<QString>({"CR2"}));
  EXPECT_EQ(copied.allExtLower, QSet<QString>({"cr2", "heic"}));
  EXPECT_EQ(copied.allMasks, QStringList({"*.cr2", "*.heic"}));
  extFileListInfo_t assigned;
  assigned = filled;
  EXPECT_EQ(assigned.rawExt, QSet<QString>({"STALE"}));
}

// Every list has its own set, in upper case; the browsable four make the
// listing's masks in their order and the lower-case set, the list files'
// masks neither; reindex() and rebuildCaches() make the same of a record
// filled by hand.
TEST(ExtFileListInfo, EachListHasItsSetAndTheBrowsableOnesMakeTheCaches) {
  extFileListInfo_t filled;
  filled.rawMasks << "*.cr2" << "*.nef";
  filled.pairingJpegMasks << "*.jpg";
  filled.heifMasks << "*.heic";
  filled.standaloneMasks << "*.png" << "*.tif";
  filled.fileListMasks << "*.txt";
  // One set of expectations serves both ways of building the sets, so the two cannot drift apart
  // unnoticed.
  const auto expectIndexed = [](const extFileListInfo_t& t) {
    EXPECT_EQ(t.rawExt, QSet<QString>({"CR2", "NEF"}));
    EXPECT_EQ(t.pairingJpegExt, QSet<QString>({"JPG"}));
    EXPECT_EQ(t.heifExt, QSet<QString>({"HEIC"}));
    EXPECT_EQ(t.standaloneExt, QSet<QString>({"PNG", "TIF"}));
    EXPECT_EQ(t.fileListExt, QSet<QString>({"TXT"}));
    EXPECT_EQ(t.allMasks, QStringList({"*.cr2", "*.nef", "*.jpg", "*.heic", "*.png", "*.tif"}));
    EXPECT_EQ(t.allExtLower, QSet<QString>({"cr2", "nef", "jpg", "heic", "png", "tif"}));
    EXPECT_EQ(t.fullSetLower(), t.allExtLower);
  };
  {
    SCOPED_TRACE("copied");
    expectIndexed(extFileListInfo_t(filled));
  }
  {
    SCOPED_TRACE("reindexed in place");
    filled.reindex();
    filled.rebuildCaches();
    expectIndexed(filled);
  }
}

// Qt separates dialog filters with ";;". With no masks the entry for all files stands alone,
// without a separator before it.
TEST(ExtFileListInfo, TextFileFilterListsEachMaskThenAllFiles) {
  extFileListInfo_t t;
  EXPECT_EQ(t.textfilefilter(), "All files(*.*)");
  t.fileListMasks << "*.txt" << "*.lst";
  EXPECT_EQ(t.textfilefilter(), "TXT files (*.txt);;LST files (*.lst);;All files(*.*)");
}

}  // namespace
