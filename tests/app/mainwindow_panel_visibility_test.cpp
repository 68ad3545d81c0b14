// A side panel shown or hidden repaints the shown image; panels hidden
// while the window closes or is destroyed change nothing and crash nothing;
// the filmstrip's command shows and hides its panel.
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "mainwindow/kmo_mainwindow.h"
#include "lifecycle/lifecycle_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_histogram_window.h"
#include "folders/kmo_folders.h"
#include "processing/raw_processor.h"
#include "views/kmo_view.h"
#include "thumbnails/kmo_filmstrip.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"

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
  window->root().startupState = 1;
  window->root().rawProcessor->images[2].flags |= SUBIMAGE_DECODED;
  window->stateForTest().prefs.ints[pref_key::WindowRefreshMode] = 0;
  window->gui().viewGrid->view(-1)->viewport()->installEventFilter(&counter);
  window->gui().histogramWindow->show();
  settle();
  return window;
}

}  // namespace

TEST(PanelVisibility, HidingOrShowingAPanelRepaintsTheImageAtOnce) {
  PaintCounter counter;
  std::unique_ptr<KMO_MainWindow> window = windowWithImage(counter);
  KMO_DockWidget* panel = window->gui().histogramWindow;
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
  ASSERT_TRUE(window->gui().histogramWindow->isVisible());
  // The closing sequence marks the window as going before it takes the
  // panels out.
  window->root().startupState = -1;
  counter.paints = 0;
  window->lifecycleController()->closeDockWindows();
  EXPECT_EQ(counter.paints, 0);

  // A started window destroyed while its panels are shown: Qt hides them
  // after the window's own members are gone.
  PaintCounter second;
  window = windowWithImage(second);
  ASSERT_TRUE(window->gui().foldersWindow);
  window->gui().foldersWindow->show();
  settle();
  window.reset();
}

// The filmstrip's command is reached from its panel action (menu entry and
// key) and from the bottom bar's button. Each use turns the panel over
// exactly once, also after the panel's own close button hid it.
TEST(PanelVisibility, FilmstripCommandTogglesOnceFromItsActionItsButtonAndAfterTheCloseButton) {
  PaintCounter counter;
  std::unique_ptr<KMO_MainWindow> window = windowWithImage(counter);
  KMO_DockWidget* strip = window->gui().filmstripWindow;
  QAction* toggle = window->keyact().action_map.value(QStringLiteral("Window_Filmstrip"));
  ASSERT_TRUE(strip && toggle && window->gui().bottomBar.filmstrip);
  strip->show();
  settle();
  ASSERT_TRUE(strip->isVisible());

  const struct {
    const char* step;
    std::function<void()> act;
    bool shown;
  } steps[] = {
      {"action hides", [&] { toggle->trigger(); }, false},
      {"action shows", [&] { toggle->trigger(); }, true},
      {"button hides", [&] { window->gui().bottomBar.filmstrip->click(); }, false},
      {"button shows", [&] { window->gui().bottomBar.filmstrip->click(); }, true},
      {"close button hides", [&] { strip->closeButton->click(); }, false},
      {"action brings it back", [&] { toggle->trigger(); }, true},
      {"close button again", [&] { strip->closeButton->click(); }, false},
      {"button brings it back", [&] { window->gui().bottomBar.filmstrip->click(); }, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    settle();
    EXPECT_EQ(strip->isVisible(), s.shown);
    EXPECT_EQ(strip->shownByUser(), s.shown);
    EXPECT_EQ(toggle->isChecked(), s.shown);
  }
}
