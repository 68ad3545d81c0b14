#pragma once
// The metadata decoder as the thumbnail request window uses it.
#include <QList>

#include "vocab/dual_file_info.h"

class KMO_ThumbDecoderPort {
 public:
  virtual ~KMO_ThumbDecoderPort() = default;
  // How many thumbnails the views show at the moment.
  virtual void setVisibleThumbnails(int count) = 0;
  // Asks for `mask` of the files, queued as `qflags` says.
  virtual void decodeFiles(const QList<DualFileInfo>& files, unsigned mask, unsigned qflags) = 0;
};
