#pragma once
// The result of a HEIF decode: a view of the filled bitmap, or the empty
// view (no size, no pixels) for every failure.
#include <QtGlobal>

struct unaligned_data_t;

struct heif_rgbimage_view_t {
  qint32 width = 0;
  qint32 height = 0;
  qint32 pitch = 0;         // bytes from one row to the next
  qint32 aux = 0;           // the bitmap's aux value
  qint32 bitsPerPixel = 8;  // bytes per pixel x 8
  quint8* data = nullptr;   // first pixel

  static heif_rgbimage_view_t of(const unaligned_data_t& bitmap);
  bool valid() const { return width > 0 && height > 0; }
};
