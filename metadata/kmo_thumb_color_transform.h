#pragma once
// The colour transform of one metadata reader: thumbnails in the 32-bit
// B, G, R, A layout from their source colour space (sRGB or a given ICC
// profile) into the display profile, and HDR thumbnails in the BT.2100 PQ
// encoding through the built-in PQ profile. lcms2 runs with the object's own
// context so that readers on different threads share no lcms2 state.
#include <QByteArray>
#include <QMutex>
#include <QString>

#include <lcms2.h>

class KMO_ThumbColorTransform {
 public:
  KMO_ThumbColorTransform();
  ~KMO_ThumbColorTransform();
  KMO_ThumbColorTransform(const KMO_ThumbColorTransform&) = delete;
  KMO_ThumbColorTransform& operator=(const KMO_ThumbColorTransform&) = delete;

  // Rebuilds the transform for a profile generation unless the kind and
  // both profiles (compared by MD5) are unchanged. kind < 0: no transform;
  // 0: from sRGB; > 0: from sourceProfile.
  void createTransform(int generation, int kind, const QByteArray& sourceProfile,
                       const QByteArray& destinationProfile);
  // Converts count pixels from the PQ profile to the destination; false
  // when nothing was converted.
  bool transformPQ(const void* source, void* destination, unsigned count);
  // Drops both transforms and the source and destination profiles.
  void clear(bool alreadyLocked);

  QMutex lock;
  cmsHTRANSFORM transform = nullptr;
  cmsHTRANSFORM pqTransform = nullptr;
  qint32 kind = -1;
  qint32 intent = 0;
  cmsHPROFILE sourceProfile = nullptr;
  cmsHPROFILE destinationProfile = nullptr;
  cmsHPROFILE pqProfile = nullptr;
  cmsContext context = nullptr;
  QString sourceKey;
  QString destinationKey;
  qint32 generation = 0;
};
