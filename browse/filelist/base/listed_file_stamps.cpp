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
  left_.clear();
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
    auto known = known_.find(path);
    if (known == known_.end()) {
      // A name back from an earlier listing as another file is followed
      // from what it was, as a file changed in place; back as the same
      // file, or new, it is taken as it is.
      const auto left = left_.constFind(path);
      if (left == left_.constEnd() || *left == stamp) {
        left_.remove(path);
        known_.insert(path, stamp);
        continue;
      }
      known = known_.insert(path, *left);
      left_.remove(path);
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
  // A file that left the listing is not announced: it may have been
  // renamed, and the rename moves what the caches hold of it to its new
  // name. What it was is kept, for the name coming back as another file.
  for (auto it = known_.begin(); it != known_.end();) {
    if (listed.contains(it.key())) {
      ++it;
      continue;
    }
    left_.insert(it.key(), it.value());
    pending_.remove(it.key());
    it = known_.erase(it);
  }
  return changed;
}
