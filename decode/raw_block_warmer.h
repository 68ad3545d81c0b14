#pragma once
// Memory made ready for the raw image cache's next decode. A decode into a
// new slot, and its scratch, ask for tens of megabytes whose pages are faulted
// in on first touch; on a virtual machine that costs as much as decoding the
// file. Once every decode has ended and the page shown has had its frame,
// blocks of the sizes the latest decodes asked for are brought in on a worker
// and kept by the raw library; a decode that starts meanwhile stops it.
#include <atomic>
#include <memory>
#include <mutex>

class KMO_RawBlockWarmer {
 public:
  KMO_RawBlockWarmer();
  // Stops the work and waits for it.
  ~KMO_RawBlockWarmer();
  KMO_RawBlockWarmer(const KMO_RawBlockWarmer&) = delete;
  KMO_RawBlockWarmer& operator=(const KMO_RawBlockWarmer&) = delete;

  // Starts bringing blocks in on a worker, unless that already runs.
  void start();
  // Asks the work under way to end at its next huge page; does not wait.
  void stop();
  // Waits until no work runs.
  void wait();

  // How long after the last decode ends the cache starts the work.
  static constexpr int delayMs = 250;

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  bool running_ = false;
  struct Workers;
  std::unique_ptr<Workers> workers_;
};
