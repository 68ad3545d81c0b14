/*
 * Lets one fetch run at a time: run requests the jobs and frames the wait with the dialog, while
 * wait keeps events flowing.
 */
#include "thumbnails/base/kmo_thumbnail_fetch.h"

#include <QDebug>

namespace {
constexpr qint64 kProgressStepMs = 1000;
}

bool KMO_ThumbnailFetch::run(KMO_ThumbnailFetchPort& port) {
  if (running_) {
    qDebug() << "Fetching thumbnails already runs; request ignored";
    return false;
  }
  running_ = true;
  const int listed = port.requestThumbnails();
  if (listed > 0) {
    port.openDialog(listed);
    wait(port, listed);
    port.closeDialog();
  }
  // Reached also when nothing was listed; otherwise later requests would be refused.
  running_ = false;
  return true;
}

void KMO_ThumbnailFetch::wait(KMO_ThumbnailFetchPort& port, int listed) {
  qint64 deadline = port.nowMs() + kProgressStepMs;
  while (port.pendingThumbnailJobs() > 0) {
    port.processEvents();
    if (port.cancelled()) {
      port.cancelThumbnailJobs();
      return;
    }
    // Progress is refreshed about once a second: 40 listed with 15 left shows 25.
    if (port.nowMs() < deadline) continue;
    const int left = port.remaining();
    if (left <= 0) return;
    port.setProgress(listed - left);
    deadline = port.nowMs() + kProgressStepMs;
  }
}
