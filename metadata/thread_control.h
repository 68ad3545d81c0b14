#pragma once
// The kinds of pipeline thread, the control record of one thread and the
// three process-wide queues that feed them. Control commands travel in the
// same queues as the work, so that a thread blocked on an empty queue wakes
// up and looks at its control state.
#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>

#include <atomic>
#include <cstddef>

// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_queue.h>
#pragma pop_macro("emit")

#include "metadata/thumb_fetcher_data.h"
#include "metadata/thumbs_db_cache_params.h"

class KMO_ThreadBase;

// The kind of a pipeline thread; the values are bits, combined into masks.
enum THR_TYPE : unsigned int {
  THR_DB_WRITER = 1,  // KMO_ThumbDBWriterThread, pops thumbWriterQueue
  THR_WORKER = 2,     // KMO_MetadataFetcherWorker, pops metadataFetcherQueue
  THR_RECEIVER = 4,   // KMO_MetadataFetcherReceiver, pops metadataReturnQueue
};

// The first field of every queue record: one numbering across the queues.
// 6 is a metadata job, 7 to 14 database requests, 15 to 18 worker results.
// The same values serve as thread_control_t::state.
enum : qint32 {
  THR_RESUME = 0,  // wake-up after resume; state: running
  THR_PAUSE = 1,   // wake-up after pause; state: paused
  THR_STOP = 2,    // wake-up after stop; state: stopped or parked
  THR_EXIT = 4,    // the popping thread ends its loop; state: exit requested
};

// Bits of thread_control_t::activity.
enum : int {
  THR_BUSY = 1,      // processing an item
  THR_CLEANUP = 2,   // the writer is cleaning the database up
  THR_IN_GATE = 4,   // waiting in the state gate
};

// How many threads of a kind the controller makes room for; a count of 0
// or less stands for the number of worker slots.
struct thread_def_t {
  THR_TYPE kind;
  int count;
};
inline constexpr thread_def_t kThreadDefs[] = {
    {THR_DB_WRITER, 1},
    {THR_WORKER, 0},
    {THR_RECEIVER, 1},
};

// What the controller needs of a queue, whatever its record.
class kmo_thread_queue {
 public:
  virtual ~kmo_thread_queue() = default;
  // Drops the items waiting in the queue.
  virtual void clear() = 0;
  // Items waiting, less the threads blocked on the empty queue.
  virtual std::ptrdiff_t size() const = 0;
};

// An unbounded oneTBB queue with a blocking pop: a push never blocks. The
// queue's own clear may not run while other threads push or pop (it resets
// the tickets of threads blocked in pop, which then never wake), so clearing
// here drains the queue item by item.
template <class T>
class kmo_record_queue final : public kmo_thread_queue {
 public:
  void push(const T& item) { queue_.push(item); }
  void pop(T& item) { queue_.pop(item); }
  bool try_pop(T& item) { return queue_.try_pop(item); }
  void clear() override {
    T dropped;
    while (queue_.try_pop(dropped)) {
    }
  }
  std::ptrdiff_t size() const override { return queue_.size(); }
  // Pushes `copies` copies of item, after dropping what waits when
  // clearFirst is true.
  void pushCopies(const T& item, bool clearFirst, int copies) {
    if (clearFirst) clear();
    for (int i = 0; i < copies; ++i) queue_.push(item);
  }

 private:
  tbb::concurrent_bounded_queue<T> queue_;
};

typedef kmo_record_queue<ThumbsDBCache_params> ThumbWriterQueue;
typedef kmo_record_queue<ThumbFetcherInputData> MetadataFetcherQueue;
typedef kmo_record_queue<ThumbFetcherReturnedData> MetadataReturnQueue;

// The three queues exist for the whole run and are never destroyed, so that
// a thread that outlives the closing sequence never pops from a freed queue.
extern ThumbWriterQueue& thumbWriterQueue;
extern MetadataFetcherQueue& metadataFetcherQueue;
extern MetadataReturnQueue& metadataReturnQueue;

// One per thread; made by the controller's makeThread.
struct thread_control_t {
  THR_TYPE type = THR_DB_WRITER;
  QMutex mutex;          // guards the writes of state
  QWaitCondition cond;   // where a parked, paused or stopped thread waits
  // 0 running, 1 paused, 2 stopped or parked, 4 exit requested. Written only
  // with mutex held, each write followed by waking all waiters of cond;
  // atomic so that a thread may glance at it without the lock.
  std::atomic<int> state{THR_RESUME};
  std::atomic<int> activity{0};  // THR_BUSY, THR_CLEANUP, THR_IN_GATE
  // 0 after a stop, 1 after a resume: a decode in progress gives up at 0.
  std::atomic<int> runFlag{1};
  KMO_ThreadBase* thread = nullptr;  // none for a kind without a class
  quint64 waitMs = 5000;             // one slice of a wait in the state gate
  kmo_thread_queue* inputQueue = nullptr;
  kmo_thread_queue* outputQueue = nullptr;

  // Writes state under the mutex and wakes every waiter.
  void setState(int value);
};
