/*
 * Raises the DNG layer's exceptions and does 32-bit sums in 64 bits, where they cannot wrap,
 * before narrowing them.
 */
#include "rawlib/core/dng_errors.h"

#include <limits>

namespace corvid_dng {
namespace {

template <typename T>
T checked(int64_t v, const char* message) {
  // INT32_MAX + 1 arrives as 2147483648 and throws. T's limits must themselves fit in int64_t.
  if (v < (int64_t)std::numeric_limits<T>::min() || v > (int64_t)std::numeric_limits<T>::max())
    Throw_dng_error(dng_error_unknown, message);
  return (T)v;
}

}  // namespace

void Throw_dng_error(dng_error_code code, const char* message) { throw dng_exception(code, message); }

int32_t SafeInt32Add(int32_t a, int32_t b, const char* message) {
  return checked<int32_t>((int64_t)a + b, message);
}
int32_t SafeInt32Sub(int32_t a, int32_t b, const char* message) {
  return checked<int32_t>((int64_t)a - b, message);
}

}  // namespace corvid_dng
