#pragma once
// The PNG and TIFF readers open files by path: each fuzz input is written
// to a scratch file of the process first, one per suffix.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <QString>

namespace kmo::fuzz {

inline QString scratch_file(const uint8_t* data, size_t size, const char* suffix) {
  const std::string path = "/tmp/kmo_fuzz_" + std::to_string(getpid()) + suffix;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return QString();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return QString::fromStdString(path);
}

// Pixel budget of the fuzzed readers: large enough for every seed, small
// enough that no input makes a bitmap beyond the fuzzer's memory limit.
constexpr qint64 kFuzzPixelLimit = qint64(1) << 22;

}  // namespace kmo::fuzz
