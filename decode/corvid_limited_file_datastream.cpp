/*
 * Translates between positions in the window and positions in the file: seeks and positioned reads
 * add the window's offset, tell takes it off. With offset 1000 and length 500, seek(-10, SEEK_END)
 * lands on file byte 1490 and tell then gives 490.
 */
#include "decode/corvid_limited_file_datastream.h"

#include <cstdio>

Corvid_limited_file_datastream::Corvid_limited_file_datastream(const char* path)
    : Corvid_bigfile_datastream(path) {}

void Corvid_limited_file_datastream::setWindow(long long offset, long long length) {
  windowOffset_ = offset;
  windowLength_ = length;
}

int Corvid_limited_file_datastream::seek(long long offset, int whence) {
  if (whence == SEEK_SET) return Corvid_bigfile_datastream::seek(offset + windowOffset_, SEEK_SET);
  if (whence == SEEK_END && windowLength_ > 0)
    return Corvid_bigfile_datastream::seek(offset + windowLength_ + windowOffset_, SEEK_SET);
  // A relative seek needs no shift, as the current position already includes the offset.
  return Corvid_bigfile_datastream::seek(offset, whence);
}

long long Corvid_limited_file_datastream::tell() {
  return Corvid_bigfile_datastream::tell() - windowOffset_;
}

long long Corvid_limited_file_datastream::size() {
  return windowLength_ > 0 ? windowLength_ : Corvid_bigfile_datastream::size();
}

int Corvid_limited_file_datastream::eof() {
  if (const int atEnd = Corvid_bigfile_datastream::eof()) return atEnd;
  if (windowLength_ <= 0) return 0;
  return Corvid_bigfile_datastream::tell() >= windowOffset_ + windowLength_ ? 1 : 0;
}

long long Corvid_limited_file_datastream::read_positioned(long long offset, unsigned char* dest, size_t bytes) {
  // With a window at 1000, an offset of -10 would otherwise read file byte 990, ahead of the
  // window.
  if (offset < 0) return 0;
  return Corvid_bigfile_datastream::read_positioned(offset + windowOffset_, dest, bytes);
}
