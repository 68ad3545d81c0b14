#pragma once
// What the display takes from a raw processor after a file is opened, as a
// value two processings of the same file compare by.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVector>
#include <algorithm>
#include <array>

#include "processing/raw_processor.h"

namespace kmo::test {

// What the display takes from the processor after a raw file is opened:
// every plane's pixels, the code histogram, the white balance, levels and
// rendering data, the exposure marks' limits and the records.
struct Shown {
  QString name;
  unsigned flags = 0;
  // The image's colour profile key and EXIF records.
  QString profile;
  int exifTags = 0;
  QVector<QByteArray> planes[PLANE_COUNT];
  code_histogram_t histogram;
  std::array<float, 4> wb{};
  float whiteLevel = 0, exposureScale = 0;
  QVector<uchar> lut;
  QVector<qint32> oeLimits;
  qint32 wbIndex = -1;
  float matrix[3][4] = {};
  int tiles = 0;
  int width = 0, height = 0;

  void expectEqual(const Shown& o) const {
    EXPECT_EQ(name, o.name);
    EXPECT_EQ(flags, o.flags);
    EXPECT_EQ(profile, o.profile);
    EXPECT_EQ(exifTags, o.exifTags);
    EXPECT_EQ(tiles, o.tiles);
    EXPECT_EQ(width, o.width);
    EXPECT_EQ(height, o.height);
    for (int k = 0; k < PLANE_COUNT; ++k) {
      SCOPED_TRACE(k);
      EXPECT_TRUE(planes[k] == o.planes[k]);
    }
    EXPECT_TRUE(histogram == o.histogram);
    EXPECT_EQ(wb, o.wb);
    EXPECT_EQ(whiteLevel, o.whiteLevel);
    EXPECT_EQ(exposureScale, o.exposureScale);
    EXPECT_TRUE(lut == o.lut);
    EXPECT_EQ(oeLimits, o.oeLimits);
    EXPECT_EQ(wbIndex, o.wbIndex);
    EXPECT_TRUE(std::equal(&matrix[0][0], &matrix[0][0] + 12, &o.matrix[0][0]));
  }
};

// Of the processor's image `index`: 0 the raw image, 1 and 2 the others.
inline Shown shownOf(const KMO_RawProcessor& p, int index = 0) {
  Shown s;
  const SubImage_data& image = p.images[index];
  s.name = image.name;
  s.flags = image.flags;
  s.profile = p.imageMeta[index].text;
  s.exifTags = p.imageMeta[index].exif.tags.size();
  const sliced_descr_t& d = image.sliced.descr;
  s.tiles = d.tileCount();
  s.width = d.width;
  s.height = d.height;
  for (int k = 0; k < PLANE_COUNT; ++k) {
    const QVector<data_slice_t>& slices = image.sliced.planes[k].slices;
    for (int i = 0; i < slices.size(); ++i) {
      const data_slice_t& slice = slices[i];
      // Only the pixels on the image: the rest of a slice holds whatever
      // its memory held before.
      const QSize valid = slice.size == d.tileSize ? d.tileSizes.value(i) : d.halfTileSizes.value(i);
      const int rows = std::min(valid.height(), slice.size);
      const int bytes = std::min(valid.width(), slice.size) * kmo_bytesPerPixel(slice.type);
      QByteArray pixels;
      for (int y = 0; slice.data && y < rows; ++y) pixels.append(slice.row<const char>(y), bytes);
      s.planes[k] << pixels;
    }
  }
  s.histogram = image.histogram;
  s.wb = p.procData.wb;
  s.whiteLevel = p.procData.whiteLevel;
  s.exposureScale = p.procData.exposureScale;
  s.lut = p.procData.lut;
  s.oeLimits = p.oeLimits;
  s.wbIndex = p.wbIndex;
  std::copy(&p.procData.matrix[0][0], &p.procData.matrix[0][0] + 12, &s.matrix[0][0]);
  return s;
}

}  // namespace kmo::test
