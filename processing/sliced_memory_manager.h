#pragma once
// The allocator of a processor's slice memory. Every slice ever allocated is
// kept in one of six pools by byte size and handed out again when free, so
// that the next file of the same camera allocates nothing. Memory goes back
// to the system only when a pool is cleared (at the latest when the manager
// ends). Used from one thread at a time; no locks.
#include <QVector>
#include <atomic>
#include <cstddef>

#include "processing/data_slice.h"

class sliced_memory_manager {
 public:
  // Allocates one block of slice memory, 32-byte aligned; null on failure.
  using block_allocator_t = void* (*)(std::size_t bytes);

  static constexpr int poolCount = 6;

  QVector<data_slice_t> pools[poolCount];
  qint32 sliceSize;  // the full slice side S; half slices have side S/2
  // The allocator of new blocks (the scalable allocator); replaceable so
  // that a test can make allocations fail. Blocks are freed with the
  // scalable allocator.
  block_allocator_t allocateBlock;

  explicit sliced_memory_manager(int sliceSize = 1024);
  ~sliced_memory_manager();
  sliced_memory_manager(const sliced_memory_manager&) = delete;
  sliced_memory_manager& operator=(const sliced_memory_manager&) = delete;

  // The pool for a side and type, or -1 when the side is not S or S/2 or
  // the type is not a pixel type.
  int poolFor(int size, qint32 type) const;

  // `count` slices of side `size` and type `type` from the matching pool; a
  // wrong side or type gives an empty vector and a debug line. A slice
  // whose memory could not be allocated has null data.
  QVector<data_slice_t> allocate(int count, int size, KMO_PixelType type);
  QVector<data_slice_t> allocate_q(int pool, int count, int size, KMO_PixelType type);
  // Returns the slices to the pool of the first slice's side and type.
  void deallocate(const QVector<data_slice_t>& slices);
  void deallocate_q(const QVector<data_slice_t>& slices, int pool);
  // Gives a handed-out slice without memory another allocation, in its pool
  // record too; true when the slice now has memory.
  bool refill(data_slice_t& slice);
  // Frees the memory of every record of the pool and empties it.
  void clear_q(int pool);

  // The scalable allocator's aligned allocation (the default allocator).
  static void* scalableBlock(std::size_t bytes);

  // The slice memory this manager holds, in use or free in its pools.
  qint64 bytesHeld() const;
  // The slice memory every manager of the process holds.
  static qint64 processBytesHeld();

 private:
  qint64 poolSliceBytes(int pool) const;
};
