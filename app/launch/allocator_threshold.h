#pragma once
// The C library's allocator maps each block above a threshold on its own
// and gives it back to the system when it is freed; smaller blocks are cut
// from its heaps, whose freed room it keeps. Left to itself the threshold
// follows the blocks freed: every mapped block freed raises it to that
// block's size, up to 32 MB. After the first pictures have come and gone,
// the frames, images and buffers of up to 32 MB of every later page are cut
// from the heaps instead, and a long paging run through files of many sizes
// leaves the heaps holding more and more freed room that no block of the
// next sizes fits. The program fixes the threshold at its start, which also
// stops it from moving: blocks of kmo_mappedBlockBytes and up are always
// mapped, and given back when freed.
#include <cstddef>

constexpr std::size_t kmo_mappedBlockBytes = std::size_t(4) << 20;

// Fixes the threshold; true when the allocator took it. Called before any
// other thread starts.
bool kmo_fixAllocatorThreshold();
