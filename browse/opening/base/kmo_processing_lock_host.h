#pragma once
// What the image-processing lock asks of the rest of the main window: the
// thumbnail display's request queue, the view cursor saved by a busy file
// open, and the thumbnail fetcher with the filmstrip it feeds.
class KMO_ProcessingLockHost {
 public:
  virtual ~KMO_ProcessingLockHost() = default;
  // Whether the thumbnail display still has paths waiting to be taken.
  virtual bool thumbQueueHasPaths() = 0;
  // Puts back the view cursor saved by the busy cursor of a file open.
  virtual void restoreCursor() = 0;
  // Resumes the thumbnail fetcher; non-zero when it had been paused.
  virtual int startThumbQueue() = 0;
  // Has the filmstrip view refreshed 100 ms from now.
  virtual void restartFilmstripLater() = 0;
};
