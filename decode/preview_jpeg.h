#pragma once
// Decoding an embedded JPEG preview into an RGBA bitmap.
#include <QtGlobal>

struct unaligned_data_t;

// Bytes from one row to the next for a width: whole 128-byte blocks with
// room to spare, moved off a multiple of 4096 by 64 bytes.
qint32 previewPitch(qint32 width);

// Decodes data (R, G, B, A bytes, A = 255) into the bitmap, reduced by a
// power-of-two scale when it has more than pixelLimit pixels (the
// reduction goes to scale). The bitmap's block is reused or grown. On any
// failure the bitmap is left empty and the answer is false.
bool decodePreviewJpeg(unaligned_data_t& bitmap, const quint8* data, quint64 length,
                       qint64 pixelLimit);
