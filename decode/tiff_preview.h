#pragma once
// Decodes the directory of a TIFF file whose size best fits a target: the
// thumbnail road, which may take a small embedded preview instead of the
// full image.
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include "processing/base/lab2rgb_data.h"

struct unaligned_data_t;

// Out-flag of tiff2preview: the bitmap holds RGB32 words (else RGBA8888).
constexpr quint32 PREVIEW_RGB32 = 0x100;

// 0 decoded, 1 not a TIFF, 2 no memory, 3 more than maxPixels pixels (or
// more than the bitmap record can hold), 4 nothing can be shown.
int tiff2preview(const QString& path, std::atomic<int>& run, int& orientation, const QSize& target,
                 unaligned_data_t& bitmap, quint32& outFlags, qint64 maxPixels, const LAB2RGB_data_t& conversion,
                 quint32 flags);
