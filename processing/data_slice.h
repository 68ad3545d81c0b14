#pragma once
// One square slice of pixel memory. A value record: copies share the pixel
// memory, which belongs to the memory manager that handed the slice out.
#include <QtGlobal>

#include "processing/kmo_pixel_type.h"

enum : qint32 {
  SLICE_EMPTY = 0,
  SLICE_FREE = 1,  // free in its pool
  SLICE_USED = 2,  // handed out
};

struct data_slice_t {
  qint32 state = SLICE_EMPTY;
  KMO_PixelType type = PIXEL_BYTE4;
  qint32 size = 0;       // side in pixels; also the row length, rows follow each other directly
  qint32 index = 0;      // position of the record in its pool
  void* data = nullptr;  // size x size x bytes per pixel, 32-byte aligned; null when allocation failed

  // Bytes from one row to the next.
  int rowBytes() const { return size * kmo_bytesPerPixel(type); }
  template <typename T>
  T* row(int y) const {
    return reinterpret_cast<T*>(static_cast<char*>(data) + static_cast<qptrdiff>(y) * rowBytes());
  }
};
