/*
 * Fits a plane's slice list to a requested count, side and type, drawing slices from the memory
 * manager and handing surplus ones back.
 */
#include "processing/sliced_image.h"

#include <QDebug>
#include <algorithm>

int sliced_image_t::allocate_std(sliced_memory_manager& manager, int size, int count, KMO_PixelType type) {
  if (!slices.isEmpty()) {
    // Checking the first slice is enough for a plane filled here, as the loop below gives all of
    // them one type and size.
    const data_slice_t& first = slices.first();
    if (kmo_bytesPerPixel(first.type) != kmo_bytesPerPixel(type) || first.size != size) {
      manager.deallocate(slices);
      slices.clear();
    }
  }
  if (slices.size() < count) {
    slices += manager.allocate(count - slices.size(), size, type);
  } else if (slices.size() > count) {
    // A negative count is treated as zero, which empties the plane.
    const int keep = std::max(count, 0);
    manager.deallocate(slices.mid(keep));
    slices.resize(keep);
  }
  int failed = 0;
  for (data_slice_t& s : slices) {
    // Kept slices may carry another type of the same byte width.
    s.type = type;
    s.size = size;
    // A kept slice that had no memory gets another try.
    if (!s.data && !manager.refill(s)) ++failed;
  }
  if (failed > 0) {
    qWarning() << "Unable to allocate memory from slices of size/type" << size << type << "result:" << count
               << "requested" << slices.size() << "allocated"
               << "but " << failed << "failed";
  }
  return failed;
}

void sliced_image_t::release(sliced_memory_manager& manager) {
  generation = 0;
  if (slices.isEmpty()) return;
  manager.deallocate(slices);
  slices.clear();
}
