// The main window's own geometry events, the forced repaint of the image,
// full screen at start and the navigation keys the image view passes on to
// the filmstrip.
#include <QAction>
#include <QDebug>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/base/window_events.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/display_controller.h"
#include "views/control/white_balance_commands.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/image_controls.h"
#include "window/kmo_window_road_host.h"
#include "window/window_actions.h"
#include "window/window_screens.h"

// A move can take floating panels' surroundings away and bring the window onto a screen with
// another pixel ratio, so panels, white balance dialog and ratio are all looked at again.
void KMO_MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  for (KMO_DockWidget* panel : gui().persistencePanels())
    if (panel) panel->dockMayChanged();
  displayController()->whiteBalance().setManualWBpos();
  root().screens.changeMainScreenRetina();
}

void KMO_MainWindow::resizeEvent(QResizeEvent* event) {
  const QSize size = event->size();
  const QSize old = event->oldSize();
  const bool refit = kmo_statusBarRefitNeeded(lastHandledSize_.width(), size, old);
  if (prefInt(prefs(), pref_key::ExtraDebug) > 0)
    qDebug() << (refit ? "Calling setStatusbarVisibility due to size change:"
                       : "Skipping setStatusbarVisibility due to size change:")
             << lastHandledSize_.width() << size.width() << old.width();
  if (refit) {
    layoutController()->setStatusBarVisibility();
    // Stored only after a refit, so later resizes are compared with the width the status bar was
    // last fitted to, not with the last size seen.
    lastHandledSize_ = size;
  }
  QMainWindow::resizeEvent(event);
  displayController()->whiteBalance().setManualWBpos();
  if (initialised() > 0) {
    const QScreen* on = screen();
    // The mark follows the geometry: on a 1920x1080 screen a window of 1920x1079 leaves it clear.
    // setChecked() emits toggled but not triggered, so slots bound to triggered do not run.
    if (QAction* check = keyact().action_map.value(QStringLiteral("Fullscreen")))
      check->setChecked(on && geometry() == on->geometry());
    root().actions.setActionEnabled(QStringLiteral("ReturnFromSingleFullscreen"), true);
  }
  root().screens.changeMainScreenRetina();
  imageControls().checkUSMPossible();
}

// A window that is shown again is no longer minimised, so the command loses its check mark.
void KMO_MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (initialised() > 0)
    if (QAction* check = keyact().action_map.value(QStringLiteral("Minimize"))) check->setChecked(false);
}

// With a null menu QMainWindow shows no popup of its own on a right click over its docks.
QMenu* KMO_MainWindow::createPopupMenu() { return nullptr; }  // the panels have menu commands of their own

// With force set the preference is not asked; otherwise it has to be 2 or more for anything to
// happen.
void KMO_MainWindow::forceImageRefresh_ex(bool force) {
  if (!force && prefInt(prefs(), pref_key::WindowRefreshMode) <= 1) return;
  // A full-screen or maximised window keeps its geometry, so it is repainted in place, with the
  // grid or the image first and the window last.
  if (isFullScreen() || isMaximized()) {
    if (services().fileList->gridShown()) {
      if (thumbnailData() && thumbnailData()->gridView) thumbnailData()->gridView->repaint();
    } else if ((root().rawProcessor && root().rawProcessor->holdsAnyImage()) && gui().viewGrid) {
      if (KMO_Scene* scene = gui().viewGrid->scene(-1)) scene->update();
      if (KMO_View* view = gui().viewGrid->view(-1)) {
        view->repaint();
        view->viewport()->repaint();
      }
    }
    repaint();
    return;
  }
  // Lays the window out and paints it twice: one pixel narrower, then back.
  const QRect before = geometry();
  // Only the right edge moves: at x 100 and width 800, right() is 899, so the rectangle ends at
  // 898 and is 799 wide.
  QRect narrower = before;
  narrower.setRight(before.right() - 1);
  setGeometry(narrower);
  // The way back is queued so that the event loop can handle the narrower size first. Set
  // directly, the two changes could cancel out before anything was laid out.
  QMetaObject::invokeMethod(
      this, [this, before] { setGeometry(before); }, Qt::QueuedConnection);
}

// Uses update(), which schedules a paint and merges with others, where forceImageRefresh_ex paints
// at once. An initialised value of 0 is let through; only a negative one stops it.
void KMO_MainWindow::updateAll() {
  if (initialised() < 0 || !gui().viewGrid) return;
  if (KMO_Scene* scene = gui().viewGrid->scene(-1)) scene->update(scene->sceneRect());
  if (KMO_View* view = gui().viewGrid->view(-1)) {
    view->update();
    view->viewport()->update();
  }
}
