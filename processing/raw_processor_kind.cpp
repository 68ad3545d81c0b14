// What kind of raw data the processor holds and how large it shows.
#include "processing/kernels/sample_setup.h"
#include "processing/raw_processor.h"

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// The tests run from the special cases to the general one, and their order matters: a single
// colour wins over any filter value, and the 2x2 test is reached only when fujiWidth is 0. Without
// prefs, filters of 9 give the full X-Trans kind.
int KMO_RawProcessor::currentImageGPURenderCaps() const {
  const quint32 filters = identity.filters;
  const bool three = identity.colors == 3;
  if (identity.colors == 1) return KIND_MONOCHROME;
  if (filters == 9)
    return prefs && prefs->ints.value(pref_key::HighSpeedXTrans, 0) > 0 ? KIND_XTRANS_HALF : KIND_XTRANS;
  if (filters == 0) return three ? KIND_LINEAR3 : KIND_LINEAR4;
  if (filters < 1000) return KIND_SMALL_FILTERS;
  if (fujiWidth != 0) return three ? KIND_ROTATED3 : KIND_ROTATED4;
  if (kmo_isMosaic2x2(filters)) return three ? KIND_BAYER3 : KIND_BAYER4;
  return KIND_OTHER_PATTERN;
}

bool KMO_RawProcessor::needReload() const {
  if (!images[0].flags && !images[1].flags && !images[2].flags) return false;
  const SubImage_sliced& raw = images[0].sliced;
  // The kind is used as a bit mask here. A raw plane planned as 3 x 2 tiles but holding 5 slices
  // asks for a reload.
  return (currentImageGPURenderCaps() & KIND_ROTATED3) &&
         raw.planes[PLANE_RAW].slices.size() != raw.descr.tilesX * raw.descr.tilesY;
}

void KMO_RawProcessor::getImageSize(Corvid* raw, QSize& size, QSize& dataSize, bool halfXTrans) {
  if (!raw) {
    dataSize = QSize(0, 0);
    // Only dataSize is zeroed; size keeps the caller's value.
    return;
  }
  const corvid_data_t& d = raw->imgdata;
  size = QSize(d.sizes.width, d.sizes.height);
  const quint32 filters = d.identity.filters;
  const unsigned rotatedWidth = raw->internal_output_params.fuji_width;
  const bool oneColour = d.raw.raw_image || d.raw.float_image;
  if (filters != 0 && rotatedWidth != 0) {
    // The 45-degree layout of a rotated sensor.
    const double fw = rotatedWidth - 1.0;
    const double H = d.sizes.image_height;
    // Dividing by the square root of one half turns diagonal steps into pixels. A fuji_width of
    // 1001 and a height of 3001 give 1414 x 2829, with fractions cut off.
    size = dataSize =
        QSize(static_cast<int>(fw / 0.7071067811865476), static_cast<int>((H - fw) / 0.7071067811865476));
  } else if (filters > 1000 && oneColour) {
    // Each 2x2 cell becomes one data pixel, and an odd last row or column is dropped: 6001 gives
    // 3000.
    dataSize = QSize(size.width() / 2, size.height() / 2);
  } else if (filters == 9 && d.raw.raw_image && halfXTrans) {
    dataSize = QSize(size.width() / 2, size.height() / 2);
  } else {
    dataSize = size;
  }
}
