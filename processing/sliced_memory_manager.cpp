#include "processing/sliced_memory_manager.h"

#include <tbb/scalable_allocator.h>
#include <QDebug>

#include "rawlib/core/large_block.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t sliceAlignment = 32;

// The pool of a slice's byte size counted in units of S²/2: one pool per
// size, S²/2 → 0, S² → 1, 2·S² → 2, 4·S² → 3, 8·S² → 4, 16·S² → 5.
int poolOfUnits(int units) {
  switch (units) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    case 16:
      return 4;
    case 32:
      return 5;
    default:
      return -1;
  }
}

std::atomic<qint64> processSliceBytes{0};

std::size_t sliceBytes(int size, qint32 type) {
  return static_cast<std::size_t>(static_cast<quint32>(size) * static_cast<quint32>(size) *
                                  static_cast<quint32>(kmo_bytesPerPixel(type)));
}

}  // namespace

sliced_memory_manager::sliced_memory_manager(int size)
    : sliceSize(size), allocateBlock(&sliced_memory_manager::scalableBlock) {}

sliced_memory_manager::~sliced_memory_manager() {
  for (int p = 0; p < poolCount; ++p) clear_q(p);
}

// A slice of a 24-megapixel picture is megabytes; its first touch costs a
// page fault per 4 KB, which made the first picture after a start convert
// ten times slower than the next ones. Slices of a huge page or more start
// on a huge-page boundary, and their whole huge pages are marked for huge
// pages where the system grants them.
void* sliced_memory_manager::scalableBlock(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= corvid_huge_page) {
    void* p = scalable_aligned_malloc(bytes, corvid_huge_page);
    if (p) madvise(p, bytes & ~(corvid_huge_page - 1), MADV_HUGEPAGE);
    return p;
  }
#endif
  return scalable_aligned_malloc(bytes, sliceAlignment);
}

int sliced_memory_manager::poolFor(int size, qint32 type) const {
  const int bpp = kmo_bytesPerPixel(type);
  if (bpp == 0) return -1;
  // A full slice has S² pixels, a half slice S²/4.
  if (size == sliceSize) return poolOfUnits(2 * bpp);
  if (size == sliceSize / 2) return poolOfUnits(bpp / 2);
  return -1;
}

QVector<data_slice_t> sliced_memory_manager::allocate(int count, int size, KMO_PixelType type) {
  const int pool = poolFor(size, type);
  if (pool < 0) {
    qDebug() << "Request of wrong slices:" << count << size << type;
    return {};
  }
  return allocate_q(pool, count, size, type);
}

QVector<data_slice_t> sliced_memory_manager::allocate_q(int pool, int count, int size, KMO_PixelType type) {
  QVector<data_slice_t> result;
  if (pool < 0 || pool >= poolCount || count <= 0) return result;
  result.reserve(count);
  const std::size_t bytes = static_cast<std::size_t>(static_cast<quint32>(size) * static_cast<quint32>(size) *
                                                     static_cast<quint32>(kmo_bytesPerPixel(type)));
  QVector<data_slice_t>& records = pools[pool];
  for (int i = 0; i < records.size() && result.size() < count; ++i) {
    data_slice_t& r = records[i];
    if (r.state != SLICE_FREE) continue;
    // A record whose memory could not be allocated before gets another try,
    // so one failure does not leave the record empty for the processor's life.
    if (!r.data && (r.data = allocateBlock(bytes))) processSliceBytes += qint64(bytes);
    r.index = i;
    r.state = SLICE_USED;
    r.type = type;
    result.append(r);
  }
  while (result.size() < count) {
    data_slice_t r;
    r.state = SLICE_USED;
    r.type = type;
    r.size = size;
    r.index = records.size();
    r.data = allocateBlock(bytes);
    if (r.data) processSliceBytes += qint64(bytes);
    records.append(r);
    result.append(r);
  }
  return result;
}

void sliced_memory_manager::deallocate(const QVector<data_slice_t>& slices) {
  if (slices.isEmpty()) return;
  const data_slice_t& first = slices.first();
  if (first.size != sliceSize && first.size != sliceSize / 2) {
    qDebug() << "dealoc request of wrong slices:" << first.size << first.type;
    return;
  }
  const int pool = poolFor(first.size, first.type);
  if (pool >= 0) deallocate_q(slices, pool);
}

void sliced_memory_manager::deallocate_q(const QVector<data_slice_t>& slices, int pool) {
  if (pool < 0 || pool >= poolCount) return;
  QVector<data_slice_t>& records = pools[pool];
  for (const data_slice_t& s : slices)
    if (s.index >= 0 && s.index < records.size()) records[s.index].state = SLICE_FREE;
}

bool sliced_memory_manager::refill(data_slice_t& slice) {
  if (slice.data) return true;
  const int pool = poolFor(slice.size, slice.type);
  if (pool < 0 || slice.index < 0 || slice.index >= pools[pool].size()) return false;
  data_slice_t& record = pools[pool][slice.index];
  if (!record.data && (record.data = allocateBlock(sliceBytes(slice.size, slice.type))))
    processSliceBytes += qint64(sliceBytes(slice.size, slice.type));
  slice.data = record.data;
  return slice.data != nullptr;
}

void sliced_memory_manager::clear_q(int pool) {
  if (pool < 0 || pool >= poolCount) return;
  for (const data_slice_t& r : pools[pool])
    if (r.state != SLICE_EMPTY && r.data) {
      scalable_aligned_free(r.data);
      processSliceBytes -= poolSliceBytes(pool);
    }
  pools[pool].clear();
}

// Every slice of a pool has the pool's byte size, S²/2 times a power of
// two, whichever of its sides and types the record last served.
qint64 sliced_memory_manager::poolSliceBytes(int pool) const {
  return (qint64(sliceSize) * sliceSize / 2) << pool;
}

qint64 sliced_memory_manager::bytesHeld() const {
  qint64 bytes = 0;
  for (const QVector<data_slice_t>& pool : pools)
    for (const data_slice_t& r : pool)
      if (r.state != SLICE_EMPTY && r.data) bytes += poolSliceBytes(int(&pool - pools));
  return bytes;
}

qint64 sliced_memory_manager::processBytesHeld() { return processSliceBytes.load(); }
