#pragma once
// What a copy looked like when it was made: undoing the copy removes it only
// while it still looks so, so a file the user edited or put in its place
// since is never deleted.
#include <QString>
#include <QtGlobal>

struct kmo_copy_fingerprint_t {
  qint64 size = -1;
  qint64 mtimeNs = 0;
  quint64 inode = 0;
  bool operator==(const kmo_copy_fingerprint_t& o) const {
    return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
  }
};

// The fingerprint of a file, not following a symbolic link; size -1 when
// it cannot be read.
kmo_copy_fingerprint_t copyFingerprintOf(const QString& path);
