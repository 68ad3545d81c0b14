// The main window's answers to the screens' device pixel ratio: thumbnails
// and icons for the largest ratio of the desktop, and the image views at the
// ratio of the screen the window is on.
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "mainwindow/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "mainwindow/kmo_window_filmstrip.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "mainwindow/base/window_events.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "processing/raw_processor.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_values.h"
#include "views/display_controller.h"
#include "vocab/pref_keys.h"

namespace {

QList<kmo_screen_ratio_t> desktopScreens() {
  QList<kmo_screen_ratio_t> screens;
  // The ratio is cut to a whole number: a screen at 1.5 counts as 1.0, one at 2.0 stays 2.0.
  for (const QScreen* screen : QGuiApplication::screens())
    screens.append({screen->geometry(), double(int(screen->devicePixelRatio()))});
  return screens;
}

}  // namespace

// Compares the largest ratio of the screens with the one stored for thumbnails and stops there if
// nothing changed, so repeated calls cost little. A screenRatios function, when set, takes the
// place of the desktop's own list.
void KMO_MainWindow::evaluateScreenRetina() {
  const QList<kmo_screen_ratio_t> screens = screenRatios ? screenRatios() : desktopScreens();
  for (int i = 0; i < screens.size(); ++i)
    qDebug() << "Screen" << i << "geometry:" << screens[i].geometry << "d2p" << int(screens[i].ratio);
  const double best = kmo_maxScreenRatio(screens);
  const double thumbnails = KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO);
  if (!kmo_ratioChanged(thumbnails, best)) return;
  qDebug() << "max devicePixel ratio changed" << thumbnails << "to " << best;
  // The filmstrip position is taken before the model announces its change and put back after it,
  // since the announcement may move the view.
  if (filmstripParts) filmstripParts->memory().rememberCurrentFilmstripPosition();
  applyThumbnailPixelRatio(best);
  // Without thumbnail data there are no icons or lists to renew, though the ratio has been handled
  // by then.
  if (!thumbnailData) return;
  // The icons come after applyThumbnailPixelRatio, so that code reading the global ratio meets the
  // new value.
  thumbnailData->filmstripParams.setupIcons();
  thumbnailData->gridParams.setupIcons();
  if (thumbnailData->model) thumbnailData->model->signalAllChanged();
  if (filmstripParts) filmstripParts->memory().restoreCurrentFilmstripPosition(true);
  openingController_->filmstripViewChanged(true);
}

// Stores the new ratio while the workers are halted and after the old thumbnails are purged. In
// another order a worker could still make a thumbnail at the old ratio and leave it in the purged
// cache. Each path past stopThreads has to reach resumeThreads, so no return belongs between them.
void KMO_MainWindow::applyThumbnailPixelRatio(double ratio) {
  if (!kmo_thumbnailRatioChanged(KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO), ratio)) return;
  KMO_MetadataDecoder* decoder = thumbnailData ? thumbnailData->decoder : nullptr;
  if (decoder) decoder->clearQueues();
  if (threadController) threadController->stopThreads(THR_WORKER);
  if (decoder) decoder->metadataCache().purgeCacheThumbs();
  KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(ratio));
  if (threadController) threadController->resumeThreads(THR_WORKER);
}

void KMO_MainWindow::changeMainScreenRetina() {
  if (initialised <= 0) return;
  // The window's own ratio is cut to a whole number too: 1.75 counts as 1.0.
  const double own = windowPixelRatio ? windowPixelRatio() : double(int(devicePixelRatioF()));
  const double ratio = kmo_viewsPixelRatio(prefInt(prefs, pref_key::ZoomLogicalPixels) > 0, own);
  if (!kmo_ratioChanged(ratio, zoomPixelScale)) return;
  zoomPixelScale = float(ratio);
  // Window -1 is the primary view and 0 to 2 are the others; an index without a view gives null
  // and is skipped.
  if (gui.viewGrid)
    for (int window = -1; window < 3; ++window)
      if (KMO_View* view = gui.viewGrid->view(window)) view->pixelRatio = float(kmo_viewRatioFactor(ratio));
  if ((rawProcessor && rawProcessor->holdsAnyImage())) displayController_->updateSBzoomAndCursor();
}
