#pragma once
// Digests of what a parser or loader leaves, and the reference files that
// hold one "name<TAB>digest" line per case: for the sweeps that take many
// files or states through the library and compare each outcome with the
// one recorded.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace kmo::test {

// 64-bit FNV-1a over the values added, in order.
struct OutcomeDigest {
  uint64_t h = 1469598103934665603ull;
  void add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void of(const T& v) {
    add(&v, sizeof v);
  }
  void text(const char* s, size_t cap) { add(s, strnlen(s, cap)); }
  std::string hex() const {
    char out[17];
    snprintf(out, sizeof out, "%016llx", (unsigned long long)h);
    return out;
  }
};

// name -> digest of a reference file; empty when there is none.
inline std::map<std::string, std::string> readOutcomeReference(const std::string& path) {
  std::map<std::string, std::string> ref;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) ref[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return ref;
}

// Appends (or, with `fresh`, writes anew) the lines of `now`.
inline void writeOutcomeLines(const char* path, const std::map<std::string, std::string>& now, bool fresh) {
  std::ofstream o(path, fresh ? std::ios::trunc : std::ios::app);
  for (const auto& [name, digest] : now) o << name << '\t' << digest << '\n';
}

}  // namespace kmo::test
