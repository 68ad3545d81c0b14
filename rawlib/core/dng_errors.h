#pragma once
// Failures of the DNG host layer: an error code carried by an exception
// that is a std::runtime_error like every other failure of the layer, and
// 32-bit arithmetic that raises the overflow error instead of wrapping.
#include <cstdint>
#include <stdexcept>

namespace corvid_dng {

enum dng_error_code : int32_t {
  dng_error_none = 0,
  dng_error_unknown = 100000,        // program errors, arithmetic overflow among them
  dng_error_user_canceled = 100003,  // the host's abort sniffer asked to stop
};

class dng_exception : public std::runtime_error {
 public:
  dng_exception(dng_error_code code, const char* message)
      : std::runtime_error(message ? message : "DNG error"), code_(code) {}
  dng_error_code ErrorCode() const { return code_; }

 private:
  dng_error_code code_;
};

[[noreturn]] void Throw_dng_error(dng_error_code code, const char* message = nullptr);

// Sums and differences that do not fit in 32 bits raise dng_error_unknown
// with the given text.
int32_t SafeInt32Add(int32_t a, int32_t b, const char* message = "Overflow in 32-bit addition");
int32_t SafeInt32Sub(int32_t a, int32_t b, const char* message = "Overflow in 32-bit subtraction");

}  // namespace corvid_dng
