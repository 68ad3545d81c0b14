#pragma once
// The file a metadata reader's raw decoder reads. The decoder jumps through
// directories and maker notes with many seeks and small reads; a buffered
// file stream pays a system call for every seek and refills its whole buffer
// at every jump. This stream reads at an offset without seeking and keeps
// one small block, and reads large runs straight into the caller's memory.
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/datastream.h"

class CorvidData_wrapper;

class RawFileStream : public Corvid_abstract_datastream {
 public:
  explicit RawFileStream(const QString& path);
  ~RawFileStream() override;
  int valid() override { return fd_ >= 0; }
  int read(void* dest, size_t size, size_t nmemb) override;
  int seek(long long offset, int whence) override;
  long long tell() override { return pos_; }
  long long size() override { return size_; }
  int get_char() override;
  char* gets(char* buf, int capacity) override;
  int scanf_one(const char* fmt, void* dest) override;
  int eof() override { return atEnd_ ? 1 : 0; }
  const char* fname() override { return path_.c_str(); }

 private:
  // Reads up to `bytes` at the current position into `dest`; the count read.
  size_t readAt(unsigned char* dest, size_t bytes);
  // Makes the block hold the position; false at the end of the file.
  bool loadBlock();

  int fd_ = -1;
  std::string path_;
  long long size_ = 0;
  long long pos_ = 0;
  bool atEnd_ = false;
  std::vector<unsigned char> block_;
  long long blockStart_ = 0;
  size_t blockLength_ = 0;
};

// Opens files for a reader's raw decoder through RawFileStream.
class RawFileInput {
 public:
  RawFileInput();
  ~RawFileInput();
  RawFileInput(const RawFileInput&) = delete;
  RawFileInput& operator=(const RawFileInput&) = delete;

  // Opens `path` for `raw` and returns the decoder's result. A package whose
  // raw file sits inside it is opened by path, as the decoder does itself.
  // The file stays open until release() or the next open.
  int open(CorvidData_wrapper* raw, const QString& path);
  // Closes the file; the decoder must be recycled first.
  void release();

 private:
  std::unique_ptr<RawFileStream> stream_;
};
