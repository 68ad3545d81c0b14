// The opening road's work on the main window's timelines: the delayed
// opening of the file chosen in a thumbnail view.
#include <algorithm>

#include "app/kmo_mainwindow.h"
#include "browse/opening/base/thumb_open_direction.h"
#include "thumbnails/thumbnail_data.h"

// Opens the oldest file the thumbnail views queued once it has waited the
// open delay, so that fast key repeat starts one decode, not one per step.
void KMO_MainWindow::openFileQueuedByThumbView() {
  if (initialised <= 0 || !thumbnailData) return;
  const QString path =
      thumbnailData->getFile(thumbOpenDelayMs(prefs.ints.value(QStringLiteral("FilmstripFileOpenDelay"), 0)));
  if (!path.isEmpty()) openFileQueuedWithKnownName(path, false);
}
