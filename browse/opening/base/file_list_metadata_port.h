#pragma once
// What the file-list receiver and the folder opening ask of the metadata
// decoder and its cache.
#include <QSet>
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_FileListMetadataPort {
 public:
  virtual ~KMO_FileListMetadataPort() = default;

  // Forgets cached records of the folder's files that are no longer listed.
  virtual void cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) = 0;
  // Replaces the lower-cased folders of the displayed list.
  virtual void setListFolders(const QSet<QString>& folders) = 0;
  virtual void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) = 0;
  // Empties the queue of list requests (queue flag 0x1).
  virtual void clearListQueue() = 0;
  // Files that changed on disk: their cached records are forgotten and
  // their metadata and thumbnails read again.
  virtual void rereadChangedFiles(const DualFileInfoList& list) = 0;
};
