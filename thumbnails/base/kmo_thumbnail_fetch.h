#pragma once
// Fetching the thumbnails of a whole folder behind a progress dialog: the
// jobs are requested, then the event loop runs until the thumbnail queues
// are empty, every listed file has its thumbnail or the user cancels.
#include <QtGlobal>

class KMO_ThumbnailFetchPort {
 public:
  virtual ~KMO_ThumbnailFetchPort() = default;
  // Requests the thumbnails of the files to fetch; answers how many were
  // listed (0: nothing to fetch).
  virtual int requestThumbnails() = 0;
  virtual void openDialog(int listed) = 0;
  virtual void closeDialog() = 0;
  // Jobs still waiting in the decoder's thumbnail queues.
  virtual int pendingThumbnailJobs() = 0;
  // Runs the event loop for up to 50 ms.
  virtual void processEvents() = 0;
  // Whether the user cancelled or the dialog is gone.
  virtual bool cancelled() = 0;
  virtual void cancelThumbnailJobs() = 0;
  // Listed files that still lack a thumbnail outcome.
  virtual int remaining() = 0;
  virtual void setProgress(int value) = 0;
  virtual qint64 nowMs() = 0;
};

// One fetch at a time: the wait runs the event loop, through which the
// command could arrive again. `running` is the owner's flag, set while a
// fetch runs.
class KMO_ThumbnailFetch {
 public:
  explicit KMO_ThumbnailFetch(bool& running) : running_(running) {}
  // False, doing nothing, while another fetch waits.
  bool run(KMO_ThumbnailFetchPort& port);

 private:
  void wait(KMO_ThumbnailFetchPort& port, int listed);
  bool& running_;
};
