// The open-request queue and the holding back of the views' signals.
#include <QDebug>

#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

// An empty result means the queue handed out nothing for this delay, so callers must test it
// before opening.
QString thumbnail_data_t::getFile(int delay) {
  const QString path = thumbq.take(delay);
  if (!path.isEmpty()) qDebug() << "Unqueued/thumbq" << path;
  return path;
}

void thumbnail_data_t::queueFile(const QString& path, bool urgent) {
  thumbq.push(path, urgent);
  emit fileQueued();
}

// Paths queued during a hold still enter thumbq, but the blocked fileQueued signal is lost. The
// release therefore emits it once if anything is waiting.
void thumbnail_data_t::holdControllerSignals(bool hold) {
  blockSignals(hold);
  if (!hold && !thumbq.isEmpty()) emit fileQueued();
}

void thumbnail_data_t::clearFiles() {
  if (dropWhileInitializing("clearFiles")) return;
  qDebug() << "clearing thumbq";
  // The views stay silent after this call; startThumbQueue is what unblocks them.
  blockThumbSignals(true);
  thumbq.clear();
}

bool thumbnail_data_t::startThumbQueue() {
  if (dropWhileInitializing("startThumbQueue")) return false;
  qDebug() << "starting thumbq";
  blockThumbSignals(false);
  // The views are already unblocked here even without a decoder. True is returned only if the
  // fetcher had been paused.
  if (!decoder) return false;
  const bool wasPaused = decoder->fetchPaused != 0;
  qDebug() << "Resuming thumbnail fetcher";
  decoder->fetchPaused = 0;
  return wasPaused;
}

void thumbnail_data_t::blockThumbSignals(bool block) {
  if (dropWhileInitializing("blockThumbSignals")) return;
  if (filmstripView) filmstripView->blockSignals(block);
  if (gridView) gridView->blockSignals(block);
}
