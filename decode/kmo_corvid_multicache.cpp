// Construction, shutdown and slot bookkeeping of the raw image cache.
#include "decode/kmo_corvid_multicache.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_processing_result.h"
#include "decode/kmo_corvid_result_receiver.h"
#include "decode/kmo_corvid_worker_thread.h"
#include "vocab/kmo_prefs.h"

namespace {

// Room for this many slots is reserved up front, so that growing the cache
// rarely reallocates: 50, or 5 per GiB less 30 above 16 GiB.
int slotReserve(qint64 memoryMiB) {
  const qint64 gib = (memoryMiB + 1023) / 1024;
  return gib > 16 ? int(5 * gib - 30) : 50;
}

}  // namespace

KMO_CorvidMultiCache::KMO_CorvidMultiCache(int maxPrefetchThreads, int slotCount, int maxRawMpix,
                                           unsigned int optionBits, char** customCameras, float coolscanGamma,
                                           qint64 memoryMiB)
    : threadCount(qMax(0, maxPrefetchThreads + 4)),
      workers(threadCount, nullptr),
      threads(threadCount, nullptr),
      prefetchLimit(maxPrefetchThreads),
      optionBits(optionBits),
      customCameras(customCameras),
      coolscanGamma(coolscanGamma),
      maxRawMpix(maxRawMpix),
      memoryMiB(memoryMiB > 0 ? memoryMiB : KMO_Prefs::systemMemory()) {
  qRegisterMetaType<CorvidData_wrapper*>("CorvidData_wrapper*");
  cacheSlots.reserve(slotReserve(this->memoryMiB));
  cacheSlots.resize(qMax(0, slotCount));

  receiver = new KMO_CorvidResultReceiver();
  connect(receiver, &KMO_CorvidResultReceiver::fileProcessedByCorvid, this, &KMO_CorvidMultiCache::fileProcessed);
  receiver->start(QThread::InheritPriority);
  qDebug() << "Starting KMO_CorvidMultiCache";

  const bool first = !cacheSlots.isEmpty() && allocateSlot(0);
  qDebug() << "CorvidMultiCache:" << cacheSlots.size() << "buckets created" << (first ? 1 : 0) << "allocated";

  int started = 0;
  for (int i = 0; i < 5; ++i) started += makeThread(i) ? 1 : 0;
  qDebug() << "CorvidMultiCache:" << workers.size() << "threads allocated" << started << "started";
}

KMO_CorvidMultiCache::~KMO_CorvidMultiCache() {
  receiver->requestInterruption();
  corvidResultQueue.push({0, QString(), QString(), -1, nullptr});
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.decoder) slot.decoder->setCancelFlag();
  for (KMO_JoinableThread* thread : threads)
    if (thread) thread->quit();
  for (KMO_JoinableThread* thread : threads)
    if (thread) thread->join();
  // The receiver ends at the quit item; results that cancelled decodes queued
  // behind it would otherwise reach the next cache of this process.
  receiver->join();
  delete receiver;
  KMO_CorvidProcessingResult_t stale;
  while (corvidResultQueue.try_pop(stale)) {
  }
  // Each finished thread has deleted its worker; the thread objects and the
  // decoder objects go with the cache.
  for (KMO_JoinableThread* thread : threads) delete thread;
  for (raw_cache_slot_t& slot : cacheSlots) delete slot.decoder;
}

CorvidData_wrapper* KMO_CorvidMultiCache::newDecoder(int idx) {
  auto* decoder = new CorvidData_wrapper(idx, &runningDecodes, optionBits, customCameras, coolscanGamma, this);
  decoder->maxRawPixels = qint64(maxRawMpix) << 20;
  decoder->setVendorDNGOptions(vendorDNGOptions);
  decoder->previewFirst = internalJpegOpenMode;
  return decoder;
}

bool KMO_CorvidMultiCache::allocateSlot(int idx) {
  if (idx < 0 || idx >= cacheSlots.size() || cacheSlots[idx].decoder) return false;
  cacheSlots[idx].decoder = newDecoder(idx);
  cacheSlots[idx].state = RAW_SLOT_IDLE;
  return true;
}

void KMO_CorvidMultiCache::dropName(raw_cache_slot_t& slot) {
  if (!slot.lname.isEmpty()) nameIndex.remove(slot.lname);
  slot.name.clear();
  slot.lname.clear();
  slot.stamp = 0;
}

void KMO_CorvidMultiCache::clearCacheIndex(int idx) {
  // An in-use slot stays in use and a busy one busy: their decoder objects
  // are lent out and come back through processingDone or fileProcessed.
  dropName(cacheSlots[idx]);
}

void KMO_CorvidMultiCache::processingDone(int idx) {
  QMutexLocker locker(&lock);
  if (idx < 0 || idx >= cacheSlots.size()) {
    qDebug() << "Cannot clear state for idx=" << idx;
    return;
  }
  // Only the display's own hold ends here; a slot a worker decodes on stays busy.
  if (cacheSlots[idx].state == RAW_SLOT_IN_USE) cacheSlots[idx].state = RAW_SLOT_IDLE;
}

QSet<QString> KMO_CorvidMultiCache::cacheContents(int* busy) {
  QMutexLocker locker(&lock);
  QSet<QString> names;
  int busyCount = 0;
  for (const raw_cache_slot_t& slot : cacheSlots) {
    if (!slot.decoder || slot.lname.isEmpty() || slot.state < RAW_SLOT_IDLE) continue;
    names.insert(slot.lname);
    if (slot.state == RAW_SLOT_BUSY) ++busyCount;
  }
  if (busy) *busy = busyCount;
  return names;
}

void KMO_CorvidMultiCache::setInternalJpegOpenMode(bool on) {
  // Takes no lock: the slots change only on this thread, and the decoders'
  // flag is atomic, so decodes that run read either mode.
  internalJpegOpenMode = on;
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.decoder) slot.decoder->previewFirst = on;
}

void KMO_CorvidMultiCache::setOptionWord(quint32 bits) {
  QMutexLocker locker(&lock);
  optionBits = bits;
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.decoder && slot.state != RAW_SLOT_BUSY) slot.decoder->setCorvidFlags(bits);
}

void KMO_CorvidMultiCache::setRawMpixLimit(int mpix) {
  // Slots change only on this thread; the decoders' limit is atomic.
  maxRawMpix = mpix;
  const QVector<raw_cache_slot_t> slotList = cacheSlots;
  for (const raw_cache_slot_t& slot : slotList)
    if (slot.decoder) slot.decoder->maxRawPixels = qint64(mpix) << 20;
}

void KMO_CorvidMultiCache::setVendorDNGOptions(const QString& options) {
  // Decoders lent to a worker get the text at their next decode start.
  vendorDNGOptions = options;
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.decoder && slot.state != RAW_SLOT_BUSY) slot.decoder->setVendorDNGOptions(options);
}

void KMO_CorvidMultiCache::openFile2(QString file, QString j, int _direction, int jpegmb, uint flags) {
  openFile_ex(file, j, _direction, false, jpegmb, 0, flags, 0);
}

void KMO_CorvidMultiCache::prefetchFile3(const PrefetchItemList& l, int maxparallel) {
  const QSet<QString> cached = cacheContents(nullptr);
  PrefetchItemList wanted;
  for (const PrefetchItem& item : l) {
    if (wanted.size() > maxparallel) break;
    if (!cached.contains(item.path.toLower())) wanted.append(item);
  }
  for (const PrefetchItem& item : wanted)
    openFile_ex(item.path, QString(), item.distance < 0 ? -1 : 1, true, item.mpix, item.distance, 0, maxparallel);
}
