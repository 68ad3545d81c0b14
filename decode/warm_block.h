#pragma once
// One pixel block made ahead, with every page already touched, for the next
// decode into a slot whose own block is missing or too small. A new block's
// first touches are page faults, and on a loaded or virtual machine a
// 24-megapixel image's block costs more to fault in than to decode into:
// the block is made on a worker while nothing waits for it, so that the
// decode that takes it writes to memory that is there.
#include <QtGlobal>

#include <memory>
#include <mutex>

#include "decode/unaligned_data.h"

class KMO_WarmBlock {
 public:
  KMO_WarmBlock();
  // Waits for a block being made, then frees the block held.
  ~KMO_WarmBlock();
  KMO_WarmBlock(const KMO_WarmBlock&) = delete;
  KMO_WarmBlock& operator=(const KMO_WarmBlock&) = delete;

  // Starts making a block of `capacity` bytes on a worker, unless a block
  // is held or being made, or the size is below `minimumBytes`.
  void prepare(quint32 capacity);
  // Hands the block held to `bitmap` when it is larger than the bitmap's own
  // (which is freed; the geometry stays). False when none fits.
  bool giveTo(unaligned_data_t& bitmap);
  // Waits until no block is being made.
  void wait();
  // The capacity of the block held; 0 when none is.
  quint32 heldCapacity();

  static constexpr quint32 minimumBytes = 8u << 20;

 private:
  std::mutex mutex_;
  void* block_ = nullptr;
  quint32 capacity_ = 0;
  bool making_ = false;
  struct Workers;
  std::unique_ptr<Workers> workers_;
};
