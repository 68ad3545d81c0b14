#pragma once
// The main window as fixed-list and subfolder browsing see it: its settings
// group "LastUsed", the folders its dialogs start in, the extension tables,
// the steps that start list browsing and the actions a collection holds off.
#include <QFileInfoList>
#include <QString>
#include <QVariant>

#include "browse/filelist/base/browsing_mode.h"
#include "vocab/ext_file_list_info.h"

class KMO_BrowseListsPort {
 public:
  virtual ~KMO_BrowseListsPort() = default;

  // The settings group "LastUsed"; storing synchronises the store at once.
  virtual QVariant lastUsedValue(const QString& key, const QVariant& def) = 0;
  virtual void storeLastUsed(const QString& key, const QVariant& value) = 0;
  // The main window's dialog style sheet when "DialogsFont" is positive,
  // else empty.
  virtual QString dialogStyleSheet() = 0;
  // The folder of the current file and the folder whose list is shown.
  virtual QString currentFolder() = 0;
  virtual QString openedFolder() = 0;
  virtual const extFileListInfo_t& extensions() = 0;

  // The steps of starting list browsing, called in this order.
  virtual void clearUndoHistory() = 0;
  virtual void clearThumbnailRequests() = 0;
  // Installs an empty list at once, as an empty delivery would.
  virtual void emptyDisplayedList() = 0;
  virtual void setSomethingOpened() = 0;
  virtual void setMDFetcherThreads(const QString& path) = 0;
  virtual void startAllCaches() = 0;
  virtual void clearPager() = 0;
  // Takes the image-processing lock; the opening after the delivery
  // releases it.
  virtual bool waitForProcessing(int tries, int timeoutMs, const QString& message) = 0;
  virtual kmo_browsing_t& browsing() = 0;
  // The folder tree stops watching every folder and file.
  virtual void clearFolderTreeWatcher() = 0;
  // Hands the list to the file-name cache (queued).
  virtual void openFixedList(const QFileInfoList& files, const QString& source, unsigned mode, unsigned sortCode) = 0;

  // Puts a folder at the front of the recent-folder list.
  virtual void rememberFolder(const QString& folder) = 0;
  virtual bool actionEnabled(const QString& id) = 0;
  virtual void setActionEnabled(const QString& id, bool enabled) = 0;
};
