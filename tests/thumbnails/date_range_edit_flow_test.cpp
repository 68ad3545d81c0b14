/*
 * Runs the editing of one date range against a real statistics model and a scripted editor. A code
 * goes in, the editor is loaded with that range's stored values and placed near the click, and the
 * accepted answer is written back to the model. Counters in the fake show whether the statistics
 * were marked outdated and a new filtering was asked for.
 */
#include "thumbnails/base/date_range_edit_flow.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include "thumbnails/base/kmo_folder_stats_model.h"

namespace {

const QDate kToday(2026, 3, 18);
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

class FakeEditor : public KMO_DateRangeEditPort {
 public:
  void loadEditor(unsigned code, int from, int to, int mode) override { loaded = {int(code), from, to, mode}; }
  QSize editorSize() const override { return QSize(200, 100); }
  int fontHeight() const override { return 15; }
  QRect allowedArea(QPoint) const override { return QRect(0, 0, 1000, 800); }
  // The answer is handed over even when the edit is refused, so a flow that ignored the return
  // value would change the range and be caught.
  bool runEditor(QPoint topLeft, QList<int>* params) override {
    placed = topLeft;
    *params = answer;
    return accept;
  }
  void requestFiltering() override { ++filterRequests; }
  void setStatsDirty() override { ++dirty; }

  QList<int> loaded, answer;
  QPoint placed;
  bool accept = true;
  int filterRequests = 0, dirty = 0;
};

TEST(DateRangeEditFlow, EditorPlacementStaysInsideTheArea) {
  const QRect area(100, 50, 800, 600);  // last column 899, last row 649
  const QSize size(200, 100);
  // Centred below the point: 400 - 200 / 2 = 300 and 200 + 15 = 215.
  EXPECT_EQ(dateRangeEditorPosition({400, 200}, size, 15, area), QPoint(300, 215));
  EXPECT_EQ(dateRangeEditorPosition({120, 0}, size, 15, area), QPoint(100, 50));
  EXPECT_EQ(dateRangeEditorPosition({890, 640}, size, 15, area), QPoint(695, 545));
  // A 4-pixel gap is kept from the right and bottom edges: an editor that
  // ends exactly there stays, one pixel further is moved back.
  EXPECT_EQ(dateRangeEditorPosition({795, 530}, size, 15, area), QPoint(695, 545));
  EXPECT_EQ(dateRangeEditorPosition({796, 531}, size, 15, area), QPoint(695, 545));
  EXPECT_EQ(dateRangeEditorPosition({794, 529}, size, 15, area), QPoint(694, 544));
  // The left and top edges hold with no gap.
  EXPECT_EQ(dateRangeEditorPosition({200, 35}, size, 15, area), QPoint(100, 50));
  EXPECT_EQ(dateRangeEditorPosition({201, 36}, size, 15, area), QPoint(101, 51));
}

TEST(DateRangeEditFlow, AcceptedEditSetsTheRangeAndFiltersOnlyWhenTicked) {
  KMO_FolderStatsModel model(nullptr, kToday, &kLocale);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  FakeEditor editor;
  const int day = int(kToday.toJulianDay());

  // The answer's own code picks the range to store: the editor opens on 0x406, yet entry 0x402 -
  // 0x401 = 1 changes.
  editor.answer = {0x402, day - 10, day - 9, 0};
  editDateRange(0x999, QPoint(400, 300), model, editor);  // clamped to "Past"
  EXPECT_EQ(editor.loaded[0], 0x406);
  EXPECT_EQ(editor.placed, QPoint(300, 315));
  EXPECT_EQ(model.ranges().ranges[1], (dateRangeEntry{day - 10, day - 9, 0}));
  EXPECT_EQ(editor.filterRequests, 0);
  EXPECT_EQ(editor.dirty, 1);

  // Ticks the row of 0x402, child 1 of top-level row 3; from here on a changed range also alters
  // the filter.
  model.setData(model.index(1, 0, model.index(3, 0)), Qt::Checked, Qt::CheckStateRole);
  editor.answer = {0x402, day - 5, day - 5};  // three values: mode 0
  editDateRange(0x402, QPoint(), model, editor);
  EXPECT_EQ(editor.loaded, (QList<int>{0x402, day - 10, day - 9, 0}));
  EXPECT_EQ(editor.filterRequests, 1);
  EXPECT_EQ(editor.dirty, 2);

  editor.answer = {0x402, 1};  // a list of the wrong length changes nothing
  editDateRange(0x402, QPoint(), model, editor);
  editor.answer = {0x402, day - 1, day - 1, 0};
  // This answer is well formed, so only the refusal keeps it out; the count of 2 below covers both
  // failed edits.
  editor.accept = false;
  editDateRange(0x402, QPoint(), model, editor);
  EXPECT_EQ(model.ranges().ranges[1], (dateRangeEntry{day - 5, day - 5, 0}));
  EXPECT_EQ(editor.dirty, 2);
}

}  // namespace
