#pragma once
// Large buffers of the library: frames of tens of megabytes, aligned to and
// marked for huge pages where the system has them.
#include <cstddef>

// `bytes` of unset memory, released with free(); null when there is none.
void* corvid_large_block(size_t bytes);
