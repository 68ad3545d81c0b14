/*
 * Sets up a 32-bit scratch bitmap and cuts it into tiles of an image's RGBA plane, either after
 * the whole bitmap is filled or while its rows are still being decoded. Callers prepare the bitmap
 * first, then slice it whole or pass a row decoder. On success the plane gets a new generation;
 * after a failure it is not given one here.
 */
#include "processing/preview_bitmap.h"

#include "processing/kmo_data_generator.h"
#include "processing/raw_processor.h"
#include "processing/road_clock.h"

#include <algorithm>

int kmo_previewPitch(int width) {
  // One 128-byte block holds 32 RGBA pixels, and one block more than the whole ones is added:
  // width 100 gives 3 + 1 blocks, 512 bytes. Width 1000 gives 32 blocks, 4096 bytes, which the
  // next line raises to 4160.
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
  // sliced starts at -1 for not run; max() drops that mark, so 5 ms and then 3 ms add up to 8, not
  // 7.
  p.roadTimes.sliced = std::max(p.roadTimes.sliced, 0.0f) + clock.ms();
  return failed;
}

kmo_decode_into_image_t kmo_decodeIntoImage(KMO_RawProcessor& p, int index, const unaligned_data_t& bitmap,
                                            int flip,
                                            const std::function<bool(int y, uchar* row)>& decodeRow) {
  return kmo_decodeIntoImage(p, index, bitmap.data, bitmap.pitch, QSize(bitmap.width, bitmap.height), flip,
                             decodeRow);
}

kmo_decode_into_image_t kmo_decodeIntoImage(KMO_RawProcessor& p, int index, uchar* data, int pitch,
                                            const QSize& size, int flip,
                                            const std::function<bool(int y, uchar* row)>& decodeRow) {
  kmo_decode_into_image_t result;
  // Widened before multiplying: 33000 rows of 65664 bytes exceed the range of a 32-bit int.
  const auto rowAt = [&](int y) { return data + static_cast<size_t>(y) * static_cast<size_t>(pitch); };
  const road_clock_t decoding;
  if (!kmo_rgbaFlipKeepsUpright(static_cast<uint>(flip))) {
    for (int y = 0; y < size.height(); ++y)
      if (!decodeRow(y, rowAt(y))) return result;
    result.decodeMs = decoding.ms();
    result.decoded = true;
    result.missing = kmo_sliceIntoImage(p, index, size, data, pitch, flip, false);
    return result;
  }
  SubImage_data& image = p.images[index];
  sliced_image_t& plane = image.sliced.planes[PLANE_RGBA];
  // A single tile gains nothing from workers: it is cut in this thread.
  const sliced_descr_t layout(p.sliceMemory.sliceSize, size.width(), size.height(), 1.0f);
  sliced_rgba_rows_t rows(plane, image.sliced.descr, p.sliceMemory, size, data, static_cast<uint>(pitch),
                          layout.tileCount() > 1 && KMO_RawProcessor::canMultitask(layout.tileCount()));
  for (int y = 0; y < size.height(); ++y) {
    if (!decodeRow(y, rowAt(y))) return result;
    // y + 1 is the count of finished rows. Once a slice lacks memory no more rows are handed over,
    // but decoding goes on, so the bitmap is still filled.
    if (!rows.missing()) rows.rowsFinal(y + 1);
  }
  result.decodeMs = decoding.ms();
  result.decoded = true;
  const road_clock_t clock;
  result.missing = rows.finish(image.histogram, false);
  if (result.missing == 0) plane.generation = KMO_DataGenerator::dataGeneration();
  p.roadTimes.sliced = std::max(p.roadTimes.sliced, 0.0f) + clock.ms();
  return result;
}
