#pragma once
// Starts, stops, pauses and resumes the metadata workers and the two image
// caches as one, under the window's cache-control mutex, logging each step
// with "CACHECONTROL:".
class QMutex;

// The machines the cache control drives.
class KMO_CachesPort {
 public:
  virtual ~KMO_CachesPort() = default;
  virtual void resumeWorkers() = 0;
  virtual void pauseWorkers() = 0;
  virtual void stopWorkers() = 0;
  // The count of metadata workers last asked for; 0 when none was.
  virtual int workerCount() = 0;
  virtual void clearMetadataQueues() = 0;
  virtual void startJpegCache() = 0;
  virtual void stopJpegCache() = 0;
  virtual void startRawCache() = 0;
  virtual void stopRawCache() = 0;
  // The run flags the opening road and the prefetch read.
  virtual void setRunning(bool running) = 0;
};

class KMO_CacheControl {
 public:
  KMO_CacheControl(KMO_CachesPort& port, QMutex& mutex) : port_(port), mutex_(mutex) {}

  void start();
  void stop();
  // Empties the metadata queues and pauses the workers; the image caches
  // keep running.
  void pause();
  void resume();

 private:
  KMO_CachesPort& port_;
  QMutex& mutex_;
};
