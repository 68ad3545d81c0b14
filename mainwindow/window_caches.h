#pragma once
// The window's image caches, file-name cache and metadata workers, and their
// control: started, stopped, paused and resumed together, sized for the
// volume of the folder shown, kept from refreshing while the program writes
// into the folder, and the image-processing lock that waits for them.
#include "mainwindow/kmo_mainwindow.h"

class KMO_MainWindowPrivate;

class KMO_WindowCaches {
 public:
  KMO_WindowCaches(KMO_MainWindow& window, KMO_MainWindowPrivate& state);

  KMO_CorvidMultiCache* rawCache() const;
  KMO_JpegCache* jpegCache() const;
  KMO_H265_Engine* h265Engine() const;
  QThread* fileNameCacheThread() const;
  KMO_FileNameCache* fileNameCache() const;
  KMO_ThreadController* threadController() const;
  KMO_FileWatcher* folderWatcher() const;
  bool& cachesRunning() const;
  // 1 while the background caches run; how many files they read at once.
  int& filePrefetchActive() const;
  int& parallelPrefetchLimit() const;
  // Replaceable by tests: the clock the folder-refresh pause reads, the
  // screens' and the window's pixel ratios, the context menu's modal loop.
  KMO_ClockPort*& refreshClock() const;
  // ---- Cache control ----
  void startAllCaches();
  void stopAllCaches();
  void pauseAllCaches();
  void resumeAllCaches();
  void reloadCurrentFolder_ex(bool flush);
  void setMDFetcherThreads(const QString& folder);
  void supressFolderRefresh();
  void clearPager();
  // Takes the image-processing lock in `tries` attempts of `timeoutMs`,
  // letting events run between them; answers whether it got it.
  bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep, bool checkThumbQueue);

 private:
  KMO_MainWindow* const q;
  KMO_MainWindowPrivate* const d;
};
