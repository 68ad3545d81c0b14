#pragma once
// One listed file with its lock state.
#include <QFileInfo>

class KMO_FileInfoEx : public QFileInfo {
 public:
  KMO_FileInfoEx() = default;
  // With readAttributes, a named file gets its lock state read now;
  // otherwise it stays -1 (not determined).
  explicit KMO_FileInfoEx(const QFileInfo& file, bool readAttributes = false);

  // -1 not determined, 0 writable, 1 locked.
  int locked = -1;
};
