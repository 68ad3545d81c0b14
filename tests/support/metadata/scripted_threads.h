#pragma once
// A thread controller whose metadata workers run a test's script in place
// of reading files, and a log of what the result receiver signals. The
// script runs on the worker threads; the log fills on the test's thread
// while kmo::test::waitFor runs its event loop.
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "metadata/kmo_metadata_fetcher_receiver.h"
#include "metadata/kmo_metadata_fetcher_worker.h"
#include "metadata/kmo_thread_controller.h"
#include "tests/support/wait_events.h"

namespace kmo::test {

// A job for the file at path with the request bits.
inline MetadataQueueItem metadataJob(const QString& path, unsigned int flags) {
  MetadataQueueItem job;
  job.flags = flags;
  job.file = KMO_FileInfoEx(QFileInfo(path));
  return job;
}

inline ThumbFetcherInputData jobInput(const MetadataQueueItem& job) {
  ThumbFetcherInputData input;
  input.command = MDC_JOB;
  input.item = job;
  return input;
}

// A result item with the flag bits and an EXIF/XMP record.
inline SharedMetadataCacheItem resultWithFlags(unsigned int flags) {
  SharedMetadataCacheItem item(new MetadataCacheItem);
  item->flags = flags;
  item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
  return item;
}

// Until `done` holds or `ms` pass, for the scripts on worker threads,
// which have no event loop to run; returns `done()`.
inline bool spinUntil(const std::function<bool()>& done, int ms = 60000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A flag that threads wait for with a bounded wait.
class Latch {
 public:
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    cond_.notify_all();
  }
  bool wait(int ms = 60000) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cond_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  bool open_ = false;
};

// What the scripted workers do with a job; without `read`, the real reader.
struct JobScript {
  std::function<SharedMetadataCacheItem(const MetadataQueueItem&, std::atomic<int>&)> read;
  std::atomic<int> reads{0};
};

class ScriptedWorker : public KMO_MetadataFetcherWorker {
 public:
  ScriptedWorker(thread_control_t* control, int index, JobScript* script)
      : KMO_MetadataFetcherWorker(control, index), script(script) {}

 protected:
  SharedMetadataCacheItem readJob(const MetadataQueueItem& job, std::atomic<int>& run) override {
    script->reads++;
    if (script->read) return script->read(job, run);
    return KMO_MetadataFetcherWorker::readJob(job, run);
  }

 private:
  JobScript* script;
};

// Its workers are made by startThreads: the base constructor, which makes
// the worker of a single slot, cannot make a scripted one.
class ScriptedController : public KMO_ThreadController {
 public:
  ScriptedController(int workerSlots, JobScript* script) : KMO_ThreadController(workerSlots), script(script) {}

  KMO_MetadataFetcherReceiver* receiver() const {
    return static_cast<KMO_MetadataFetcherReceiver*>(firstThread(THR_RECEIVER)->thread);
  }

 protected:
  KMO_ThreadBase* newThread(THR_TYPE type, thread_control_t* record, int index) override {
    if (type == THR_WORKER) return new ScriptedWorker(record, index, script);
    return KMO_ThreadController::newThread(type, record, index);
  }

 private:
  JobScript* script;
};

struct ReceivedResult {
  int code;
  int workerIndex;
  MetadataQueueItem item;
  SharedMetadataCacheItem metadata;
};

// The receiver's signals in the order they arrive on this thread.
class ResultLog : public QObject {
 public:
  explicit ResultLog(KMO_MetadataFetcherReceiver* receiver) {
    using R = KMO_MetadataFetcherReceiver;
    connect(receiver, &R::somethingWasRead, this,
            [this](int w, const MetadataQueueItem& i, SharedMetadataCacheItem m) { results.push_back({15, w, i, m}); },
            Qt::QueuedConnection);
    connect(receiver, &R::fileRetry, this,
            [this](int w, const MetadataQueueItem& i) { results.push_back({16, w, i, {}}); }, Qt::QueuedConnection);
    connect(receiver, &R::fileMissing, this,
            [this](int w, const MetadataQueueItem& i) { results.push_back({17, w, i, {}}); }, Qt::QueuedConnection);
    connect(receiver, &R::fastRetry, this,
            [this](int w, const MetadataQueueItem& i) { results.push_back({18, w, i, {}}); }, Qt::QueuedConnection);
  }

  // Until `count` results arrived, at most ms.
  bool waitForCount(size_t count, int ms = 10000) {
    return waitFor([&] { return results.size() >= count; }, ms);
  }

  std::vector<ReceivedResult> results;
};

// Until the record's activity has all of `bits`, at most ms.
inline bool waitForActivity(const thread_control_t* record, int bits, int ms = 10000) {
  return waitFor([&] { return (record->activity.load() & bits) == bits; }, ms);
}

}  // namespace kmo::test
