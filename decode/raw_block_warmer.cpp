/*
 * Runs the raw library's block warming as one task in a TBB group, with stop_ as the shared signal
 * to end early and running_, under the mutex, barring a second task.
 */
#include "decode/raw_block_warmer.h"

#include <QDebug>

#include "rawlib/core/large_block.h"

// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/task_group.h>
#pragma pop_macro("emit")

struct KMO_RawBlockWarmer::Workers {
  tbb::task_group group;
};

KMO_RawBlockWarmer::KMO_RawBlockWarmer() : workers_(std::make_unique<Workers>()) {}

KMO_RawBlockWarmer::~KMO_RawBlockWarmer() {
  // The task uses this object's members, so it must have ended before they go.
  stop();
  wait();
}

void KMO_RawBlockWarmer::start() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    // A run already asked to stop stays stopped: stop_ is cleared only for a new one.
    if (running_) return;
    running_ = true;
    stop_.store(false);
  }
  workers_->group.run([this] {
    const size_t made = corvid_warm_large_blocks(&stop_);
    qDebug() << "Raw cache: memory for the next decode made ready," << (made >> 20) << "MB";
    const std::lock_guard<std::mutex> hold(mutex_);
    running_ = false;
  });
}

void KMO_RawBlockWarmer::stop() { stop_.store(true); }

void KMO_RawBlockWarmer::wait() { workers_->group.wait(); }
