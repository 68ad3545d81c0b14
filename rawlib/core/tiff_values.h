#pragma once
// Small helpers of the TIFF-family parsers: text prefixes and the
// conversion of real values read from a file into integers.
#include <cmath>
#include <climits>
#include <cstring>
#include <strings.h>

namespace corvid_tiff {

// Largest Sony private block deciphered, in bytes.
constexpr unsigned kMaxSonyBlock = 10239999;

inline bool starts_with(const char* text, const char* prefix) {
  return !strncmp(text, prefix, strlen(prefix));
}

inline bool starts_with_ci(const char* text, const char* prefix) {
  return !strncasecmp(text, prefix, strlen(prefix));
}

// A real from a file truncated to int; values outside the int range (and
// not-a-number) are clamped rather than left undefined.
inline int to_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// The same into an unsigned level: negative values become 0.
inline unsigned to_level(double v) {
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= (double)UINT_MAX) return UINT_MAX;
  return (unsigned)v;
}

}  // namespace corvid_tiff
