#pragma once
// What the metadata-thread preferences need of the window and the thread
// controller.
#include <QString>

class KMO_ApplyMetadataThreadPort {
 public:
  virtual ~KMO_ApplyMetadataThreadPort() = default;

  // The current folder, or when none, the folder last asked to be opened.
  virtual QString metadataFolder() = 0;
  // Worker count and prefetch limits for a folder's volume.
  virtual void setMDFetcherThreads(const QString& folder) = 0;
  virtual void startMetadataWorkers(int count) = 0;
  virtual int idealThreadCount() = 0;
};
