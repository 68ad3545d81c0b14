#pragma once
// The road of finished background decodes of the non-RAW image cache from
// the reader threads to its receiver thread: one process-wide queue, many
// producers, one consumer.
#include <QString>

// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_queue.h>
#pragma pop_macro("emit")

struct KMO_JPEG_Reader_Result_t {
  qint32 kind = 1;       // 1 a decode result, 2 a JPEG's rows started, 0 the quit item that ends the receiver
  QString file;          // as handed to the reader
  bool ok = false;       // the reader's run flag was still set when it finished
  qint32 thread = -1;    // the reader's index
  qint32 dataindex = 0;  // the slot index handed to the reader
  quint32 flags = 0;     // the reader's result code, 0 success
};

// Default capacity: pushes never block.
extern tbb::concurrent_bounded_queue<KMO_JPEG_Reader_Result_t> jpegResultQueue;
