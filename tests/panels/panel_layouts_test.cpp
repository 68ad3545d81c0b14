// The panels' dialogs as they open and as each kind of content leaves them,
// against the files kept in golden/layouts/: their controls, where each sits
// in its layout, what each shows and whether it is shown and enabled.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again from the present code.
#include <gtest/gtest.h>

#include <QDate>

#include <functional>

#include <QMainWindow>
#include <QStatusBar>

#include "panels/base/status_bar_items.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_folder_filter.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_iptc_edit.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "tests/panels/panel_test_fixture.h"
#include "tests/support/layout_snapshot.h"
#include "vocab/kmo_prefs.h"

namespace panels_layouts_test {

namespace {

const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);

int julian(const QDate& d) { return int(d.toJulianDay()); }

// The popup before any range is loaded, then after each kind of range in
// both modes, loaded one after another so that what one range shows or
// hides must be undone by the next.
TEST(PanelLayouts, DateRangeEditAtStartAndForEveryKindOfRange) {
  const QDate today(2026, 3, 18);
  KMO_DateRangeEdit edit(nullptr, today);
  kmo::test::expectLayoutMatchesGolden(&edit, goldenDir, QStringLiteral("date-range-start"));
  const struct {
    unsigned id;
    int mode;
  } ranges[] = {{1025, 0}, {1030, 0}, {1025, 1}, {1028, 0}, {1030, 1}, {1027, 1}, {1026, 0}, {1029, 1}, {1025, 0}};
  int step = 0;
  for (const auto& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.id << " mode " << r.mode);
    const int a = r.mode == 1 ? 12 : julian(today.addDays(-40));
    edit.setParams(r.id, a, julian(today.addDays(-2)), r.mode);
    kmo::test::expectLayoutMatchesGolden(
        &edit, goldenDir, QStringLiteral("date-range-%1-%2-mode%3").arg(step++).arg(r.id).arg(r.mode));
  }
}

TEST(PanelLayouts, ManualWhiteBalance) {
  KMO_SetManualWB wb({}, nullptr);
  kmo::test::expectLayoutMatchesGolden(&wb, goldenDir, QStringLiteral("manual-wb"));
}

TEST(PanelLayouts, FolderFilter) {
  KMO_FolderFilter bar;
  kmo::test::expectLayoutMatchesGolden(&bar, goldenDir, QStringLiteral("folder-filter"));
}

// The caption editor of one file, of a batch sharing both texts and of a
// batch sharing neither.
TEST(PanelLayouts, CaptionEditorOfOneFileAndOfBatches) {
  const struct {
    int count;
    unsigned setFlags;
    int sameFlags;
  } cases[] = {{0, 0, 3}, {1, 0, 3}, {5, 3, 3}, {5, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    selectionStatsSame same;
    same.flags = c.sameFlags;
    same.title = QStringLiteral("Title");
    same.description = QStringLiteral("Description");
    KMO_IPTCEdit dialog(c.count, c.setFlags, same, {}, 14, nullptr);
    kmo::test::expectLayoutMatchesGolden(
        &dialog, goldenDir, QStringLiteral("caption-%1-%2-%3").arg(c.count).arg(c.setFlags).arg(c.sameFlags));
  }
}

class DockPanelLayouts : public PanelTest {};

// The three panels as the main window docks them, and the bottom bar with
// its default items.
TEST_F(DockPanelLayouts, HistogramStatsXmpPanelsAndTheBottomBar) {
  auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
  auto* stats = new KMO_StatsWindow(style, fonts, &action, colors, &window);
  auto* xmp = new KMO_GI_XMPWindow(style, fonts, &action, {"Red", "Yellow", "Green", "Blue", "Purple"}, true, false,
                                   1, 3, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.addDockWidget(Qt::RightDockWidgetArea, stats);
  window.addDockWidget(Qt::RightDockWidgetArea, xmp);
  kmo::test::expectLayoutMatchesGolden(histogram, goldenDir, QStringLiteral("histogram-panel"));
  kmo::test::expectLayoutMatchesGolden(stats, goldenDir, QStringLiteral("stats-panel"));
  kmo::test::expectLayoutMatchesGolden(xmp, goldenDir, QStringLiteral("xmp-panel"));

  KMO_Prefs prefs;
  QString menuStyle;
  QHash<QString, QVariant> settings = statusBarDefaults();
  kmo_bottom_bar_env_t env{prefs, style, menuStyle, fonts, settings};
  kmo_bottom_bar_t bb;
  QMainWindow barWindow;
  barWindow.resize(3000, 400);
  makeStatusBar(bb, barWindow.statusBar(), &barWindow, env);
  kmo::test::expectLayoutMatchesGolden(barWindow.statusBar(), goldenDir, QStringLiteral("bottom-bar"));
}

// The XMP panel through what the window asks of it: a rating and a label,
// a read-only file, a batch with shared and with conflicting values, back
// to one file, disabled and enabled again.
TEST_F(DockPanelLayouts, XmpPanelThroughSingleAndBatchStates) {
  KMO_GI_XMPWindow xmp(style, fonts, &action, {"Red", "Yellow", "Green", "Blue", "Purple"}, true, false, 1, 3, &window);
  selectionStatsSame shared;
  shared.flags = 3;
  shared.rating = 4;
  shared.label = 2;
  selectionStatsSame mixed;
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"rated 3, label 2", [&] { xmp.setRating(3, true); xmp.setLabel(2, true); }},
      {"read-only with reject", [&] { xmp.setToolTipsAndRatingButton(true, true, {"A", "B", "C", "D", "E"}); }},
      {"writable without reject", [&] { xmp.setToolTipsAndRatingButton(false, false, {"A", "B", "C", "D", "E"}); }},
      {"batch shared", [&] { xmp.setBatchMode(true, 5, false, shared); }},
      {"batch conflict", [&] { xmp.setBatchMode(true, 7, true, mixed); }},
      {"single again", [&] { xmp.setBatchMode(false, 1, false, mixed); }},
      {"two title lines, one description line", [&] { xmp.setTitleLines(2); xmp.setDescriptionLines(1); }},
      {"disabled and cleared", [&] { xmp.enableDisable(false, true); }},
      {"enabled", [&] { xmp.enableDisable(true, false); }},
  };
  QString made;
  for (const auto& [name, run] : steps) {
    run();
    made += QStringLiteral("== %1\n").arg(QLatin1String(name)) + kmo::test::layoutSnapshot(&xmp);
  }
  kmo::test::expectTextMatchesGolden(made, goldenDir, QStringLiteral("xmp-panel-states"));
}

}  // namespace

}  // namespace panels_layouts_test
