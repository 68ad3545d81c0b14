#include "panels/kmo_stats_window.h"

#include <QAction>
#include <QHeaderView>
#include <QMainWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <tuple>

#include "panels/base/exposure_stats.h"
#include "panels/kmo_stats_view.h"
#include "tests/panels/panel_test_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_dump.h"

namespace {

// A 14-bit code table: code = level / 64, at most 255.
QVector<qint32> codeTable() {
  QVector<qint32> table(65536);
  for (int v = 0; v < 65536; ++v) table[v] = std::min(v >> 6, 255);
  return table;
}

// Per channel j: 10 (j + 1) pixels at code 0, 100 at code 100, 20 at 250
// and 5 at 255.
QVector<hist_t<4>> synthetic() {
  QVector<hist_t<4>> data(256);
  for (int j = 0; j < 4; ++j) {
    data[0].c[j] = 10 * (j + 1);
    data[100].c[j] = 100;
    data[250].c[j] = 20;
    data[255].c[j] = 5;
  }
  return data;
}

class StatsWindowTest : public PanelTest {
 protected:
  StatsWindowTest() : stats(style, fonts, &action, colors, &window) {}
  void update(int channels, const char* letters, float evShift, bool bayer = true) {
    stats.updateStats(data.constData(), 16383, 16383.0f, bayer, channels, letters, {16383, 15500, 16383, 15500}, 256,
                      table.constData(), evShift);
  }
  QString cell(int row, int column) const {
    return stats.statsModel.data(stats.statsModel.index(row, column), Qt::DisplayRole).toString();
  }

  QVector<qint32> table = codeTable();
  QVector<hist_t<4>> data = synthetic();
  KMO_StatsWindow stats;
};

// The panel's options as built: the three switches, each after its own
// separator, then the exclusive panel sizes with their line counts.
TEST_F(StatsWindowTest, TheOptionsMenuHoldsEverySwitchAndSize) {
  const std::string menu = kmo::test::menuText(stats.optionsMenu);
  const std::string tail = R"(-
Always display OE+Corr column [ ]
-
Display statistics in color [ ]
-
Show pixel counts [ ]
Panel size
  Dynamic resize [ ] #0 excl
  1 Line [ ] #1 excl
  3 Lines [ ] #3 excl
  4 Lines [ ] #4 excl)";
  ASSERT_GE(menu.size(), tail.size());
  EXPECT_EQ(menu.substr(menu.size() - tail.size()), tail) << menu;
}

TEST_F(StatsWindowTest, LinesSizeTheTable) {
  const int h = stats.tableMetrics.height();
  const struct {
    int lines;
    int rows;       // rows the height is computed for
    int checked;    // index of the checked "Panel size" entry, -1 none
  } cases[] = {{3, 3, 2}, {1, 1, 1}, {4, 4, 3}, {0, 0, 0}, {2, 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    stats.setLines(c.lines);
    EXPECT_EQ(stats.tableLines, c.lines);
    EXPECT_EQ(stats.tableHeight, ((c.rows * 24 + 24) * h) / 20 + 1);
    EXPECT_EQ(stats.statsView->height(), stats.tableHeight);
    for (int i = 0; i < stats.lineActions.size(); ++i)
      EXPECT_EQ(stats.lineActions[i]->isChecked(), i == c.checked) << i;
  }
  // "Dynamic resize" keeps the height until statistics with channels arrive.
  stats.setLines(0);
  EXPECT_EQ(stats.tableHeight, (24 * h) / 20 + 1);
  stats.clearStats();
  stats.setPanelHeight(false);
  EXPECT_EQ(stats.tableHeight, (24 * h) / 20 + 1);
  update(3, "RGBG", 0);
  EXPECT_EQ(stats.tableHeight, ((3 * 24 + 24) * h) / 20 + 1);
}

// Statistics without counts or without a code table clear what was shown;
// with "dynamic resize" a forced resize then fits the empty table, an
// unforced one keeps the height.
TEST_F(StatsWindowTest, MissingCountsClearTheShownStatistics) {
  const int h = stats.tableMetrics.height();
  const QVector<hist_t<4>> counts = data;
  for (int missing = 0; missing < 2; ++missing) {
    SCOPED_TRACE(missing);
    stats.setLines(0);
    update(3, "RGB", 0.0f);
    ASSERT_EQ(stats.statsModel.rowCount(), 3);
    ASSERT_EQ(stats.statsView->sheetState, 0);
    stats.updateStats(missing == 0 ? nullptr : counts.constData(), 16383, 16383.0f, true, 3, "RGB",
                      {16383, 15500, 16383, 15500}, 256, missing == 1 ? nullptr : table.constData(), 0.0f);
    EXPECT_EQ(stats.statsModel.rowCount(), 0);
    EXPECT_EQ(stats.statsView->sheetState, 1);
    stats.setPanelHeight(false);
    EXPECT_EQ(stats.tableHeight, ((3 * 24 + 24) * h) / 20 + 1);
    stats.setPanelHeight(true);
    EXPECT_EQ(stats.tableHeight, (24 * h) / 20 + 1);
  }
}

// Cleared statistics stay cleared when an option redraws the table; a
// channel that counted no pixel shows zero percent.
TEST_F(StatsWindowTest, ClearedStatisticsStayClearedAndAnEmptyChannelShowsZero) {
  update(3, "RGB", 0.0f);
  ASSERT_EQ(stats.statsModel.rowCount(), 3);
  stats.updateStats(nullptr, 16383, 16383.0f, true, 3, "RGB", {16383, 15500, 16383, 15500}, 256, table.constData(), 0);
  stats.colorAction->setChecked(!stats.colorAction->isChecked());
  stats.outputStats();
  EXPECT_EQ(stats.statsModel.rowCount(), 0);

  for (hist_t<4>& bin : data) bin.c[2] = 0;  // no blue pixel at all
  update(3, "RGB", 0.0f);
  ASSERT_EQ(stats.statsModel.rowCount(), 3);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(cell(2, c), statsPercentText(1, 0.0f)) << c;
  EXPECT_NE(cell(0, 0), statsPercentText(1, 0.0f));
  // A channel of a single pixel, that one at the bottom code, shows it.
  data[0].c[2] = 1;
  update(3, "RGB", 0.0f);
  EXPECT_EQ(stats.totalCounts.value(2), 1);
  EXPECT_NE(cell(2, 0), statsPercentText(1, 0.0f));
}

// With the lines chosen by the statistics, four channels get four lines;
// a chosen count of lines stays whatever comes; an unforced resize only
// follows a changed height.
TEST_F(StatsWindowTest, TheTableHeightFollowsTheRowsOrTheChosenLines) {
  stats.setLines(0);
  update(4, "GMCY", 0.0f);
  EXPECT_EQ(stats.tableHeight, stats.tableHeightFor(4));
  stats.setLines(0);
  EXPECT_EQ(stats.tableHeight, stats.tableHeightFor(4));
  stats.tableHeight = -1;
  stats.setPanelHeight(false);
  EXPECT_EQ(stats.tableHeight, stats.tableHeightFor(4));

  stats.setLines(2);
  update(3, "RGB", 0.0f);
  EXPECT_EQ(stats.tableHeight, stats.tableHeightFor(2));
  update(4, "GMCY", 0.0f);
  EXPECT_EQ(stats.tableHeight, stats.tableHeightFor(2));
  EXPECT_NE(stats.tableHeightFor(2), stats.tableHeightFor(4));
  // A stored count above the four channels is sized to four lines when the
  // panel is sized again.
  stats.setLines(6);
  stats.setPanelHeight(true);
  EXPECT_EQ(stats.tableHeight, stats.tableHeightFor(4));
}

TEST_F(StatsWindowTest, OutputBeforeAnyCountClearsAndDims) {
  stats.outputStats();
  EXPECT_TRUE(stats.oeCounts.isEmpty());
  EXPECT_EQ(stats.statsModel.rowCount(), 0);
  EXPECT_EQ(stats.statsView->sheetState, 1);
}

TEST_F(StatsWindowTest, ANewThemeReachesATableShowingStatistics) {
  update(3, "RGB", 0.0f);
  ASSERT_EQ(stats.statsView->sheetState, 0);
  QHash<QString, QString> restyled = style;
  restyled["statsTable"] = "QTableView {background-color: #a0a0a0;}";
  restyled["statsTableDim"] = "QTableView {background-color: #909090;}";
  stats.setTemplate(restyled, fonts, colors);
  EXPECT_EQ(stats.statsView->shownSheet(), restyled["statsTable"]);
  stats.clearStats();
  EXPECT_EQ(stats.statsView->shownSheet(), restyled["statsTableDim"]);
}

TEST_F(StatsWindowTest, MergedBayerGivesThreeRowsWithBothGreens) {
  update(3, "RGBG", 0);
  ASSERT_EQ(stats.statsModel.rowCount(), 3);
  EXPECT_EQ(stats.statsView->sheetState, 0);
  EXPECT_EQ(stats.oeCodes, QVector<int>({255, 242, 255, 242})) << "the second green takes the first green's level";
  // Red: under 10, over (code 255) 5 of 135.
  EXPECT_EQ(stats.ueCounts[0], 10);
  EXPECT_EQ(stats.oeCounts[0], 5);
  EXPECT_EQ(stats.totalCounts[0], 135);
  // Green: both greens, over from code 242: (20 + 5) x 2.
  EXPECT_EQ(stats.ueCounts[1], 20 + 40);
  EXPECT_EQ(stats.oeCounts[1], 50);
  EXPECT_EQ(stats.totalCounts[1], 145 + 165);
  EXPECT_EQ(stats.oeCorrCounts, stats.oeCounts) << "no correction: OE+Corr equals OE";
  EXPECT_EQ(stats.statsModel.columnCount() - stats.statsModel.extraColumns, 2);
  EXPECT_EQ(stats.statsModel.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "G");
  EXPECT_EQ(cell(0, 0), statsPercentText(1, 10.0f / 135.0f * 100.0f));

  stats.alwaysCorrAction->setChecked(true);
  stats.outputStats();
  EXPECT_EQ(stats.statsModel.stats.columns, 3);
}

// Each update logs the over-exposure levels it was given (four, padded
// with 0) and the codes it counted from, as shot and corrected.
TEST_F(StatsWindowTest, EachUpdateLogsTheLevelsItCountedFrom) {
  LogCapture log;
  update(3, "RGBG", 1.0f);
  const QStringList lines = LogCapture::lines();
  EXPECT_TRUE(lines.contains(QStringLiteral("OEVector 16383 15500 16383 15500"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("OELevels 255 242 255 242"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("OEShifted %1 %2 %3 %4")
                                 .arg(stats.oeShiftedCodes.value(0))
                                 .arg(stats.oeShiftedCodes.value(1))
                                 .arg(stats.oeShiftedCodes.value(2))
                                 .arg(stats.oeShiftedCodes.value(3))));
  LogCapture::clear();
  stats.updateStats(data.constData(), 16383, 16383.0f, true, 3, "RGB", {16000, 15000}, 256, table.constData(), 0);
  EXPECT_TRUE(LogCapture::lines().contains(QStringLiteral("OEVector 16000 15000 0 0")))
      << LogCapture::lines().join('\n').toStdString();
}

// The panel keeps every figure the count gives for the statistics it shows:
// the channels, their letters, the three thresholds' codes and the counts.
TEST_F(StatsWindowTest, ThePanelKeepsEveryFigureOfTheCount) {
  for (const auto& [channels, letters, shift] :
       {std::tuple<int, const char*, float>{3, "RGBG", 1.0f}, {4, "GMCY", 0.0f}, {3, "RGB", -0.5f}}) {
    SCOPED_TRACE(letters);
    update(channels, letters, shift, channels == 3);
    exposure_input_t in;
    in.histogram = data.constData();
    in.nominalRange = 16383;
    in.saturation = 16383.0f;
    in.bayer = channels == 3;
    in.channels = channels;
    in.letters = QString::fromLatin1(letters);
    in.oeLevels = {16383, 15500, 16383, 15500};
    in.ueLevel = 256;
    in.codeTable = table.constData();
    in.evShift = shift;
    const exposure_counts_t counts = countExposure(in);
    EXPECT_EQ(stats.channelCount, counts.channelCount);
    EXPECT_EQ(stats.channelLetters, counts.letters);
    EXPECT_EQ(stats.ueCodes, counts.ueCodes);
    EXPECT_EQ(stats.oeCodes, counts.oeCodes);
    EXPECT_EQ(stats.oeShiftedCodes, counts.oeShiftedCodes);
    EXPECT_EQ(stats.ueCounts, counts.ueCounts);
    EXPECT_EQ(stats.oeCounts, counts.oeCounts);
    EXPECT_EQ(stats.oeCorrCounts, counts.oeCorrCounts);
    EXPECT_EQ(stats.totalCounts, counts.totalCounts);
    EXPECT_FALSE(counts.ueCodes.isEmpty());
  }
}

TEST_F(StatsWindowTest, FourChannelsKeepTheirOwnThresholds) {
  update(4, "GMCY", 0);
  ASSERT_EQ(stats.statsModel.rowCount(), 4);
  EXPECT_EQ(stats.oeCodes, QVector<int>({255, 242, 255, 242}));
  EXPECT_EQ(stats.oeCounts[3], 25);
  EXPECT_EQ(stats.totalCounts[3], 165);
  EXPECT_EQ(stats.statsModel.headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), "Y");
}

TEST_F(StatsWindowTest, APositiveCorrectionHalvesTheLevelPerStop) {
  update(3, "RGBG", 1.0f);
  EXPECT_EQ(stats.oeShiftedCodes[0], table[16383 / 2]);
  EXPECT_EQ(stats.oeShiftedCodes[1], table[15500 / 2]);
  EXPECT_EQ(stats.oeCorrCounts[0], 25);
  EXPECT_EQ(stats.statsModel.stats.columns, 3) << "a channel gained pixels: the third column shows";
  update(3, "RGBG", -1.0f);
  EXPECT_EQ(stats.oeShiftedCodes, stats.oeCodes);
  EXPECT_EQ(stats.statsModel.stats.columns, 2);
}

TEST_F(StatsWindowTest, SameShapeUpdatesInPlaceOtherwiseResets) {
  update(3, "RGBG", 0);
  KMO_StatsDataModel& model = stats.statsModel;
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

  data[100].c[0] = 99;  // one red pixel moves into the over-exposed codes
  data[255].c[0] = 6;
  update(3, "RGBG", 0);
  EXPECT_EQ(resets.count(), 0);
  ASSERT_EQ(changes.count(), 1);
  const QModelIndex topLeft = changes[0][0].toModelIndex();
  const QModelIndex bottomRight = changes[0][1].toModelIndex();
  EXPECT_EQ(topLeft.row(), 0);
  EXPECT_EQ(bottomRight.row(), 0);
  EXPECT_EQ(topLeft.column(), 1);
  EXPECT_EQ(bottomRight.column(), 1);

  update(3, "RGBG", 0);  // nothing changed: nothing announced
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(resets.count(), 0);

  update(4, "GMCY", 0);  // another shape
  EXPECT_EQ(resets.count(), 1);
  stats.countsAction->setChecked(true);
  stats.outputStats();
  EXPECT_EQ(resets.count(), 2);
}

// A table updated in place shows exactly what a panel given the new counts
// at once shows, as percentages and as counts: also where a count stays the
// same over a channel that now holds more pixels.
TEST_F(StatsWindowTest, AnUpdateInPlaceShowsWhatAFreshPanelShows) {
  KMO_StatsWindow fresh(style, fonts, &action, colors, &window);
  for (const bool counts : {false, true}) {
    SCOPED_TRACE(counts);
    data = synthetic();
    stats.countsAction->setChecked(counts);
    update(3, "RGBG", 1.0f);
    data[0].c[2] = 400;    // more under-exposed blue
    data[255].c[0] = 60;   // more over-exposed red
    data[250].c[1] = 3;    // fewer green pixels above the corrected level
    QSignalSpy resets(&stats.statsModel, &QAbstractItemModel::modelReset);
    update(3, "RGBG", 1.0f);
    ASSERT_EQ(resets.count(), 0) << "the same shape is updated in place";
    fresh.countsAction->setChecked(counts);
    fresh.updateStats(data.constData(), 16383, 16383.0f, true, 3, "RGBG", {16383, 15500, 16383, 15500}, 256,
                      table.constData(), 1.0f);
    ASSERT_EQ(stats.statsModel.rowCount(), fresh.statsModel.rowCount());
    ASSERT_EQ(stats.statsModel.stats.columns, 3);
    for (int r = 0; r < stats.statsModel.rowCount(); ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(cell(r, c).toStdString(), fresh.statsModel.data(fresh.statsModel.index(r, c), Qt::DisplayRole).toString().toStdString())
            << r << "," << c;
  }
}

// Dimmed while the next file opens, the table shows the new statistics in
// full colour again, on its normal sheet.
TEST_F(StatsWindowTest, NewStatisticsAfterADimAreShownUndimmed) {
  stats.colorAction->setChecked(true);
  update(3, "RGB", 0.0f);
  const QModelIndex red = stats.statsModel.index(0, 0);
  ASSERT_EQ(stats.statsModel.data(red, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  stats.statsView->setSheetState(1);
  stats.statsModel.setDimmed(true);
  ASSERT_NE(stats.statsModel.data(red, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  data[255].c[0] = 9;
  update(3, "RGB", 0.0f);
  EXPECT_EQ(stats.statsView->sheetState, 0);
  EXPECT_FALSE(stats.statsModel.dimmed);
  EXPECT_EQ(stats.statsModel.data(red, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

// The statistics table only shows: no scroll bars, selection, sorting,
// scrolling to a pressed cell, wrapping or elided figures, and no focus;
// its rows alternate.
TEST_F(StatsWindowTest, TheTableOnlyShows) {
  const KMO_StatsView* view = stats.statsView;
  EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::NoSelection);
  EXPECT_FALSE(view->isSortingEnabled());
  EXPECT_FALSE(view->hasAutoScroll());
  EXPECT_FALSE(view->wordWrap());
  EXPECT_TRUE(view->alternatingRowColors());
  EXPECT_EQ(view->textElideMode(), Qt::ElideNone);
  EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(view->model(), &stats.statsModel);
}

// The "Panel size" menu: each entry sizes the table for its lines.
TEST_F(StatsWindowTest, EachPanelSizeEntrySizesTheTable) {
  const int h = stats.tableMetrics.height();
  ASSERT_GE(stats.lineActions.size(), 4);
  for (int i : {2, 0, 3, 1}) {
    QAction* entry = stats.lineActions[i];
    SCOPED_TRACE(entry->text().toStdString());
    entry->trigger();
    const int lines = entry->data().toInt();
    EXPECT_EQ(stats.tableLines, lines);
    EXPECT_TRUE(entry->isChecked());
    if (lines > 0) EXPECT_EQ(stats.tableHeight, ((lines * 24 + 24) * h) / 20 + 1);
  }
  // Dynamic sizing follows the rows of the statistics shown.
  stats.lineActions[0]->trigger();
  update(3, "RGBG", 0);
  EXPECT_EQ(stats.tableHeight, ((3 * 24 + 24) * h) / 20 + 1);
}

// Every role of the table's cells and headers: the texts, the tip, the
// bold over-exposure column, the centring, the channel colours (darkened
// when dimmed, the plain colour when not coloured) and the header sizes.
TEST(StatsModel, EachRoleOfTheCellsAndHeaders) {
  KMO_StatsDataModel model;
  const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 11));
  model.applyTemplate(metrics, 11, QStringLiteral("#102030"), QStringLiteral("#405060"));
  model.viewWidth = 0;
  kmo_stats_t record;
  record.channels = 2;
  record.columns = 3;
  record.names = QStringList{QStringLiteral("R"), QStringLiteral("G")};
  record.colors[0] = QColor(200, 20, 20);
  record.colors[1] = QColor(20, 200, 20);
  record.percents[0][1] = 12.5f;
  record.percents[1][2] = 0.5f;
  record.counts[0][1] = 1250;
  record.counts[1][1] = 7;
  model._setStats(record);
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 3);
  const auto at = [&](int r, int c, int role) { return model.data(model.index(r, c), role); };
  EXPECT_EQ(at(0, 1, Qt::DisplayRole).toString(), statsPercentText(1, 12.5f));
  EXPECT_EQ(at(1, 2, Qt::DisplayRole).toString(), statsPercentText(1, 0.5f));
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(at(0, c, Qt::ToolTipRole).toString(), QStringLiteral("Pixel count / Percent of total"));
    EXPECT_EQ(at(0, c, Qt::FontRole).value<QFont>().bold(), c == 1);
    EXPECT_EQ(at(1, c, Qt::FontRole).value<QFont>().pointSize(), 11);
    EXPECT_EQ(at(1, c, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(at(1, c, Qt::ForegroundRole).value<QColor>(), QColor(20, 200, 20));
  }
  EXPECT_FALSE(at(2, 0, Qt::DisplayRole).isValid()) << "no third row";
  EXPECT_FALSE(at(0, 0, Qt::EditRole).isValid());

  model.setDimmed(true);
  EXPECT_EQ(at(0, 0, Qt::ForegroundRole).value<QColor>(), QColor(200, 20, 20).darker(200));
  record.colored = false;
  record.showCounts = true;
  model._setStats(record);
  EXPECT_EQ(at(0, 0, Qt::ForegroundRole).value<QColor>(), QColor(0x40, 0x50, 0x60));
  EXPECT_EQ(at(0, 1, Qt::DisplayRole).toString(), model.formatCell(0, 1));
  EXPECT_TRUE(at(0, 1, Qt::DisplayRole).toString().endsWith(statsPercentText(0, 12.5f)));

  const int h = metrics.height();
  const struct {
    int section;
    const char* title;
    const char* tip;
  } columns[] = {{0, "UnExp", "Underexposure statisics"},
                 {1, "OvExp", "Overexposure statistics: as shot"},
                 {2, "OE+Corr", "Overexposure statistics: with correction"}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(model.headerData(c.section, Qt::Horizontal, Qt::DisplayRole).toString(), QLatin1String(c.title));
    EXPECT_EQ(model.headerData(c.section, Qt::Horizontal, Qt::ToolTipRole).toString(), QLatin1String(c.tip));
    EXPECT_EQ(model.headerData(c.section, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(model.headerData(c.section, Qt::Horizontal, Qt::SizeHintRole).toSize(),
              QSize(metrics.horizontalAdvance(QLatin1String(c.title)) + h / 4, 5 * h / 4));
  }
  EXPECT_FALSE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString(), record.names[r]);
    EXPECT_EQ(model.headerData(r, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), record.colors[r]);
    EXPECT_EQ(model.headerData(r, Qt::Vertical, Qt::SizeHintRole).toSize(),
              QSize(metrics.horizontalAdvance(record.names[r]) + 10, 6 * h / 5));
  }
  EXPECT_FALSE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).isValid());
}

TEST(StatsTexts, CountsAndPercentages) {
  const struct {
    float x;
    const char* p1;
    const char* p0;
  } percents[] = {{12.345f, "12.3%", "12%"}, {2.5f, "2.50%", "2.5%"}, {0.05f, "0.050%", "0.05%"}, {0.0004f, "0%", "0%"},
                 {10.0f, "10.0%", "10%"},    {1.0f, "1.00%", "1.0%"}};
  for (const auto& c : percents) {
    EXPECT_EQ(statsPercentText(1, c.x), QString::fromLatin1(c.p1)) << c.x;
    EXPECT_EQ(statsPercentText(0, c.x), QString::fromLatin1(c.p0)) << c.x;
  }
  const struct {
    float x;
    const char* text;
  } counts[] = {{999, "999"},     {1500, "1.5k"},     {25000, "25k"},      {2500000, "2.5m"}, {25000000, "25m"},
                {1000, "1000"},   {10000, "10.0k"},   {1000000, "1000k"},  {10000000, "10.0m"}};
  for (const auto& c : counts) EXPECT_EQ(statsCountText(c.x), QString::fromLatin1(c.text)) << c.x;
}

TEST(StatsTexts, CountsAlignWithinTheirColumn) {
  KMO_StatsDataModel model;
  kmo_stats_t record;
  record.channels = 2;
  record.columns = 2;
  record.showCounts = true;
  record.names = QStringList{"R", "G"};
  record.counts[0][0] = 1500;
  record.counts[1][0] = 12;
  record.percents[1][0] = 2.5f;
  model._setStats(record);
  EXPECT_EQ(model.formatCell(1, 0), "  12 2.5%");
  EXPECT_EQ(model.formatCell(2, 0), "");
  EXPECT_EQ(model.formatCell(0, 2), "");
}

// The table never has more than four channel rows or six columns, and a
// record without channels or columns (no picture yet) leaves it empty.
TEST(StatsModel, TheTableKeepsWithinFourRowsAndSixColumns) {
  const struct {
    int channels, columns;
    int rows, shownColumns;
  } cases[] = {{0, 0, 0, 0}, {-1, -2, 0, 0}, {1, 1, 1, 1}, {4, 6, 4, 6}, {5, 7, 4, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.columns << " columns");
    KMO_StatsDataModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    model.setViewWidth(0);
    kmo_stats_t record;
    record.channels = c.channels;
    record.columns = c.columns;
    model.resetStats(record);
    EXPECT_EQ(model.rowCount(), c.rows);
    EXPECT_EQ(model.columnCount(), c.shownColumns);
  }
}

TEST(StatsTexts, FillerColumns) {
  const int W = (7 + 1) * 8;  // a 7-pixel "W", percentages only
  EXPECT_EQ(statsExtraColumns(3, false, 7, 3 * W - 1), 0) << "narrower than the value columns";
  EXPECT_EQ(statsExtraColumns(3, false, 7, 3 * W + 2 * (W + 1)), 2);
  EXPECT_EQ(statsExtraColumns(2, false, 7, 2 * W + 9 * (W + 1)), 6);
  KMO_StatsDataModel model;
  model.setViewWidth(100000);
  kmo_stats_t record;
  record.channels = 1;
  record.columns = 3;
  record.names = QStringList{"R"};
  model._setStats(record);
  EXPECT_EQ(model.columnCount(), 6) << "at most six columns in all";
  // A new width tells whether it changed the filler columns.
  EXPECT_FALSE(model.setViewWidth(100000)) << "the same count";
  EXPECT_TRUE(model.setViewWidth(0));
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_FALSE(model.setViewWidth(0));
  EXPECT_FALSE(model.setViewWidth(1));
  EXPECT_TRUE(model.setViewWidth(100000));
  EXPECT_EQ(model.columnCount(), 6);
}

// Headers exist only for the rows and columns the table shows: a channel
// needs its name and a place among the first four, a column its title.
TEST(StatsModel, HeadersStopAtTheShownChannelsAndColumns) {
  const struct {
    const char* name;
    int channels, names, columns;
    int rows, titled;  // the vertical and horizontal sections with a header
  } cases[] = {
      {"more names than channels", 2, 3, 2, 2, 2},
      {"fewer names than channels", 3, 2, 3, 2, 3},
      {"five channels show four", 5, 5, 3, 4, 3},
      {"a fourth column has no title", 4, 4, 4, 4, 3},
      {"no channels", 0, 1, 0, 0, 0},
  };
  const QStringList letters{"R", "G", "B", "G2", "Y"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_StatsDataModel model;
    kmo_stats_t record;
    record.channels = c.channels;
    record.columns = c.columns;
    record.names = letters.mid(0, c.names);
    model.resetStats(record);
    for (int section = -1; section <= 5; ++section) {
      const QVariant row = model.headerData(section, Qt::Vertical, Qt::DisplayRole);
      EXPECT_EQ(row.isValid(), section >= 0 && section < c.rows) << "row " << section;
      if (row.isValid()) EXPECT_EQ(row.toString(), letters[section]);
      const QVariant column = model.headerData(section, Qt::Horizontal, Qt::DisplayRole);
      EXPECT_EQ(column.isValid(), section >= 0 && section < c.titled) << "column " << section;
    }
  }
}

// A new theme measures the table again in the theme's font: the height for
// the fixed line count, or with "dynamic resize" for the rows shown (none
// before any statistics), and the rows' own height from the same font.
TEST_F(StatsWindowTest, ANewThemeSizesTheTableInItsFont) {
  const struct {
    int lines;
    int channels;  // of the statistics shown, 0 none
    int rows;      // the height is for
  } cases[] = {{0, 0, 0}, {0, 3, 3}, {0, 4, 4}, {1, 3, 1}, {4, 0, 4}};
  for (const auto& c : cases) {
    for (int size : {9, 21}) {
      SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.channels << " channels, font " << size);
      stats.setLines(c.lines);
      if (c.channels > 0)
        update(c.channels, "RGBG", 0.0f);
      else
        stats.clearStats();
      kmo_fontinfo_t themed = fonts;
      themed.sideBarFontSize = size;
      stats.setTemplate(style, themed, colors);
      const int h = QFontMetrics(kmo_interface_font(size)).height();
      EXPECT_EQ(stats.tableHeight, ((c.rows * 24 + 24) * h) / 20 + 1);
      EXPECT_EQ(stats.statsView->minimumHeight(), stats.tableHeight);
      EXPECT_EQ(stats.statsView->maximumHeight(), stats.tableHeight);
      EXPECT_EQ(stats.statsView->verticalHeader()->defaultSectionSize(), h + h / 5);
      EXPECT_EQ(stats.statsView->verticalHeader()->maximumSectionSize(), h + h / 5);
      EXPECT_EQ(stats.statsView->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
      EXPECT_EQ(stats.statsView->frameShape(), QFrame::NoFrame);
    }
  }
}

}  // namespace
