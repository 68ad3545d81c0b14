#pragma once
// The main window behind fixed-list and subfolder browsing: its settings,
// dialogs, browsing state, caches and actions behind the ports of those
// parts, and the parts themselves. Made on first use once the opening road
// exists; the browse-modes controller calls straight into it.
#include <functional>

#include "browse/filelist/control/kmo_fixed_lists.h"
#include "browse/filelist/control/kmo_subfolder_browsing.h"
#include "browse/filelist/kmo_browse_lists_port.h"
#include "browse/opening/base/kmo_prompt_port.h"

class KMO_BrowseModesController;
class kmo_file_ops_service;
struct kmo_browse_modes_parts_t;

class KMO_WindowBrowseLists : public KMO_BrowseListsPort, public KMO_PromptPort {
 public:
  // Works through the controller's parts; made and owned by `controller`.
  explicit KMO_WindowBrowseLists(KMO_BrowseModesController& controller);
  KMO_WindowBrowseLists(const KMO_WindowBrowseLists&) = delete;
  KMO_WindowBrowseLists& operator=(const KMO_WindowBrowseLists&) = delete;

  KMO_FixedLists& lists() { return lists_; }
  KMO_SubfolderBrowsing& subfolders() { return subfolders_; }

  // The window's settings, dialogs and state.
  QVariant lastUsedValue(const QString& key, const QVariant& def) override;
  void storeLastUsed(const QString& key, const QVariant& value) override;
  QString dialogStyleSheet() override;
  QString currentFolder() override;
  QString openedFolder() override;
  const extFileListInfo_t& extensions() override;

  // Starting list browsing.
  void clearUndoHistory() override;
  void clearThumbnailRequests() override;
  void emptyDisplayedList() override;
  void setSomethingOpened() override;
  void setMDFetcherThreads(const QString& path) override;
  void startAllCaches() override;
  void clearPager() override;
  bool waitForProcessing(int tries, int timeoutMs, const QString& message) override;
  kmo_browsing_t& browsing() override;
  void clearFolderTreeWatcher() override;
  void openFixedList(const QFileInfoList& files, const QString& source, unsigned mode, unsigned sortCode) override;
  void rememberFolder(const QString& folder) override;
  bool actionEnabled(const QString& id) override;
  void setActionEnabled(const QString& id, bool enabled) override;

  // Message boxes and file dialogs, modal over the window with its dialog
  // style sheet.
  bool exec(const KMO_MessageBox& box) override;
  QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QString getExistingDirectory(const QString& caption, const QString& dir) override;

 private:
  const kmo_browse_modes_parts_t& w;
  KMO_BrowseModesController& c;
  KMO_FixedLists lists_;
  KMO_SubfolderBrowsing subfolders_;
};
