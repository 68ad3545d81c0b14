#include "thumbnails/control/list_metadata_receiver.h"

#include <QString>

#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/metadata_queue_item.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// The queue of a reload's reads (ahead of the list's own requests).
constexpr unsigned kChangedFilesQueueFlags = 2;

KMO_MetadataDecoder* listDecoder(const thumbnail_data_t* thumbnails) {
  return thumbnails ? thumbnails->decoder : nullptr;
}

}  // namespace

void KMO_ListMetadataReceiver::cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) {
  if (KMO_MetadataDecoder* decoder = listDecoder(thumbnails_)) decoder->cleanupMissingFiles(folder, list);
}

// The metadata cache spares the entries of these folders when it trims its
// entries above its limit; without a kept folder it trims none.
void KMO_ListMetadataReceiver::setListFolders(const QSet<QString>& folders) {
  KMO_MetadataDecoder* decoder = listDecoder(thumbnails_);
  if (!decoder) return;
  KMO_MetadataCache& cache = decoder->metadataCache();
  cache.setKeptFolder(QString());
  for (const QString& folder : folders)
    if (!folder.isEmpty()) cache.keptFolders.insert(folder.toLower());
}

void KMO_ListMetadataReceiver::decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) {
  if (KMO_MetadataDecoder* decoder = listDecoder(thumbnails_)) decoder->decodeFiles(list, mask, queueFlags);
}

void KMO_ListMetadataReceiver::clearListQueue() {
  if (KMO_MetadataDecoder* decoder = listDecoder(thumbnails_)) decoder->clearMDQ();
}

// The cached records go first, so that nothing shows the old file's values
// (the EXIF panel waits for the new ones); the forced read replaces what is
// still in flight, and the thumbnail database finds its record stale by
// the file's size and times.
void KMO_ListMetadataReceiver::rereadChangedFiles(const DualFileInfoList& list) {
  KMO_MetadataDecoder* decoder = listDecoder(thumbnails_);
  if (!decoder || list.isEmpty()) return;
  KMO_MetadataCache& cache = decoder->metadataCache();
  for (const DualFileInfo& entry : list) {
    cache.removeEntry(entry.mainFile.filePath());
    if (entry.hasPair()) cache.removeEntry(entry.pairedFile.filePath());
  }
  decoder->decodeFiles(list, MDQ_FORCE | MDQ_MASK_METADATA | MDQ_THUMB, kChangedFilesQueueFlags);
}
