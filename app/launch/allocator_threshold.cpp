/*
 * Hands the fixed threshold to mallopt on glibc and reports false elsewhere.
 */
#include "app/launch/allocator_threshold.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool kmo_fixAllocatorThreshold() {
#if defined(__GLIBC__)
  return mallopt(M_MMAP_THRESHOLD, int(kmo_mappedBlockBytes)) == 1;
#else
  return false;
#endif
}
