#pragma once
// HEIF files to the decoded-image form.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>

#include "decode/k265_prio.h"

struct rgb_color_info_t;
struct unaligned_data_t;

// Result codes as for the other still-image readers: 0 decoded, 1 cannot be
// read, 2 no memory, 3 more than maxPixels pixels. `threads` decoder threads
// may work on the image at `priority`.
int heic2bitmap(K265_prio_t priority, const QString& path, std::atomic<int>& run, unaligned_data_t& bitmap,
                quint32 flags, rgb_color_info_t& color, QByteArray& xmp, qint64 maxPixels, int threads);
