#pragma once
// The pixel size of a JPEG held in memory, read from its header alone.
#include <QtGlobal>

// Width in the low 32 bits, height in the high 32 bits; -1 in both halves
// when the data is missing or empty, or its header does not read as a JPEG
// image header (any libjpeg error ends the read, never the process).
qint64 kmo_jpegSize(const uchar* data, int size);

// The two halves of a kmo_jpegSize answer.
inline int kmo_jpegSizeWidth(qint64 packed) { return int(quint32(quint64(packed) & 0xFFFFFFFFu)); }
inline int kmo_jpegSizeHeight(qint64 packed) { return int(quint32(quint64(packed) >> 32)); }
