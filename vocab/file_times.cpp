/*
 * Reads and sets file times through the replaceable file layer, whose system version follows
 * symbolic links.
 */
#include "vocab/file_times.h"

#include <sys/stat.h>

#include <QFile>

#include "vocab/kmo_file_io.h"

filedate_t readFileTimes(QString path) {
  filedate_t times;
  struct stat st;
  if (kmo_file_io().stat(QFile::encodeName(path), &st) != 0) return times;
  times.valid = true;
  // Nanoseconds are cut to whole microseconds: 1999 ns becomes 1, dropping the remainder.
  times.atime = {st.st_atim.tv_sec, st.st_atim.tv_nsec / 1000};
  times.mtime = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec / 1000};
  return times;
}

bool setFileTimes(QString path, filedate_t& times) {
  if (!times.valid) return false;
  const struct timeval both[2] = {times.atime, times.mtime};
  return kmo_file_io().setTimes(QFile::encodeName(path), both) == 0;
}
