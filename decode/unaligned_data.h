#pragma once
// One decoded bitmap: pixel memory taken with the C allocator (so that it can
// grow in place and be kept from one decode to the next), its geometry and
// the reduction applied while decoding.
#include <QtGlobal>

struct unaligned_data_t {
  void* memory = nullptr;     // owned block; null when none
  quint8* data = nullptr;     // first byte of the first row (the writers set it to memory)
  quint32 capacity = 0;       // bytes allocated at memory
  qint32 width = 0;           // pixels per row
  qint32 height = 0;          // rows
  qint32 pitch = 0;           // bytes from one row to the next
  qint32 bytesPerPixel = 1;   // 1 in an empty record
  qint32 aux = 0;             // handed unchanged into image views built from the record
  qint32 sourceWidth = 0;     // full size in the file before reduction; 0 when not reported
  qint32 sourceHeight = 0;
  float scale = 1.0f;         // full size divided by decoded size

  // Headroom added to every need: one MiB less 1024 bytes.
  static constexpr quint64 kHeadroom = 1047552;

  unaligned_data_t() = default;
  ~unaligned_data_t();
  // Two records never own one pixel block: no copies, moves hand the block over.
  unaligned_data_t(const unaligned_data_t&) = delete;
  unaligned_data_t& operator=(const unaligned_data_t&) = delete;
  unaligned_data_t(unaligned_data_t&& other) noexcept;
  unaligned_data_t& operator=(unaligned_data_t&& other) noexcept;

  // Grows the block to pitch x height + kHeadroom bytes when it is smaller
  // (or missing) and points data at it. A need that does not fit the 32-bit
  // capacity, negative geometry or a failed allocation leave no memory
  // (memory and data null, capacity 0) and return false.
  bool ensureCapacity();
  // Empty geometry (0 x 0, pitch 0, one byte a pixel, no source size, scale
  // 1); the pixel block and its capacity stay for the next decode.
  void resetGeometry();
  // Frees the pixel block; data follows, capacity keeps its value.
  void freeMemory();
};
