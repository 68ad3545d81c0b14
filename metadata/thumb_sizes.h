#pragma once
// The three sizes with which one thumbnail is made.
#include <QSize>

struct MetadataQueueItem;

struct thumb_sizes_t {
  QSize thumbSize;   // the job's first size, in device pixels
  QSize secondSize;  // the job's second size, in device pixels
  QSize decodeSize;  // the least size to decode
};

// Copies the job's sizes, scaled by a device pixel ratio above 1.5 (half
// rounds up); decodeSize starts as thumbSize and, for a database thumbnail
// with bit 0x2 of the database flags (the high word of global parameter 4),
// is raised to at least 800 (800 × ratio above 1.5) on each side.
void computeThumbSizes(thumb_sizes_t& sizes, const MetadataQueueItem& item, bool forDatabase,
                       unsigned int dbFlags, double pixelRatio);

// The longer side an embedded preview needs so that the decode size of
// `sizes` does not enlarge it. A thumbnail size the user changes empties the
// thumbnails held, so a larger thumbnail is made again from its own preview.
int kmo_previewCoverSide(const thumb_sizes_t& sizes);
