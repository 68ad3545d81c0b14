#pragma once
// Raw image cache tests without raw files: the workers' decode is scripted
// per file, log lines are captured, and a peer reads the cache's slots.
#include <gtest/gtest.h>

#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "tests/support/log_capture.h"

// Reads and pokes the cache's private state under its lock.
struct KMO_CorvidMultiCacheTestPeer {
  static raw_cache_slot_t slot(KMO_CorvidMultiCache& c, int i) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots.value(i);
  }
  static int slotCount(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots.size();
  }
  static int slotReserve(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.cacheSlots.capacity();
  }
  static int prefetchLimit(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.prefetchLimit;
  }
  static int threadCount(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.threadCount;
  }
  static int workerArraySize(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.workers.size();
  }
  static int startedWorkers(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    int n = 0;
    for (auto* w : c.workers) n += w ? 1 : 0;
    return n;
  }
  static quint64 counter(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.stampCounter;
  }
  static void clearCacheIndex(KMO_CorvidMultiCache& c, int i) {
    QMutexLocker l(&c.lock);
    c.clearCacheIndex(i);
  }
  static int pendingCount(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.pending.size();
  }
  static int runningDecodes(KMO_CorvidMultiCache& c) { return c.runningDecodes.load(); }
  // Slots that are not switched off.
  static int usableSlots(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    int n = 0;
    for (const raw_cache_slot_t& s : c.cacheSlots) n += s.state != RAW_SLOT_OFF ? 1 : 0;
    return n;
  }
  static int busySlots(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    int n = 0;
    for (const raw_cache_slot_t& s : c.cacheSlots) n += s.state == RAW_SLOT_BUSY ? 1 : 0;
    return n;
  }
  static int indexedSlot(KMO_CorvidMultiCache& c, const QString& lname) {
    QMutexLocker l(&c.lock);
    return c.nameIndex.value(lname, -1);
  }
};
using Peer = KMO_CorvidMultiCacheTestPeer;

namespace raw_cache_test {

enum class Outcome { Decoded, PreviewOnly, OutOfMemory, Cancelled };

// One decode the script ran.
struct DecodeRecord {
  QString file;
  CorvidData_wrapper* decoder;
  int slotIndex;
  bool previewFirst = false;  // the open mode as the decode read it after any hold
};

// Installs the scripted decode on the workers for the life of the object.
// Files decode as Decoded unless told otherwise; while held, decodes wait
// (a Cancelled decode waits for its cancel request instead).
class ScriptedDecodes {
 public:
  ScriptedDecodes();
  ~ScriptedDecodes();
  void set(const QString& file, Outcome outcome);
  void hold();
  void release();
  std::vector<DecodeRecord> started() const;
  int finished() const;
};

// How many lines logged so far (under a LogCapture) contain `text`.
int logCount(const QString& text);

// The cache's signals as the main window would receive them (queued).
struct Delivery {
  QString signal;  // "processedFile", "processedFileJpegExists", ... "corvidBusy2"
  QString file;
  QString jpeg;
  CorvidData_wrapper* decoder = nullptr;
  int direction = 0;
  uint flags = 0;
};
class SignalLog : public QObject {
 public:
  explicit SignalLog(KMO_CorvidMultiCache& cache);
  std::vector<Delivery> deliveries;
  // Deliveries of a ready signal (any of the four forms).
  std::vector<Delivery> ready() const;
};

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
bool waitFor(const std::function<bool()>& done, int ms = 10000);
// Lets queued calls and signals settle for a moment.
void settle(int ms = 50);

// A cache of `slotCount` slots with the given prefetch threads, on 8 GiB of
// memory unless told otherwise.
KMO_CorvidMultiCache* makeCache(int prefetchThreads, int slotCount, qint64 memoryMiB = 8192);

constexpr uint kReload = 0x8000, kSecondWindow = 0x8000000;

// A cache with its signals logged, its decodes scripted and its log captured.
class RawCacheTest : public ::testing::Test {
 protected:
  ScriptedDecodes script;
  LogCapture log;
  std::unique_ptr<KMO_CorvidMultiCache> cache;
  std::unique_ptr<SignalLog> sent;

  // One cache at a time: the result queue is process-wide, and a second
  // cache's receiver could take the first one's quit item.
  void make(int prefetchThreads, int slotCount, qint64 memoryMiB = 8192) {
    TearDown();
    cache.reset(makeCache(prefetchThreads, slotCount, memoryMiB));
    sent = std::make_unique<SignalLog>(*cache);
  }
  void TearDown() override {
    sent.reset();
    cache.reset();
  }

  size_t readyCount() const { return sent->ready().size(); }
  // A display request that waits for its ready signal; returns the decoder.
  CorvidData_wrapper* display(const QString& file, uint flags = 0) {
    const size_t before = readyCount();
    cache->openFile2(file, QString(), 1, 0, flags);
    if (!waitFor([&] { return readyCount() > before; })) return nullptr;
    return sent->ready().back().decoder;
  }
  void prefetch(const QString& file, int distance = 1, int parallel = 0) {
    cache->openFile_ex(file, QString(), distance < 0 ? -1 : 1, true, 0, distance, 0, parallel);
  }
  bool startedAtLeast(size_t n) {
    return waitFor([&] { return script.started().size() >= n; });
  }
  bool finishedAtLeast(int n) {
    return waitFor([&] { return script.finished() >= n; });
  }
  // At least n decodes ended and the cache has handled every result.
  bool handled(int n) {
    return finishedAtLeast(n) && waitFor([&] { return Peer::busySlots(*cache) == 0; });
  }
  // The state of the slot that owns a decoder object.
  raw_cache_slot_t slotOf(CorvidData_wrapper* d) { return Peer::slot(*cache, d->slotIndex); }
};

}  // namespace raw_cache_test
