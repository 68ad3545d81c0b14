/*
 * Keeps one control record per thread in slots grouped by kind, and steers the threads through
 * three channels: the record's state, which can hold them in their gate, its run flag, which is
 * lowered to cut work short, and command items in the kind's queue. Threads of a kind share one
 * input queue, and the workers' output queue is the receiver's input. startThreads sets the count
 * that stopping and resuming later go by. To end threads, exitThreads must come before
 * joinThreads, which waits, frees and empties the slots.
 */
#include "metadata/kmo_thread_controller.h"

#include <QDeadlineTimer>
#include <QDebug>

#include "metadata/kmo_metadata_fetcher_receiver.h"
#include "metadata/kmo_metadata_fetcher_worker.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "vocab/qt_calendars.h"

namespace {

// The time the destructor gives threads that the closing sequence left
// running.
constexpr int kDestructorJoinMs = 2000;

bool inMask(THR_TYPE kind, unsigned int mask) { return (unsigned(kind) & mask) != 0; }

}  // namespace

KMO_ThreadController::KMO_ThreadController(int workerSlots, QObject* parent) : QObject(parent) {
  for (const thread_def_t& def : kThreadDefs) {
    const int n = def.count > 0 ? def.count : workerSlots;
    std::vector<thread_control_t*>& kindSlots = threads[def.kind];
    kindSlots.assign(size_t(qMax(0, n)), nullptr);
    // A kind with a single slot starts here, including one without a fixed count when workerSlots
    // is 1. During construction newThread resolves to this class's version, even in a derived
    // controller.
    if (n == 1) kindSlots[0] = makeThread(def.kind, 0, true);
  }
}

KMO_ThreadController::~KMO_ThreadController() {
  unsigned int running = 0;
  for (const auto& kind : threads)
    for (thread_control_t* record : kind.second)
      if (record && record->thread) running |= kind.first;
  if (!running) return;
  exitThreads(running);
  joinThreads(running, kDestructorJoinMs);
}

kmo_thread_queue* KMO_ThreadController::threadInputQueue(THR_TYPE type) {
  switch (type) {
    case THR_DB_WRITER:
      return &thumbWriterQueue;
    case THR_WORKER:
      return &metadataFetcherQueue;
    case THR_RECEIVER:
      return &metadataReturnQueue;
  }
  return nullptr;
}

kmo_thread_queue* KMO_ThreadController::threadOutputQueue(THR_TYPE type) {
  return type == THR_WORKER ? &metadataReturnQueue : nullptr;
}

thread_control_t* KMO_ThreadController::threadSlot(THR_TYPE type, int index) const {
  auto it = threads.find(type);
  if (it == threads.end() || index < 0 || size_t(index) >= it->second.size()) return nullptr;
  return it->second[size_t(index)];
}

int KMO_ThreadController::slotCount(THR_TYPE type) const {
  auto it = threads.find(type);
  return it == threads.end() ? 0 : int(it->second.size());
}

KMO_ThreadBase* KMO_ThreadController::newThread(THR_TYPE type, thread_control_t* record, int index) {
  // The threads have no parent: only the controller frees them, and only
  // once they have ended.
  switch (type) {
    case THR_DB_WRITER:
      return new KMO_ThumbDBWriterThread(record);
    case THR_WORKER:
      return new KMO_MetadataFetcherWorker(record, index);
    case THR_RECEIVER:
      return new KMO_MetadataFetcherReceiver(record);
  }
  return nullptr;
}

thread_control_t* KMO_ThreadController::makeThread(THR_TYPE type, int index, bool start) {
  auto* record = new thread_control_t;
  record->type = type;
  // The record is complete before newThread runs, because the writer starts in its constructor and
  // its loop reads inputQueue straight away.
  record->inputQueue = threadInputQueue(type);
  record->outputQueue = threadOutputQueue(type);
  const bool firstWorker = type == THR_WORKER && index == 0;
  // The workers format file dates.
  if (type == THR_WORKER) prepareQtCalendars();
  if (firstWorker) qDebug() << "creating FetcherWorker tid=0";
  record->thread = newThread(type, record, index);
  if (firstWorker) qDebug() << "created FetcherWorker tid0";
  if (start && record->thread) record->thread->start(QThread::InheritPriority);
  return record;
}

void KMO_ThreadController::startThreads(THR_TYPE type, int count) {
  auto it = threads.find(type);
  if (it == threads.end()) return;
  std::vector<thread_control_t*>& kindSlots = it->second;
  size_t i = 0;
  // With 8 slots and a count of 3, slots 0 to 2 are resumed or created, and existing threads in 3
  // to 7 get THR_STOP.
  for (; int(i) < count && i < kindSlots.size(); ++i) {
    if (kindSlots[i] && kindSlots[i]->thread)
      kindSlots[i]->setState(THR_RESUME);
    else
      kindSlots[i] = makeThread(type, int(i), true);
  }
  // Surplus threads are parked, never destroyed.
  for (; i < kindSlots.size(); ++i)
    if (kindSlots[i] && kindSlots[i]->thread) kindSlots[i]->setState(THR_STOP);
  requested[type] = count;
}

// The state is written before the run flag drops, so that a worker whose
// decode gives up at the cleared flag already sees the stop and drops the
// cut-short result.
void KMO_ThreadController::actOnThread(thread_control_t* record, int command, bool stop) {
  record->setState(command);
  if (stop) {
    record->thread->stopHook();
    record->runFlag.store(0);
  }
  // The item gets a thread that waits for work out of its queue and on to the gate.
  record->thread->pushCommand(command, false, 1);
}

void KMO_ThreadController::stopOrPause(unsigned int mask, bool stop) {
  const int command = stop ? THR_STOP : THR_PAUSE;
  for (auto& kind : threads) {
    if (!inMask(kind.first, mask)) continue;
    const int wanted = requestedThreads(kind.first);
    for (size_t i = 0; i < kind.second.size(); ++i) {
      thread_control_t* record = kind.second[i];
      if (!record || !record->thread) continue;
      // Beyond the requested count only running threads are reached:
      // parked ones stay parked.
      if (int(i) >= wanted && record->state.load() > 0) continue;
      actOnThread(record, command, stop);
    }
  }
}

void KMO_ThreadController::resumeThreads(unsigned int mask) {
  for (auto& kind : threads) {
    if (!inMask(kind.first, mask)) continue;
    // A kind that startThreads has not been called for counts as 0 here, so none of its threads is
    // resumed.
    const int wanted = requestedThreads(kind.first);
    for (size_t i = 0; i < kind.second.size() && int(i) < wanted; ++i) {
      thread_control_t* record = kind.second[i];
      if (!record || !record->thread) continue;
      record->thread->resumeHook();
      // Flag before state: a thread that THR_RESUME lets through the gate must find the flag
      // raised, or its work could be cut short at once.
      record->runFlag.store(1);
      record->thread->pushCommand(THR_RESUME, false, 1);
      record->setState(THR_RESUME);
    }
  }
}

void KMO_ThreadController::exitThreads(unsigned int mask) {
  for (auto& kind : threads) {
    if (!inMask(kind.first, mask)) continue;
    bool first = true;
    for (thread_control_t* record : kind.second) {
      if (!record || !record->thread) continue;
      // The first exit item clears the kind's queue, so pending work is
      // dropped and the exit items are not stuck behind it.
      record->thread->pushCommand(THR_EXIT, first, 1);
      // Clearing again would remove the exit item just pushed for the previous thread: three
      // threads need three items in the queue.
      first = false;
      record->setState(THR_EXIT);
    }
  }
}

int KMO_ThreadController::joinThreads(unsigned int mask, int ms) {
  // One deadline serves all threads: if the first takes 1500 of 2000 ms, the rest share the
  // remaining 500.
  const QDeadlineTimer deadline(ms);
  for (auto& kind : threads) {
    if (!inMask(kind.first, mask)) continue;
    for (thread_control_t* record : kind.second) {
      if (!record || !record->thread) continue;
      // All threads are told to give up before any is waited for, so they wind down side by side
      // within the deadline.
      record->thread->stopHook();
      record->runFlag.store(0);
    }
  }
  int left = 0;
  for (auto& kind : threads) {
    if (!inMask(kind.first, mask)) continue;
    // Counted per kind, since the kind's threads share a queue: while one is still running, its
    // exit item must not be cleared.
    int kindLeft = 0;
    for (size_t i = 0; i < kind.second.size(); ++i) {
      thread_control_t*& record = kind.second[i];
      if (!record || !record->thread) continue;
      if (!record->thread->join(deadline)) {
        qWarning() << "Thread of kind" << unsigned(kind.first) << "in slot" << i << "did not end within" << ms
                   << "ms";
        ++kindLeft;
        continue;
      }
      // The thread goes first because it points to the record. Nulling the slot lets startThreads
      // fill it again. A thread that missed the deadline keeps both objects, as a running QThread
      // must not be deleted.
      delete record->thread;
      delete record;
      record = nullptr;
    }
    // Exit items of threads that ended in their gate stay behind: they
    // would end the next thread of the kind at once.
    if (kindLeft == 0 && threadInputQueue(kind.first)) threadInputQueue(kind.first)->clear();
    left += kindLeft;
  }
  return left;
}

// A snapshot that may be stale at once. Waiting in the gate does not count, and a writer in
// cleanup, which has both THR_BUSY and THR_CLEANUP set, counts once.
int KMO_ThreadController::countActiveThreads(THR_TYPE type) const {
  auto it = threads.find(type);
  if (it == threads.end()) return 0;
  int active = 0;
  for (thread_control_t* record : it->second)
    if (record && record->thread && (record->activity.load(std::memory_order_relaxed) & (THR_BUSY | THR_CLEANUP))) ++active;
  return active;
}
