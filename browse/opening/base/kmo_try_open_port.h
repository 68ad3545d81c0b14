#pragma once
// The hand-over of a file to the opening road, reached from the opening
// entries and from the deliveries of the file-name cache: a requested file,
// which the road looks up in the lists first, and a file the displayed list
// holds, which goes on as it is. Either way the image-processing lock goes
// with it.
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_TryOpenPort {
 public:
  virtual ~KMO_TryOpenPort() = default;
  virtual void tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) = 0;
  // A listed file (with its paired file), the direction of the open and the
  // request's flag word.
  virtual void openListedFile(const QString& file, const QString& pairedFile, int direction,
                              unsigned flags) = 0;
};
