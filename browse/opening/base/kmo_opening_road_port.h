#pragma once
// The start of the opening road: a listed file (with its paired file),
// the direction of the open and the request's flag word, handed on
// through a queued connection together with the image-processing lock.
#include <QString>

class KMO_OpeningRoadPort {
 public:
  virtual ~KMO_OpeningRoadPort() = default;
  virtual void internalFetchedFile(const QString& file, const QString& paired, int direction, unsigned flags) = 0;
};
