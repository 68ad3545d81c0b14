#pragma once
// Camera-type codes of up to five characters, compared as the 64-bit value
// their bytes read as in memory (zero-padded).
#include <cstring>

inline unsigned long long camera_code_value(const char* code) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, code, strnlen(code, 8));
  unsigned long long v;
  std::memcpy(&v, bytes, 8);
  return v;
}
