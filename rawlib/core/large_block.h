#pragma once
// Large buffers of the library: frames of tens of megabytes, aligned to and
// marked for huge pages where the system has them.
//
// A fresh block's pages are faulted in, and cleared by the system, when they
// are first touched; on a virtual machine that costs several times what the
// decode that fills them does. Large blocks the library releases are
// therefore kept, a few of the latest, and handed out again to the next large
// request they fit (corvid_block_fits), their pages already there. Every
// release of a block that may be a large one goes through
// corvid_release_block.
#include <atomic>
#include <cstddef>

// The huge-page size the library aligns large blocks to and marks them for.
constexpr size_t corvid_huge_page = size_t(2) << 20;

// `bytes` of unset memory, released with corvid_release_block (never with
// free(): a large block is a mapping of its own); null when there is none.
void* corvid_large_block(size_t bytes);

// Frees a block of malloc or corvid_large_block, or keeps it for the next
// large block when it is a large one (the oldest kept blocks are freed past
// the keeping limits). Null does nothing.
void corvid_release_block(void* block);

// Whether a kept block of `block_bytes` serves a request of `bytes`: it
// covers the request and is not much larger (by a quarter, and the huge
// page a large block is rounded to). A block far larger than the request
// is left for one it fits, so that the memory a decoder holds follows the
// image it holds, not the largest it ever held.
constexpr bool corvid_block_fits(size_t block_bytes, size_t bytes) {
  return block_bytes >= bytes && block_bytes - bytes <= bytes / 4 + corvid_huge_page;
}

// The bytes a block of malloc or corvid_large_block holds: a large block's
// whole mapping. 0 for null.
size_t corvid_block_bytes(void* block);

// corvid_release_block as the deleter of a std::unique_ptr.
struct corvid_block_release {
  void operator()(void* block) const { corvid_release_block(block); }
};

// Brings in, and keeps, blocks for the latest large sizes asked for that no
// kept block covers, within the keeping limits: made while nothing waits, so
// that the next decode of the same kind writes to memory that is there. Stops
// early once `stop` is set. Returns the bytes brought in.
size_t corvid_warm_large_blocks(const std::atomic<bool>* stop = nullptr);

// How many blocks are kept, and their bytes in all.
size_t corvid_kept_large_blocks(size_t* bytes = nullptr);
// Frees every kept block and forgets the sizes asked for.
void corvid_free_kept_large_blocks();

// Whether released large blocks are kept at all. Not under the address
// sanitizer: a block handed out again to a smaller request would hide a write
// past that request's end.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool corvid_keeps_large_blocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool corvid_keeps_large_blocks = false;
#else
constexpr bool corvid_keeps_large_blocks = true;
#endif
#else
constexpr bool corvid_keeps_large_blocks = true;
#endif

// How many blocks, and how many bytes in all, are kept at most.
constexpr size_t corvid_kept_blocks_limit = 6;
constexpr size_t corvid_kept_bytes_limit = size_t(256) << 20;
