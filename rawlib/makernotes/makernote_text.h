#pragma once
// Small text tests shared by the maker-note dispatchers.
#include <cstring>
#include <strings.h>

namespace corvid_mn {

inline bool starts_with(const char* text, const char* prefix) {
  return !strncmp(text, prefix, strlen(prefix));
}

inline bool starts_with_ci(const char* text, const char* prefix) {
  return !strncasecmp(text, prefix, strlen(prefix));
}

// The first n bytes of a note header (n counts a terminating zero when the
// header needs one).
inline bool head_is(const unsigned char* h, const char* text, size_t n) {
  return !memcmp(h, text, n);
}

}  // namespace corvid_mn
