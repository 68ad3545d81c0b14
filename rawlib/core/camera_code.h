#pragma once
// Camera-type codes of up to five characters, compared as one 64-bit value:
// the characters in reading order, each shifted in from the right as an
// unsigned byte ("D4040" is 0x4434303430), as the Olympus maker note packs
// them.
#include <cstring>

inline unsigned long long camera_code_value(const char* code) {
  unsigned long long v = 0;
  for (size_t i = 0; i < 5 && code[i]; i++) v = v << 8 | (unsigned char)code[i];
  return v;
}
