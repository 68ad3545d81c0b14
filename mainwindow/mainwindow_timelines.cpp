// The main window's own work on its timelines (laying the thumbnail grid out
// again, the background update check) and the thumbnail sizes the metadata
// decoder makes.
#include <QDateTime>

#include <algorithm>

#include "app/base/kmo_settings.h"
#include "app/base/pref_values.h"
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/thumbnail_size_pair.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// Days between background checks for "UpdatesCheckFrequency" 1 to 5; 0
// checks only at start and 6 never.
constexpr quint32 kCheckIntervalDays[] = {0, 1, 3, 7, 15, 30};
constexpr int kNeverCheck = 6;
// The request slot of the background check.
constexpr int kBackgroundSlot = 0;
// The request slot of the check the user asked for.
constexpr int kManualSlot = 1;

}  // namespace

void KMO_MainWindow::recalculateGridSizeTimed(int frame) { Q_UNUSED(frame); }

void KMO_MainWindow::runBgUpdateCheck() {
  if (initialised <= 0) return;
  const int frequency = std::min(prefClamped(prefs, "UpdatesCheckFrequency"), kNeverCheck);
  if (frequency == 0 || frequency == kNeverCheck) return;
  const quint32 last = KMO_Settings("LastUsed").value(QStringLiteral("lastUpdatesCheck"), 0u).toUInt();
  const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
  if (quint32(last + kCheckIntervalDays[frequency] * 86400u) < now) backgroundCheckUpdates();
}

void KMO_MainWindow::backgroundCheckUpdates() {
  // Without an allowed server address the query is empty and nothing is asked.
  const QUrl url = updateQuery(false);
  if (!url.isEmpty()) updates.doDownload(url, kBackgroundSlot);
}

void KMO_MainWindow::someDownloaded(QByteArray data, int kind) {
  if (kind == kBackgroundSlot)
    processBgUpdates(data);
  else if (kind == kManualSlot)
    emit ev_fgUpdatesDownloaded(data);
}

void KMO_MainWindow::thumbnailSizeChanged() {
  if (!thumbnailData || !thumbnailData->decoder) return;
  KMO_MetadataDecoder& decoder = *thumbnailData->decoder;
  thumb_params_t& grid = thumbnailData->gridParams;
  thumb_params_t& strip = thumbnailData->filmstripParams;
  decoder.clearQueues();
  threadController->stopThreads(THR_WORKER);
  const kmo_thumb_size_pair_t pair =
      kmo_thumbSizePair(kmo_requestedThumbBox(grid.thumbnailWidth, grid.square, grid.showIcons),
                        kmo_requestedThumbBox(strip.thumbnailWidth, strip.square, strip.showIcons));
  // Each view paints the thumbnail made for its own box: the narrower view
  // the second one, so that no picture spills over its cell.
  grid.useSecondThumbnail = pair.gridUsesSmaller ? 1 : 0;
  strip.useSecondThumbnail = pair.filmstripUsesSmaller ? 1 : 0;
  if (pair.larger != decoder.thumbSize || pair.smaller != decoder.secondSize) {
    decoder.thumbSize = pair.larger;
    decoder.secondSize = pair.smaller;
    decoder.setIcons();
    decoder.metadataCache().purgeCacheThumbs();
  }
  threadController->resumeThreads(THR_WORKER);
  // The filmstrip dock takes the height of a whole cell, captions included.
  if (gui.filmstripWindow) gui.filmstripWindow->setParams(strip.itemSize());
}
