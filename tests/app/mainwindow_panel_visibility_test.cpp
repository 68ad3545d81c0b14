// A side panel shown or hidden repaints the shown image; panels hidden
// while the window closes or is destroyed change nothing and crash nothing.
#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <memory>

#include "app/kmo_mainwindow.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_histogram_window.h"
#include "folders/kmo_folders.h"
#include "processing/raw_processor.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A started window on screen that holds a decoded image and repaints at
// once after a panel change ("WindowRefreshMode" 0).
std::unique_ptr<KMO_MainWindow> windowWithImage(PaintCounter& counter) {
  auto window = std::make_unique<KMO_MainWindow>();
  window->resize(1000, 700);
  window->show();
  settle();
  window->initialised = 1;
  window->rawProcessor->images[2].flags |= SUBIMAGE_DECODED;
  window->prefs.ints[QStringLiteral("WindowRefreshMode")] = 0;
  window->gui.viewGrid->view(-1)->viewport()->installEventFilter(&counter);
  window->gui.histogramWindow->show();
  settle();
  return window;
}

}  // namespace

TEST(PanelVisibility, HidingOrShowingAPanelRepaintsTheImageAtOnce) {
  PaintCounter counter;
  std::unique_ptr<KMO_MainWindow> window = windowWithImage(counter);
  KMO_DockWidget* panel = window->gui.histogramWindow;
  ASSERT_TRUE(panel->isVisible());
  counter.paints = 0;
  panel->hide();
  EXPECT_GE(counter.paints, 1);
  counter.paints = 0;
  panel->show();
  EXPECT_GE(counter.paints, 1);
}

TEST(PanelVisibility, PanelsHiddenByTheClosingOrTheTeardownChangeNothing) {
  PaintCounter counter;
  std::unique_ptr<KMO_MainWindow> window = windowWithImage(counter);
  ASSERT_TRUE(window->gui.histogramWindow->isVisible());
  // The closing sequence marks the window as going before it takes the
  // panels out.
  window->initialised = -1;
  counter.paints = 0;
  window->closeDockWindows();
  EXPECT_EQ(counter.paints, 0);

  // A started window destroyed while its panels are shown: Qt hides them
  // after the window's own members are gone.
  PaintCounter second;
  window = windowWithImage(second);
  ASSERT_TRUE(window->gui.foldersWindow);
  window->gui.foldersWindow->show();
  settle();
  window.reset();
}
