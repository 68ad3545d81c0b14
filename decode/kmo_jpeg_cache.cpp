// Construction, shutdown, reader threads and the running state of the
// non-RAW image cache.
#include "decode/kmo_jpeg_cache.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include "decode/kmo_jpeg_reader_result.h"
#include "decode/kmo_jpeg_result_receiver.h"
#include "vocab/cache_sizes.h"
#include "vocab/kmo_prefs.h"

int KMO_JpegCache::slotCap(qint64 memoryMiB) { return jpegCacheSlotCap(memoryMiB); }

KMO_JpegCache::KMO_JpegCache(int maxThreads, int slotCount, qint64 memoryMiB)
    : maxThreads(maxThreads),
      threads(size_t(qMax(0, maxThreads)), nullptr),
      readers(size_t(qMax(0, maxThreads)), nullptr),
      threadBusy(size_t(qMax(0, maxThreads)), 0),
      immediateReader(0, &busyCount),
      cap(slotCap(memoryMiB > 0 ? memoryMiB : KMO_Prefs::systemMemory())) {
  registerJpegItemMetaType();
  registerPrefetchItemList();
  qRegisterMetaType<CorvidData_wrapper*>("CorvidData_wrapper*");
  receiver = new KMO_JPEGResultReceiver();
  connect(receiver, &KMO_JPEGResultReceiver::somethingWasRead, this, &KMO_JpegCache::fileWasDecoded,
          Qt::QueuedConnection);
  connect(receiver, &KMO_JPEGResultReceiver::rowsWereStarted, this, &KMO_JpegCache::rowsWereStarted,
          Qt::QueuedConnection);
  receiver->start(QThread::InheritPriority);
  // Pointers to slots are handed to the display and to readers: the vector
  // must never reallocate.
  cacheSlots.reserve(size_t(cap));
  cacheSlots.resize(size_t(qBound(0, slotCount, cap)));
  if (maxThreads > 0) makeThread(0);
}

KMO_JpegCache::~KMO_JpegCache() {
  {
    QMutexLocker locker(&lock);
    running = 0;
    for (KMO_JPEG_Reader* reader : readers)
      if (reader) reader->runFlag.store(0);
  }
  // Readers decode into this cache's slots: their threads end before the
  // slots go. Each finished thread deletes its reader.
  for (KMO_JoinableThread* thread : threads)
    if (thread) thread->quit();
  for (KMO_JoinableThread* thread : threads)
    if (thread) thread->join();
  stopReceiver();
  receiver->join();
  delete receiver;
  // Results left behind would otherwise reach the next cache of this process.
  KMO_JPEG_Reader_Result_t stale;
  while (jpegResultQueue.try_pop(stale)) {
  }
  for (KMO_JoinableThread* thread : threads) delete thread;
}

bool KMO_JpegCache::makeThread(int i) {
  if (i < 0 || size_t(i) >= readers.size() || readers[size_t(i)]) return false;
  auto* reader = new KMO_JPEG_Reader(i, &busyCount);
  auto* thread = new KMO_JoinableThread();
  readers[size_t(i)] = reader;
  threads[size_t(i)] = thread;
  reader->moveToThread(thread);
  // The reader is deleted in its thread at the thread's end; the thread
  // object goes with the cache.
  connect(thread, &QThread::finished, reader, &QObject::deleteLater);
  thread->start(QThread::InheritPriority);
  return true;
}

void KMO_JpegCache::setThreading(int n) {
  QMutexLocker locker(&lock);
  // The vectors never shrink: readers above a lowered count stay alive unused.
  if (n > 0 && size_t(n) > readers.size()) {
    readers.resize(size_t(n), nullptr);
    threads.resize(size_t(n), nullptr);
    threadBusy.resize(size_t(n), 0);
  }
  maxThreads = n;
}

void KMO_JpegCache::setColorConversion(const LAB2RGB_data_t& conversion, bool cmykOption) {
  // Each reader publishes the new record in one step; a decode running now
  // finishes with the one it started with.
  immediateReader.setConversion(conversion, cmykOption);
  for (KMO_JPEG_Reader* reader : readers)
    if (reader) reader->setConversion(conversion, cmykOption);
}

void KMO_JpegCache::stopProcessing() {
  QMutexLocker locker(&lock);
  if (!running) return;
  for (KMO_JPEG_Reader* reader : readers)
    if (reader) reader->runFlag.store(0);
  immediateReader.runFlag.store(1);
  running = 0;
  clearAllNoLock();
}

void KMO_JpegCache::startProcessing() {
  QMutexLocker locker(&lock);
  running = 1;
  for (KMO_JPEG_Reader* reader : readers)
    if (reader) reader->runFlag.store(1);
}

void KMO_JpegCache::stopReceiver() {
  receiver->requestInterruption();
  jpegResultQueue.push({0, QString(), false, -1, 0, 0});
}

void KMO_JpegCache::emptySlot(JpegItem& slot) {
  slot.fileName.clear();
  slot.stamp = 0;
}

void KMO_JpegCache::buildCacheIndex() {
  index.clear();
  for (size_t i = 0; i < cacheSlots.size(); i++)
    if (!cacheSlots[i].fileName.isEmpty()) index.insert(cacheSlots[i].fileName.toLower(), int(i));
}
