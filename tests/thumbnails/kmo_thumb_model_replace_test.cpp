#include <QSignalSpy>

#include "tests/support/thumbnails/thumb_model_fixture.h"

namespace kmo::test {
namespace {

using ThumbModelReplace = ThumbModelTest;

// Every signal a view or the main window could hear from the model.
class ModelSignals {
 public:
  explicit ModelSignals(KMO_ThumbModel* model) {
    spies.emplace_back(new QSignalSpy(model, &QAbstractItemModel::dataChanged));
    spies.emplace_back(new QSignalSpy(model, &QAbstractItemModel::modelReset));
    spies.emplace_back(new QSignalSpy(model, &QAbstractItemModel::modelAboutToBeReset));
    spies.emplace_back(new QSignalSpy(model, &QAbstractItemModel::rowsInserted));
    spies.emplace_back(new QSignalSpy(model, &QAbstractItemModel::rowsRemoved));
    spies.emplace_back(new QSignalSpy(model, &QAbstractItemModel::layoutChanged));
    spies.emplace_back(new QSignalSpy(model, &KMO_ThumbModel::selectionChanged));
    spies.emplace_back(new QSignalSpy(model, &KMO_ThumbModel::datalistChanged));
  }
  int total() const {
    int n = 0;
    for (const auto& spy : spies) n += spy->count();
    return n;
  }
  QSignalSpy& selection() { return *spies[6]; }
  QSignalSpy& reset() { return *spies[1]; }

 private:
  std::vector<std::unique_ptr<QSignalSpy>> spies;
};

TEST_F(ThumbModelReplace, MergeThatAddsAndRemovesReportsTheLostCheckMark) {
  setList({"/t/a.cr2", "/t/b.cr2", "/t/c.cr2"}, true);
  model->setCheckByIndex(row(1));
  model->setCheckByIndex(row(2));
  SharedMetadataCacheItem kept = metadataItem();
  model->updateMetadata("/t/a.cr2", kept, MDI_EXIF);

  ModelSignals heard(model.get());
  EXPECT_EQ(setList({"/t/a.cr2", "/t/c.cr2", "/t/d.cr2"}, false), TML_ROWS_ADDED | TML_ROWS_REMOVED);
  EXPECT_EQ(heard.reset().count(), 1);
  ASSERT_EQ(heard.selection().count(), 1);
  EXPECT_EQ(heard.selection()[0][0].toInt(), 1);
  EXPECT_EQ(heard.selection()[0][1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_CHANGE);
  EXPECT_EQ(heard.selection()[0][3].value<QSet<QString>>(), QSet<QString>{"/t/b.cr2"});
  EXPECT_EQ(model->checkSet, QSet<QString>{"/t/c.cr2"});
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->data(row(2), TMR_PATH), QVariant("/t/d.cr2"));
  EXPECT_EQ(model->fileDataForPath("/t/a.cr2").metadata, kept);
}

// A merge that replaces every file is a new list, and still says whether
// the view gained or lost rows.
TEST_F(ThumbModelReplace, MergeOfOnlyNewFilesIsANewListThatGrewOrShrank) {
  const struct {
    QStringList before, after;
    unsigned result;
  } cases[] = {
      {{"/t/a.cr2", "/t/b.cr2", "/t/c.cr2"}, {"/u/x.cr2"}, TML_LIST_NEW | TML_ROWS_REMOVED},
      {{"/t/a.cr2"}, {"/u/x.cr2", "/u/y.cr2", "/u/z.cr2"}, TML_LIST_NEW | TML_ROWS_ADDED},
      {{"/t/a.cr2", "/t/b.cr2"}, {"/u/x.cr2", "/u/y.cr2"}, TML_LIST_NEW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.after.join(' ')));
    setList(c.before, true);
    EXPECT_EQ(setList(c.after, false), c.result);
    EXPECT_EQ(model->rowCount(), c.after.size());
  }
}

TEST_F(ThumbModelReplace, IdenticalMergeAnswersZeroAndSaysNothing) {
  setList({"/t/a.cr2|/t/a.jpg", "/t/b.cr2"}, true);
  model->setCheckByIndex(row(0));
  ModelSignals heard(model.get());
  EXPECT_EQ(setList({"/t/a.cr2|/t/a.jpg", "/t/b.cr2"}, false), 0u);
  EXPECT_EQ(heard.total(), 0);
  EXPECT_EQ(model->checkedCount(), 1);
}

TEST_F(ThumbModelReplace, ReplacementAndEmptyingStartOver) {
  setList({"/t/a.cr2", "/t/b.cr2"}, true);
  model->changeCheckByIndex(row(0));
  ModelSignals heard(model.get());
  EXPECT_EQ(setList({"/u/x.cr2"}, true), TML_LIST_NEW);
  EXPECT_EQ(heard.reset().count(), 1);
  EXPECT_EQ(model->checkedCount(), 0);
  EXPECT_TRUE(model->lastToggledPath.isEmpty());
  ASSERT_EQ(heard.selection().count(), 1);
  EXPECT_EQ(heard.selection()[0][1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_NEW);

  model->changeCheckByIndex(row(0));
  ASSERT_FALSE(model->lastToggledPath.isEmpty());
  QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
  EXPECT_EQ(setList({}, false), TML_LIST_EMPTIED | TML_FILTERED);
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_TRUE(model->fullIndex.isEmpty());
  EXPECT_EQ(model->checkedCount(), 0);
  EXPECT_TRUE(model->lastToggledPath.isEmpty());
  // The one row is announced as removed; emptying an empty list announces nothing.
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][1].toInt(), 0);
  EXPECT_EQ(removed[0][2].toInt(), 0);
  EXPECT_EQ(setList({}, false), TML_LIST_EMPTIED | TML_FILTERED);
  EXPECT_EQ(removed.count(), 1);
  // The emptied list finds none of its former files: removing one touches
  // no row.
  EXPECT_FALSE(model->indexOfPath("/u/x.cr2").isValid());
  EXPECT_FALSE(model->removeFilesFromList(QString(), {"/u/x.cr2"}).isValid());
  EXPECT_EQ(removed.count(), 1);
}

// A merge whose new list pairs two files that were listed alone still takes
// the files it did not hold.
TEST_F(ThumbModelReplace, MergeAddsNewFilesWhenPairingShortensTheList) {
  setList({"/t/a.cr2", "/t/a.jpg"}, true);
  EXPECT_EQ(setList({"/t/a.cr2|/t/a.jpg", "/t/b.cr2"}, false) & TML_ROWS_ADDED, TML_ROWS_ADDED);
  EXPECT_TRUE(model->indexOfPath("/t/b.cr2").isValid());
}

// A new list under a filter that lets the same paths through as before
// still shows the new records: their pairing, their order, their index.
TEST_F(ThumbModelReplace, ReplacementUnderAnUnchangedFilterShowsTheNewRecords) {
  filterSettings raws;
  raws.pattern = QStringLiteral("cr2");
  raws.compilePattern();
  setList({"/t/a.cr2", "/t/b.jpg", "/t/c.cr2"}, true, raws);
  ASSERT_EQ(model->rowCount(), 2);
  setList({"/t/a.cr2|/t/a.jpg", "/t/c.cr2", "/t/d.jpg"}, true, raws);
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->data(row(0), TMR_PAIRED_PATH), QVariant("/t/a.jpg"));
  EXPECT_EQ(model->data(row(1), TMR_PATH), QVariant("/t/c.cr2"));
  EXPECT_EQ(model->indexOfPath("/t/a.jpg"), row(0));
  EXPECT_EQ(model->indexOfPath("/t/c.cr2"), row(1));
}

// The signals of a list change, in the order the views hear them: a new or
// merged list is one model reset with nothing announced inside it (a filter
// that changes the shown rows included), then the list change, and after a
// new list the content of every shown row; emptying announces the rows it
// removes, and emptying an empty list no rows at all.
TEST_F(ThumbModelReplace, AListChangeIsOneResetThenTheListChangeAndTheRowsContent) {
  QStringList heard;
  QObject::connect(model.get(), &QAbstractItemModel::modelAboutToBeReset, [&] { heard << "aboutToReset"; });
  QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&] { heard << "reset"; });
  QObject::connect(model.get(), &QAbstractItemModel::rowsAboutToBeRemoved,
                   [&](const QModelIndex&, int first, int last) { heard << QStringLiteral("aboutToRemove %1-%2").arg(first).arg(last); });
  QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, [&] { heard << "removed"; });
  QObject::connect(model.get(), &QAbstractItemModel::rowsInserted, [&] { heard << "inserted"; });
  QObject::connect(model.get(), &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
    heard << QStringLiteral("data %1-%2").arg(a.row()).arg(b.row());
  });
  QObject::connect(model.get(), &KMO_ThumbModel::selectionChanged, [&] { heard << "selection"; });
  QObject::connect(model.get(), &KMO_ThumbModel::datalistChanged,
                   [&](uint what) { heard << QStringLiteral("list %1").arg(what, 0, 16); });
  const QString all = QStringLiteral("list %1").arg(MDI_ALL_READ, 0, 16);
  filterSettings raws;
  raws.pattern = QStringLiteral("cr2");
  raws.compilePattern();

  setList({"/t/a.cr2", "/t/b.jpg", "/t/c.cr2"}, true, raws);
  EXPECT_EQ(heard, (QStringList{"aboutToReset", "reset", "selection", all, "data 0-1"}));
  heard.clear();
  setList({"/t/a.cr2", "/t/c.cr2", "/t/d.cr2", "/t/e.jpg"}, false, raws);
  EXPECT_EQ(heard, (QStringList{"aboutToReset", "reset", "selection", all}));
  heard.clear();
  setList({}, false);
  EXPECT_EQ(heard, (QStringList{"aboutToRemove 0-2", "removed", "selection", all}));
  heard.clear();
  setList({}, false);
  EXPECT_EQ(heard, (QStringList{"selection", all}));
}

// A merge keeps the file whose check mark was toggled last as long as the
// new list holds it.
TEST_F(ThumbModelReplace, AMergeKeepsTheLastToggledFileWhileItIsListed) {
  setList({"/t/a.cr2", "/t/b.cr2"}, true);
  model->changeCheckByIndex(row(1));
  ASSERT_EQ(model->lastToggledPath, "/t/b.cr2");
  setList({"/t/b.cr2", "/t/c.cr2"}, false);
  EXPECT_EQ(model->lastToggledPath, "/t/b.cr2");
  setList({"/t/c.cr2"}, false);
  EXPECT_TRUE(model->lastToggledPath.isEmpty());
}

// New metadata, dropped metadata and dropped thumbnails announce exactly
// the shown rows they touch, with the roles that changed; a merge under a
// filter says it filtered.
TEST_F(ThumbModelReplace, UpdatesAndInvalidationsAnnounceTheRowsTheyTouch) {
  setList({"/t/a.cr2", "/t/b.cr2", "/t/c.cr2", "/t/d.cr2"}, true);
  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  QSignalSpy list(model.get(), &KMO_ThumbModel::datalistChanged);
  const auto rows = [&](int k) { return qMakePair(data[k][0].toModelIndex().row(), data[k][1].toModelIndex().row()); };

  model->updateMetadata("/t/b.cr2", metadataItem(), MDI_EXIF);
  ASSERT_EQ(data.count(), 1);
  EXPECT_EQ(rows(0), qMakePair(1, 1));
  EXPECT_EQ(data[0][2].value<QVector<int>>(), (QVector<int>{TMR_SECOND_THUMBNAIL, TMR_HAS_THUMBNAIL}));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0][0].toUInt(), uint(MDI_EXIF));

  model->invalidateListSlot({"/t/b.cr2", "/t/d.cr2", "/t/none.cr2"}, MDI_EXIF);
  ASSERT_EQ(data.count(), 2);
  EXPECT_EQ(rows(1), qMakePair(1, 3));
  EXPECT_TRUE(data[1][2].value<QVector<int>>().isEmpty());
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[1][0].toUInt(), uint(MDI_EXIF));

  model->invalidateListSlot({"/t/c.cr2"}, MDI_THUMB);
  ASSERT_EQ(data.count(), 3);
  EXPECT_EQ(rows(2), qMakePair(2, 2));
  EXPECT_EQ(data[2][2].value<QVector<int>>(), QVector<int>{Qt::DisplayRole});
  EXPECT_EQ(list.count(), 2);

  filterSettings raws;
  raws.pattern = QStringLiteral("cr2");
  raws.compilePattern();
  EXPECT_EQ(setList({"/t/a.cr2", "/t/e.cr2"}, false, raws) & TML_FILTERED, unsigned(TML_FILTERED));
}

// A folder rename carries the last toggled file along with the list.
TEST_F(ThumbModelReplace, AFolderRenameMovesTheLastToggledFile) {
  setList({"/t/a.cr2", "/t/b.cr2"}, true);
  model->changeCheckByIndex(row(1));
  model->replaceFolders("/t", "/u");
  EXPECT_EQ(model->lastToggledPath, "/u/b.cr2");
  EXPECT_EQ(model->checkSet, QSet<QString>{"/u/b.cr2"});
}

TEST_F(ThumbModelReplace, FolderRenameIgnoresCaseAndKeepsTheSlashBoundary) {
  setList({"/A/B/x.cr2|/A/B/x.jpg", "/a/bb/x.cr2", "/z/a/b/y.cr2"}, true);
  model->setSelectionByPaths({"/A/B/x.cr2", "/a/bb/x.cr2"}, true, false);
  model->setFileActivationState("/A/B/x.cr2", 1);
  model->changeCheckByIndex(row(2));
  model->changeCheckByIndex(row(2));
  model->updateMetadata("/A/B/x.cr2", metadataItem(), MDI_EXIF);

  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  model->replaceFolders("/a/b", "/a/C");
  EXPECT_EQ(model->data(row(0), TMR_PATH), QVariant("/a/C/x.cr2"));
  EXPECT_EQ(model->data(row(0), TMR_PAIRED_PATH), QVariant("/a/C/x.jpg"));
  EXPECT_EQ(model->data(row(1), TMR_PATH), QVariant("/a/bb/x.cr2"));
  EXPECT_EQ(model->data(row(2), TMR_PATH), QVariant("/z/a/b/y.cr2"));
  EXPECT_EQ(model->checkSet, (QSet<QString>{"/a/C/x.cr2", "/a/bb/x.cr2"}));
  EXPECT_EQ(model->indexOfPath("/a/c/X.JPG"), row(0));
  EXPECT_EQ(model->data(row(0), TMR_ACTIVE_STATE), QVariant(1));
  EXPECT_EQ(model->lastToggledPath, "/z/a/b/y.cr2");
  EXPECT_TRUE(model->fileDataForPath("/a/c/x.cr2").metadata.isNull());
  EXPECT_EQ(data.count(), 1);
}

}  // namespace
}  // namespace kmo::test
