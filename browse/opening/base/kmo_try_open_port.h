#pragma once
// The hand-over of a requested file to the opening road, reached from the
// opening entries and from the deliveries of the file-name cache.
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_TryOpenPort {
 public:
  virtual ~KMO_TryOpenPort() = default;
  virtual void tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) = 0;
};
