#pragma once
// PNG files to the decoded-image form through libpng: 32-bit pixels, the
// colour description, the EXIF block and the XMP packet, or the metadata
// alone.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

struct rgb_color_info_t;
struct unaligned_data_t;

// 0 decoded (or metadata collected), 1 not read (called off, no file, not a
// PNG, a libpng error), 2 no memory, 3 a side of 65536 or more, more than
// maxPixels pixels (when maxPixels > 0), or more than the bitmap record can
// hold.
int png2bitmap(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
               rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels);
// The same read with every row through libpng's row reader, never the
// direct road of plain images (png_direct.h): the reference that road is
// held to.
int png2bitmapRowByRow(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
                       rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels);
