// Sorting the thumbnail model: the sort fields per key, provisional keys of
// files without metadata, reversal, and the display refresh.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/support/thumbnails/thumb_records.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

using kmo::test::ratedRecord;
using kmo::test::thumbRecord;

// Each test gets a fresh model with Qt's model tester attached in Fatal mode, so an inconsistent
// index, row count or row signal ends the run at once, even where the test itself checks only
// names.
class ThumbModelSort : public ::testing::Test {
 protected:
  // Shows `records` through a first sort, so that the views learn the rows.
  void load(const QList<fileInfoData>& records, unsigned order = 0x1) {
    // The full list is written directly, which tells no view anything; the sort that follows fills
    // the displayed list. An ASSERT in this helper leaves only the helper, so the calling test
    // would still go on.
    model.fullList = records;
    QList<DualFileInfo> missing;
    // The old order 0 differs from each order the tests pass, so this sort is never skipped as a
    // repeat. In later calls the first argument is the order the list already has.
    model.applySort(0, order, true, missing, false, false);
    ASSERT_EQ(model.rowCount(), records.size());
  }

  QStringList names(const QList<fileInfoData>& list) const {
    QStringList out;
    for (const fileInfoData& f : list) out << f.name;
    return out;
  }
  QStringList shownNames() const { return names(model.displayedList); }

  KMO_ThumbModel model;
  // Declared after the model because it takes its address: it is built second and destroyed first.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ThumbModelSort, NaturalAndAlphabeticalNames) {
  load({thumbRecord("/p/IMG_10.CR2"), thumbRecord("/p/IMG_9.NEF"), thumbRecord("/p/IMG_9.CR2")});
  // Digits compare as numbers, so 9 comes before 10; the two files named img_9 are then ordered by
  // suffix, cr2 before nef.
  EXPECT_EQ(shownNames(), (QStringList{"IMG_9.CR2", "IMG_9.NEF", "IMG_10.CR2"}));
  EXPECT_EQ(model.fullList[0].sortName, QStringLiteral("img_9"));
  EXPECT_EQ(model.fullList[0].sortSuffix, QStringLiteral("cr2"));
  QList<DualFileInfo> missing;
  EXPECT_TRUE(model.applySort(0x1, 0x2, true, missing, false, false));
  // Order 0x2 compares character by character: at the first difference "1" is below "9", so IMG_10
  // now leads.
  EXPECT_EQ(shownNames(), (QStringList{"IMG_10.CR2", "IMG_9.CR2", "IMG_9.NEF"}));
  EXPECT_TRUE(missing.isEmpty());
}

TEST_F(ThumbModelSort, RatingsThenProvisionalKeys) {
  load({ratedRecord("/p/r5.cr2", 5), thumbRecord("/p/unread.cr2"), ratedRecord("/p/r1.cr2", 1),
        thumbRecord("/p/noexif.cr2", kmo::test::metadataItemWithoutExif()), ratedRecord("/p/r0.cr2", 0),
        ratedRecord("/p/rej.cr2", -1), ratedRecord("/p/r3.cr2", 3), ratedRecord("/p/unset.cr2", -2)});
  QList<DualFileInfo> missing;
  EXPECT_TRUE(model.applySort(0x1, 0x80, true, missing, false, false));
  // Unread files sit among the unrated (ties by name); an item without
  // EXIF/XMP data takes key 10, after five stars.
  EXPECT_EQ(shownNames(), (QStringList{"rej.cr2", "r0.cr2", "unread.cr2", "unset.cr2", "r1.cr2", "r3.cr2",
                                       "r5.cr2", "noexif.cr2"}));
  QStringList missingNames;
  for (const DualFileInfo& d : missing) missingNames << d.mainFile.fileName();
  // The name sort in load() put noexif ahead of unread, while the rating sort shows them the other
  // way round. The missing files are thus listed in the order held before the new sort.
  EXPECT_EQ(missingNames, (QStringList{"noexif.cr2", "unread.cr2"}));  // list order
}

// Labels sort by their number, an unset one (below -1) with the unlabelled.
TEST_F(ThumbModelSort, LabelsByNumberWithUnsetAmongTheUnlabelled) {
  // The second number is the rating and the third the label. a0 is given last but ties with l0 and
  // unset, so its name brings it to the front.
  load({ratedRecord("/p/l3.cr2", 0, 3), ratedRecord("/p/unset.cr2", 0, -2), ratedRecord("/p/l1.cr2", 0, 1),
        ratedRecord("/p/l0.cr2", 0, 0), ratedRecord("/p/l5.cr2", 5, 5), ratedRecord("/p/a0.cr2", 0, 0)});
  QList<DualFileInfo> missing;
  EXPECT_TRUE(model.applySort(0x1, 0x100, true, missing, false, false));
  EXPECT_EQ(shownNames(), (QStringList{"a0.cr2", "l0.cr2", "unset.cr2", "l1.cr2", "l3.cr2", "l5.cr2"}));
  EXPECT_TRUE(missing.isEmpty());
}

TEST_F(ThumbModelSort, LockedFirstWithReversePutsLockedLast) {
  load({thumbRecord("/p/a.cr2", {}, 1), thumbRecord("/p/b.cr2"), thumbRecord("/p/c.cr2", {}, 1),
        thumbRecord("/p/d.cr2")});
  QList<DualFileInfo> missing;
  // 0x20001 is the name order 0x1 plus the locked-first bit 0x20000; names still decide within
  // each group.
  model.applySort(0x1, 0x20001, true, missing, false, false);
  EXPECT_EQ(shownNames(), (QStringList{"a.cr2", "c.cr2", "b.cr2", "d.cr2"}));
  // Adding 0x10000 turns the finished list round as a whole, groups included: a c b d becomes d b
  // c a.
  model.applySort(0x20001, 0x30001, true, missing, false, false);
  EXPECT_EQ(shownNames(), (QStringList{"d.cr2", "b.cr2", "c.cr2", "a.cr2"}));
}

TEST_F(ThumbModelSort, MetadataKeysCaptureTimeAndCamera) {
  kmo::test::XmpValues early, sameSecond, late;
  early.captureTime = 1000;
  early.camera = QStringLiteral("Maker B10");
  sameSecond.captureTime = 1000;
  sameSecond.captureMs = 500;
  sameSecond.camera = QStringLiteral("Maker B9");
  late.captureTime = 2000;
  late.camera = QStringLiteral("Maker A");
  load({thumbRecord("/p/late.cr2", kmo::test::metadataItem(late)),
        thumbRecord("/p/ms.cr2", kmo::test::metadataItem(sameSecond)),
        thumbRecord("/p/early.cr2", kmo::test::metadataItem(early))});
  QList<DualFileInfo> missing;
  model.applySort(0x1, 0x20, true, missing, false, false);
  EXPECT_EQ(shownNames(), (QStringList{"early.cr2", "ms.cr2", "late.cr2"}));
  // The key is in milliseconds: 1000 s * 1000 + 500 ms. Without the added part this file would tie
  // with early.cr2.
  EXPECT_EQ(model.displayedList[1].sortKey, 1000500);
  model.applySort(0x20, 0x200, true, missing, false, false);
  // Camera names sort naturally too: "Maker B9" comes before "Maker B10", which a plain character
  // comparison would reverse.
  EXPECT_EQ(shownNames(), (QStringList{"late.cr2", "ms.cr2", "early.cr2"}));
}

TEST_F(ThumbModelSort, FileSystemKeys) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDateTime base = QDateTime::fromSecsSinceEpoch(1600000000);
  const struct {
    const char* name;
    int size;
    int age;
  } files[] = {{"a.cr2", 3, 0}, {"b.cr2", 1, 20}, {"c.cr2", 2, 10}};
  QList<fileInfoData> records;
  for (const auto& f : files) {
    QFile file(dir.filePath(QString::fromLatin1(f.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(f.size, 'x'));
    file.flush();  // before the time is set, or closing sets it again
    // QFile sets a file time only while the file is open, so this has to come before close().
    ASSERT_TRUE(file.setFileTime(base.addSecs(-f.age), QFileDevice::FileModificationTime));
    file.close();
    records << thumbRecord(file.fileName());
  }
  load(records);
  QList<DualFileInfo> missing;
  model.applySort(0x1, 0x10, true, missing, false, false);
  EXPECT_EQ(shownNames(), (QStringList{"b.cr2", "c.cr2", "a.cr2"}));
  model.applySort(0x10, 0x8, true, missing, false, false);
  EXPECT_EQ(shownNames(), (QStringList{"b.cr2", "c.cr2", "a.cr2"}));
  // Size and age give the same sequence b, c, a, so the names alone could not tell the two orders
  // apart. The key does: it is the modification time of a.cr2 in seconds, not its size of 3.
  EXPECT_EQ(model.displayedList[2].sortKey, 1600000000);
  // These records carry no metadata, yet none is reported missing, since size and time come from
  // the file system.
  EXPECT_TRUE(missing.isEmpty());
}

TEST_F(ThumbModelSort, ReverseAloneReversesEqualRecordsToo) {
  // Equal under the rating key; a changed rating shows that no key is read.
  load({ratedRecord("/p/a.cr2", 2), ratedRecord("/p/b.cr2", 2), ratedRecord("/p/c.cr2", 2)}, 0x80);
  const QStringList before = shownNames();
  // Reading the keys again would give this record 5 and, reversed, put it first; a plain reversal
  // puts it last, as expected below.
  model.fullList[0].metadata->exif->xmp.rating = 5;
  QList<DualFileInfo> missing;
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  EXPECT_TRUE(model.applySort(0x80, 0x10080, true, missing, false, false));
  EXPECT_EQ(shownNames(), (QStringList{before[2], before[1], before[0]}));
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ThumbModelSort, EqualOrdersOnlyRestoreTheWholeList) {
  load({thumbRecord("/p/b.cr2"), thumbRecord("/p/a.cr2"), thumbRecord("/p/c.cr2")});
  model.applyFiltering({QStringLiteral("/p/c.cr2")}, true, true);
  ASSERT_EQ(model.rowCount(), 1);
  QList<DualFileInfo> missing;
  // With equal orders and the third argument false, nothing is sorted and the filtered list stays
  // as it is.
  EXPECT_FALSE(model.applySort(0x1, 0x1, false, missing, false, false));
  EXPECT_EQ(model.rowCount(), 1);
  // The views learn of the rows that come back.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  // The result is still false although rows come back, so a caller can't take false to mean that
  // the display is unchanged.
  EXPECT_FALSE(model.applySort(0x1, 0x1, true, missing, false, false));
  EXPECT_EQ(shownNames(), (QStringList{"a.cr2", "b.cr2", "c.cr2"}));
  // a and b return next to each other ahead of c, so one insertion covers both.
  EXPECT_EQ(inserted.count(), 1);
  // The path lookup ignores case and already knows the restored rows.
  EXPECT_EQ(model.indexOfPath(QStringLiteral("/P/A.CR2")).row(), 0);
}

TEST_F(ThumbModelSort, NoSortKeepsTheOrderButRefreshesKeys) {
  load({thumbRecord("/p/b.cr2"), thumbRecord("/p/a.cr2")});
  const QStringList before = shownNames();
  QList<DualFileInfo> missing;
  // Order 0x10002 would turn a, b into b, a, so an unchanged list shows that the last two flags
  // held the sort back.
  EXPECT_TRUE(model.applySort(0x1, 0x10002, true, missing, true, true));
  EXPECT_EQ(shownNames(), before);
  EXPECT_EQ(model.fullIndex.row(QStringLiteral("/p/a.cr2")), before.indexOf("a.cr2"));
}

TEST_F(ThumbModelSort, NameFromThePairedFileWhenTheMainHasNoPath) {
  // The main path is empty and only the paired file is named; its lower-cased name and suffix
  // become the sort fields, which puts z after y.
  fileInfoData onlyPaired = thumbRecord(QString(), {}, 0, QStringLiteral("/p/Z.JPG"));
  load({thumbRecord("/p/y.cr2"), onlyPaired});
  EXPECT_EQ(model.displayedList[1].sortName, QStringLiteral("z"));
  EXPECT_EQ(model.displayedList[1].sortSuffix, QStringLiteral("jpg"));
}

}  // namespace
