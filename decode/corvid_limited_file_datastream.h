#pragma once
// The library's file stream restricted to a byte window of the file, so that
// a raw file stored inside a package is read in place. Without a window it
// behaves as the plain file stream. Positions, sizes and the end test are
// relative to the window; reads are not cut at its end.
#include "rawlib/core/datastream.h"

class Corvid_limited_file_datastream : public Corvid_bigfile_datastream {
 public:
  explicit Corvid_limited_file_datastream(const char* path);

  // A length of 0 or less runs the window to the end of the file.
  void setWindow(long long offset, long long length);
  long long windowOffset() const { return windowOffset_; }
  long long windowLength() const { return windowLength_; }

  int seek(long long offset, int whence) override;
  long long tell() override;
  long long size() override;
  int eof() override;
  // The offset is the window's; as reads, not cut at its end.
  long long read_positioned(long long offset, unsigned char* dest, size_t bytes) override;

 private:
  long long windowOffset_ = 0;
  long long windowLength_ = 0;
};
