// The window's answers to the screens' device pixel ratio.
#include "window/window_screens.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include "browse/opening/base/filmstrip_position_memory.h"
#include "mainwindow/base/window_events.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "processing/raw_processor.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_p.h"

namespace {

// Keeps two pixel ratios apart. evaluateScreenRetina takes the largest ratio of the screens for
// thumbnails and icons, and applyThumbnailPixelRatio stores it in the runtime configuration;
// changeMainScreenRetina takes the ratio for the image views and stores it in zoomPixelScale. Both
// compare with the stored value first and return when nothing changed. Ratios read from Qt are cut
// to whole numbers, so 1.5 counts as 1 and 2.75 as 2.
QList<kmo_screen_ratio_t> desktopScreens() {
  QList<kmo_screen_ratio_t> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens.append({screen->geometry(), double(int(screen->devicePixelRatio()))});
  return screens;
}

}  // namespace

KMO_WindowScreens::KMO_WindowScreens(KMO_WindowPrivate& state) : d(&state) {}

void KMO_WindowScreens::evaluateScreenRetina() {
  const QList<kmo_screen_ratio_t> screens = d->screenRatios ? d->screenRatios() : desktopScreens();
  for (int i = 0; i < screens.size(); ++i)
    qDebug() << "Screen" << i << "geometry:" << screens[i].geometry << "d2p" << int(screens[i].ratio);
  const double best = kmo_maxScreenRatio(screens);
  const double thumbnails = KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO);
  if (!kmo_ratioChanged(thumbnails, best)) return;
  qDebug() << "max devicePixel ratio changed" << thumbnails << "to " << best;
  // Remembered before the icon sizes change and restored once the model has announced the change,
  // since the position belongs to the old layout.
  if (d->filmstripParts) d->filmstripParts->memory().rememberCurrentFilmstripPosition();
  applyThumbnailPixelRatio(best);
  // The new ratio has been applied by now; without thumbnail data there are no icons or list to
  // rebuild.
  if (!d->thumbnailData) return;
  d->thumbnailData->filmstripParams.setupIcons();
  d->thumbnailData->gridParams.setupIcons();
  if (d->thumbnailData->model) d->thumbnailData->model->signalAllChanged();
  if (d->filmstripParts) d->filmstripParts->memory().restoreCurrentFilmstripPosition(true);
  d->services.image->filmstripViewChanged(true);
}

// The workers are stopped before the purge and resumed after the new ratio is set, so that no
// thumbnail made for the old ratio lands in the emptied cache.
void KMO_WindowScreens::applyThumbnailPixelRatio(double ratio) {
  if (!kmo_thumbnailRatioChanged(KMO_RuntimeConfig::getFloat(GP_PIXEL_RATIO), ratio)) return;
  KMO_MetadataDecoder* decoder = d->thumbnailData ? d->thumbnailData->decoder : nullptr;
  if (decoder) decoder->clearQueues();
  if (d->threadController) d->threadController->stopThreads(THR_WORKER);
  if (decoder) decoder->metadataCache().purgeCacheThumbs();
  KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(ratio));
  if (d->threadController) d->threadController->resumeThreads(THR_WORKER);
}

void KMO_WindowScreens::changeMainScreenRetina() {
  if (d->initialised <= 0) return;
  const double own =
      d->windowPixelRatio ? d->windowPixelRatio() : double(int(d->window->widget().devicePixelRatioF()));
  const double ratio = kmo_viewsPixelRatio(prefInt(d->prefs, pref_key::ZoomLogicalPixels) > 0, own);
  if (!kmo_ratioChanged(ratio, d->zoomPixelScale)) return;
  d->zoomPixelScale = float(ratio);
  // Indexes -1 to 2 are tried, and one without a view is skipped.
  if (d->gui.viewGrid)
    for (int window = -1; window < 3; ++window)
      if (KMO_View* view = d->gui.viewGrid->view(window))
        view->pixelRatio = float(kmo_viewRatioFactor(ratio));
  if ((d->rawProcessor && d->rawProcessor->holdsAnyImage())) d->services.display->updateSBzoomAndCursor();
}

// Takes effect at the next evaluateScreenRetina; setting it evaluates nothing.
void KMO_WindowScreens::setScreenRatiosForTest(std::function<QList<kmo_screen_ratio_t>()> screens) {
  d->screenRatios = std::move(screens);
}

// Asked at the next changeMainScreenRetina, and its value is used without the cut to a whole
// number.
void KMO_WindowScreens::setWindowPixelRatioForTest(std::function<qreal()> ratio) {
  d->windowPixelRatio = std::move(ratio);
}
