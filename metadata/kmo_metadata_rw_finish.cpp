#include <cmath>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/thumb_sizes.h"

void KMO_MetadataRW::finalImageProcess(bool, quint64, float, QSharedPointer<MetadataCacheItem>&,
                                       const thumb_sizes_t&, const QTransform&, int, bool,
                                       const MetadataQueueItem&, QImage&) {}

void KMO_MetadataRW::processImage(uchar*, int, int, unsigned) {}

float KMO_MetadataRW::rgb2lin(int v) { return std::pow(float(v) / 255.0f, 2.2f); }
