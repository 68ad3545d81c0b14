#include "vocab/ext_file_list_info.h"

#include <gtest/gtest.h>

namespace {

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

TEST(ExtFileListInfo, TextFileFilterListsEachMaskThenAllFiles) {
  extFileListInfo_t t;
  EXPECT_EQ(t.textfilefilter(), "All files(*.*)");
  t.fileListMasks << "*.txt" << "*.lst";
  EXPECT_EQ(t.textfilefilter(), "TXT files (*.txt);;LST files (*.lst);;All files(*.*)");
}

}  // namespace
