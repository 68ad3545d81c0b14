#pragma once
// What tells one file apart from a later file of the same name: its size,
// its modification time and its inode on its device. A copy notes the
// identity of the file it made, so that removing the copy again never
// removes a file that has since taken its place or been edited.
#include <QString>
#include <QtGlobal>

struct kmo_file_identity_t {
  qint64 size = -1;  // -1: not recorded
  qint64 mtimeNs = 0;
  quint64 inode = 0;
  quint64 device = 0;

  bool isRecorded() const { return size >= 0; }
  bool operator==(const kmo_file_identity_t& o) const {
    return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode && device == o.device;
  }
  bool operator!=(const kmo_file_identity_t& o) const { return !(*this == o); }
};

// The identity of the file at path, without following a symbolic link; not
// recorded when its status cannot be read.
kmo_file_identity_t kmo_read_file_identity(const QString& path);
