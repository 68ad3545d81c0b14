#pragma once
// What hot-folder mode needs of the main window: its settings, browse
// state, the watch, the feedback overlay and the opening of a batch.
#include <QString>

#include "browse/filelist/base/hotfolder_params.h"
#include "vocab/dual_file_info.h"
#include "vocab/ext_file_list_info.h"
#include "vocab/pref_key_t.h"

class KMO_HotfolderModePort {
 public:
  virtual ~KMO_HotfolderModePort() = default;

  // Preferences and the group "LastUsed".
  virtual int intPref(const pref_key_t& key, int def) = 0;
  virtual float floatPref(const pref_key_t& key, float def) = 0;
  virtual bool lastUsedBool(const QString& key, bool def) = 0;
  // Stores and synchronises at once.
  virtual void storeLastUsedBool(const QString& key, bool value) = 0;
  virtual QString dialogStyleSheet() = 0;
  virtual extFileListInfo_t buildFileExtData() = 0;

  // The window's browse state.
  virtual int browsingMode() = 0;
  virtual void setBrowsingMode(int mode) = 0;
  // The file-name cache's mode field, written directly.
  virtual void setCacheMode(int mode) = 0;
  virtual QString currentFolder() = 0;
  virtual QString openedFolder() = 0;
  virtual void setHotfolderAction(bool checked, const QString& text) = 0;
  // Shows `text` in the feedback overlay for `ms`.
  virtual void showFeedback(const QString& text, int ms) = 0;
  virtual void setFolderCaption(const QString& text) = 0;
  virtual void turnSlideshowOff(bool onlyIfActive) = 0;

  // The watch.
  virtual void startWatch(const hotfolder_params_t& p) = 0;
  virtual void stopWatch() = 0;
  // The file-name cache reads the current folder again at once.
  virtual void refreshCurrentDir() = 0;

  // Opening a batch.
  virtual bool fullscreenChecked() = 0;
  virtual void raiseWindow() = 0;
  virtual void setMDFetcherThreads(const QString& path) = 0;
  virtual void startAllCaches() = 0;
  virtual void clearPager() = 0;
  // Takes the image-processing lock; the opening that follows releases it.
  virtual void takeProcessingLock() = 0;
  virtual void clearThumbnailRequests() = 0;
  virtual bool gridShown() = 0;
  virtual void pauseThumbnailFetcher() = 0;
  // The start of the batch's opening: its time, and any opening still
  // under way is overtaken by it.
  virtual void markOpenStart() = 0;
  // Hands the batch to the file-name cache, which delivers its last entry.
  virtual void openInCache(const DualFileInfoList& files) = 0;
};
