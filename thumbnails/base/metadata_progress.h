#pragma once
// The metadata and thumbnail reading progress of the sort and filter
// panel's progress row, fed from the main window's periodic timeline, and
// the count of decodings in progress that a folder rename waits for.
#include <QString>

// What the progress display needs of the main window around it.
class KMO_MetadataProgressPort {
 public:
  virtual ~KMO_MetadataProgressPort() = default;
  virtual bool startupComplete() const = 0;
  // The panel exists and the thumbnail controller has its model and its
  // metadata decoder.
  virtual bool progressReady() const = 0;
  // The number of files in the thumbnail model's full list.
  virtual int fileCount() const = 0;
  // Jobs waiting in the metadata decoder's metadata queue, and in its
  // urgent, prefetch and deferred queues (the retry queue not counted);
  // each read under the decoder's lock.
  virtual int metadataPending() const = 0;
  virtual int thumbnailsPending() const = 0;
  // The number of thumbnails asked for the visible range.
  virtual int thumbnailsRequested() const = 0;
  virtual void setProgressData(int files, int metadataPending, int thumbnailsRequested, int thumbnailsPending) = 0;
};

// Feeds the progress row on every fifth frame; answers whether it did.
bool displayMDFetcherProgress(int frame, KMO_MetadataProgressPort& port);

// What the progress row shows for the counts.
struct KMO_ProgressRow {
  bool visible = false;
  bool cancelVisible = false;
  int maximum = 0;
  int value = 0;
  QString format;
};
KMO_ProgressRow metadataProgressRow(int files, int metadataPending, int thumbnailsRequested, int thumbnailsPending);

// The decoding work that a folder rename waits for.
class KMO_ProcessingThreadsPort {
 public:
  virtual ~KMO_ProcessingThreadsPort() = default;
  // The folder panel runs with its simplified folder model.
  virtual bool simplifiedFolderModel() const = 0;
  // Raw decodings in progress in the raw-image cache.
  virtual int rawDecodingsInProgress() const = 0;
  // Files the non-raw image cache is decoding directly.
  virtual int directDecodingsInProgress() const = 0;
};

int currentProcessingThreads(const KMO_ProcessingThreadsPort& port);
