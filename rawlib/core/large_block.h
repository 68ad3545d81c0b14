#pragma once
// Large buffers of the library: frames of tens of megabytes, aligned to and
// marked for huge pages where the system has them.
#include <cstddef>

// The huge-page size the library aligns large blocks to and marks them for.
constexpr size_t corvid_huge_page = size_t(2) << 20;

// `bytes` of unset memory, released with free(); null when there is none.
void* corvid_large_block(size_t bytes);
