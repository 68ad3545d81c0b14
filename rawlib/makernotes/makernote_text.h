#pragma once
// Small text tests shared by the maker-note dispatchers.
#include <cstring>

#include "rawlib/core/tiff_values.h"

namespace corvid_mn {

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

// The first n bytes of a note header (n counts a terminating zero when the
// header needs one).
inline bool head_is(const unsigned char* h, const char* text, size_t n) {
  return !memcmp(h, text, n);
}

}  // namespace corvid_mn
