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
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/window_screens.h"

void KMO_MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  for (KMO_DockWidget* panel : d->gui.persistencePanels())
    if (panel) panel->dockMayChanged();
  d->controllers.displayController->setManualWBpos();
  d->screens->changeMainScreenRetina();
}

void KMO_MainWindow::resizeEvent(QResizeEvent* event) {
  const QSize size = event->size();
  const QSize old = event->oldSize();
  const bool refit = kmo_statusBarRefitNeeded(d->lastHandledSize.width(), size, old);
  if (prefInt(d->prefs, pref_key::ExtraDebug) > 0)
    qDebug() << (refit ? "Calling setStatusbarVisibility due to size change:"
                       : "Skipping setStatusbarVisibility due to size change:")
             << d->lastHandledSize.width() << size.width() << old.width();
  if (refit) {
    d->controllers.layoutController->setStatusBarVisibility();
    d->lastHandledSize = size;
  }
  QMainWindow::resizeEvent(event);
  d->controllers.displayController->setManualWBpos();
  if (d->initialised > 0) {
    const QScreen* on = screen();
    if (QAction* check = d->keyact.action_map.value(QStringLiteral("Fullscreen")))
      check->setChecked(on && geometry() == on->geometry());
    actions().setActionEnabled(QStringLiteral("ReturnFromSingleFullscreen"), true);
  }
  d->screens->changeMainScreenRetina();
  imageControls().checkUSMPossible();
}

void KMO_MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (d->initialised > 0)
    if (QAction* check = d->keyact.action_map.value(QStringLiteral("Minimize"))) check->setChecked(false);
}

QMenu* KMO_MainWindow::createPopupMenu() { return nullptr; }  // the panels have menu commands of their own

void KMO_MainWindow::forceImageRefresh_ex(bool force) {
  if (!force && prefInt(d->prefs, pref_key::WindowRefreshMode) <= 1) return;
  if (isFullScreen() || isMaximized()) {
    if (d->controllers.thumbnailsController->gridShown()) {
      if (d->thumbnailData && d->thumbnailData->gridView) d->thumbnailData->gridView->repaint();
    } else if ((d->rawProcessor && d->rawProcessor->holdsAnyImage()) && d->gui.viewGrid) {
      if (KMO_Scene* scene = d->gui.viewGrid->scene(-1)) scene->update();
      if (KMO_View* view = d->gui.viewGrid->view(-1)) {
        view->repaint();
        view->viewport()->repaint();
      }
    }
    repaint();
    return;
  }
  // Lays the window out and paints it twice: one pixel narrower, then back.
  const QRect before = geometry();
  QRect narrower = before;
  narrower.setRight(before.right() - 1);
  setGeometry(narrower);
  QMetaObject::invokeMethod(
      this, [this, before] { restorePrevGeometry(before); }, Qt::QueuedConnection);
}

void KMO_MainWindow::updateAll() {
  if (d->initialised < 0 || !d->gui.viewGrid) return;
  if (KMO_Scene* scene = d->gui.viewGrid->scene(-1)) scene->update(scene->sceneRect());
  if (KMO_View* view = d->gui.viewGrid->view(-1)) {
    view->update();
    view->viewport()->update();
  }
}

void KMO_MainWindow::restorePrevGeometry(QRect geometry) {
  setGeometry(geometry);
}
