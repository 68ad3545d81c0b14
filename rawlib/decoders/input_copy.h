#pragma once
// A stretch of a stream's bytes copied into memory of its own for the
// loaders that decode it on several threads, when the stream cannot lend
// them in place. The block is a large one (huge pages where the system has
// them) and is not cleared first: every byte a loader reads was copied.
// A stream that reads at a position has its stretch copied in pieces on
// several threads, so that the copy and the first touch of the new memory
// are shared out; any other stream is read once, at its position.
#include <cstddef>
#include <memory>

#include "rawlib/core/large_block.h"

class Corvid_abstract_datastream;

struct corvid_input_copy_t {
  std::unique_ptr<unsigned char, corvid_block_release> block;  // null when there is no memory
  long long available = 0;  // the bytes copied from the start on, fewer where the data end
};

// The pieces a copy of `bytes` is split into: 4 MB each, a whole number of
// huge pages, so that no page is first touched by two threads.
constexpr size_t corvid_input_piece = size_t(4) << 20;

// Copies up to `bytes` of `in` from `at` on, on up to `threads` threads.
// The stream's position afterwards is unspecified: callers seek where they
// go on.
corvid_input_copy_t corvid_copy_input(Corvid_abstract_datastream* in, long long at, size_t bytes, int threads);
