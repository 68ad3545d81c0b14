/*
 * Feeds the raw decoder through pread, keeping the read position in pos_ instead of in the
 * descriptor. RawFileInput::open looks at the first bytes, then either hands its own stream to the
 * decoder or lets the decoder open the path. The stream's reads share one 16384-byte block, filled
 * by loadBlock. A seek only moves pos_, so a jump within the loaded block costs no system call.
 */
#include "metadata/raw_file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "decode/corvid_data_wrapper.h"

namespace {

constexpr size_t kBlockSize = 16384;
// A zip local-file header whose version needed to extract is 2.0: a
// package whose raw file the decoder looks up.
constexpr unsigned char kPackageSignature[] = {0x50, 0x4B, 0x03, 0x04, 20};

}  // namespace

RawFileStream::RawFileStream(const QString& path) : path_(path.toStdString()) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  // A descriptor whose size cannot be read is closed again, so valid() also promises a known size.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
    size_ = (long long)st.st_size;
  } else if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawFileStream::~RawFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawFileStream::loadBlock() {
  if (pos_ >= blockStart_ && pos_ < blockStart_ + (long long)blockLength_) return true;
  if (pos_ >= size_) return false;
  if (block_.empty()) block_.resize(kBlockSize);
  // Blocks start at multiples of 16384: position 20000 loads from 16384 and then lies at offset
  // 3616.
  blockStart_ = pos_ - pos_ % (long long)kBlockSize;
  blockLength_ = 0;
  while (blockLength_ < kBlockSize) {
    const ssize_t n = ::pread(fd_, block_.data() + blockLength_, kBlockSize - blockLength_,
                              (off_t)(blockStart_ + (long long)blockLength_));
    // An interrupted call is repeated; an error or the file's end keeps the bytes already loaded.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    blockLength_ += (size_t)n;
  }
  return pos_ < blockStart_ + (long long)blockLength_;
}

size_t RawFileStream::readAt(unsigned char* dest, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const size_t left = bytes - done;
    // Bytes already in the block are used first. With the block at 16384 full, 40000 bytes from
    // 20000 take 12768 from it and the other 27232 directly.
    if (left >= kBlockSize && !(pos_ >= blockStart_ && pos_ < blockStart_ + (long long)blockLength_)) {
      const ssize_t n = ::pread(fd_, dest + done, left, (off_t)pos_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += (size_t)n;
      pos_ += n;
      continue;
    }
    if (!loadBlock()) break;
    const size_t offset = (size_t)(pos_ - blockStart_);
    const size_t n = blockLength_ - offset < left ? blockLength_ - offset : left;
    memcpy(dest + done, block_.data() + offset, n);
    done += n;
    pos_ += (long long)n;
  }
  if (done < bytes) atEnd_ = true;
  return done;
}

int RawFileStream::read(void* dest, size_t size, size_t nmemb) {
  if (fd_ < 0 || size == 0 || nmemb == 0) return 0;
  // Lowers the count so that size * nmemb cannot wrap round.
  if (nmemb > ~(size_t)0 / size) nmemb = ~(size_t)0 / size;
  // Counts whole items only: 10 bytes at size 4 give 2, though the position has moved by 10.
  return int(readAt(static_cast<unsigned char*>(dest), size * nmemb) / size);
}

int RawFileStream::seek(long long offset, int whence) {
  long long base = 0;
  if (whence == SEEK_CUR)
    base = pos_;
  else if (whence == SEEK_END)
    base = size_;
  else if (whence != SEEK_SET)
    return -1;
  // A refused seek leaves the position alone. One past the end is accepted, and the next read then
  // returns nothing.
  if ((offset < 0 && base + offset < 0) || (offset > 0 && base > __LONG_LONG_MAX__ - offset)) return -1;
  pos_ = base + offset;
  atEnd_ = false;
  return 0;
}

int RawFileStream::get_char() {
  if (fd_ < 0 || !loadBlock()) {
    atEnd_ = true;
    return -1;
  }
  return block_[(size_t)(pos_++ - blockStart_)];
}

char* RawFileStream::gets(char* buf, int capacity) {
  if (capacity <= 0) return nullptr;
  int n = 0;
  while (n < capacity - 1) {
    const int c = get_char();
    if (c < 0) break;
    buf[n++] = (char)c;
    if (c == '\n') break;
  }
  // A capacity of 1 gives an empty string even at the end of the file.
  if (n == 0 && capacity > 1) return nullptr;
  buf[n] = 0;
  return buf;
}

int RawFileStream::scanf_one(const char* fmt, void* dest) {
  // A terminated copy of a bounded window: the numbers the parsers scan are
  // short. The position then moves past the scanned word.
  char window[257];
  const long long at = pos_;
  const size_t n = readAt(reinterpret_cast<unsigned char*>(window), 256);
  window[n] = 0;
  // Goes back, because the window may have read far beyond the scanned word.
  pos_ = at;
  atEnd_ = false;
  if (n == 0) {
    atEnd_ = true;
    return -1;
  }
  const int scanned = sscanf(window, fmt, dest);
  if (scanned > 0) {
    size_t skip = 0;
    while (skip < n && (window[skip] == ' ' || window[skip] == '\t' || window[skip] == '\n')) skip++;
    while (skip < n && window[skip] != 0 && window[skip] != ' ' && window[skip] != '\t' && window[skip] != '\n')
      skip++;
    // For " 12 34" skip is 3, so the next scan starts at the blank before 34.
    pos_ = at + (long long)skip;
  }
  return scanned;
}

RawFileInput::RawFileInput() = default;

RawFileInput::~RawFileInput() = default;

void RawFileInput::release() { stream_.reset(); }

int RawFileInput::open(CorvidData_wrapper* raw, const QString& path) {
  release();
  std::unique_ptr<RawFileStream> stream(new RawFileStream(path));
  unsigned char head[sizeof kPackageSignature];
  // A file that cannot be opened or is shorter than the signature also goes to the decoder by
  // path.
  if (stream->valid() && stream->read(head, 1, sizeof head) == int(sizeof head) &&
      memcmp(head, kPackageSignature, sizeof head) != 0) {
    // The decoder must start at byte 0, not after the signature check.
    stream->seek(0, SEEK_SET);
    stream_ = std::move(stream);
    return raw->open_datastream(stream_.get());
  }
  return raw->open_mqfile(path);
}
