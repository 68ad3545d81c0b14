#pragma once
// One slot of the non-RAW image cache.
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "decode/decode_progress.h"
#include "decode/decoded_image.h"

struct JpegItem {
  quint64 stamp = 0;            // age of the content, larger is more recent; 0 when empty
  QString fileName;             // as the requester spelled it; empty for an empty slot
  quint32 fileBytes = 0;        // bytes of the file read into fileBuffer
  quint32 fileBufferSize = 0;   // bytes allocated at fileBuffer
  qint32 state = 0;             // -1 released, 0 idle, 1 in use, 2 decoding
  quint8* fileBuffer = nullptr; // a whole file read as raw bytes; freed by release()
  decoded_image_t image;
  // The rows of a JPEG decode on a reader as they finish; a display request
  // may take the slot while they decode. Null for other decodes.
  std::shared_ptr<KMO_DecodeProgress> progress;
  bool lentWhileDecoding = false;  // the display holds the slot while its reader decodes

  JpegItem() = default;
  ~JpegItem();
  JpegItem(const JpegItem&) = delete;
  JpegItem& operator=(const JpegItem&) = delete;
  // Moves hand the file buffer and the pixel block over.
  JpegItem(JpegItem&& other) noexcept;
  JpegItem& operator=(JpegItem&& other) noexcept;

  // Gives the slot up: image cleared, pixel memory and file buffer freed,
  // byte counts 0, name emptied, stamp 0, state as given.
  void release(qint32 newState);
};

// What the non-RAW cache holds, against its budget of usable slots.
struct jpeg_cache_memory_t {
  qint32 usableSlots = 0;  // slots not released: the budget
  qint32 holding = 0;      // slots holding a file (decoding ones included)
  qint64 pixelBytes = 0;   // pixel blocks of the slots
  qint64 fileBytes = 0;    // file buffers of the slots
  qint64 warmBytes = 0;    // the block made ahead for the next decode
};

Q_DECLARE_METATYPE(JpegItem*)

// Registers JpegItem* for queued calls under the name "JpegItemPtr".
void registerJpegItemMetaType();
