// Cancelling the thumbnail jobs of a whole-folder fetch, queued ones and
// those already handed to the metadata workers.
#include <QMutexLocker>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"

void KMO_MetadataDecoder::cancelThumbnailJobs() {
  clearQueue(urgentQueue);
  clearQueue(prefetchQueue);
  clearQueue(deferredQueue);
  clearQueue(retryQueue);

  qint32 kept = 0;
  if (KMO_ThreadController::threadInputQueue(THR_WORKER) && metadataFetcherQueue.size() > 0) {
    // The workers may take items meanwhile; such an item is handled rather
    // than dropped, which is harmless.
    QList<ThumbFetcherInputData> keep;
    ThumbFetcherInputData input;
    while (metadataFetcherQueue.try_pop(input))
      if (!(input.item.flags & MDQ_THUMB)) keep.append(input);
    for (const ThumbFetcherInputData& item : keep) {
      metadataFetcherQueue.push(item);
      if (item.command == MDC_JOB) ++kept;
    }
  }
  QMutexLocker lock(&mutex);
  inFlightTotal = kept;
  inFlightMetadata = kept;
  inFlightThumb = 0;
}
