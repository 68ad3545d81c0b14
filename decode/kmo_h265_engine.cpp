/*
 * Maps a priority and item count to one of three shared request queues and starts decoder threads
 * for them lazily, in a fixed slot table. Slot 0 serves queue 0, the next pool2Size slots queue 1
 * and the rest queue 2. Threads report their load through their slot, which decides whether
 * another one is started. Shutdown clears the run flags, wakes the threads with quit requests,
 * waits for them and then drains the queues.
 */
#include "decode/kmo_h265_engine.h"

#include <QDebug>
#include <QString>

#include "decode/h265_feeding.h"
#include "decode/kmo_de265_request.h"
#include "decode/kmo_h265_engine_thread.h"

namespace {

std::atomic<KMO_H265_Engine*> currentEngine{nullptr};

constexpr int kDestructionWaitMs = 5000;

}  // namespace

// The sizes are clamped to zero before slotCount_ adds them up, and slots_ is allocated from
// slotCount_, so these members must stay declared in this order.
KMO_H265_Engine::KMO_H265_Engine(int pool1, int pool2, int size2, int size3, int threshold, QObject* parent)
    : QObject(parent),
      pool1DecoderThreads(pool1),
      pool2DecoderThreads(pool2),
      pool2Size(std::max(size2, 0)),
      pool3Size(std::max(size3, 0)),
      startThreshold(threshold),
      slotCount_(pool2Size + pool3Size + 1),
      slots_(new kmo_h265_slot_t[size_t(slotCount_)]) {
  requests_queue();
  currentEngine.store(this);
}

KMO_H265_Engine::~KMO_H265_Engine() {
  breakAll();
  waitThreads(kDestructionWaitMs);
  for (int i = 0; i < slotCount_; ++i) {
    KMO_H265_Engine_Thread* thread = slots_[i].thread.load();
    if (!thread) continue;
    if (thread->hasEnded()) {
      thread->join();
      delete thread;
    } else {
      qWarning() << "H265 decoder thread at slot" << i << "did not end; left running";
    }
  }
  drainQueues();
  KMO_H265_Engine* self = this;
  // Clears the pointer only if it still names this engine; one constructed later stays current.
  currentEngine.compare_exchange_strong(self, nullptr);
}

KMO_H265_Engine* KMO_H265_Engine::instance() { return currentEngine.load(); }

// With pool2Size 4 and pool3Size 2, queue 1 covers slots 1 to 4 and queue 2 slots 5 and 6. An
// empty pool or one with no thread started gives false.
bool KMO_H265_Engine::serves(int queueIndex) const {
  int first = 0, count = 1;
  if (queueIndex == 1) first = 1, count = pool2Size;
  if (queueIndex == 2) first = 1 + pool2Size, count = pool3Size;
  for (int i = first; i < first + count; ++i) {
    const KMO_H265_Engine_Thread* thread = slots_[i].thread.load();
    if (thread && thread->running.load()) return true;
  }
  return false;
}

void KMO_H265_Engine::startThread(int slotIndex, int queueIndex, int decoderThreads) {
  auto* thread = new KMO_H265_Engine_Thread(this, queueIndex, decoderThreads, &slots_[slotIndex].load);
  slots_[slotIndex].thread.store(thread);
  thread->start(QThread::InheritPriority);
}

int KMO_H265_Engine::jobIndex(K265_prio_t priority, int itemCount) {
  KMO_H265_Engine* engine = instance();
  if (!engine || engine->slotCount_ == 0) return 0;
  return engine->chooseQueue(priority, itemCount);
}

// The lock spans both the check of a slot and its filling, so two callers cannot start a thread in
// the same slot.
int KMO_H265_Engine::chooseQueue(K265_prio_t priority, int itemCount) {
  std::lock_guard<std::mutex> hold(startLock_);
  if (priority == K265_PRIO_DISPLAY) {
    if (!slots_[0].thread.load()) {
      startThread(0, 0, pool1DecoderThreads);
      qDebug() << "Started P1 HEIC decoder with " << pool1DecoderThreads << "threads";
    }
    return 0;
  }
  // With pool2Size 4, a background request of 3 items goes to queue 2 and one of 4 items to queue
  // 1.
  const int queue = priority == K265_PRIO_BACKGROUND && pool2Size > itemCount ? 2 : 1;
  const int first = queue == 1 ? 1 : 1 + pool2Size;
  const int count = queue == 1 ? pool2Size : pool3Size;
  const int workers = queue == 1 ? pool2DecoderThreads : 1;
  if (count == 0) return queue;
  const QString name = QStringLiteral("P%1").arg(queue);
  if (!slots_[first].thread.load()) {
    // A threshold of 2 in a pool of 6 starts 2 threads at first; zero or less starts all 6.
    const int base = startThreshold > 0 ? std::min(startThreshold, count) : count;
    for (int i = 0; i < base; ++i) startThread(first + i, queue, workers);
    qDebug() << "Started" << base << "base threads" << name << "HEIC decoder with " << workers << "threads";
    return queue;
  }
  int smallest = INT_MAX, freeSlot = -1;
  for (int i = first; i < first + count; ++i) {
    if (slots_[i].thread.load()) smallest = std::min(smallest, slots_[i].load.load());
    else if (freeSlot < 0) freeSlot = i;
  }
  // Grows by one thread only when even the least loaded has reached the threshold: with a
  // threshold of 1, loads 1 and 1 start another, loads 1 and 0 do not.
  if (freeSlot < 0 || smallest < startThreshold) return queue;
  startThread(freeSlot, queue, workers);
  qDebug() << "Started additional " << name << "HEIC decoder with " << workers << "threads" << "at slot" << freeSlot;
  return queue;
}

void KMO_H265_Engine::breakAll() {
  int perQueue[3] = {0, 0, 0};
  for (int i = 0; i < slotCount_; ++i) {
    KMO_H265_Engine_Thread* thread = slots_[i].thread.load();
    if (!thread) continue;
    // Flags are cleared before any quit request is queued, so a thread woken by one already sees
    // that it must leave.
    thread->running.store(0);
    ++perQueue[i == 0 ? 0 : i <= pool2Size ? 1 : 2];
  }
  for (int q = 0; q < 3; ++q) {
    // One quit request per thread, since a thread blocked on an empty queue does not see its flag.
    for (int k = 0; k < perQueue[q]; ++k) {
      auto* quit = new kmo_de265_request_t;
      {
        std::lock_guard<std::mutex> hold(quit->lock);
        quit->kind = K265_KIND_QUIT;
        quit->owner = this;
        quit->queueIndex = q;
      }
      requests_queue()[q].push(quit);
    }
  }
}

// All threads share one deadline. Once it has passed, the remaining ones are still checked, with a
// zero wait.
bool KMO_H265_Engine::waitThreads(int waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  bool all = true;
  for (int i = 0; i < slotCount_; ++i) {
    KMO_H265_Engine_Thread* thread = slots_[i].thread.load();
    if (!thread) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!thread->ended(int(std::max<long long>(left.count(), 0)))) all = false;
  }
  return all;
}

void KMO_H265_Engine::terminateAll(int waitMs) {
  breakAll();
  if (waitThreads(waitMs)) return;
  for (int i = 0; i < slotCount_; ++i) {
    KMO_H265_Engine_Thread* thread = slots_[i].thread.load();
    if (!thread || thread->hasEnded()) continue;
    qWarning() << "Terminating H265 decoder thread at slot" << i << "that did not end in" << waitMs << "ms";
    thread->terminate();
  }
}

void KMO_H265_Engine::drainQueues() {
  // Requests no thread will take any more: quit requests of this engine go,
  // the others end failed so their callers stop waiting.
  for (int q = 0; q < 3; ++q) {
    std::vector<kmo_de265_request_t*> keep;
    kmo_de265_request_t* request = nullptr;
    while (requests_queue()[q].try_pop(request)) {
      int kind;
      const KMO_H265_Engine* owner;
      {
        std::lock_guard<std::mutex> hold(request->lock);
        kind = request->kind;
        owner = request->owner;
      }
      if (kind == K265_KIND_QUIT && owner != this) keep.push_back(request);
      else if (kind == K265_KIND_QUIT) kmo265_request_release(request);
      else kmo265_finish_request(request, K265_STATUS_FAILED);
    }
    // Put back only after the queue is empty; pushing inside the loop would pop the same requests
    // forever.
    for (kmo_de265_request_t* r : keep) requests_queue()[q].push(r);
  }
}
