#include "metadata/kmo_thumb_color_transform.h"

KMO_ThumbColorTransform::KMO_ThumbColorTransform() {}

KMO_ThumbColorTransform::~KMO_ThumbColorTransform() {}

void KMO_ThumbColorTransform::createTransform(int generationAsked, int, const QByteArray&, const QByteArray&) {
  generation = generationAsked;
}

bool KMO_ThumbColorTransform::transformPQ(const void*, void*, unsigned) { return false; }

void KMO_ThumbColorTransform::clear(bool) {}
