// Filtering the thumbnail model: the name test, the category criteria,
// files whose metadata is missing, the displayed list and its check marks,
// list joining and the removal of named files.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "tests/support/thumbnails/thumb_records.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

using kmo::test::ratedRecord;
using kmo::test::thumbRecord;

QString listed(const char* name) {
  return QStringLiteral("/p/%1").arg(QString::fromLatin1(name));
}

class ThumbModelFilter : public ::testing::Test {
 protected:
  void load(const QList<fileInfoData>& records) {
    kmo::test::loadRecords(model, records);
    ASSERT_EQ(model.rowCount(), records.size());
  }
  void loadNames(const QStringList& names) {
    QList<fileInfoData> records;
    for (const QString& n : names) records << ratedRecord(QStringLiteral("/p/") + n, 0);
    load(records);
  }

  // The display names of the files that pass, in list order.
  QStringList passingNames(const filterSettings& fs) {
    missing.clear();
    const QSet<QString> passing = model.tryFilter(fs, missing, ranges, true);
    QStringList out;
    for (const fileInfoData& f : model.fullList)
      if (passing.contains(f.main.filePath())) out << f.name;
    return out;
  }
  QStringList shownNames() const {
    QStringList out;
    for (const fileInfoData& f : model.displayedList) out << f.name;
    return out;
  }

  KMO_ThumbModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  dateRangeFilter ranges;
  QList<DualFileInfo> missing;
};

filterSettings patternFilter(const QString& pattern, bool invert = false) {
  filterSettings fs;
  fs.pattern = pattern;
  fs.invert = invert;
  fs.compilePattern();
  return fs;
}

filterSettings codesFilter(std::initializer_list<quint32> codes) {
  filterSettings fs;
  for (quint32 c : codes) fs.addCode(c);
  return fs;
}

TEST_F(ThumbModelFilter, NameTestByMaskTextAndExpression) {
  loadNames({"IMG_1.CR2", "img_a.cr2", "dsc_2.nef", "x.cr2.jpg"});
  const QStringList all = passingNames(filterSettings());
  struct Case {
    const char* pattern;
    QStringList shown;
  };
  const Case cases[] = {
      {"*.cr2", {"IMG_1.CR2", "img_a.cr2", "x.cr2.jpg"}},  // a mask matches anywhere
      {"img", {"IMG_1.CR2", "img_a.cr2"}},
      {"nef", {"dsc_2.nef"}},
      {"/^img_\\d+", {"IMG_1.CR2"}},
      {"/", {}},   // a lone slash is searched as text
      {"/[", {}},  // an invalid expression too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(passingNames(patternFilter(QString::fromLatin1(c.pattern))), c.shown);
    QStringList others = all;
    for (const QString& s : c.shown) others.removeOne(s);
    EXPECT_EQ(passingNames(patternFilter(QString::fromLatin1(c.pattern), true)), others);
  }
}

TEST_F(ThumbModelFilter, OrWithinAGroupAndAcrossGroups) {
  load({ratedRecord("/p/rej_l1.cr2", -1, 1), ratedRecord("/p/one_l1.cr2", 1, 1),
        ratedRecord("/p/one_l2.cr2", 1, 2), ratedRecord("/p/two_l1.cr2", 2, 1),
        ratedRecord("/p/rej_l0.cr2", -1, 0)});
  EXPECT_EQ(passingNames(codesFilter({0x201, 0x203, 0x302})), (QStringList{"one_l1.cr2", "rej_l1.cr2"}));
  // Invert turns the name test only, never the criteria.
  filterSettings fs = codesFilter({0x201, 0x203, 0x302});
  fs.pattern = QStringLiteral("one");
  fs.invert = true;
  fs.compilePattern();
  EXPECT_EQ(passingNames(fs), (QStringList{"rej_l1.cr2"}));
}

TEST_F(ThumbModelFilter, GroupOneJudgesFilesWithoutMetadata) {
  load({thumbRecord("/p/a.cr2"), thumbRecord("/p/b.cr2", kmo::test::metadataItemWithoutExif()),
        ratedRecord("/p/c.cr2", 3), thumbRecord("/p/d.cr2", {}, 1)});
  model.checkSet = {listed("a.cr2"), listed("c.cr2")};
  EXPECT_EQ(passingNames(codesFilter({0x108})), (QStringList{"a.cr2", "c.cr2"}));
  EXPECT_TRUE(missing.isEmpty());
  EXPECT_EQ(passingNames(codesFilter({0x107})), (QStringList{"d.cr2"}));
  // Any other group sends the files without read metadata to the caller,
  // after the name test.
  filterSettings fs = codesFilter({0x202, 0x205});
  EXPECT_EQ(passingNames(fs), (QStringList{"c.cr2"}));
  ASSERT_EQ(missing.size(), 3);
  EXPECT_EQ(missing[1].mainFile.fileName(), QStringLiteral("b.cr2"));
  fs.pattern = QStringLiteral("b.");
  passingNames(fs);
  ASSERT_EQ(missing.size(), 1);
}

TEST_F(ThumbModelFilter, HiddenFilesLoseTheirCheckMarksForGood) {
  loadNames({"a.cr2", "b.cr2", "c.cr2", "d.cr2"});
  model.checkSet = {listed("a.cr2"), listed("c.cr2")};
  model.activePath = listed("c.cr2");
  const QSet<QString> passing = model.tryFilter(patternFilter("*a*"), missing, ranges, true);
  EXPECT_FALSE(model.alreadyFiltered(passing));
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  model.applyFiltering(passing, true, true);
  EXPECT_EQ(shownNames(), (QStringList{"a.cr2"}));
  EXPECT_EQ(removed.count(), 1);
  EXPECT_TRUE(model.alreadyFiltered(passing));
  EXPECT_EQ(model.checkSet, (QSet<QString>{listed("a.cr2")}));
  EXPECT_TRUE(model.activePath.isEmpty());
  EXPECT_EQ(model.indexOfPath("/p/A.CR2").row(), 0);
  // Lifting the filter brings the rows back, not the check mark.
  model.applyFiltering(model.tryFilter(filterSettings(), missing, ranges, true), true, true);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.checkSet, (QSet<QString>{listed("a.cr2")}));
  model.applyFiltering({}, true, true);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(model.checkSet.isEmpty());
}

TEST_F(ThumbModelFilter, FilesDifferingOnlyInCaseAreFilteredEachOnItsOwn) {
  // Two files of a case-sensitive file system share their lower-cased path.
  load({thumbRecord("/p/IMG_1.CR2"), thumbRecord("/p/img_1.cr2"), thumbRecord("/p/x.cr2")});
  model.checkSet = {listed("IMG_1.CR2")};
  EXPECT_EQ(passingNames(codesFilter({0x108})), QStringList{"IMG_1.CR2"});  // the checked files
  model.applyFiltering({listed("img_1.cr2")}, true, true);
  EXPECT_EQ(shownNames(), QStringList{"img_1.cr2"});  // the model tester checks the announced count
  EXPECT_TRUE(model.checkSet.isEmpty());              // the hidden file lost its own mark
}

TEST(ThumbModelJoin, SecondListAddsWhatTheFirstDoesNotCover) {
  const DualFileInfo pair(QFileInfo("/p/A.CR2"), QFileInfo("/p/A.JPG"));
  const QList<DualFileInfo> first{pair};
  EXPECT_EQ(KMO_ThumbModel::joinDFL(first, {DualFileInfo(QFileInfo("/p/a.cr2"))}), first);
  const DualFileInfo other(QFileInfo("/p/a.cr2"), QFileInfo("/p/a.tif"));
  EXPECT_EQ(KMO_ThumbModel::joinDFL(first, {other, other}), (QList<DualFileInfo>{pair, other, other}));
}

TEST_F(ThumbModelFilter, RemovingFilesChoosesTheNextOne) {
  loadNames({"0.cr2", "1.cr2", "2.cr2", "3.cr2", "4.cr2", "5.cr2", "6.cr2"});
  QModelIndex next =
      model.removeFilesFromList("/p/2.CR2", {"/p/2.cr2", "/p/3.cr2", "/p/4.cr2", "/p/nothere.cr2"});
  EXPECT_EQ(next.data(TMR_NAME).toString(), QStringLiteral("5.cr2"));
  EXPECT_EQ(model.lastToggledPath, listed("5.cr2"));
  // The last three with the current file last: the file before them.
  next = model.removeFilesFromList("/p/6.cr2", {"/p/1.cr2", "/p/5.cr2", "/p/6.cr2"});
  EXPECT_EQ(next.data(TMR_NAME).toString(), QStringLiteral("0.cr2"));
  EXPECT_EQ(model.rowCount(), 1);
}

// A current file that stays is the next one; without a current file the
// file last toggled stands for it.
TEST_F(ThumbModelFilter, RemovingOtherFilesKeepsTheCurrentOne) {
  loadNames({"0.cr2", "1.cr2", "2.cr2", "3.cr2"});
  model.lastToggledPath = listed("0.cr2");
  QModelIndex next = model.removeFilesFromList("/p/3.cr2", {"/p/1.cr2"});
  EXPECT_EQ(next.data(TMR_NAME).toString(), QStringLiteral("3.cr2"));
  EXPECT_EQ(model.lastToggledPath, listed("3.cr2"));
  next = model.removeFilesFromList(QString(), {"/p/3.cr2"});
  EXPECT_EQ(next.data(TMR_NAME).toString(), QStringLiteral("2.cr2"));
  EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(ThumbModelFilter, RemovingSeparateRowsAnnouncesEachRun) {
  loadNames({"0.cr2", "1.cr2", "2.cr2", "3.cr2", "4.cr2", "5.cr2", "6.cr2"});
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  const QModelIndex next = model.removeFilesFromList("/p/5.cr2", {"/p/2.cr2", "/p/5.cr2", "/P/5.CR2"});
  EXPECT_EQ(removed.count(), 2);
  EXPECT_EQ(next.data(TMR_NAME).toString(), QStringLiteral("6.cr2"));
  EXPECT_EQ(model.fullList.size(), 7);  // only the displayed list changes
  EXPECT_FALSE(model.removeFilesFromList(QString(), {"/p/none.cr2"}).isValid());
}

}  // namespace
