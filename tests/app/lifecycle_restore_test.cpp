// What one run stored of its window comes back in the next: the panels'
// dock areas and floating panels where they were.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_histogram_window.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "widgets/settings_bytes.h"

namespace lifecycle_restore_test {

namespace {

void settle() {
  // Several rounds, because handling one event can post others.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(LifecycleRestore, PanelsComeBackInTheDockAreaAndFloatingWhereTheyWere) {
  // Drops what earlier runs stored, so only the state saved below can be restored.
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  Qt::DockWidgetArea startArea = Qt::NoDockWidgetArea;
  {
    // The inner block destroys the first window before the second is made, so the layout can pass
    // between them only through what was stored.
    KMO_MainWindow first;
    first.show();
    settle();
    KMO_StatsWindow* stats = first.gui().statsWindow;
    ASSERT_NE(stats, nullptr);
    startArea = first.dockWidgetArea(stats);
    // Picks an area that surely differs from the start: left becomes right, and anything else
    // becomes left.
    const Qt::DockWidgetArea other =
        startArea == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    first.addDockWidget(other, stats);
    settle();
    ASSERT_EQ(first.dockWidgetArea(stats), other);
    first.lifecycleController()->saveProgramState();
  }
  KMO_MainWindow next;
  next.show();
  settle();
  KMO_StatsWindow* stats = next.gui().statsWindow;
  // Without this check, a panel already away from its starting area would pass the later one with
  // nothing restored.
  ASSERT_EQ(next.dockWidgetArea(stats), startArea) << "a new window starts with the built-in layout";
  next.lifecycleController()->restoreStateSlot();
  settle();
  EXPECT_NE(next.dockWidgetArea(stats), startArea);

  // Floating panels take their stored places once floating restores are asked for.
  KMO_HistogramWindow* histogram = next.gui().histogramWindow;
  ASSERT_NE(histogram, nullptr);
  histogram->setFloating(true);
  settle();
  const QRect stored(130, 140, 260, 190);
  {
    // The block ends the settings object before the restore reads the rectangle.
    KMO_Settings lastUsed("LastUsed");
    writeSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"), {{histogram->objectName(), stored}});
  }
  // With the preference at 0 the same call must not move the panel to the stored place; with 1 it
  // must.
  next.stateForTest().prefs.ints[pref_key::ForceRestoreFloatingPanels] = 0;
  next.lifecycleController()->restorePanelsSlot();
  EXPECT_NE(histogram->geometry(), stored);
  next.stateForTest().prefs.ints[pref_key::ForceRestoreFloatingPanels] = 1;
  next.lifecycleController()->restorePanelsSlot();
  EXPECT_EQ(histogram->geometry(), stored);
  // Moves the panel away first, so the second slot cannot pass on the geometry the first one left.
  histogram->setGeometry(200, 210, 260, 190);
  next.lifecycleController()->restorePanelsSlot2();
  EXPECT_EQ(histogram->geometry(), stored);
}

}  // namespace

}  // namespace lifecycle_restore_test
