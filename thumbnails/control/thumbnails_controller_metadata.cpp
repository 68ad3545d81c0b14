// The thumbnails controller's side of a delivered list in the metadata
// decoder: vanished files, the folders the cache keeps, the files queued for
// their metadata and the emptied queue.
#include "thumbnails/control/thumbnails_controller.h"

#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// The queue of a reload's reads (ahead of the list's own requests).
constexpr unsigned kChangedFilesQueueFlags = 2;

KMO_MetadataDecoder* listDecoder(const thumbnail_data_t* thumbnails) {
  return thumbnails ? thumbnails->decoder : nullptr;
}

}  // namespace

void KMO_ThumbnailsController::cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) {
  if (KMO_MetadataDecoder* decoder = listDecoder(thumbnailData)) decoder->cleanupMissingFiles(folder, list);
}

// The metadata cache spares the entries of these folders when it trims its
// entries above its limit; without a kept folder it trims none.
void KMO_ThumbnailsController::setListFolders(const QSet<QString>& folders) {
  KMO_MetadataDecoder* decoder = listDecoder(thumbnailData);
  if (!decoder) return;
  KMO_MetadataCache& cache = decoder->metadataCache();
  cache.setKeptFolder(QString());
  for (const QString& folder : folders)
    if (!folder.isEmpty()) cache.keptFolders.insert(folder.toLower());
}

void KMO_ThumbnailsController::decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) {
  if (KMO_MetadataDecoder* decoder = listDecoder(thumbnailData)) decoder->decodeFiles(list, mask, queueFlags);
}

void KMO_ThumbnailsController::clearListQueue() {
  if (KMO_MetadataDecoder* decoder = listDecoder(thumbnailData)) decoder->clearMDQ();
}

// The cached records go first, so that nothing shows the old file's values
// (the EXIF panel waits for the new ones); the forced read replaces what is
// still in flight, and the thumbnail database finds its record stale by
// the file's size and times.
void KMO_ThumbnailsController::rereadChangedFiles(const DualFileInfoList& list) {
  KMO_MetadataDecoder* decoder = listDecoder(thumbnailData);
  if (!decoder || list.isEmpty()) return;
  KMO_MetadataCache& cache = decoder->metadataCache();
  for (const DualFileInfo& entry : list) {
    cache.removeEntry(entry.mainFile.filePath());
    if (entry.hasPair()) cache.removeEntry(entry.pairedFile.filePath());
  }
  decoder->decodeFiles(list, MDQ_FORCE | MDQ_MASK_METADATA | MDQ_THUMB, kChangedFilesQueueFlags);
}
