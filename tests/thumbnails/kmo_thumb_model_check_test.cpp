#include <functional>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "folders/base/selection_file.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"

namespace kmo::test {
namespace {

using ThumbModelCheck = ThumbModelTest;

QString rowKey(int r) {
  return QStringLiteral("/t/IMG_%1.CR2").arg(r);
}

QSet<QString> rowKeys(int first, int last) {
  QSet<QString> keys;
  for (int r = first; r <= last; ++r) keys.insert(rowKey(r));
  return keys;
}

// A selection made in the view (a rubber band, Ctrl+A there) checks and
// unchecks the files it names once each, repaints the rows between the
// first and last it changed, and reports what it added and took away.
TEST_F(ThumbModelCheck, ViewSelectionChecksAndUnchecksOnceEach) {
  setList(numberedPaths(6), true);
  QSignalSpy changed(model.get(), &KMO_ThumbModel::selectionChanged);
  QSignalSpy repaint(model.get(), &QAbstractItemModel::dataChanged);
  model->changeSelectionByItemSelection({row(1), row(2)}, {});
  EXPECT_EQ(model->checkSet, rowKeys(1, 2));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 2);
  EXPECT_EQ(changed[0][1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_NEW);
  EXPECT_EQ(changed[0][2].value<QSet<QString>>(), rowKeys(1, 2));
  EXPECT_TRUE(changed[0][3].value<QSet<QString>>().isEmpty());
  ASSERT_EQ(repaint.count(), 1);
  EXPECT_EQ(repaint[0][0].toModelIndex().row(), 1);
  EXPECT_EQ(repaint[0][1].toModelIndex().row(), 2);

  // Row 1 is checked already and row 0 was never: only rows 4 and 2 change.
  model->changeSelectionByItemSelection({row(1), row(4)}, {row(2), row(0)});
  EXPECT_EQ(model->checkSet, (QSet<QString>{rowKey(1), rowKey(4)}));
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed[1][0].toInt(), 2);
  EXPECT_EQ(changed[1][2].value<QSet<QString>>(), QSet<QString>{rowKey(4)});
  EXPECT_EQ(changed[1][3].value<QSet<QString>>(), QSet<QString>{rowKey(2)});
  ASSERT_EQ(repaint.count(), 2);
  EXPECT_EQ(repaint[1][0].toModelIndex().row(), 2);
  EXPECT_EQ(repaint[1][1].toModelIndex().row(), 4);

  // Nothing to change: no report, no repaint.
  model->changeSelectionByItemSelection({row(4)}, {row(3), QModelIndex()});
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(repaint.count(), 2);
}

// A click that checks or toggles one file repaints that file's row.
TEST_F(ThumbModelCheck, ACheckByClickRepaintsItsRow) {
  setList(numberedPaths(4), true);
  QSignalSpy repaint(model.get(), &QAbstractItemModel::dataChanged);
  model->setCheckByIndex(row(2));
  model->changeCheckByIndex(row(1));
  EXPECT_EQ(model->checkSet, (QSet<QString>{rowKey(1), rowKey(2)}));
  ASSERT_EQ(repaint.count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(repaint[i][0].toModelIndex().row(), 2 - i);
    EXPECT_EQ(repaint[i][1].toModelIndex().row(), 2 - i);
  }
}

struct ShiftCase {
  int mode;
  bool active;        // row 2 is the active file
  bool lastUnchecked; // the last click took row 7's mark away again
  int first;
  int last;
};

// Row 9 checked, then a click on row 7; shift-click on row 4.
TEST_F(ThumbModelCheck, ShiftClickStartsWhereTheModeSays) {
  const QList<ShiftCase> cases = {
      {0, true, false, 4, 7}, {1, true, false, 4, 7}, {1, true, true, 0, 4}, {2, true, false, 2, 4},
      {2, false, false, 0, 4}, {3, true, false, 2, 4}, {3, false, false, 4, 7},
  };
  for (const ShiftCase& c : cases) {
    for (bool expand : {false, true}) {
      SCOPED_TRACE(QString("mode %1 active %2 unchecked %3 expand %4")
                       .arg(c.mode).arg(c.active).arg(c.lastUnchecked).arg(expand).toStdString());
      setList(numberedPaths(10), true);
      model->setFileActivationState(c.active ? "/t/IMG_2.CR2" : "", 1);
      model->setCheckByIndex(row(9));
      model->changeCheckByIndex(row(7));
      if (c.lastUnchecked) model->changeCheckByIndex(row(7));
      const QSet<QString> former = model->checkSet;

      QSignalSpy spy(model.get(), &KMO_ThumbModel::selectionChanged);
      model->changeCheckByShiftClickIndex(row(4), c.mode, expand);
      const QSet<QString> range = rowKeys(c.first, c.last);
      EXPECT_EQ(model->checkSet, expand ? range + former : range);
      ASSERT_EQ(spy.count(), 1);
      EXPECT_EQ(spy[0][0].toInt(), model->checkSet.size());
      EXPECT_EQ(spy[0][1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_CHANGE);
      EXPECT_EQ(spy[0][2].value<QSet<QString>>(), range);
      EXPECT_EQ(spy[0][3].value<QSet<QString>>(), expand ? QSet<QString>() : former);
      EXPECT_EQ(model->lastToggledPath, rowKey(7));
    }
  }
  // An active file in the first row is a start like any other.
  setList(numberedPaths(10), true);
  model->setFileActivationState(rowKey(0), 1);
  model->changeCheckByIndex(row(7));
  model->changeCheckByShiftClickIndex(row(4), 3, false);
  EXPECT_EQ(model->checkSet, rowKeys(0, 4));
}

TEST_F(ThumbModelCheck, ShiftClickOnTheOnlyCheckedFileDoesNothing) {
  setList(numberedPaths(5), true);
  model->changeCheckByIndex(row(3));
  QSignalSpy spy(model.get(), &KMO_ThumbModel::selectionChanged);
  model->changeCheckByShiftClickIndex(row(3), 0, false);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(model->checkSet, rowKeys(3, 3));
}

TEST_F(ThumbModelCheck, InvertingReportsTheDisplayedCount) {
  setList(numberedPaths(10), true);
  for (int r : {1, 3, 5, 7}) model->setCheckByIndex(row(r));
  QSignalSpy spy(model.get(), &KMO_ThumbModel::selectionChanged);
  model->invertSelection();
  EXPECT_EQ(model->checkedCount(), 6);
  EXPECT_EQ(model->checkSet, (rowKeys(0, 9) - QSet<QString>{rowKey(1), rowKey(3), rowKey(5), rowKey(7)}));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 10);
  EXPECT_EQ(spy[0][1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_NEW);
  EXPECT_EQ(spy[0][2].value<QSet<QString>>(), model->checkSet);
}

// Checking all, none or the others repaints every row once, and reports
// the new set with the count of the files shown.
TEST_F(ThumbModelCheck, WholeListCommandsRepaintEveryRowAndReportTheNewSet) {
  setList(numberedPaths(5), true);
  model->setCheckByIndex(row(2));
  const struct {
    const char* what;
    std::function<void()> command;
    int count;
    QSet<QString> checked;
  } commands[] = {
      {"check all", [&] { model->selectAll(); }, 5, rowKeys(0, 4)},
      {"check none", [&] { model->deselectAll(); }, 0, {}},
      {"invert the empty set", [&] { model->invertSelection(); }, 5, rowKeys(0, 4)},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.what);
    QSignalSpy selection(model.get(), &KMO_ThumbModel::selectionChanged);
    QSignalSpy repaint(model.get(), &QAbstractItemModel::dataChanged);
    c.command();
    EXPECT_EQ(model->checkSet, c.checked);
    ASSERT_EQ(repaint.count(), 1);
    EXPECT_EQ(repaint[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(repaint[0][1].toModelIndex().row(), 4);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection[0][0].toInt(), c.count);
    EXPECT_EQ(selection[0][1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_NEW);
    EXPECT_EQ(selection[0][2].value<QSet<QString>>(), c.checked);
  }
}

TEST_F(ThumbModelCheck, LockedSelectionRefusesEveryChange) {
  setList(numberedPaths(4), true);
  model->setCheckByIndex(row(0));
  model->selectionLocked = true;
  QSignalSpy selection(model.get(), &KMO_ThumbModel::selectionChanged);
  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  model->changeCheckByIndex(row(1));
  model->setCheckByIndex(row(2));
  model->changeCheckByShiftClickIndex(row(3), 0, false);
  model->setSelectionByPaths({"/t/IMG_1.CR2"}, true, false);
  model->selectAll();
  model->deselectAll();
  model->invertSelection();
  EXPECT_EQ(selection.count(), 0);
  EXPECT_EQ(data.count(), 0);
  EXPECT_EQ(model->checkSet, rowKeys(0, 0));
}

TEST_F(ThumbModelCheck, SelectionByPathsFallsBackToTheNameInTheShownFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString here = QDir(folder.path()).filePath("IMG_1.CR2");
  setList({QDir(folder.path()).filePath("IMG_0.CR2"), here}, true);
  QSignalSpy spy(model.get(), &KMO_ThumbModel::selectionChanged);
  model->setSelectionByPaths({"/elsewhere/img_1.cr2"}, false, false);
  EXPECT_EQ(model->checkedCount(), 0);
  model->setSelectionByPaths({"/elsewhere/IMG_1.CR2"}, false, true);
  EXPECT_EQ(model->checkSet, QSet<QString>{here});
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[1][2].value<QSet<QString>>(), QSet<QString>{here});
}

// Matching by name looks only for paths that are not listed: a listed file
// of another folder is taken as it is, not as its namesake in the first
// row's folder, and no name is matched when that folder cannot be read.
TEST_F(ThumbModelCheck, SelectionByPathsMatchesNamesOnlyForUnlistedPaths) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkpath("a"));
  const QString first = QDir(folder.path()).filePath("a/IMG_1.CR2");
  const QString other = QDir(folder.path()).filePath("b/IMG_1.CR2");
  setList({first, other}, true);
  model->setSelectionByPaths({other}, true, true);
  EXPECT_EQ(model->checkSet, QSet<QString>{other});
  model->setSelectionByPaths({"/elsewhere/IMG_1.CR2"}, true, true);
  EXPECT_EQ(model->checkSet, QSet<QString>{first});

  setList({"/no/such/folder/IMG_1.CR2"}, true);
  model->setSelectionByPaths({"/elsewhere/IMG_1.CR2"}, true, true);
  EXPECT_EQ(model->checkedCount(), 0);
}

TEST_F(ThumbModelCheck, CheckedQueriesKeepDisplayOrderAndLeaveHiddenFilesOut) {
  setList(numberedPaths(6), true);
  for (int r : {4, 1, 2}) model->setCheckByIndex(row(r));
  model->applyFiltering(rowKeys(0, 3) + rowKeys(5, 5), false, true);  // row 4's mark goes
  EXPECT_EQ(model->checkedFilesList(), (QStringList{"/t/IMG_1.CR2", "/t/IMG_2.CR2"}));
  EXPECT_EQ(model->checkedIndexList(), (QList<int>{1, 2}));
  EXPECT_EQ(model->checkedIndexList({rowKey(5), rowKey(0), "/t/none.cr2"}), (QList<int>{0, 4}));
  // Fewer paths than half the rows are looked up one by one.
  EXPECT_EQ(model->checkedIndexList({rowKey(5)}), QList<int>{4});
  EXPECT_EQ(model->checkedIndexList({"/t/none.cr2"}), QList<int>());

  const kmo_filelist_t withCurrent = model->checkedFilesSetAndList("/T/IMG_0.cr2");
  EXPECT_EQ(withCurrent.pathList, (QStringList{"/t/IMG_0.CR2", "/t/IMG_1.CR2", "/t/IMG_2.CR2"}));
  model->deselectAll();
  EXPECT_EQ(model->checkedFilesSetAndList("/t/IMG_3.CR2").pathList, QStringList{"/t/IMG_3.CR2"});
  EXPECT_TRUE(model->checkedFilesSetAndList("").pathSet.isEmpty());
}

TEST_F(ThumbModelCheck, ClearingTheActiveFileRepaintsOnlyItsRow) {
  setList(numberedPaths(5), true);
  model->setFileActivationState("/t/IMG_3.CR2", 1);
  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  model->setFileActivationState("", 0);
  ASSERT_EQ(data.count(), 1);
  EXPECT_EQ(data[0][0].toModelIndex(), row(3));
  EXPECT_EQ(data[0][1].toModelIndex(), row(3));
  EXPECT_TRUE(model->activePath.isEmpty());
  EXPECT_EQ(model->data(row(3), TMR_ACTIVE_STATE), QVariant(0));
}

// Moving the active mark repaints the rows from the former active file to
// the new one, in either direction; a first mark repaints its own row.
TEST_F(ThumbModelCheck, MovingTheActiveMarkRepaintsBothRowsAndThoseBetween) {
  setList(numberedPaths(6), true);
  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  const struct {
    int row, first, last;
  } steps[] = {{2, 2, 2}, {4, 2, 4}, {1, 1, 4}, {1, 1, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    data.clear();
    model->setFileActivationState(rowKey(s.row), 2);
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data[0][0].toModelIndex(), row(s.first));
    EXPECT_EQ(data[0][1].toModelIndex(), row(s.last));
    EXPECT_EQ(model->activePath, rowKey(s.row));
    EXPECT_EQ(model->data(row(s.row), TMR_ACTIVE_STATE), QVariant(2));
  }
  // A file that is not listed is still remembered; the former row is
  // repainted without its mark.
  data.clear();
  model->setFileActivationState("/t/gone.CR2", 1);
  ASSERT_EQ(data.count(), 1);
  EXPECT_EQ(data[0][0].toModelIndex(), row(1));
  EXPECT_EQ(data[0][1].toModelIndex(), row(1));
  EXPECT_EQ(model->activePath, "/t/gone.CR2");
  EXPECT_EQ(model->data(row(1), TMR_ACTIVE_STATE), QVariant(0));
}

// While the list is being rebuilt the active mark is not moved: the file
// shown before stays marked and no row is repainted.
TEST_F(ThumbModelCheck, TheActiveMarkStaysWhileTheListIsBusy) {
  setList(numberedPaths(5), true);
  model->setFileActivationState("/t/IMG_1.CR2", 1);
  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(model->listMutex.tryLock());
  model->setFileActivationState("/t/IMG_3.CR2", 2);
  const QString active = model->activePath;
  model->listMutex.unlock();
  EXPECT_EQ(active, "/t/IMG_1.CR2");
  EXPECT_EQ(model->data(row(1), TMR_ACTIVE_STATE), QVariant(1));
  EXPECT_EQ(model->data(row(3), TMR_ACTIVE_STATE), QVariant(0));
  EXPECT_EQ(data.count(), 0);
}

// On a file system that tells case apart, IMG_1.CR2 and img_1.cr2 are two
// files: each carries its own mark, answers for itself and is the one a
// selection file spelling it marks; a path in another spelling still finds
// a listed file.
TEST_F(ThumbModelCheck, FilesDifferingOnlyInCaseAreMarkedEachOnItsOwn) {
  const QString upper = "/t/IMG_1.CR2";
  const QString lower = "/t/img_1.cr2";
  setList({upper, lower, "/t/x.cr2"}, true);
  const QModelIndex up = model->indexOfPath(upper);
  const QModelIndex low = model->indexOfPath(lower);
  ASSERT_TRUE(up.isValid() && low.isValid());
  ASSERT_NE(up, low);
  const auto marks = [&] { return QList<bool>{up.data(TMR_CHECKED).toBool(), low.data(TMR_CHECKED).toBool()}; };

  QSignalSpy spy(model.get(), &KMO_ThumbModel::selectionChanged);
  model->changeCheckByIndex(up);
  EXPECT_EQ(marks(), (QList<bool>{true, false}));
  EXPECT_EQ(spy[0][2].value<QSet<QString>>(), QSet<QString>{upper});
  EXPECT_TRUE(model->fileSelected(upper));
  EXPECT_FALSE(model->fileSelected(lower));
  EXPECT_EQ(model->checkedFilesList(), QStringList{upper});
  EXPECT_EQ(model->checkedFilesSetAndList(QString()).pathList, QStringList{upper});
  model->setCheckByIndex(model->indexOfPath("/t/X.CR2"));
  EXPECT_EQ(model->checkedFilesList(), (QStringList{upper, "/t/x.cr2"}));

  const QStringList listed = {up.data(TMR_PATH).toString(), low.data(TMR_PATH).toString(), "/t/x.cr2"};
  model->setSelectionByPaths(resolveSelectionPaths(listed, {lower}), true, false);
  EXPECT_EQ(marks(), (QList<bool>{false, true}));
  EXPECT_EQ(model->checkedFilesList(), QStringList{lower});
  model->setSelectionByPaths(resolveSelectionPaths(listed, {upper}), false, false);
  EXPECT_EQ(marks(), (QList<bool>{true, true}));
  EXPECT_EQ(model->checkedCount(), 2);

  model->setFileActivationState(lower, 1);
  EXPECT_EQ(low.data(TMR_ACTIVE_STATE), QVariant(1));
  EXPECT_EQ(up.data(TMR_ACTIVE_STATE), QVariant(0));
}

}  // namespace
}  // namespace kmo::test
