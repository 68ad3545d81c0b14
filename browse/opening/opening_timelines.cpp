// The opening road's work on the main window's timelines: the delayed
// opening of the file chosen in a thumbnail view and the prefetch of the
// neighbouring files.
#include <algorithm>

#include "app/kmo_mainwindow.h"
#include "thumbnails/thumbnail_data.h"

// Opens the newest file the thumbnail views queued once it has waited the
// open delay, so that fast key repeat starts one decode, not one per step.
void KMO_MainWindow::openFileQueuedByThumbView() {
  if (initialised <= 0 || !thumbnailData) return;
  const int delay = std::clamp(prefs.ints.value(QStringLiteral("FilmstripFileOpenDelay"), 0), 0, 999999);
  const QString path = thumbnailData->getFile(std::clamp(delay, 10, 500));
  if (!path.isEmpty()) openFileQueuedWithKnownName(path, false);
}
void KMO_MainWindow::runFilePrefetch(int frame) { Q_UNUSED(frame); }
