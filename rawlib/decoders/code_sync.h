#pragma once
// Where two readers of one stream of codes come into step: the decoders
// that read a stream in stretches on several threads let each stretch's
// reader go on past its end and look for a code the next stretch's reader
// found at the same bit.
#include <cstddef>
#include <cstdint>
#include <vector>

// The first bit held by both `past` (the positions of the codes a reader
// read past its end) and `first` (the positions of the next reader's first
// codes), both ascending, at which take(i, j) holds for their indices i
// and j; false when there is none.
template <class Take>
bool first_shared_code(const std::vector<uint64_t>& past, const std::vector<uint64_t>& first, Take take,
                       size_t& i, size_t& j) {
  i = 0, j = 0;
  while (i < past.size() && j < first.size()) {
    if (past[i] < first[j]) {
      i++;
    } else if (first[j] < past[i]) {
      j++;
    } else {
      if (take(i, j)) return true;
      i++;
      j++;
    }
  }
  return false;
}
