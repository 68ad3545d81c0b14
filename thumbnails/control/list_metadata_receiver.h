#pragma once
// The metadata decoder's side of a list the opening road delivers: the
// entries of vanished files dropped, the listed folders kept when the cache
// trims, the listed files queued for their metadata, the queue emptied, and
// changed files read again.
#include "browse/opening/base/file_list_metadata_port.h"

class thumbnail_data_t;

class KMO_ListMetadataReceiver final : public KMO_FileListMetadataPort {
 public:
  // Works on the metadata decoder of `thumbnails`; nothing while it has none.
  explicit KMO_ListMetadataReceiver(const thumbnail_data_t* thumbnails) : thumbnails_(thumbnails) {}

  void cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) override;
  void setListFolders(const QSet<QString>& folders) override;
  void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) override;
  void clearListQueue() override;
  void rereadChangedFiles(const DualFileInfoList& list) override;

 private:
  const thumbnail_data_t* thumbnails_;
};
