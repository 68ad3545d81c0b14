#pragma once
// The road of finished raw decodes from the worker threads to the receiver
// thread: one process-wide queue, many producers, one consumer.
#include <QString>

// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_queue.h>
#pragma pop_macro("emit")

class CorvidData_wrapper;

struct KMO_CorvidProcessingResult_t {
  qint32 run = 1;  // 1 a result, 0 the quit item that ends the receiver
  QString file;
  QString jpeg;    // the paired JPEG path that travelled with the job
  qint32 tid = -1; // the worker that decoded it
  CorvidData_wrapper* decoder = nullptr;  // not owned: the slot's decoder
};

// Default capacity: pushes never block.
extern tbb::concurrent_bounded_queue<KMO_CorvidProcessingResult_t> corvidResultQueue;
