#pragma once
// Reading the shown file again from disk, and the metadata and thumbnails
// of the checked files. A reload goes through the road's opening by path
// with the reload bit (the grid's active file with the processing lock
// held) and then asks the metadata decoder for the file's metadata and
// embedded thumbnail again. GUI thread only.
#include <QString>

#include "vocab/kmo_filelist.h"

class KMO_LogPort;
class KMO_OpenByPath;
class KMO_ProcessingLock;
class KMO_ReloadPort;
class KMO_SettingsPort;

class KMO_Reload {
 public:
  // The metadata request of a reload: mask, its bit for reading the
  // embedded thumbnail again, and the queue flags.
  static constexpr unsigned kMetadataMask = 0x4001E;
  static constexpr unsigned kThumbnailBit = 0x80;
  static constexpr unsigned kQueueFlags = 2;

  KMO_Reload(KMO_ProcessingLock& lock, KMO_SettingsPort& settings, KMO_ReloadPort& port,
             KMO_OpenByPath& opening, KMO_LogPort& log)
      : lock_(lock), settings_(settings), port_(port), opening_(opening), log_(log) {}

  void reloadCurrentFile();
  // An empty `file` and an empty set stand for all checked files.
  void reloadCurrentFilesBatch(const kmo_filelist_t& selset, const QString& file);

 private:
  unsigned thumbnailBit();
  // Opens the file to reload; the path opened, empty when none was.
  QString reopen();

  KMO_ProcessingLock& lock_;
  KMO_SettingsPort& settings_;
  KMO_ReloadPort& port_;
  KMO_OpenByPath& opening_;
  KMO_LogPort& log_;
};
