// Renames of files and folders: queued jobs are rewritten at once, jobs that
// were with the workers when they come back.
#include <QMutexLocker>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/rewrite_filename.h"

namespace {

// The closing slash makes the prefix end at a folder boundary: "/a/b/" is no prefix of
// "/a/bc/x.jpg", while "/a/b" would be.
QString withSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// Takes the lower-cased old prefix in folders.first and the new one, in its real case, in
// folders.second. An empty paired path is left alone, so a job without a pair stays without one.
void rewriteJob(MetadataQueueItem& job, const QPair<QString, QString>& folders) {
  const QString main = KMO_MetadataDecoder::rewriteFilename(job.file.filePath(), folders.first, folders.second);
  job.file = KMO_FileInfoEx(QFileInfo(main));
  if (!job.pairedFile.filePath().isEmpty())
    job.pairedFile =
        QFileInfo(KMO_MetadataDecoder::rewriteFilename(job.pairedFile.filePath(), folders.first, folders.second));
}

}  // namespace

QString KMO_MetadataDecoder::rewriteFilename(const QString& path, const QString& oldPrefix,
                                             const QString& newPrefix) {
  return kmo_rewriteFilename(path, oldPrefix, newPrefix);
}

void KMO_MetadataDecoder::folderRenamed(const QString& oldFolder, const QString& newFolder) {
  const QPair<QString, QString> folders(withSlash(oldFolder.toLower()), withSlash(newFolder));
  // Each folder rename is kept under its own generation number, from which upgradeJob replays it
  // on jobs that were taken from a queue earlier.
  const unsigned generation = renameGeneration + 1;
  folderRenames.insert(generation, folders);
  renameGeneration = generation;
  {
    QMutexLocker lock(&mutex);
    for (MetadataQueueList* queue : {&metadataQueue, &urgentQueue, &prefetchQueue, &deferredQueue, &retryQueue})
      rewriteOneQueue(*queue, folders);
  }
  cache.rewriteFiles(folders);
}

// The jobs' generation needs no change here, because fetchOneQueueNoLock stamps the current one
// when it takes a job out.
void KMO_MetadataDecoder::rewriteOneQueue(MetadataQueueList& queue, const QPair<QString, QString>& folders) {
  for (MetadataQueueItem& job : queue) rewriteJob(job, folders);
}

void KMO_MetadataDecoder::filesRenamed(const rename_result_t& result) {
  ++renameGeneration;
  {
    QMutexLocker lock(&mutex);
    for (MetadataQueueList* queue : {&metadataQueue, &urgentQueue, &prefetchQueue, &deferredQueue, &retryQueue})
      renameOneQueue(*queue, result);
  }
  cache.rewriteRenameFiles(result);
}

// Main and paired file are looked up separately by lower-cased path, so either can change alone; a
// path that is not in the map stays.
void KMO_MetadataDecoder::renameOneQueue(MetadataQueueList& queue, const rename_result_t& result) {
  for (MetadataQueueItem& job : queue) {
    auto main = result.renameMap.constFind(job.file.filePath().toLower());
    if (main != result.renameMap.constEnd()) job.file = KMO_FileInfoEx(QFileInfo(*main));
    if (job.pairedFile.filePath().isEmpty()) continue;
    auto paired = result.renameMap.constFind(job.pairedFile.filePath().toLower());
    if (paired != result.renameMap.constEnd()) job.pairedFile = QFileInfo(*paired);
  }
}

// Replays the folder renames the job missed, oldest first, as a later one may build on an earlier
// one. With /a to /b as generation 4 and /b to /c as 5, a job of generation 3 for /a/x.jpg ends at
// /c/x.jpg; the reverse order would stop at /b/x.jpg.
void KMO_MetadataDecoder::upgradeJob(MetadataQueueItem& job) {
  for (unsigned g = job.generation + 1; g <= renameGeneration; ++g) {
    auto folders = folderRenames.constFind(g);
    if (folders != folderRenames.constEnd()) rewriteJob(job, *folders);
  }
  job.generation = renameGeneration;
}
