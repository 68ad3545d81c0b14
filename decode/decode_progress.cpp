#include "decode/decode_progress.h"

void KMO_DecodeProgress::set(State s, int rows) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    rows_.store(rows, std::memory_order_release);
    state_.store(s, std::memory_order_release);
  }
  changed_.notify_all();
}

void KMO_DecodeProgress::publishHeader() {
  set(Rows, 0);
  if (onHeader) onHeader();
}

void KMO_DecodeProgress::publishRows(int rows, int height) {
  // Every row counts at once for a consumer that looks; one that sleeps is
  // woken every few rows, and by rows published several at once that pass
  // a multiple of the step (through the mutex, so that no wake is lost).
  const int before = rows_.exchange(rows, std::memory_order_acq_rel);
  if (rows / wakeStep == before / wakeStep && rows < height) return;
  { const std::lock_guard<std::mutex> hold(mutex_); }
  changed_.notify_all();
}

void KMO_DecodeProgress::finish(bool ok) {
  if (!running()) return;
  set(ok ? Done : Failed, rows_.load(std::memory_order_relaxed));
}

bool KMO_DecodeProgress::waitForHeader() {
  if (state() != Waiting) return state() != Failed;
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return state() != Waiting; });
  return state() != Failed;
}

bool KMO_DecodeProgress::waitForRow(int y) {
  const auto ready = [this, y] {
    const State s = state();
    return s == Done || s == Failed || rows_.load(std::memory_order_acquire) > y;
  };
  if (!ready()) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, ready);
  }
  return state() == Done || rows_.load(std::memory_order_acquire) > y;
}

bool KMO_DecodeProgress::waitForEnd() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return state() == Done || state() == Failed; });
  return state() == Done;
}
