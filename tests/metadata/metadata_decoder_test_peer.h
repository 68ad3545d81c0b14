#pragma once
// Reaches into the metadata decoder's queues and counters, and builds the
// decoder, files and results the decoder tests share.
#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimeLine>

#include <memory>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_metadata_fetcher_worker.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/thumb_fetcher_data.h"

struct KMO_MetadataDecoderTestPeer {
  KMO_MetadataDecoder& d;

  MetadataQueueList& metadataQueue() { return d.metadataQueue; }
  MetadataQueueList& urgentQueue() { return d.urgentQueue; }
  MetadataQueueList& prefetchQueue() { return d.prefetchQueue; }
  MetadataQueueList& retryQueue() { return d.retryQueue; }
  MetadataQueueList& deferredQueue() { return d.deferredQueue; }
  QHash<QString, int>& retryCounts() { return d.retryCounts; }
  bool inFlight(const QString& key) const { return d.inFlight.contains(key); }
  void markInFlight(const QString& key) { d.inFlight.insert(key); }
  qint32 inFlightTotal() const { return d.inFlightTotal; }
  qint32 inFlightThumb() const { return d.inFlightThumb; }
  qint32 inFlightMetadata() const { return d.inFlightMetadata; }
  unsigned renameGeneration() const { return d.renameGeneration; }
  MetadataQueueItem fetch(bool& found) { return d.fetchQueued(found); }
  QSharedPointer<QPixmap> warningIcon() const { return d.warningIcons.first; }
  QSharedPointer<QPixmap> errorIcon() const { return d.errorIcons.first; }
  QSharedPointer<QPixmap> errorIconSecond() const { return d.errorIcons.second; }
  QSharedPointer<QPixmap> tooBigIcon() const { return d.tooBigIcons.first; }
  QSharedPointer<QPixmap> notSupportedIcon() const { return d.notSupportedIcons.first; }
  const QTimeLine* retryClock() const { return d.retryTimeline; }
  const QTimeLine* feedClock() const { return d.feedTimeline; }
  void stopClocks() {
    d.feedTimeline->stop();
    d.retryTimeline->stop();
  }
};

namespace kmo::test {

// Jobs the decoder handed to the metadata workers, taken out of the
// process-wide worker queue.
inline MetadataQueueList takeDispatchedJobs() {
  MetadataQueueList jobs;
  ThumbFetcherInputData input;
  while (metadataFetcherQueue.try_pop(input))
    if (input.command == MDC_JOB) jobs.append(input.item);
  return jobs;
}

inline DualFileInfo entry(const QString& main, const QString& paired = QString()) {
  return DualFileInfo(QFileInfo(main), paired.isEmpty() ? QFileInfo() : QFileInfo(paired));
}

// A decoder without worker threads: its jobs stay in the worker queue, its
// clocks are stopped so that only the test drives it.
inline std::unique_ptr<KMO_MetadataDecoder> makeDecoder() {
  takeDispatchedJobs();
  auto decoder = std::make_unique<KMO_MetadataDecoder>(QSize(150, 133), QSize(60, 40), 102400, 0u, QSize(1920, 1080),
                                                       nullptr, nullptr);
  KMO_MetadataDecoderTestPeer{*decoder}.stopClocks();
  return decoder;
}

// The same with its status pictures made: red signs, white captions.
inline std::unique_ptr<KMO_MetadataDecoder> makeDecoderWithIcons() {
  auto decoder = makeDecoder();
  decoder->thumbSize = QSize(150, 133);
  decoder->secondSize = QSize(60, 40);
  decoder->signColor = "#ff0000";
  decoder->fontColor = "#ffffff";
  decoder->setIcons();
  return decoder;
}

// A job as it comes back from a worker: dispatched at generation 1, read in
// `readMs` milliseconds.
inline MetadataQueueItem returnedJob(const QString& path, unsigned flags, qint64 readMs = 20) {
  MetadataQueueItem job;
  job.flags = flags;
  job.file = KMO_FileInfoEx(QFileInfo(path));
  job.generation = 1;
  job.decodeStartMs = QDateTime::currentMSecsSinceEpoch();
  job.decodeEndMs = job.decodeStartMs + readMs;
  return job;
}

inline SharedMetadataCacheItem resultItem(unsigned flags) {
  SharedMetadataCacheItem item = SharedMetadataCacheItem::create();
  item->flags = flags;
  return item;
}

}  // namespace kmo::test
