#pragma once
// Raw image cache tests without raw files: the workers' decode is scripted
// per file, log lines are captured, and a peer reads the cache's slots.
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <functional>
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
};
using Peer = KMO_CorvidMultiCacheTestPeer;

namespace raw_cache_test {

enum class Outcome { Decoded, PreviewOnly, OutOfMemory, Cancelled };

// One decode the script ran.
struct DecodeRecord {
  QString file;
  CorvidData_wrapper* decoder;
  int slotIndex;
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

// A cache of `slotCount` slots on 8 GiB of memory with the given prefetch threads.
KMO_CorvidMultiCache* makeCache(int prefetchThreads, int slotCount);

}  // namespace raw_cache_test
