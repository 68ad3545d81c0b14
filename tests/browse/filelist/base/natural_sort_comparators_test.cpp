// The sort orders of listings: natural orders of entries, name orders of
// QFileInfo lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "browse/filelist/base/kmo_natural_fullpath_sort_item_comparator.h"
#include "browse/filelist/base/kmo_natural_sort_item_comparator.h"
#include "tests/browse/filelist/base/filelist_test_support.h"

namespace {

// The paths need not exist on disk: QFileInfo takes name and suffix from the text alone.
DualFileInfoList entries(const QStringList& paths) {
  DualFileInfoList list;
  for (const QString& p : paths) list << DualFileInfo(QFileInfo(p));
  return list;
}

// Gives back each path as it was passed in, so a sorted list compares directly with literals.
QStringList pathsOf(const DualFileInfoList& list) {
  QStringList out;
  for (const DualFileInfo& e : list) out << e.mainFile.filePath();
  return out;
}

// The dash flag is static and outlives a test, so each test here gets it restored; otherwise a
// value set in one would change the order seen by later ones.
class NaturalSort : public ::testing::Test {
 protected:
  void SetUp() override { savedFlag = KMO_Collator::ignoreDashFlag; }
  void TearDown() override { KMO_Collator::ignoreDashFlag = savedFlag; }
  int savedFlag = 0;
};

// The numbers 1, 2, 10 order by value, where plain text would put 10 before 2. The three entries
// named IMG_2 differ only in case, suffix and folder: CR2 goes before JPG, and /z stays ahead of
// /x because it came first in the input.
TEST_F(NaturalSort, NamesByValueThenSuffixStableForEqualNames) {
  KMO_Collator::ignoreDashFlag = 0;
  DualFileInfoList list = entries({"/y/IMG_10.CR2", "/x/IMG_2.JPG", "/z/img_2.cr2", "/x/IMG_2.CR2", "/a/IMG_1.CR2"});
  std::stable_sort(list.begin(), list.end(), KMONaturalSortItemComparator());
  // Same name in two folders: the order the list held them in.
  EXPECT_EQ(pathsOf(list),
            QStringList({"/a/IMG_1.CR2", "/z/img_2.cr2", "/x/IMG_2.CR2", "/x/IMG_2.JPG", "/y/IMG_10.CR2"}));
}

// With the flag at 1 the two names tie, and the input starts with the JPG so that the suffix has
// to move it. With 0 only a difference is required, not which name goes first.
TEST_F(NaturalSort, DashesCountUnlessTheFlagIgnoresThem) {
  DualFileInfoList list = entries({"/p/IMG_0002.JPG", "/p/IMG-0002.CR2"});
  KMO_Collator::ignoreDashFlag = 1;
  std::stable_sort(list.begin(), list.end(), KMONaturalSortItemComparator());
  EXPECT_EQ(pathsOf(list), QStringList({"/p/IMG-0002.CR2", "/p/IMG_0002.JPG"}));  // suffix decides
  KMO_Collator::ignoreDashFlag = 0;
  EXPECT_NE(KMONaturalSortItemComparator::collator.compareAN("IMG-0002", "IMG_0002", true), 0);
}

// By name alone b/IMG_1 would lead; the folder puts it last, and within a the number still counts
// by value, 2 before 10.
TEST_F(NaturalSort, FullPathOrderGoesByFolderFirst) {
  TempImageFolder folder;
  const QString b1 = folder.add("b/IMG_1.CR2"), a10 = folder.add("a/IMG_10.CR2"), a2 = folder.add("a/IMG_2.CR2");
  DualFileInfoList list = entries({b1, a10, a2});
  std::stable_sort(list.begin(), list.end(), KMONaturalFullPathSortItemComparator());
  EXPECT_EQ(pathsOf(list), QStringList({a2, a10, b1}));
}

TEST(FileInfoSort, ByNameThenSuffixAndByFolderAndName) {
  TempImageFolder folder;
  QFileInfoList byName = {QFileInfo("/p/b.JPG"), QFileInfo("/p/B.cr2"), QFileInfo("/q/a.nef")};
  KMO_FileNameCache::sortFileInfoListByName(byName);
  EXPECT_EQ(byName[0].fileName(), "a.nef");
  EXPECT_EQ(byName[1].fileName(), "B.cr2");
  EXPECT_EQ(byName[2].fileName(), "b.JPG");

  // The names pull against the folders: a.cr2 would come first by name, but z.cr2 lies in the
  // earlier folder.
  const QString z = folder.add("a/z.cr2"), y = folder.add("b/a.cr2");
  QFileInfoList byFolder = {QFileInfo(y), QFileInfo(z)};
  KMO_FileNameCache::sortFileInfoListByFullName(byFolder);
  EXPECT_EQ(byFolder[0].filePath(), z);
}

}  // namespace
