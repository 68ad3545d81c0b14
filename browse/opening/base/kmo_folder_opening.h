#pragma once
// Opening a folder: as a whole (its first file opens when the file-name
// cache delivers it), or as the list to browse, picked in the folder tree
// or the favourites (the image stays until the user picks a file), or for
// the undo of a file operation; and limiting the folder tree to a folder
// picked with a modifier key. GUI thread only.
#include <QString>

#include "vocab/pref_key_t.h"

class KMO_BrowseModePort;
class KMO_CacheControlPort;
class KMO_ClockPort;
class KMO_FileNameCachePort;
class KMO_GridSwitchPort;
class KMO_FolderWindowPort;
class KMO_LogPort;
class KMO_OpeningModelPort;
class KMO_OpeningWindowPort;
class KMO_ProcessingLock;
class KMO_PromptPort;
class KMO_SettingsPort;
struct KMO_FileListState;
struct KMO_OpeningState;

// Where a request to browse a folder came from: only a pick in the folder
// tree or the favourites (or the folder panel acting on its own volumes)
// may limit the folder tree.
enum class KMO_FolderOrigin { Elsewhere, FolderPanel };

// Option bits of openDroppedFolder.
enum : int {
  FO_REPORT_NO_FILES = 0x1,
  FO_STARTUP = 0x2,
  FO_RAISE = 0x4,
  FO_ASK_LEAVE_MODE = 0x10,
};

class KMO_FolderOpening {
 public:
  struct Ports {
    KMO_OpeningWindowPort& window;
    KMO_GridSwitchPort& grid;
    KMO_FolderWindowPort& folders;
    KMO_BrowseModePort& browse;
    KMO_CacheControlPort& caches;
    KMO_OpeningModelPort& model;
    KMO_FileNameCachePort& fileCache;
    KMO_PromptPort& prompt;
    KMO_SettingsPort& settings;
    KMO_ClockPort& clock;
    KMO_LogPort& log;
  };

  KMO_FolderOpening(KMO_OpeningState& opening, const KMO_FileListState& list, KMO_ProcessingLock& lock,
                    const Ports& ports);

  // A folder dropped on a view or a panel, with the option bits its drop
  // target gives.
  void openDroppedFolder(const QString& f, int opts);
  // The folder the program was started with.
  void openStartupFolder(const QString& f);
  // A folder of the recent-folders list: a box tells when it holds no
  // files, and leaving a special browse mode is asked first.
  void openRecentFolder(const QString& f);
  // A folder another program asks for: as a recent folder, with the window
  // raised.
  void openRequestedFolder(const QString& f);
  // The Open Folder dialog.
  void openFolder();
  void openThumbnailFolder(const QString& path, KMO_FolderOrigin origin);
  // A mounted volume: no browse-mode question, the modes keep running.
  void openThumbnailFolder_nowarn(const QString& path, KMO_FolderOrigin origin);
  void openThumbnailFolderForPossibleUndo(const QString& path, bool forUndo);
  void openThumbnailFolderAndFile(const QString& path, KMO_FolderOrigin origin);
  // A click on the favourite that is already the current one.
  void sameFavoriteClicked(const QString& path);
  // With Ctrl (and Shift) held and a request from the folder panel, limits
  // the folder tree to the folder (or to its parent).
  void limitToSomeFolder(const QString& path, KMO_FolderOrigin origin);

 private:
  // In a special browse mode, asks whether it may be left for `path`; on
  // refusal selects the current (or opened) folder again.
  bool mayLeaveBrowseMode(const QString& path);
  void takeOpenedFolder(const QString& path);
  // Whether the file-name cache lists the folder already, so that a query
  // for it brings no delivery.
  bool cacheListsFolder(const QString& path) const;
  int setting(const pref_key_t& key, int fallback) const;

  KMO_OpeningState& opening_;
  const KMO_FileListState& list_;
  KMO_ProcessingLock& lock_;
  Ports ports_;
};
