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

class KMO_BrowseModePort;
class KMO_CacheControlPort;
class KMO_ClockPort;
class KMO_ExtensionTablesPort;
class KMO_FileNameCachePort;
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
    KMO_CacheControlPort& caches;
    KMO_PagingPort& paging;
    KMO_TryOpenPort& handOver;
  };
  explicit KMO_OpenByPath(const Ports& ports);

  // Opens `f`; `dir` 1 forward, -1 backward, 0 none, -2 a jump too far
  // for prefetching, -3 the start-up file; `flags` the request flag word
  // (open_request_flags.h).
  void openDroppedFile(const QString& f, int dir, unsigned flags);
  // Asks for a file with the Open dialog and opens it.
  void openFile();

  static KMO_MessageBox unknownExtensionBox(const QString& path);
  static KMO_MessageBox permissionDeniedBox(const QString& path);

 private:
  bool localDropPaged(const QString& f, int dir);
  bool leaveSpecialMode(const QString& f, unsigned flags, bool& modeLeft);
  bool refusedExtension(const QString& f, int dir);
  void prepareWindow(const QString& f, unsigned flags);
  void takeLockAndPauseFetcher(unsigned flags);
  void followFolder(const QString& f);
  void askCache(const QString& f, int dir, unsigned flags, bool modeLeft);
  void dropRequest(unsigned flags);

  Ports p_;
};
