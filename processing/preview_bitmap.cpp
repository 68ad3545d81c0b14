#include "processing/preview_bitmap.h"

#include "processing/kmo_data_generator.h"
#include "processing/raw_processor.h"
#include "processing/road_clock.h"

#include <algorithm>

int kmo_previewPitch(int width) {
  int pitch = 128 * (width / 32 + 1);
  if (pitch % 4096 == 0) pitch += 64;
  return pitch;
}

bool kmo_preparePreviewBitmap(unaligned_data_t& bitmap, int width, int height) {
  if (width < 1 || height < 1) return false;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pitch = kmo_previewPitch(width);
  bitmap.bytesPerPixel = 4;
  bitmap.scale = 1.0f;
  return bitmap.ensureCapacity();
}

int kmo_sliceIntoImage(KMO_RawProcessor& p, int index, const QSize& size, const uchar* data, int pitch,
                       int flip, bool smooth) {
  SubImage_data& image = p.images[index];
  sliced_image_t& plane = image.sliced.planes[PLANE_RGBA];
  const road_clock_t clock;
  const int failed =
      plane.allocateAndReadRGBAHist(image.sliced.descr, p.sliceMemory, size, const_cast<uchar*>(data),
                                    static_cast<uint>(pitch), static_cast<uint>(flip), image.histogram, smooth);
  if (failed == 0) plane.generation = KMO_DataGenerator::dataGeneration();
  p.roadTimes.sliced = std::max(p.roadTimes.sliced, 0.0f) + clock.ms();
  return failed;
}
