#pragma once
// A file's access and modification times, kept across a rewrite of the file
// (XMP put into a JPEG file; copies and moves).
#include <sys/time.h>

#include <QString>

struct filedate_t {
  bool valid = false;  // the times were read
  struct timeval atime {};
  struct timeval mtime {};
};

// The times of the path (microseconds); all zero and not valid when its
// status cannot be read.
filedate_t readFileTimes(QString path);
// Sets both times of the path; true when it succeeded. A record that is not
// valid sets nothing and answers false, so that a failed read never stamps
// a file with the start of 1970.
bool setFileTimes(QString path, filedate_t& times);
