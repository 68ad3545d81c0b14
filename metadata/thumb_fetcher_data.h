#pragma once
// The records of the worker queue and the result queue.
#include <QtGlobal>

#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_queue_item.h"

// Command of a worker-queue record that carries a job; the thread
// controller's control commands (0, 1, 2, 4) travel in the same queue.
enum : qint32 { MDC_JOB = 6 };

// Result codes of the result queue (4 ends the receiver).
enum : qint32 {
  MDR_DONE = 15,        // metadata holds the result
  MDR_RETRY = 16,       // retry later
  MDR_MISSING = 17,     // the file is missing
  MDR_FAST_RETRY = 18,  // retry soon: the worker was being stopped
};

struct ThumbFetcherInputData {
  qint32 command = MDC_JOB;
  MetadataQueueItem item;  // empty for control commands
};

struct ThumbFetcherReturnedData {
  qint32 code = 0;
  qint32 workerIndex = 0;
  MetadataQueueItem item;            // the job as handled, with its read times
  SharedMetadataCacheItem metadata;  // null for codes 16 to 18
};
