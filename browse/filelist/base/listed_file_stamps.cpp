#include "browse/filelist/base/listed_file_stamps.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

listed_file_stamp_t listed_file_stamp_t::of(const QString& path) {
  listed_file_stamp_t stamp;
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return stamp;
  stamp.size = qint64(status.st_size);
  stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec);
  stamp.device = quint64(status.st_dev);
  stamp.inode = quint64(status.st_ino);
  return stamp;
}

void KMO_ListedFileStamps::clear() {
  known_.clear();
  pending_.clear();
}

QStringList KMO_ListedFileStamps::follow(const QStringList& paths, qint64 now, int settleMs, bool& settling) {
  settling = false;
  const bool settle = now >= 1 && settleMs >= 1;
  QStringList changed;
  QSet<QString> listed;
  listed.reserve(paths.size());
  for (const QString& path : paths) {
    listed.insert(path);
    const listed_file_stamp_t stamp = listed_file_stamp_t::of(path);
    const auto known = known_.find(path);
    if (known == known_.end()) {
      known_.insert(path, stamp);
      continue;
    }
    if (*known == stamp) {
      pending_.remove(path);
      continue;
    }
    if (settle) {
      auto pending = pending_.find(path);
      if (pending == pending_.end() || pending->stamp != stamp) {
        pending_.insert(path, {now, stamp});
        settling = true;
        continue;
      }
      if (pending->seenAt + settleMs >= now) {
        settling = true;
        continue;
      }
      pending_.erase(pending);
    }
    *known = stamp;
    changed << path;
  }
  for (auto it = known_.begin(); it != known_.end();) {
    if (listed.contains(it.key())) {
      ++it;
      continue;
    }
    changed << it.key();
    pending_.remove(it.key());
    it = known_.erase(it);
  }
  return changed;
}
