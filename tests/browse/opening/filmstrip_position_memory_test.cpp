// Filmstrip position memory: what is remembered around the current file and
// which place a rebuilt list gets back.
#include "browse/opening/base/filmstrip_position_memory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/browse/opening/fake_thumb_area.h"

namespace {

QList<int> rowsOf(const QList<DualFileInfo>& files) {
  QList<int> rows;
  for (const DualFileInfo& f : files) rows << FakeThumbArea::rowOfName(f.mainFile.filePath());
  return rows;
}

QList<int> reversed(QList<int> rows) {
  std::reverse(rows.begin(), rows.end());
  return rows;
}

TEST(FilmstripPositionMemory, RemembersTheVisibleFilesNearestTheCurrentFirst) {
  FakeThumbArea area(100);
  area.active = 10;
  area.grid = {0, 23};
  KMO_FilmstripPositionMemory memory(area, area, area);
  EXPECT_EQ(memory.rememberCurrentFilmstripPosition(), 0x1Fu);
  const KMO_FilmstripPosition& p = memory.position();
  EXPECT_EQ(p.currentFile, rowName(10));
  EXPECT_EQ(p.nextFile, rowName(11));
  EXPECT_EQ(p.rowCount, 100);
  EXPECT_FLOAT_EQ(p.relativePosition, 0.1f);
  EXPECT_EQ(rowsOf(p.gridList), rowsBetween(10, 23) + reversed(rowsBetween(0, 10)));
  EXPECT_TRUE(p.filmstripList.isEmpty());

  area.grid = {-2, -2};
  area.strip = {5, 15};
  area.active = 99;  // the last row: no next file; the strip does not hold it
  EXPECT_EQ(memory.rememberCurrentFilmstripPosition(), 0xBu);
  EXPECT_EQ(rowsOf(memory.position().filmstripList), rowsBetween(5, 15));
  EXPECT_TRUE(memory.position().nextFile.isEmpty());
}

TEST(FilmstripPositionMemory, WithoutVisibleViewsFallsBackToFifteenRowsEachSide) {
  struct {
    int active;
    unsigned word;
    QList<int> list;
  } cases[] = {
      {-1, 0x2, rowsBetween(0, 14) + QList<int>{0}},
      {40, 0xF, rowsBetween(40, 55) + reversed(rowsBetween(25, 39))},
      {95, 0xF, rowsBetween(95, 99) + reversed(rowsBetween(80, 94))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    FakeThumbArea area(100);
    area.active = c.active;
    KMO_FilmstripPositionMemory memory(area, area, area);
    EXPECT_EQ(memory.rememberCurrentFilmstripPosition(), c.word);
    EXPECT_EQ(rowsOf(memory.position().filmstripList), c.list);
  }
}

// Without a current row the relative place is the middle of the visible
// grid rows, wherever the grid is scrolled to.
TEST(FilmstripPositionMemory, RelativePlaceFromTheGridIsTheMiddleOfItsRows) {
  FakeThumbArea area(100);
  area.grid = {76, 99};
  KMO_FilmstripPositionMemory memory(area, area, area);
  EXPECT_EQ(memory.rememberCurrentFilmstripPosition(), 0x22u);
  EXPECT_FLOAT_EQ(memory.position().relativePosition, 0.88f);
}

TEST(FilmstripPositionMemory, ForcedPlaceKeepsTheEarlierFileWhenItNamesNone) {
  FakeThumbArea area(100);
  area.active = 10;
  KMO_FilmstripPositionMemory memory(area, area, area);
  memory.rememberCurrentFilmstripPosition();
  EXPECT_EQ(memory.rememberCurrentFilmstripPosition2(-1, QString(), rowName(30)), 0x6u);
  EXPECT_EQ(memory.position().currentFile, rowName(10));
  EXPECT_EQ(memory.position().nextFile, rowName(30));
  EXPECT_EQ(memory.rememberCurrentFilmstripPosition2(20, rowName(20), QString()), 0xBu);
  EXPECT_EQ(memory.position().currentFile, rowName(20));
  EXPECT_FLOAT_EQ(memory.position().relativePosition, 0.2f);
  // The next file named before is forgotten by a place that names none.
  EXPECT_TRUE(memory.position().nextFile.isEmpty());
}

struct RestoreCase {
  const char* name;
  int active;             // when remembered, of 100 rows
  QPoint grid;            // visible grid rows when remembered
  QList<int> removed;     // rows gone from the rebuilt list
  int newCount;           // 0: the 100 rows less the removed ones; else this many new names
  bool gridShown;         // when restored
  bool standard;          // standard selection mode
  QStringList calls;      // made by the restore
  bool cleared;           // memory emptied afterwards
  QPoint strip = {-2, -2};  // visible filmstrip rows when remembered
};

TEST(FilmstripPositionMemory, RestoresTheBestPlaceThatStillExists) {
  const RestoreCase cases[] = {
      {"current file still there", 10, {-2, -2}, {}, 0, false, false, {"move 0 10 0 1"}, true},
      {"current file gone, successor chosen", 10, {-2, -2}, {10}, 0, false, false, {"move 0 10 0 1"}, true},
      {"standard mode also moves the selection", 10, {-2, -2}, {}, 0, false, true,
       {"thumbIndexChanged 10 1", "move 0 10 0 1"}, true},
      {"a remembered grid file survives", 10, {0, 23}, {10, 11}, 0, true, false, {"move 0 10 0 1"}, false},
      {"a list shrunk from 100 to 10 at 0.95", 95, {-2, -2}, {}, 10, false, false,
       {"activate '' 0 0", "move 0 9 0 1"}, false},
      {"grid shown, nothing survives: scroll only", 50, {40, 60}, {}, 10, true, false,
       {"activate '' 0 0", "centre 5 3"}, false},
      {"one row left", 10, {-2, -2}, {}, 1, false, false, {"move 0 0 0 1"}, true},
      {"current and next gone, a remembered strip file survives", 10, {-2, -2}, {10, 11}, 0, false, false,
       {"move 0 10 0 1"}, false, {5, 15}},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeThumbArea area(100);
    area.active = c.active;
    area.grid = c.grid;
    area.strip = c.strip;
    KMO_FilmstripPositionMemory memory(area, area, area);
    memory.rememberCurrentFilmstripPosition();

    if (c.newCount > 0) {
      area.paths.clear();
      for (int i = 0; i < c.newCount; ++i) area.paths << QString("/g/new_%1.cr2").arg(i);
    }
    for (int row : reversed(c.removed)) area.paths.removeAt(row);
    area.gridPage = c.gridShown;
    area.standardMode = c.standard;
    memory.restoreCurrentFilmstripPosition(true);
    EXPECT_EQ(area.calls, c.calls);
    EXPECT_EQ(memory.position().currentFile.isEmpty() && memory.position().rowCount == -1, c.cleared);
  }
}

// Remembering again while no row is active keeps the file remembered
// before, and the restore goes back to it.
TEST(FilmstripPositionMemory, RememberingWithoutAnActiveRowKeepsTheEarlierFile) {
  FakeThumbArea area(100);
  area.active = 10;
  KMO_FilmstripPositionMemory memory(area, area, area);
  memory.rememberCurrentFilmstripPosition();
  area.active = -1;
  memory.rememberCurrentFilmstripPosition();
  EXPECT_EQ(memory.position().currentFile, rowName(10));
  memory.restoreCurrentFilmstripPosition(true);
  EXPECT_EQ(area.calls, QStringList{"move 0 10 0 1"});
}

TEST(FilmstripPositionMemory, NothingRememberedLeavesThePlaceToTheList) {
  FakeThumbArea area(100);
  KMO_FilmstripPositionMemory memory(area, area, area);
  memory.restoreCurrentFilmstripPosition(true);
  EXPECT_TRUE(area.calls.isEmpty());
}

}  // namespace
