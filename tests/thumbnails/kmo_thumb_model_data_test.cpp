/*
 * Checks what the thumbnail model answers and announces, from role data and path lookups to
 * invalidation and job lists. The tests load files through setList, where "main|paired" makes one
 * row of two files, then feed metadata, filter or invalidate, and read the result back. Two lists
 * matter throughout: the full list keeps the files a filter hides, while the displayed list, which
 * the model's rows count in, does not. Signals are counted with spies, or written down by
 * recordAnnouncements where their order matters.
 */
#include <functional>

#include <QPixmap>
#include <QPoint>
#include <QSignalSpy>

#include "tests/support/thumbnails/thumb_model_fixture.h"

namespace kmo::test {
namespace {

using ThumbModelData = ThumbModelTest;

// One role asked of two rows, the first with metadata and the second without. An invalid QVariant
// in either column means the model must give no value at all, which is not the same as an empty
// string.
struct RoleCase {
  int role;
  QVariant withMetadata;  // invalid: the answer must be invalid
  QVariant without;
};

// Builds an item with a distinct value in nearly every field, so that a role reading the wrong
// field shows up. xmp.orientation and the extra exposure text are left unset on purpose of the
// table below: the first must fall back to the EXIF value, the second must give an invalid answer.
SharedMetadataCacheItem fullItem() {
  SharedMetadataCacheItem item = metadataItem(MDI_EXIF | MDI_XMP | MDI_THUMB_FAILED | MDI_XMP_OFF | MDI_THUMB_TOOBIG);
  QPixmap pixmap(4, 3);
  pixmap.fill(Qt::red);
  item->thumbnail = SharedPixmap(new QPixmap(pixmap));
  KMO_EXIFXMPItem& x = *item->exif;
  x.xmp.rating = 3;
  x.xmp.label = 2;
  x.xmp.title = "Title";
  x.xmp.description = "Description";
  x.xmp.labelText = "Green";
  x.orientation = 6;
  x.size = QSize(6000, 4000);
  // Read as Unix seconds this is 2020-09-13 in UTC, the same day as extraText. It must not be
  // zero, or TMR_EXIF_TIMESTAMP has no answer.
  x.captureTime = 1600000000;
  x.display.exposurePair = "1/250 f/8";
  x.display.extraText = "2020-09-13";
  x.display.camera = "Maker Model";
  return item;
}

TEST_F(ThumbModelData, RoleTableWithAndWithoutMetadata) {
  setList({"/t/A.CR2|/t/A.JPG", "/t/B.CR2"}, true);
  ASSERT_EQ(model->rowCount(), 2);
  // The path is given in lower case while the list holds /t/A.CR2, so the update has to find its
  // row without regard to case.
  model->updateMetadata("/t/a.cr2", fullItem(), MDI_EXIF);
  model->setSelectionByPaths({"/t/A.CR2"}, true, false);
  model->setFileActivationState("/t/a.cr2", 2);

  // Row 0 has the full item, row 1 has had no metadata. Without metadata some roles still give a
  // valid default, such as QPoint(-3, -3) for rating and label or an empty title, while the camera
  // and exposure texts are invalid. The checked count and the active path belong to the whole
  // model, so both rows answer alike.
  const QList<RoleCase> cases = {
      {TMR_PATH, "/t/A.CR2", "/t/B.CR2"},
      {TMR_HAS_THUMBNAIL, true, false},
      {TMR_RATING_LABEL, QPoint(3, 2), QPoint(-3, -3)},
      {TMR_NAME, "A.CR2", "B.CR2"},
      {TMR_CHECKED, true, false},
      {TMR_TITLE, "Title", ""},
      {TMR_DESCRIPTION, "Description", ""},
      {TMR_THUMB_PROBLEM, uint(MDI_THUMB_FAILED), false},
      {TMR_ACTIVE_STATE, 2, 0},
      {TMR_LABEL_TEXT, "Green", ""},
      {TMR_PAIRED_PATH, "/t/A.JPG", ""},
      {TMR_CHECKED_COUNT, 1, 1},
      {TMR_ACTIVE_PATH, "/t/A.CR2", "/t/A.CR2"},
      {TMR_EXIF_EXPOSURE, "1/250 f/8", QVariant()},
      {TMR_EXIF_EXPOSURE_EXT, QVariant(), QVariant()},  // empty text
      {TMR_EXIF_TIMESTAMP, "2020-09-13", QVariant()},
      {TMR_EXIF_CAMERA, "Maker Model", QVariant()},
      {TMR_EXIF_IMAGE_SIZE, "6000x4000", ""},
      {TMR_ORIENTATION, 6, 0},  // XMP orientation 0: the EXIF one
      {TMR_LOCKED, false, false},
      {TMR_OWN_SELECTION, true, true},
      {TMR_XMP_OFF, true, false},
      {TMR_THUMB_TOOBIG, true, false},
  };
  for (const RoleCase& c : cases) {
    SCOPED_TRACE(c.role);
    const QVariant with = model->data(row(0), c.role);
    const QVariant without = model->data(row(1), c.role);
    // Validity is compared on its own first, so that a missing value and a valid empty one cannot
    // pass for each other.
    EXPECT_EQ(with.isValid(), c.withMetadata.isValid());
    if (c.withMetadata.isValid()) {
      EXPECT_EQ(with, c.withMetadata);
    }
    EXPECT_EQ(without.isValid(), c.without.isValid());
    if (c.without.isValid()) {
      EXPECT_EQ(without, c.without);
    }
  }
  EXPECT_EQ(model->data(row(0), TMR_THUMBNAIL).value<QPixmap>().size(), QSize(4, 3));
  EXPECT_FALSE(model->data(row(0), TMR_SECOND_THUMBNAIL).isValid());
  EXPECT_FALSE(model->data(row(1), TMR_THUMBNAIL).isValid());
  EXPECT_FALSE(model->data(row(0), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model->data(row(0), TMR_THUMB_TOOBIG + 1).isValid());
  // With two rows, row 2 is the first one past the end.
  EXPECT_FALSE(model->data(model->index(2, 0), TMR_PATH).isValid());
}

TEST_F(ThumbModelData, TimestampNeedsCaptureTimeAndXmpOrientationWins) {
  setList({"/t/a.cr2"}, true);
  SharedMetadataCacheItem item = fullItem();
  // The display text stays set, so the missing capture time alone must silence the timestamp.
  item->exif->captureTime = 0;
  // The EXIF orientation is still 6, so an answer of 8 can only come from the XMP value.
  item->exif->xmp.orientation = 8;
  model->updateMetadata("/t/a.cr2", item, 0);
  EXPECT_FALSE(model->data(row(0), TMR_EXIF_TIMESTAMP).isValid());
  EXPECT_EQ(model->data(row(0), TMR_ORIENTATION), QVariant(8));
}

TEST_F(ThumbModelData, PathLookupsThroughPairedFilesAndHiddenRows) {
  setList({"/t/A.CR2|/t/A.JPG", "/t/B.CR2"}, true);
  EXPECT_EQ(model->indexOfPath("/T/a.jpg"), row(0));
  EXPECT_EQ(model->indexOfPath("/t/a.CR2"), row(0));
  EXPECT_FALSE(model->indexOfPath("").isValid());
  EXPECT_FALSE(model->indexOfPath("/t/c.cr2").isValid());

  model->applyFiltering({"/t/A.CR2"}, false, true);
  ASSERT_EQ(model->rowCount(), 1);
  // indexOfPath finds displayed rows only, whereas fileDataForPath still reaches the hidden
  // record.
  EXPECT_FALSE(model->indexOfPath("/t/b.cr2").isValid());
  EXPECT_EQ(model->fileDataForPath("/T/B.cr2").name, "B.CR2");
  const fileInfoData absent = model->fileDataForPath("/t/c.cr2");
  EXPECT_TRUE(absent.main.filePath().isEmpty());
  EXPECT_EQ(absent.main.locked, -1);

  // Rows count in the displayed list: the hidden B has no row.
  EXPECT_EQ(model->itemAt(0).paired.filePath(), "/t/A.JPG");
  // Only one row is displayed. Row 1 would be B in the full list, so an empty record here shows
  // that itemAt does not fall back to that list.
  for (int outside : {-1, 1}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(model->itemAt(outside).main.filePath().isEmpty());
  }
}

TEST_F(ThumbModelData, SizeChangeOnEmptyModelSaysNothing) {
  QSignalSpy scroll(model.get(), &KMO_ThumbModel::mayNeedScroll);
  QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
  model->signalSizeChanged();
  EXPECT_EQ(scroll.count(), 0);
  EXPECT_EQ(layout.count(), 0);
  // The spies stay connected while the list is loaded, so the counts of one below also require
  // that loading emits neither signal.
  setList({"/t/a.cr2"}, true);
  model->signalSizeChanged();
  EXPECT_EQ(scroll.count(), 1);
  EXPECT_EQ(layout.count(), 1);
}

// Every structural announcement of the model, in order, with its rows.
QStringList recordAnnouncements(KMO_ThumbModel* model, const std::function<void()>& act) {
  QStringList out;
  // Context object of the connections. It is destroyed when the function returns, which
  // disconnects the lambdas before their reference to the local list could dangle; without it they
  // would live as long as the model.
  QObject guard;
  QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, &guard, [&] { out << "aboutToLayout"; });
  QObject::connect(model, &QAbstractItemModel::layoutChanged, &guard, [&] { out << "layout"; });
  QObject::connect(model, &QAbstractItemModel::dataChanged, &guard,
                   [&](const QModelIndex& a, const QModelIndex& b) { out << QStringLiteral("data %1-%2").arg(a.row()).arg(b.row()); });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &guard,
                   [&](const QModelIndex&, int a, int b) { out << QStringLiteral("inserted %1-%2").arg(a).arg(b); });
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &guard,
                   [&](const QModelIndex&, int a, int b) { out << QStringLiteral("removed %1-%2").arg(a).arg(b); });
  QObject::connect(model, &KMO_ThumbModel::mayNeedScroll, &guard, [&] { out << "scroll"; });
  act();
  return out;
}

TEST_F(ThumbModelData, SizeAndLayoutChangesAnnounceEveryRowInOrder) {
  EXPECT_TRUE(recordAnnouncements(model.get(), [&] { model->signalLayoutChanged(); }).isEmpty());
  setList({"/t/a.cr2", "/t/b.cr2", "/t/c.cr2"}, true);
  EXPECT_EQ(recordAnnouncements(model.get(), [&] { model->signalLayoutChanged(); }), QStringList{"layout"});
  // The data of all three rows is announced between the two layout signals, and the scroll request
  // comes last, once the layout change is complete.
  EXPECT_EQ(recordAnnouncements(model.get(), [&] { model->signalSizeChanged(); }),
            (QStringList{"aboutToLayout", "data 0-2", "layout", "scroll"}));
}

// After a filter is cleared the view is told of the rows that came or went
// since it last counted `oldCount`, then of every row's data.
TEST_F(ThumbModelData, ClearedFilteringAnnouncesTheRowsThatCameOrWent) {
  setList({"/t/a.cr2", "/t/b.cr2", "/t/c.cr2"}, true);
  // As the filter pass calls it, with the count the views hold already.
  EXPECT_EQ(recordAnnouncements(model.get(), [&] { model->signalFilteringCleared(3); }), QStringList{"data 0-2"});
  // A count the views hold that differs from the rows: the rows are
  // announced after the fact, which the model tester would refuse.
  tester.reset();
  // With three rows, a larger old count announces rows 3 to oldCount - 1 as removed, so 5 gives
  // 3-4. A smaller one announces rows oldCount to 2 as inserted, so 1 gives 1-2. A negative count
  // is treated as 0.
  const struct {
    int oldCount;
    QStringList want;
  } cases[] = {
      {5, {"removed 3-4", "data 0-2"}}, {4, {"removed 3-3", "data 0-2"}}, {3, {"data 0-2"}},
      {2, {"inserted 2-2", "data 0-2"}}, {1, {"inserted 1-2", "data 0-2"}}, {0, {"inserted 0-2", "data 0-2"}},
      {-1, {"inserted 0-2", "data 0-2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldCount);
    EXPECT_EQ(recordAnnouncements(model.get(), [&] { model->signalFilteringCleared(c.oldCount); }), c.want);
  }
  // With no rows there is no valid range, so not even a data announcement may follow.
  setList({}, true);
  EXPECT_TRUE(recordAnnouncements(model.get(), [&] { model->signalFilteringCleared(0); }).isEmpty());
}

TEST_F(ThumbModelData, InvalidationsDropMetadataOrOnlyPixmaps) {
  setList({"/t/a.cr2", "/t/b.cr2"}, true);
  SharedMetadataCacheItem item = fullItem();
  model->updateMetadata("/t/a.cr2", item, MDI_THUMB);
  ASSERT_TRUE(model->data(row(0), TMR_HAS_THUMBNAIL).toBool());

  QSignalSpy changed(model.get(), &KMO_ThumbModel::datalistChanged);
  // Dropping only the thumbnail clears the pixmap inside the shared item, so the test's own handle
  // sees it go too. The rest of the metadata stays, and datalistChanged is not emitted.
  model->invalidateListSlot({"/T/A.CR2"}, MDI_THUMB);
  EXPECT_FALSE(model->data(row(0), TMR_HAS_THUMBNAIL).toBool());
  EXPECT_TRUE(item->thumbnail.isNull());  // shared with the cache
  EXPECT_EQ(model->data(row(0), TMR_TITLE), QVariant("Title"));
  EXPECT_EQ(changed.count(), 0);

  // Dropping EXIF takes the metadata away from the record, so the rating falls back to its default
  // of -3, and this time the list change is announced.
  model->invalidateListSlot({"/t/a.cr2"}, MDI_EXIF);
  EXPECT_EQ(model->data(row(0), TMR_RATING_LABEL), QVariant(QPoint(-3, -3)));
  EXPECT_EQ(changed.count(), 1);
}

// Invalidation reaches the records of files a filter hides as well as the
// shown ones; only shown rows are announced.
TEST_F(ThumbModelData, InvalidationsReachHiddenFilesAndAnnounceOnlyShownRows) {
  setList({"/t/a.cr2", "/t/b.cr2", "/t/c.cr2"}, true);
  for (const char* path : {"/t/a.cr2", "/t/b.cr2", "/t/c.cr2"}) model->updateMetadata(path, metadataItem(), MDI_EXIF);
  model->applyFiltering({"/t/a.cr2", "/t/c.cr2"}, false, true);
  ASSERT_EQ(model->rowCount(), 2);

  QSignalSpy changed(model.get(), &KMO_ThumbModel::datalistChanged);
  QSignalSpy rows(model.get(), &QAbstractItemModel::dataChanged);
  model->invalidateListSlot({"/t/b.cr2"}, MDI_EXIF);
  EXPECT_TRUE(model->fileDataForPath("/t/b.cr2").metadata.isNull());
  EXPECT_FALSE(model->fileDataForPath("/t/a.cr2").metadata.isNull());
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(rows.count(), 0);

  model->invalidateAllSlot();
  for (const char* path : {"/t/a.cr2", "/t/c.cr2"}) EXPECT_TRUE(model->fileDataForPath(path).metadata.isNull()) << path;
  // The displayed records are checked as well as the full ones, since a filter leaves two lists
  // that must both lose their metadata.
  for (int r : {0, 1}) EXPECT_TRUE(model->itemAt(r).metadata.isNull()) << r;
  // One signal covers the whole invalidation, and one dataChanged spans both shown rows, 0 to 1.
  // The counts are asserted first because the lines after them index into the spies.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toUInt(), uint(MDI_ALL_READ));
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows[0][0].toModelIndex(), row(0));
  EXPECT_EQ(rows[0][1].toModelIndex(), row(1));
}

TEST_F(ThumbModelData, MetadataOfAHiddenFileReachesItsFullRecord) {
  setList({"/t/a.cr2", "/t/b.cr2"}, true);
  model->applyFiltering({"/t/a.cr2"}, false, true);
  QSignalSpy changed(model.get(), &KMO_ThumbModel::datalistChanged);
  // A flag of 0 stores the metadata without announcing it. With MDI_XMP below, the list change is
  // announced even though the file is hidden.
  model->updateMetadata("/t/b.cr2", fullItem(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(model->fileDataForPath("/t/b.cr2").metadata.isNull());
  model->updateMetadata("/t/b.cr2", fullItem(), MDI_XMP);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(ThumbModelData, RangeJobListsClampAndRunBackwards) {
  setList(numberedPaths(10), true);
  // The range -5 to 1000 is cut to rows 0 to 9. The last argument turns the order around, so the
  // backward list starts at IMG_9.
  const QList<DualFileInfo> forward = KMO_ThumbModel::getItemsForRange_gen(model->fullList, {-5, 1000}, true, 0, false);
  const QList<DualFileInfo> backward = KMO_ThumbModel::getItemsForRange_gen(model->fullList, {-5, 1000}, true, 0, true);
  ASSERT_EQ(forward.size(), 10);
  ASSERT_EQ(backward.size(), 10);
  EXPECT_EQ(forward.first().mainFile.filePath(), "/t/IMG_0.CR2");
  EXPECT_EQ(backward.first().mainFile.filePath(), "/t/IMG_9.CR2");

  model->updateMetadata("/t/IMG_3.CR2", metadataItem(MDI_THUMB), MDI_THUMB);
  // IMG_3 already has the MDI_THUMB flag and is left out, which leaves 9 of the 10 files.
  EXPECT_EQ(KMO_ThumbModel::getItemsForRange_gen(model->fullList, {0, 9}, false, MDI_THUMB, false).size(), 9);
}

// Job lists by rows and by paths: rows outside the list and paths not
// listed are left out, the others kept in the order asked, paired files
// and other letter cases found through the index.
TEST_F(ThumbModelData, JobListsOfRowsAndPathsKeepOnlyListedFilesInOrder) {
  setList({"/t/A.CR2|/t/A.JPG", "/t/B.CR2", "/t/C.CR2"}, true);
  const auto mains = [](const QList<DualFileInfo>& items) {
    QStringList out;
    for (const DualFileInfo& d : items) out << d.mainFile.filePath();
    return out;
  };
  // Rows -1 and 3 lie outside the three-file list and are dropped. Row 2 is asked for twice and
  // comes back twice, as duplicates are not merged.
  EXPECT_EQ(mains(KMO_ThumbModel::getItemsForIndexList_gen(model->fullList, {2, -1, 0, 3, 1, 2})),
            (QStringList{"/t/C.CR2", "/t/A.CR2", "/t/B.CR2", "/t/C.CR2"}));
  EXPECT_TRUE(KMO_ThumbModel::getItemsForIndexList_gen(model->fullList, {}).isEmpty());
  // Asking for the paired /t/A.JPG yields the job of its main file A.CR2, with the pair still
  // attached.
  const QList<DualFileInfo> byPath =
      model->getItemsForList_gen(model->fullIndex, {"/t/c.cr2", "/t/A.JPG", "/t/none.cr2", "/t/B.CR2"});
  EXPECT_EQ(mains(byPath), (QStringList{"/t/C.CR2", "/t/A.CR2", "/t/B.CR2"}));
  ASSERT_EQ(byPath.size(), 3);
  EXPECT_EQ(byPath[1].pairedFile.filePath(), "/t/A.JPG");
  // An index that names a row the list no longer has gives nothing.
  KMO_PathIndex stale;
  // Row 3 is one past the last valid row, 2, so the row taken from an index has to be checked
  // against the list before it is used.
  stale.exact.insert("/t/gone.cr2", 3);
  EXPECT_TRUE(model->getItemsForList_gen(stale, {"/t/gone.cr2"}).isEmpty());
}

}  // namespace
}  // namespace kmo::test
