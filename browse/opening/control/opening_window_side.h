#pragma once
// KMO_OpeningWindowSide: the window around the opening road, as the road
// and its processing lock ask for it: the current folder, the full-screen
// mark, the folder panel and the process's current folder; the
// image caches started and the thumbnail fetcher paused while a file opens;
// the thumbnail queue the lock waits on and resumes, the busy cursor and
// the filmstrip refresh after a resumed queue. Owned by the opening
// controller; GUI thread only.
#include <QString>

#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_processing_lock_host.h"
#include "browse/opening/control/opening_controller.h"

class kmo_image_service;

class KMO_OpeningWindowSide : public KMO_OpeningWindowPort,
                              public KMO_CacheControlPort,
                              public KMO_ProcessingLockHost {
 public:
  // `images` is the opening feature's road and its later filmstrip refresh.
  KMO_OpeningWindowSide(const kmo_opening_parts_t& parts, kmo_image_service& images);

  void setCurrentFolder(const QString& folder) override;
  bool fullscreenChecked() override;
  void raiseWindow() override;
  void showFolderPanel() override;
  // Hot-folder mode needs a known folder and no list that spans folders;
  // the folder tree is marked and follows the browsing mode.
  void currentFolderChanged(const QString& folder) override;
  void setProcessCurrentDir(const QString& folder) override;

  void startAllCaches() override;
  void setMDFetcherThreads(const QString& path) override;
  void pauseThumbnailFetcher() override;

  bool thumbQueueHasPaths() override;
  void restoreCursor() override;
  int startThumbQueue() override;
  void restartFilmstripLater() override;

 private:
  const kmo_opening_parts_t parts_;
  kmo_image_service& images_;
};
