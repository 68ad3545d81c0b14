#pragma once
// What the file-name cache knows of each listed file on disk: its size,
// modification time and identity (device and inode), as the last listing
// found them. A listed file whose stamp differs at the next listing was
// changed or replaced by another program (written over, copied over with
// its old file removed, or renamed over): the list, the thumbnail, the
// metadata and the shown picture must follow it. As with files arriving, a
// change is announced once the file has stayed the same for the arrival
// delay, so that a file still being written is not read half done. Cache
// thread only.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct listed_file_stamp_t {
  qint64 size = -1;
  qint64 modifiedNs = -1;
  quint64 device = 0;
  quint64 inode = 0;

  bool operator==(const listed_file_stamp_t& o) const {
    return size == o.size && modifiedNs == o.modifiedNs && device == o.device && inode == o.inode;
  }
  bool operator!=(const listed_file_stamp_t& o) const { return !(*this == o); }
  // The file at `path` now; all fields -1 or 0 when it cannot be looked at.
  static listed_file_stamp_t of(const QString& path);
};

class KMO_ListedFileStamps {
 public:
  // Forgets every file: the next listing is a new folder's.
  void clear();
  // Takes the files of a listing of the same folder (exact paths) and
  // returns those that changed since the last one, also those whose name
  // left a listing and came back as another file. With
  // `settleMs` ≥ 1 and `now` ≥ 1 a changed file is returned once its new
  // stamp has lasted longer than `settleMs`; meanwhile `settling` is set,
  // for the folder to be read again. A new file is taken as it is.
  QStringList follow(const QStringList& paths, qint64 now, int settleMs, bool& settling);
  bool holds(const QString& path) const { return known_.contains(path); }

 private:
  struct pending_t {
    qint64 seenAt = 0;  // the listing that first saw the new stamp
    listed_file_stamp_t stamp;
  };
  QHash<QString, listed_file_stamp_t> known_;
  QHash<QString, pending_t> pending_;
  QHash<QString, listed_file_stamp_t> left_;  // names gone from the listing, as they were
};
