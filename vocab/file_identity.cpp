/*
 * Takes all fields from a single lstat, so they describe one moment; on failure the default
 * record, size -1, goes back.
 */
#include "vocab/file_identity.h"

#include <sys/stat.h>

#include <QFile>

kmo_file_identity_t kmo_read_file_identity(const QString& path) {
  kmo_file_identity_t id;
  struct stat st;
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return id;
  id.size = st.st_size;
  id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.inode = st.st_ino;
  id.device = st.st_dev;
  return id;
}
