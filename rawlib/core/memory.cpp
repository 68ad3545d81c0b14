// Corvid tracked memory. Every buffer the parsers and loaders
// keep goes through these so that recycle and the destructor free whatever an
// exception left behind.
#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/large_block.h"

namespace {
// size + extra without wrapping: the allocation arithmetic must not
// overflow. An impossible size is an allocation failure (kind 1).
// The slot table is shared by loaders that decode parts of an image on
// several threads.
std::mutex& table_lock() {
  static std::mutex m;
  return m;
}

// The reason names the request, items times size when it came in two parts.
[[noreturn]] void out_of_memory(size_t count, size_t size = 1) {
  if (size == 1) corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "no memory for %zu bytes", count);
  corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "no memory for %zu x %zu bytes", count, size);
}

size_t padded_size(size_t size, size_t extra) {
  if (size > SIZE_MAX - extra) out_of_memory(size);
  return size + extra;
}

constexpr size_t kLargeBlock = size_t(8) << 20;

}  // namespace

// Raw and image buffers are tens of megabytes, and a fresh block of that
// size costs one page fault per 4 KB on first touch: for a 48 MB frame more
// time than decoding it. Blocks of kLargeBlock and up are aligned to the 2 MB
// huge-page size and marked for huge pages, which cuts the faults five
// hundredfold where the system grants them; elsewhere they behave as before.
// A kept block that fits the request is handed out first (the smallest
// such), so that its pages are not faulted in again.
//
// Each large block is a mapping of its own, never a piece of the C
// library's heaps: frames of many sizes come and go while a folder is paged,
// and once the C library's mapping threshold has followed a freed frame up
// (to 32 MB), the smaller frames after it would be cut from its heaps, whose
// freed room it keeps and which then grow page after page. A mapping
// released goes back to the system (or to the keep below).
namespace {

struct kept_block_t {
  void* block;
  size_t bytes;
};

// The blocks kept, the latest last, and every large block mapped with its
// length. Made once and never destroyed: objects released during the
// program's exit may still give blocks back.
struct kept_blocks_t {
  std::mutex lock;
  std::vector<kept_block_t> blocks;
  size_t bytes = 0;
  // The sizes of the latest large requests, each once, the latest last:
  // what the next decode will most likely ask for again.
  std::vector<size_t> asked;
  std::unordered_map<void*, size_t> mapped;
};

constexpr size_t kAskedSizes = 8;
constexpr size_t kPage = 4096;

kept_blocks_t& kept_blocks() {
  static kept_blocks_t* kept = new kept_blocks_t;
  return *kept;
}

// The smallest block of `blocks` not yet `taken` that fits `bytes`, or
// blocks.size() when none does.
size_t best_fit(const std::vector<kept_block_t>& blocks, size_t bytes,
                const std::vector<bool>* taken = nullptr) {
  size_t best = blocks.size();
  for (size_t i = 0; i < blocks.size(); i++)
    if (!(taken && (*taken)[i]) && corvid_block_fits(blocks[i].bytes, bytes) &&
        (best == blocks.size() || blocks[i].bytes < blocks[best].bytes))
      best = i;
  return best;
}

// The kept block for a request of `bytes`, or null; the size is noted as
// asked for, each size once, at the place of its latest request.
void* take_kept_block(size_t bytes) {
  kept_blocks_t& k = kept_blocks();
  std::lock_guard<std::mutex> hold(k.lock);
  k.asked.erase(std::remove(k.asked.begin(), k.asked.end(), bytes), k.asked.end());
  if (k.asked.size() == kAskedSizes) k.asked.erase(k.asked.begin());
  k.asked.push_back(bytes);
  const size_t best = best_fit(k.blocks, bytes);
  if (best == k.blocks.size()) return nullptr;
  void* block = k.blocks[best].block;
  k.bytes -= k.blocks[best].bytes;
  k.blocks.erase(k.blocks.begin() + (std::ptrdiff_t)best);
  return block;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// A new block of `bytes`, whole huge pages, aligned and marked for them: a
// mapping of its own where large blocks are kept (a sanitised build takes
// it from the C library, whose checks then see its ends).
void* new_large_block(size_t bytes) {
  const size_t whole = (bytes + corvid_huge_page - 1) & ~(corvid_huge_page - 1);
  if (!corvid_keeps_large_blocks) {
    void* p = nullptr;
    if (posix_memalign(&p, corvid_huge_page, whole) != 0) return nullptr;
    madvise(p, whole, MADV_HUGEPAGE);
    return p;
  }
  if (whole > SIZE_MAX - corvid_huge_page) return nullptr;
  void* area = mmap(nullptr, whole + corvid_huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  // The mapping cut down to the aligned whole huge pages inside it.
  const uintptr_t start = reinterpret_cast<uintptr_t>(area);
  const uintptr_t aligned = (start + corvid_huge_page - 1) & ~uintptr_t(corvid_huge_page - 1);
  if (aligned > start) munmap(area, aligned - start);
  const size_t after = corvid_huge_page - (aligned - start);
  if (after) munmap(reinterpret_cast<void*>(aligned + whole), after);
  void* p = reinterpret_cast<void*>(aligned);
  madvise(p, whole, MADV_HUGEPAGE);
  kept_blocks_t& k = kept_blocks();
  std::lock_guard<std::mutex> hold(k.lock);
  k.mapped.emplace(p, whole);
  return p;
}

// The length of a large block's mapping; 0 for any other block. The lock
// is held.
size_t mapped_bytes_locked(kept_blocks_t& k, void* block) {
  if (reinterpret_cast<uintptr_t>(block) % corvid_huge_page != 0) return 0;
  const auto found = k.mapped.find(block);
  return found == k.mapped.end() ? 0 : found->second;
}

// Gives a large block's mapping back to the system. The lock is held.
void unmap_locked(kept_blocks_t& k, void* block) {
  const auto found = k.mapped.find(block);
  if (found == k.mapped.end()) return;
  munmap(block, found->second);
  k.mapped.erase(found);
}
#endif

// The length of a large block's mapping; 0 for any other block.
size_t mapped_block_bytes(void* block) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (block && reinterpret_cast<uintptr_t>(block) % corvid_huge_page == 0) {
    kept_blocks_t& k = kept_blocks();
    std::lock_guard<std::mutex> hold(k.lock);
    return mapped_bytes_locked(k, block);
  }
#else
  (void)block;
#endif
  return 0;
}


}  // namespace

void* corvid_large_block(size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kLargeBlock && bytes <= SIZE_MAX - corvid_huge_page) {
    if (void* kept = take_kept_block(bytes)) return kept;
    return new_large_block(bytes);
  }
#endif
  return ::malloc(bytes ? bytes : 1);
}

void corvid_release_block(void* block) {
  if (!block) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only large blocks are kept, each a mapping laid out as
  // corvid_large_block lays them out.
  if (reinterpret_cast<uintptr_t>(block) % corvid_huge_page == 0) {
    kept_blocks_t& k = kept_blocks();
    std::lock_guard<std::mutex> hold(k.lock);
    const size_t bytes = mapped_bytes_locked(k, block);
    if (bytes > corvid_kept_bytes_limit) {
      unmap_locked(k, block);
      return;
    }
    if (bytes) {
      k.blocks.push_back({block, bytes});
      k.bytes += bytes;
      size_t oldest = 0;
      while (k.blocks.size() - oldest > corvid_kept_blocks_limit || k.bytes > corvid_kept_bytes_limit) {
        k.bytes -= k.blocks[oldest].bytes;
        unmap_locked(k, k.blocks[oldest].block);
        oldest++;
      }
      k.blocks.erase(k.blocks.begin(), k.blocks.begin() + (std::ptrdiff_t)oldest);
      return;
    }
  }
#endif
  ::free(block);
}

size_t corvid_block_bytes(void* block) {
  if (!block) return 0;
  if (const size_t bytes = mapped_block_bytes(block)) return bytes;
#if defined(__linux__)
  return malloc_usable_size(block);
#else
  return 0;
#endif
}

size_t corvid_kept_large_blocks(size_t* bytes) {
  kept_blocks_t& k = kept_blocks();
  std::lock_guard<std::mutex> hold(k.lock);
  if (bytes) *bytes = k.bytes;
  return k.blocks.size();
}

size_t corvid_warm_large_blocks(const std::atomic<bool>* stop) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (!corvid_keeps_large_blocks) return 0;
  // The latest sizes asked for that no kept block fits, the largest
  // first, as many as the keeping limits leave room for. Each kept block
  // serves one size, the largest sizes taking theirs first.
  std::vector<size_t> wanted;
  {
    kept_blocks_t& k = kept_blocks();
    std::lock_guard<std::mutex> hold(k.lock);
    std::vector<size_t> asked = k.asked;
    std::sort(asked.begin(), asked.end(), std::greater<size_t>());
    std::vector<bool> matched(k.blocks.size(), false);
    size_t blocks = k.blocks.size(), bytes = k.bytes;
    for (const size_t size : asked) {
      const size_t best = best_fit(k.blocks, size, &matched);
      if (best < k.blocks.size()) {
        matched[best] = true;
        continue;
      }
      if (blocks + 1 > corvid_kept_blocks_limit || bytes + size > corvid_kept_bytes_limit) continue;
      wanted.push_back(size);
      blocks++;
      bytes += size;
    }
  }
  const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  size_t made = 0;
  for (size_t size : wanted) {
    if (stopped()) break;
    auto* block = static_cast<unsigned char*>(new_large_block(size));
    if (!block) break;
    // One write a page brings each page in (a whole huge page where the
    // system grants them); a decode that starts meanwhile stops the rest,
    // and the pages brought in so far are kept with the block.
    size_t at = 0;
    for (; at < size && !(at % corvid_huge_page == 0 && stopped()); at += kPage) block[at] = 0;
    // Kept beside the blocks there, never in place of them: a block's
    // mapping may pass the size planned for it.
    kept_blocks_t& k = kept_blocks();
    std::lock_guard<std::mutex> hold(k.lock);
    const size_t bytes = mapped_bytes_locked(k, block);
    if (k.blocks.size() + 1 > corvid_kept_blocks_limit || k.bytes + bytes > corvid_kept_bytes_limit) {
      unmap_locked(k, block);
      break;
    }
    k.blocks.push_back({block, bytes});
    k.bytes += bytes;
    made += std::min(at, size);
  }
  return made;
#else
  (void)stop;
  return 0;
#endif
}

void corvid_free_kept_large_blocks() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  kept_blocks_t& k = kept_blocks();
  std::lock_guard<std::mutex> hold(k.lock);
  for (const kept_block_t& b : k.blocks) unmap_locked(k, b.block);
  k.blocks.clear();
  k.bytes = 0;
  k.asked.clear();
#endif
}

namespace {
// A block of `bytes`, cleared when `zeroed`; null when there is no memory.
void* new_block(size_t bytes, bool zeroed) {
  if (!zeroed || bytes >= kLargeBlock) {
    void* p = corvid_large_block(bytes);
    if (p && zeroed) std::memset(p, 0, bytes);
    return p;
  }
  return ::calloc(bytes ? bytes : 1, 1);
}
}  // namespace

void Corvid::track(void* ptr) {
  if (!ptr) return;
  std::lock_guard<std::mutex> hold(table_lock());
  for (int i = 0; i < CORVID_MSIZE - 1; i += 1) {
    if (!mems[i]) {
      mems[i] = ptr;
      return;
    }
  }
  // Slots 0..510 all in use: park the pointer in the last slot so the final
  // clean-up frees it, then report the overflow.
  // When even that slot is taken the block cannot be tracked; free it now
  // rather than leak it.
  if (!mems[CORVID_MSIZE - 1])
    mems[CORVID_MSIZE - 1] = ptr;
  else
    corvid_release_block(ptr);
  corvid_fail(CORVID_EXC_POOL_FULL, -1, "more than %d blocks allocated at once", (int)CORVID_MSIZE - 1);
}

void Corvid::untrack(void* ptr) {
  if (!ptr) return;
  std::lock_guard<std::mutex> hold(table_lock());
  for (int i = 0; i < CORVID_MSIZE; i++) {
    if (mems[i] == ptr) {
      mems[i] = nullptr;
      return;
    }
  }
}

int Corvid::tracked_allocation_count() const {
  std::lock_guard<std::mutex> hold(table_lock());
  int n = 0;
  // The raw buffer kept idle for the next image is not a leftover.
  for (int i = 0; i < CORVID_MSIZE; i++)
    if (mems[i] && !(mems[i] == kept_raw.block && !kept_raw.in_use) &&
        !(mems[i] == kept_thumb.block && !kept_thumb.in_use))
      n++;
  return n;
}

size_t Corvid::tracked_allocation_bytes() const {
  std::lock_guard<std::mutex> hold(table_lock());
  size_t bytes = 0;
  for (int i = 0; i < CORVID_MSIZE; i++)
    if (mems[i]) bytes += corvid_block_bytes(mems[i]);
  return bytes;
}

void* Corvid::malloc(size_t size) {
  void* p = new_block(padded_size(size, extra_bytes), false);
  if (!p) out_of_memory(size);
  track(p);
  return p;
}

void* Corvid::calloc(size_t count, size_t size) {
  size_t unit = size ? size : 1;
  size_t extra_units = (extra_bytes + unit - 1) / unit;
  if (count > SIZE_MAX - extra_units) out_of_memory(count);
  size_t total = count + extra_units;
  if (size && total > SIZE_MAX / size) out_of_memory(count, size);
  void* p = new_block(total * (size ? size : 1), true);
  if (!p) out_of_memory(count, size);
  track(p);
  return p;
}

void* Corvid::realloc(void* ptr, size_t size) {
  forget_kept_raw(ptr);
  size_t want = padded_size(size, extra_bytes);
  untrack(ptr);  // its slot is free again; a failure puts it back
  void* p = nullptr;
  if (const size_t mapped = mapped_block_bytes(ptr)) {
    // A large block is a mapping of its own: moved into a new block.
    p = new_block(want, false);
    if (p) {
      std::memcpy(p, ptr, std::min(mapped, want));
      corvid_release_block(ptr);
    }
  } else {
    p = ::realloc(ptr, want);
  }
  if (!p) {
    // The old block stays valid and stays tracked, so recycle still frees
    // it instead of leaking it.
    track(ptr);
    out_of_memory(size);
  }
  track(p);
  return p;
}

// A block freed or moved elsewhere is no longer a kept buffer.
void Corvid::forget_kept_raw(void* ptr) {
  if (ptr && ptr == kept_raw.block) kept_raw = {};
  if (ptr && ptr == kept_thumb.block) kept_thumb = {};
}

void Corvid::free(void* ptr) {
  forget_kept_raw(ptr);
  untrack(ptr);
  corvid_release_block(ptr);
}

void** Corvid::malloc_omp_buffers(int count, size_t size) {
  if (count < 0) count = 0;
  void** buffers = (void**)calloc((size_t)count, sizeof(void*));
  for (int i = 0; i < count; i++) buffers[i] = malloc(size);
  return buffers;
}

void Corvid::free_omp_buffers(void** buffers, int count) {
  if (!buffers) return;
  for (int i = 0; i < count; i++)
    if (buffers[i]) free(buffers[i]);
  free(buffers);
}

void Corvid::free_image() {
  if (imgdata.image) {
    free(imgdata.image);
    imgdata.image = nullptr;
    imgdata.progress_flags = CORVID_PROGRESS_OPEN | CORVID_PROGRESS_IDENTIFY |
                             CORVID_PROGRESS_SIZE_ADJUST | CORVID_PROGRESS_LOAD_RAW;
  }
}
