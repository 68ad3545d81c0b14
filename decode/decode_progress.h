#pragma once
// The rows of a reader's decode as they finish, for a consumer on another
// thread that works on the finished rows while the rows below decode. The
// reader publishes the image's header (geometry and metadata set, pixel
// memory in place), then its rows in order, then the end; the consumer waits
// for what it needs. Everything the reader wrote before a publication is
// seen by a consumer that waited for it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class KMO_DecodeProgress {
 public:
  enum State { Waiting = 0, Rows = 1, Done = 2, Failed = 3 };

  // The reader's side.
  void publishHeader();
  // `rows` rows from the top are final (more than before); wakes a
  // consumer whenever the count reaches or passes a multiple of `wakeStep`,
  // and at the last.
  void publishRows(int rows, int height);
  void finish(bool ok);

  // The consumer's side: waits until the header is published or the decode
  // ended without one. True when the rows can be waited for.
  bool waitForHeader();
  // Waits until row `y` is final; false when the decode ended before it.
  bool waitForRow(int y);
  // Waits until the decode has ended; true when every row decoded.
  bool waitForEnd();
  State state() const { return state_.load(std::memory_order_acquire); }
  // The consumer follows the decode while it runs: a decode that has ended
  // is read whole by its owner as usual.
  bool running() const {
    const State s = state();
    return s == Waiting || s == Rows;
  }

  static constexpr int wakeStep = 16;
  // Called on the reader's thread right after the header is published; set
  // by the reader before it decodes.
  std::function<void()> onHeader;

 private:
  void set(State s, int rows);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<State> state_{Waiting};
  std::atomic<int> rows_{0};
};
