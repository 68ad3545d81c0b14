#pragma once
// The H.265 decoder engine: a pool of decoder threads, each with its own
// decoder, fed through three request queues chosen by priority and size.
#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>

#include "decode/k265_prio.h"

class KMO_H265_Engine_Thread;

// One entry of the thread table.
struct kmo_h265_slot_t {
  std::atomic<KMO_H265_Engine_Thread*> thread{nullptr};
  std::atomic<int> load{0};  // requests in that thread's decoder
};

class KMO_H265_Engine : public QObject {
 public:
  KMO_H265_Engine(int pool1DecoderThreads, int pool2DecoderThreads, int pool2Size, int pool3Size,
                  int startThreshold, QObject* parent = nullptr);
  // Breaks off the threads, waits a bounded time for them and frees those
  // that ended.
  ~KMO_H265_Engine() override;

  // The engine constructed last, or null.
  static KMO_H265_Engine* instance();
  // The queue of a request, starting threads as its load asks.
  static int jobIndex(K265_prio_t priority, int itemCount);
  // Whether some thread that has not been stopped serves a queue.
  bool serves(int queueIndex) const;

  // Stops every thread: each leaves at its next check; returns at once.
  void breakAll();
  // Breaks off, waits up to waitMs for the threads, and terminates only
  // those still running, with a log line each.
  void terminateAll(int waitMs = 2000);

  int slotCount() const { return slotCount_; }
  kmo_h265_slot_t& slot(int index) { return slots_[index]; }

  const int pool1DecoderThreads;
  const int pool2DecoderThreads;
  const int pool2Size;
  const int pool3Size;
  const int startThreshold;

 private:
  int chooseQueue(K265_prio_t priority, int itemCount);
  void startThread(int slotIndex, int queueIndex, int decoderThreads);
  // Waits for every started thread up to the time given; true when all ended.
  bool waitThreads(int waitMs);
  void drainQueues();

  int slotCount_;
  std::unique_ptr<kmo_h265_slot_t[]> slots_;
  std::mutex startLock_;  // thread creation happens once per slot
};
