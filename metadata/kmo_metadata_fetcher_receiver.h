#pragma once
// The result receiver: takes the workers' results from metadataReturnQueue
// and turns each into a signal, queued to the metadata decoder.
#include "metadata/kmo_thread_base.h"

class KMO_MetadataFetcherReceiver : public KMO_ThreadBase {
  Q_OBJECT

 public:
  explicit KMO_MetadataFetcherReceiver(thread_control_t* control, QObject* parent = nullptr);

  // Pushes `copies` copies of item into the result queue, after emptying it
  // when clearFirst is true.
  static void pushToQueue(const ThumbFetcherReturnedData& item, bool clearFirst, int copies);
  void pushCommand(int command, bool clearFirst, int copies) override;

 signals:
  void somethingWasRead(int workerIndex, const MetadataQueueItem& item, SharedMetadataCacheItem metadata);
  void fileMissing(int workerIndex, const MetadataQueueItem& item);
  void fileRetry(int workerIndex, const MetadataQueueItem& item);
  void fastRetry(int workerIndex, const MetadataQueueItem& item);

 protected:
  void run() override;
};
