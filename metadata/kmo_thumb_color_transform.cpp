/*
 * Keeps two lcms2 transforms that share a destination profile: one from the current source colour
 * space, built by createTransform, and one from the PQ profile, built when transformPQ first needs
 * it. createTransform compares the request with the stored kind and keys and rebuilds only on a
 * difference. Both methods hold lock throughout, so a transform is not deleted while transformPQ
 * uses it; dropTransforms expects the lock to be held.
 */
#include "metadata/kmo_thumb_color_transform.h"

#include <QFile>
#include <QMutexLocker>
#include <QtDebug>

#include "processing/base/md5_hex.h"
#include "processing/output_colorspace.h"

namespace {

const char* const kPQProfileResource = ":/icc/ITUR_2100_PQ_FULL.ICC";

}  // namespace

KMO_ThumbColorTransform::KMO_ThumbColorTransform() {
  context = cmsCreateContext(nullptr, nullptr);
  kmo_initIccResources();
  QFile file(QString::fromLatin1(kPQProfileResource));
  // Without the context or the resource pqProfile stays null, and transformPQ then returns false.
  if (!context || !file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  if (!bytes.isEmpty())
    pqProfile = cmsOpenProfileFromMemTHR(context, bytes.constData(), cmsUInt32Number(bytes.size()));
}

KMO_ThumbColorTransform::~KMO_ThumbColorTransform() {
  clear(false);
  // clear has already deleted the transforms and the other profiles; the context goes last because
  // all of them were created in it.
  if (pqProfile) cmsCloseProfile(pqProfile);
  if (context) cmsDeleteContext(context);
}

// Both transforms and the source and destination profiles go; the lock is
// held by the caller.
static void dropTransforms(KMO_ThumbColorTransform& t) {
  if (t.transform) cmsDeleteTransform(t.transform);
  if (t.pqTransform) cmsDeleteTransform(t.pqTransform);
  if (t.sourceProfile) cmsCloseProfile(t.sourceProfile);
  if (t.destinationProfile) cmsCloseProfile(t.destinationProfile);
  t.transform = t.pqTransform = nullptr;
  t.sourceProfile = t.destinationProfile = nullptr;
  t.intent = 0;
}

// QMutex is not recursive by default, so a caller that holds lock must pass true or it would block
// itself.
void KMO_ThumbColorTransform::clear(bool alreadyLocked) {
  if (!alreadyLocked) lock.lock();
  dropTransforms(*this);
  kind = -1;
  if (!alreadyLocked) lock.unlock();
}

void KMO_ThumbColorTransform::createTransform(int generationAsked, int kindAsked,
                                              const QByteArray& sourceBytes,
                                              const QByteArray& destinationBytes) {
  QMutexLocker locker(&lock);
  generation = generationAsked;
  // Kinds -1 and 0 both get the key sRGB, with sourceBytes ignored, so the test below compares the
  // kind too.
  const QString newSourceKey = kindAsked <= 0 ? QStringLiteral("sRGB") : kmo_md5Hex(sourceBytes);
  const QString newDestinationKey = kmo_md5Hex(destinationBytes);
  if (newSourceKey == sourceKey && newDestinationKey == destinationKey && kindAsked == kind) return;
  sourceKey = newSourceKey;
  destinationKey = newDestinationKey;
  // The PQ transform goes as well, since it was built against the old destination; transformPQ
  // builds a new one on demand.
  dropTransforms(*this);
  kind = kindAsked;
  if (kindAsked < 0) {
    sourceKey.clear();
    destinationKey.clear();
    return;
  }
  if (!context) context = cmsCreateContext(nullptr, nullptr);
  if (context) {
    sourceProfile = kindAsked == 0 ? cmsCreate_sRGBProfileTHR(context)
                                   : cmsOpenProfileFromMemTHR(context, sourceBytes.constData(),
                                                              cmsUInt32Number(sourceBytes.size()));
    destinationProfile = cmsOpenProfileFromMemTHR(context, destinationBytes.constData(),
                                                  cmsUInt32Number(destinationBytes.size()));
  }
  if (sourceProfile && destinationProfile) {
    intent = qint32(cmsGetHeaderRenderingIntent(destinationProfile));
    transform = cmsCreateTransformTHR(context, sourceProfile, TYPE_BGRA_8, destinationProfile, TYPE_BGRA_8,
                                      cmsUInt32Number(intent), cmsFLAGS_HIGHRESPRECALC);
  }
  if (!transform) {
    // The keys stay: the next request with a kind of 0 or more tries again.
    dropTransforms(*this);
    kind = -1;
    qWarning() << "Cannot create thumbnail color transform";
  }
}

bool KMO_ThumbColorTransform::transformPQ(const void* source, void* destination, unsigned count) {
  QMutexLocker locker(&lock);
  if (!pqProfile || !context) return false;
  if (!pqTransform) {
    if (!destinationProfile) {
      // sRGB stands in as the destination only while the kind is below 0. It stays in
      // destinationProfile until clear or the next createTransform that rebuilds.
      if (kind >= 0) return false;
      destinationProfile = cmsCreate_sRGBProfileTHR(context);
      if (!destinationProfile) return false;
    }
    pqTransform = cmsCreateTransformTHR(context, pqProfile, TYPE_BGRA_8, destinationProfile, TYPE_BGRA_8,
                                        INTENT_PERCEPTUAL, cmsFLAGS_HIGHRESPRECALC);
    if (!pqTransform) return false;
  }
  cmsDoTransform(pqTransform, source, destination, count);
  return true;
}
