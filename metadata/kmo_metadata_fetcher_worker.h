#pragma once
// A metadata worker: takes jobs from metadataFetcherQueue, reads each file
// with its own reader and puts one result per job into metadataReturnQueue.
#include <atomic>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_thread_base.h"

class KMO_MetadataFetcherWorker : public KMO_ThreadBase {
  Q_OBJECT

 public:
  // `index` is the worker's slot and its reader's id.
  KMO_MetadataFetcherWorker(thread_control_t* control, int index, QObject* parent = nullptr);

  // Pushes `copies` copies of item into the worker queue, after emptying it
  // when clearFirst is true.
  static void pushToQueue(const ThumbFetcherInputData& item, bool clearFirst, int copies);
  // The result code of a read job: 15 done or 16 retry later.
  static qint32 resultCode(const MetadataQueueItem& job, const MetadataCacheItem* result);

  void pushCommand(int command, bool clearFirst, int copies) override;
  // Cancel and un-cancel a raw decode in progress on the reader's decoder.
  void stopHook() override;
  void resumeHook() override;

  int workerIndex() const { return index; }

 protected:
  void run() override;
  // Reads the job's file; `run` drops to 0 when the worker is stopped.
  virtual SharedMetadataCacheItem readJob(const MetadataQueueItem& job, std::atomic<int>& run);
  KMO_MetadataRW& metadataReader() { return reader; }

 private:
  // Whether neither file of the job's pair exists.
  bool jobFilesMissing(const MetadataQueueItem& job);
  void processJob(MetadataQueueItem item);
  void pushResult(qint32 code, const MetadataQueueItem& item, const SharedMetadataCacheItem& metadata);

  const int index;
  KMO_MetadataRW reader;
};
