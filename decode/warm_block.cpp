#include "decode/warm_block.h"

#include <cstdlib>

// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/task_group.h>
#pragma pop_macro("emit")

namespace {

constexpr size_t kPage = 4096;

}  // namespace

struct KMO_WarmBlock::Workers {
  tbb::task_group group;
};

KMO_WarmBlock::KMO_WarmBlock() : workers_(std::make_unique<Workers>()) {}

KMO_WarmBlock::~KMO_WarmBlock() {
  wait();
  std::free(block_);
}

void KMO_WarmBlock::prepare(quint32 capacity) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (block_ || making_ || capacity < minimumBytes) return;
    making_ = true;
  }
  workers_->group.run([this, capacity] {
    auto* made = static_cast<unsigned char*>(std::malloc(capacity));
    // One write a page brings each page in (a whole 2 MB page where the
    // allocator asks for huge pages).
    if (made)
      for (size_t at = 0; at < capacity; at += kPage) made[at] = 0;
    const std::lock_guard<std::mutex> hold(mutex_);
    making_ = false;
    if (!made) return;
    if (block_) {
      std::free(made);
      return;
    }
    block_ = made;
    capacity_ = capacity;
  });
}

bool KMO_WarmBlock::giveTo(unaligned_data_t& bitmap) {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (!block_ || (bitmap.memory && bitmap.capacity >= capacity_)) return false;
  std::free(bitmap.memory);
  bitmap.memory = block_;
  bitmap.data = static_cast<quint8*>(block_);
  bitmap.capacity = capacity_;
  block_ = nullptr;
  capacity_ = 0;
  return true;
}

void KMO_WarmBlock::wait() { workers_->group.wait(); }

quint32 KMO_WarmBlock::heldCapacity() {
  const std::lock_guard<std::mutex> hold(mutex_);
  return block_ ? capacity_ : 0;
}
