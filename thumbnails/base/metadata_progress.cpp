/*
 * Feeds the progress row from the port's counts, works out what the row shows and adds up running
 * decodings, keeping no state of its own.
 */
#include "thumbnails/base/metadata_progress.h"

#include <QtGlobal>

bool displayMDFetcherProgress(int frame, KMO_MetadataProgressPort& port) {
  // Frames 0, 5, 10 and so on pass. Readiness is tested before any count is read, since the counts
  // come from the model and the decoder.
  if (frame % 5 != 0 || !port.startupComplete() || !port.progressReady()) return false;
  const int files = port.fileCount();
  const int metadata = port.metadataPending();
  const int thumbnails = port.thumbnailsPending();
  if (files == 0) return false;
  port.setProgressData(files, metadata, port.thumbnailsRequested(), thumbnails);
  return true;
}

// Pending metadata decides whether the row shows at all, pending thumbnails which count it shows.
// With 40 requested and 10 pending the value is 30, or 75%; 12 requested and 20 pending give -8,
// raised to 0.
KMO_ProgressRow metadataProgressRow(int files, int metadataPending, int thumbnailsRequested, int thumbnailsPending) {
  KMO_ProgressRow row;
  if (metadataPending == 0) return row;
  row.visible = true;
  if (thumbnailsPending != 0) {
    row.maximum = thumbnailsRequested;
    row.value = thumbnailsRequested - thumbnailsPending;
    row.format = QStringLiteral(" Fetching thumbnails %p%");
  } else {
    row.maximum = files;
    row.value = files - metadataPending;
    row.format = QStringLiteral(" Fetching metadata %p%");
    row.cancelVisible = true;
  }
  // The queues may still hold jobs of an earlier view range or folder; the
  // bar never shows less than nothing or more than all.
  row.value = qBound(0, row.value, qMax(row.maximum, 0));
  return row;
}

int currentProcessingThreads(const KMO_ProcessingThreadsPort& port) {
  if (port.simplifiedFolderModel()) return 0;
  return port.rawDecodingsInProgress() + port.directDecodingsInProgress();
}
