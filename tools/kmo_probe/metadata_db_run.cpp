/*
 * Opens the thumbnail database for a probe run and finds out, per file, whether a thumbnail was
 * read from it or decoded. The worker threads compare their reader's row count before and after a
 * job and note the result in a table guarded by a mutex, which the caller queries by path
 * afterwards. Opening and storing happen on the writer thread, so the caller only queues a request
 * or polls until that thread's published state shows it is done.
 */
#include "tools/kmo_probe/metadata_db_run.h"

#include <QMutexLocker>

#include <algorithm>

#include "metadata/kmo_metadata_fetcher_worker.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "tests/support/wait_events.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace kmo_probe {

namespace {

// The size limit of the database in MB when the probe opens it.
constexpr int kSizeLimitMB = 4000;

class OriginWorker : public KMO_MetadataFetcherWorker {
 public:
  OriginWorker(thread_control_t* control, int index, ThumbOrigins* origins)
      : KMO_MetadataFetcherWorker(control, index), origins(origins) {}

 protected:
  SharedMetadataCacheItem readJob(const MetadataQueueItem& job, std::atomic<int>& run) override {
    // The count runs on over the reader's jobs, so only the difference tells about this one: 7
    // before and 8 after means the database answered, 7 and 7 means the thumbnail was decoded.
    const int before = metadataReader().databaseReader().rowsReturned();
    SharedMetadataCacheItem item = KMO_MetadataFetcherWorker::readJob(job, run);
    // A job without a thumbnail request leaves no entry, so an earlier note for the same file
    // stays as it was.
    if (job.flags & MDQ_THUMB)
      origins->note(job.file.absoluteFilePath(), metadataReader().databaseReader().rowsReturned() > before);
    return item;
  }

 private:
  // Not owned; it must outlive the worker threads that write to it.
  ThumbOrigins* origins;
};

}  // namespace

void ThumbOrigins::note(const QString& path, bool fromDatabase) {
  QMutexLocker lock(&mutex);
  // A second read of the same file replaces the first note.
  origins.insert(path.toLower(), fromDatabase);
}

QString ThumbOrigins::of(const QString& path) const {
  QMutexLocker lock(&mutex);
  const auto it = origins.constFind(path.toLower());
  if (it == origins.constEnd()) return QString();
  return *it ? QStringLiteral("database") : QStringLiteral("decoded");
}

// Two slots at least: with one, the base constructor would fill it before
// this class's newThread is in place.
DatabaseProbeController::DatabaseProbeController(int workers, ThumbOrigins* origins, QObject* parent)
    : KMO_ThreadController(std::max(workers, 2), parent), origins(origins) {}

KMO_ThreadBase* DatabaseProbeController::newThread(THR_TYPE type, thread_control_t* record, int index) {
  // Slot 0 becomes reader 1. Other kinds of thread keep the base class's construction and their
  // own index.
  if (type == THR_WORKER) return new OriginWorker(record, index + 1, origins);
  return KMO_ThreadController::newThread(type, record, index);
}

void publishDatabaseOptions() {
  const KMO_Prefs defaults;
  KMO_Settings settings("Prefs");
  // A key absent from the store falls back to the value of a default-constructed KMO_Prefs.
  const auto setting = [&](const pref_key_t& key) {
    const QString& name = key;
    return settings.value(name, defaults.ints.value(name)).toInt();
  };
  // Stored numbers are forced into range before the threads see them: a compression of 5 becomes
  // 2, a negative one 0.
  set_thumbnail_db_params(true, setting(pref_key::ThumbnailDatabaseThumbSize) <= 0,
                          std::clamp(setting(pref_key::ThumbnailDatabaseThumbCompression), 0, 2),
                          std::clamp(setting(pref_key::ThumbnailDatabasePixMinProcTime), 0, 999999),
                          setting(pref_key::ThumbnailDatabaseFilesProcessing) > 0);
}

bool openDatabase(const QString& folder, int timeoutMs) {
  // Read before the request is queued: the writer could otherwise raise the generation first, and
  // the wait would run to its timeout.
  const int generation = KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION);
  KMO_ThumbDBWriterThread::pushToQueue(ThumbsDBCache_params(TDB_REOPEN, folder, kSizeLimitMB), true, 1);
  kmo::test::waitFor([&] { return KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION) > generation; }, timeoutMs);
  return !runtimeString(GP_DB_PATH).isEmpty();
}

// Zero is not enough: the queue is then empty, but the writer may still be working on the last
// request it took. False means the time ran out.
bool waitForDatabaseWrites(int timeoutMs) {
  // The queue's size counts a thread blocked on the empty queue as -1.
  return kmo::test::waitFor([] { return thumbWriterQueue.size() < 0; }, timeoutMs);
}

}  // namespace kmo_probe
