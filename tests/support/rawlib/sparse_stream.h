#pragma once
// Test stream that reports any size (up to and past 4 GiB) while holding
// only a few real byte ranges; every other byte reads as the fill value.
#include <cstdint>
#include <map>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

class SparseDatastream : public Corvid_abstract_datastream {
 public:
  explicit SparseDatastream(long long reported_size, uint8_t fill = 0)
      : size_(reported_size), fill_(fill) {}
  // Places bytes at a position (later ranges win where they overlap).
  void place(long long at, std::vector<uint8_t> bytes) { ranges_[at] = std::move(bytes); }

  int valid() override { return 1; }
  int read(void* dest, size_t size, size_t nmemb) override;
  int seek(long long offset, int whence) override;
  long long tell() override { return pos_; }
  long long size() override { return size_; }
  int get_char() override;
  char* gets(char* buf, int capacity) override;
  int scanf_one(const char*, void*) override { return 0; }
  int eof() override { return pos_ >= size_; }

 private:
  uint8_t byteAt(long long p) const;
  long long size_;
  uint8_t fill_;
  long long pos_ = 0;
  std::map<long long, std::vector<uint8_t>> ranges_;
};

}  // namespace kmo::test
