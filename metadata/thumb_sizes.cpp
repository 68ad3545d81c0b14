/*
 * Derives the sizes of one thumbnail from its job: the pixel ratio is applied first, then the
 * decode size is taken from the scaled thumbnail size and perhaps raised for the database. That
 * order keeps all sizes in device pixels.
 */
#include "metadata/thumb_sizes.h"

#include <cmath>

#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_queue_item.h"

namespace {

// Ratios up to 1.5 leave sizes as they are.
constexpr double kScaledRatio = 1.5;
constexpr int kDatabaseFloor = 800;

// Half rounds up, towards positive infinity.
int scaled(int value, double ratio) { return int(std::floor(value * ratio + 0.5)); }

QSize scaled(QSize size, double ratio) { return QSize(scaled(size.width(), ratio), scaled(size.height(), ratio)); }

}  // namespace

void computeThumbSizes(thumb_sizes_t& sizes, const MetadataQueueItem& item, bool forDatabase,
                       unsigned int dbFlags, double pixelRatio) {
  sizes.thumbSize = item.thumbSize;
  sizes.secondSize = item.secondSize;
  if (pixelRatio > kScaledRatio) {
    sizes.thumbSize = scaled(sizes.thumbSize, pixelRatio);
    sizes.secondSize = scaled(sizes.secondSize, pixelRatio);
  }
  sizes.decodeSize = sizes.thumbSize;
  if (!forDatabase || !(dbFlags & TDB_LARGE_SIZE)) return;
  const int floor = pixelRatio > kScaledRatio ? scaled(kDatabaseFloor, pixelRatio) : kDatabaseFloor;
  // Each side is raised on its own: at ratio 2 a 200 x 150 job gives 400 x 300, the floor is 1600,
  // and decodeSize becomes 1600 x 1600.
  sizes.decodeSize = sizes.decodeSize.expandedTo(QSize(floor, floor));
}

int kmo_previewCoverSide(const thumb_sizes_t& sizes) {
  return qMax(sizes.decodeSize.width(), sizes.decodeSize.height());
}
