/*
 * Takes size, modification time in nanoseconds and inode from one lstat call; a failed call
 * returns the struct with its defaults.
 */
#include "fileops/base/copy_fingerprint.h"

#include <sys/stat.h>

#include <QFile>

kmo_copy_fingerprint_t copyFingerprintOf(const QString& path) {
  kmo_copy_fingerprint_t print;
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return print;
  print.size = st.st_size;
  print.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  print.inode = st.st_ino;
  return print;
}
