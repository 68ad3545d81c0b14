#pragma once
// Every request to show one file given by its path: drops, the Open
// dialog, recent files, the start-up file, paging, reloads. The request
// prepares the main window (browse mode, grid, window raise, caches, the
// image-processing lock, the thumbnail fetcher, the opened folder) and asks
// the file-name cache where the file lies. A file the cache knows at once
// goes straight to the hand-over; otherwise the cache delivers its list
// later and the hand-over happens then.
#include <QString>

#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/open_request_flags.h"

class KMO_BrowseModePort;
class KMO_CacheControlPort;
class KMO_ClockPort;
class KMO_ExtensionTablesPort;
class KMO_FileNameCachePort;
class KMO_GridSwitchPort;
class KMO_LogPort;
class KMO_OpeningModelPort;
class KMO_OpeningWindowPort;
class KMO_PagingPort;
class KMO_ProcessingLock;
class KMO_PromptPort;
class KMO_SettingsPort;
class KMO_TryOpenPort;
struct KMO_OpeningState;

class KMO_OpenByPath {
 public:
  struct Ports {
    KMO_OpeningState& state;
    KMO_ProcessingLock& lock;
    KMO_ClockPort& clock;
    KMO_LogPort& log;
    KMO_SettingsPort& settings;
    KMO_PromptPort& prompt;
    KMO_ExtensionTablesPort& extensions;
    KMO_OpeningModelPort& model;
    KMO_FileNameCachePort& fileCache;
    KMO_BrowseModePort& browse;
    KMO_OpeningWindowPort& window;
    KMO_GridSwitchPort& grid;
    KMO_CacheControlPort& caches;
    KMO_PagingPort& paging;
    KMO_TryOpenPort& handOver;
  };
  explicit KMO_OpenByPath(const Ports& ports);

  // Opens `f`; `dir` 1 forward, -1 backward, 0 none, -2 a jump too far
  // for prefetching, -3 the start-up file. Every named opening below ends
  // here with the flags of its kind; all but paging, reloads and the Open
  // dialog mark the state's request since start.
  void open(const QString& f, int dir, KMO_OpenFlags flags);

  // A file dropped on the image views: the window is raised and a special
  // browse mode left on asking; a drag that started in this program and
  // brings a listed file pages to its row.
  void openDroppedOnView(const QString& f, bool fromInside);
  // A file dropped on a thumbnail view or a message label.
  void openDroppedOnPanel(const QString& f);
  // A file another program or the command line asks for: like a drop from
  // outside, the window is raised and a special browse mode left on asking.
  void openRequested(const QString& f);
  // The file the program was started with, shown on its own grid-less
  // single view; an unknown extension shows its folder instead.
  void openStartupFile(const QString& f);
  // A file of the recent-files list.
  void openRecent(const QString& f);
  // A file opened as it is, with nothing of the window changed first.
  void openPlain(const QString& f);
  // The shown file opened again with the thumbnail requests dropped, as
  // after a change of preferences.
  void reopenClearingQueue(const QString& f);
  // The grid's selected file, leaving the grid.
  void openGridFile(const QString& f);
  // A file of a list row (the grid's or the filmstrip's), the caller holding
  // the processing lock.
  void openRowFile(const QString& f, int dir);
  // A page step to a list row, the caller holding the processing lock.
  void pageToRowFile(const QString& f, int dir);
  // The former file of a window copied from, with the requested image index
  // or not, and the pending preset applied or not.
  void openCopiedFile(const QString& f, bool requestedIndex, bool pendingPreset);
  // A reload of the shown file; the grid's active file opened again with the
  // processing lock held. `redecode` skips the cached decode.
  void reloadFile(const QString& f, bool redecode);
  void reopenGridFile(const QString& f, bool redecode);

  // Asks for a file with the Open dialog and opens it.
  void openFile();

  static KMO_MessageBox unknownExtensionBox(const QString& path);
  static KMO_MessageBox permissionDeniedBox(const QString& path);

 private:
  bool localDropPaged(const QString& f, int dir);
  bool leaveSpecialMode(const QString& f, KMO_OpenFlags flags, bool& modeLeft);
  bool refusedExtension(const QString& f, int dir);
  void prepareWindow(const QString& f, KMO_OpenFlags flags);
  void takeLockAndPauseFetcher(KMO_OpenFlags flags);
  void followFolder(const QString& f);
  void askCache(const QString& f, int dir, KMO_OpenFlags flags, bool modeLeft);
  void dropRequest(KMO_OpenFlags flags);

  Ports p_;
};
