/*
 * Serves a pretend file byte by byte: positions inside a placed range give its bytes, the others
 * the fill value. Reading, seeking and line input share one position, and seeks are clamped
 * between 0 and the reported size.
 */
#include "tests/support/rawlib/sparse_stream.h"

#include <cstdio>

namespace kmo::test {

uint8_t SparseDatastream::byteAt(long long p) const {
  uint8_t v = fill_;
  // The search runs in order of start with no early exit, so where ranges overlap the one starting
  // later wins.
  for (const auto& [at, bytes] : ranges_)
    if (p >= at && p < at + (long long)bytes.size()) v = bytes[size_t(p - at)];
  return v;
}

int SparseDatastream::read(void* dest, size_t size, size_t nmemb) {
  if (pos_ >= size_ || size == 0) return 0;
  unsigned long long want = (unsigned long long)size * nmemb;
  unsigned long long left = (unsigned long long)(size_ - pos_);
  unsigned long long n = want < left ? want : left;
  auto* out = static_cast<uint8_t*>(dest);
  for (unsigned long long i = 0; i < n; i++) out[i] = byteAt(pos_ + (long long)i);
  pos_ += (long long)n;
  // A partial item is copied and passed over but not counted: 10 bytes left and size 4 give 2,
  // with the position at the end.
  return int(n / size);
}

int SparseDatastream::seek(long long offset, int whence) {
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? pos_ : size_;
  long long p = base + offset;
  if (p < 0) p = 0;
  if (p > size_) p = size_;
  pos_ = p;
  return 0;
}

int SparseDatastream::get_char() {
  if (pos_ >= size_) return -1;
  return byteAt(pos_++);
}

char* SparseDatastream::gets(char* buf, int capacity) {
  if (capacity <= 0 || pos_ >= size_) return nullptr;
  int n = 0;
  // One byte is kept for the terminator, and a newline is stored before the loop ends.
  while (n < capacity - 1 && pos_ < size_) {
    int c = byteAt(pos_++);
    buf[n++] = char(c);
    if (c == '\n') break;
  }
  buf[n] = 0;
  return buf;
}

}  // namespace kmo::test
