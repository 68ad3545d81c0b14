#pragma once
// The window's image caches, file-name cache and metadata workers, and their
// control: started, stopped, paused and resumed together, sized for the
// volume of the folder shown, kept from refreshing while the program writes
// into the folder, and the image-processing lock that waits for them.
#include <QString>

class KMO_WindowPrivate;
class KMO_ClockPort;
class KMO_CorvidMultiCache;
class KMO_FileNameCache;
class KMO_FileWatcher;
class KMO_H265_Engine;
class KMO_JpegCache;
class KMO_ThreadController;
class QThread;

class KMO_WindowCaches {
 public:
  explicit KMO_WindowCaches(KMO_WindowPrivate& state);

  KMO_CorvidMultiCache* rawCache() const;
  KMO_JpegCache* jpegCache() const;
  KMO_H265_Engine* h265Engine() const;
  // The file-name cache and its thread; both delete themselves once the
  // thread has finished.
  QThread* fileNameCacheThread() const;
  KMO_FileNameCache* fileNameCache() const;
  KMO_ThreadController* threadController() const;
  KMO_FileWatcher* folderWatcher() const;
  bool& cachesRunning() const;
  // 1 while the background caches run, 0 otherwise; read by the file prefetch.
  int& filePrefetchActive() const;
  // How many files the image caches may read at once for the folder shown.
  int& parallelPrefetchLimit() const;
  // The clock supressFolderRefresh reads; the system clock when null.
  KMO_ClockPort*& refreshClock() const;

  // Resumes the metadata workers and starts both image caches; stops them
  // under the cache-control lock.
  void startAllCaches();
  void stopAllCaches();
  // Background reading paused and resumed around a folder rename.
  void pauseAllCaches();
  void resumeAllCaches();
  // Lists the shown folder again; `flush` drops its cached images and
  // metadata first.
  void reloadCurrentFolder_ex(bool flush);
  // Drops the cached metadata and lists the shown files again with
  // `flags`: a subfolder or fixed-list browse is opened anew, a folder is
  // listed again by the file-name cache.
  void refreshThumbnailCaches(unsigned flags);
  // Sets how many metadata workers run and how many files are read in
  // parallel for the volume of `folder`, the folder about to be opened.
  void setMDFetcherThreads(const QString& folder);
  // Keeps the folder tree and the file-name cache from refreshing while the
  // program itself writes into the folder.
  void supressFolderRefresh();
  // Empties the paging queue.
  void clearPager();
  // Tries to take the image-processing lock in `tries` attempts of
  // `timeoutMs`, letting events run between them; answers whether it got it.
  bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep, bool checkThumbQueue);

 private:
  KMO_WindowPrivate* const d;
};
