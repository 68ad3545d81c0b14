#pragma once
// The main window's side of hot-folder mode and the slideshow: the ports
// both modes call back through, answered from the window's settings,
// panels and opening road, and from the browse-modes controller's watch
// and slideshow timeline.
#include "browse/filelist/base/hotfolder_mode_port.h"
#include "browse/filelist/base/slideshow_port.h"

class KMO_BrowseModesController;
struct kmo_browse_modes_parts_t;

class KMO_WindowHotfolderHost : public KMO_HotfolderModePort, public KMO_SlideshowPort {
 public:
  // Works through the controller's parts; `controller` outlives it.
  explicit KMO_WindowHotfolderHost(KMO_BrowseModesController& controller);

  // Hot-folder mode.
  int intPref(const pref_key_t& key, int def) override;
  float floatPref(const pref_key_t& key, float def) override;
  bool lastUsedBool(const QString& key, bool def) override;
  void storeLastUsedBool(const QString& key, bool value) override;
  QString dialogStyleSheet() override;
  extFileListInfo_t buildFileExtData() override;
  int browsingMode() override;
  void setBrowsingMode(int mode) override;
  void setCacheMode(int mode) override;
  QString currentFolder() override;
  QString openedFolder() override;
  void setHotfolderAction(bool checked, const QString& text) override;
  void showFeedback(const QString& text, int ms) override;
  void setFolderCaption(const QString& text) override;
  void turnSlideshowOff(bool onlyIfActive) override;
  void startWatch(const hotfolder_params_t& p) override;
  void stopWatch() override;
  void refreshCurrentDir() override;
  bool fullscreenChecked() override;
  void raiseWindow() override;
  void setMDFetcherThreads(const QString& path) override;
  void startAllCaches() override;
  void clearPager() override;
  void takeProcessingLock() override;
  void clearThumbnailRequests() override;
  bool gridShown() override;
  void pauseThumbnailFetcher() override;
  void markOpenStart() override;
  void openInCache(const DualFileInfoList& files) override;

  // The slideshow.
  QAbstractItemModel* thumbModel() override;
  QModelIndex filmstripIndex() override;
  QString currentFile() override;
  QModelIndex indexOfPath(const QString& path) override;
  int lastUsedInt(const QString& key, int def) override;
  void storeLastUsedInt(const QString& key, int value) override;
  bool askParams(int& direction, int& fileLimit, int& delayMs) override;
  void turnHotfolderOff(bool onlyIfActive) override;
  void attachTimeline(bool on) override;
  bool processingBusy() override;
  void goToFileByIndex(int row, int direction) override;

 private:
  const kmo_browse_modes_parts_t& w;
  KMO_BrowseModesController& c;
};
