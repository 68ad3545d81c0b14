#pragma once
// TIFF files to the decoded-image form: the first directory that can be
// shown, with its colour description, EXIF record, XMP packet and
// orientation, or the metadata alone.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include <tiffio.h>

#include "processing/base/lab2rgb_data.h"

struct rgb_color_info_t;
struct unaligned_data_t;

// The colour description of the current directory: ICC profile, or white
// point and primaries (with gamma 1/2.2), and the source kind flags.
void readTIFFColorData(TIFF* tif, rgb_color_info_t& color);

// 0 decoded or metadata collected, 1 not a TIFF (or called off during the
// pixel pass), 2 no memory, 3 more than maxPixels pixels or more than the
// bitmap record can hold, 4 nothing can be shown.
int tiff2bitmap(const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap, quint32 flags,
                rgb_color_info_t& color, QByteArray& xmp, int& orientation, qint64 maxPixels,
                const LAB2RGB_data_t& conversion);
