/*
 * Sets up the metadata threads and the decoder once, then sends lists of files through them and
 * collects one outcome per entry. The constructor publishes the settings, builds the controller
 * and the decoder, opens the database if one is wanted and starts the workers last. A run asks for
 * each distinct file once and pumps the caller's event loop until the answers are in or the time
 * is up. Files are matched by lower-cased absolute path throughout.
 */
#include "tools/kmo_probe/metadata_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thread_control.h"
#include "vocab/dual_file_info.h"

namespace kmo_probe {

namespace {

// The decoder's own sizes as the thumbnail controller gives them.
const QSize kCacheThumbSize(150, 133), kCachePreviewSize(60, 40);
constexpr int kCacheBudgetKB = 102400;
constexpr unsigned int kAllThreadKinds = 0xFFFFFFFFu;
constexpr int kJoinMs = 5000;
// Used for opening the database and again for draining its writer, so a run with a database can
// last up to 10 s beyond its own timeout.
constexpr int kDatabaseWaitMs = 10000;

}  // namespace

MetadataPipeline::MetadataPipeline(int workers, QSize thumbSize, QSize secondSize, const QString& dbFolder)
    : owner_(new QObject), useDatabase_(!dbFolder.isEmpty()) {
  registerMetadataMetaTypes();
  publishMetadataDefaults();
  // Must follow publishMetadataDefaults, which marks the database as not in use.
  if (useDatabase_) publishDatabaseOptions();
  // Both the controller and the decoder are children of owner_, which deletes them; the raw
  // pointers only refer to them.
  controller_ = useDatabase_ ? new DatabaseProbeController(workers, &origins_, owner_.get())
                             : new KMO_ThreadController(workers, owner_.get());
  decoder_ = new KMO_MetadataDecoder(kCacheThumbSize, kCachePreviewSize, kCacheBudgetKB, kDefaultMetadataOptions,
                                     kDefaultDisplaySize, controller_, owner_.get());
  decoder_->thumbSize = thumbSize;
  decoder_->secondSize = secondSize;
  decoder_->signColor = QStringLiteral("#d0d0d0");
  decoder_->fontColor = QStringLiteral("#202020");
  decoder_->setIcons();
  // Opened before the workers start, so that their first job already finds the published path.
  if (useDatabase_) dbOpen_ = openDatabase(dbFolder, kDatabaseWaitMs);
  controller_->startThreads(THR_WORKER, workers);
}

// The threads are told to exit and then waited for while the members still exist: workers write to
// origins_, which is destroyed before owner_ deletes the controller.
MetadataPipeline::~MetadataPipeline() {
  controller_->exitThreads(kAllThreadKinds);
  controller_->joinThreads(kAllThreadKinds, kJoinMs);
}

QList<MetadataOutcome> MetadataPipeline::run(const QStringList& files, unsigned int mask, int timeoutMs,
                                             const MetadataAnswerHook& hook) {
  QHash<QString, QList<int>> places;  // lower-cased path -> its places in files
  QList<DualFileInfo> list;
  QList<MetadataOutcome> outcomes;
  for (const QString& file : files) {
    const QString path = QFileInfo(file).absoluteFilePath();
    // Repeated files share one request. For a.jpg, b.jpg, A.JPG in one folder the places are 0 and
    // 2 for the first path and 1 for the second, and two answers complete the run.
    QList<int>& at = places[path.toLower()];
    if (at.isEmpty()) list.append(DualFileInfo(QFileInfo(path)));
    at.append(outcomes.size());
    // This is what the caller gets for a file whose answer does not come in time.
    MetadataOutcome waiting;
    waiting.file = file;
    waiting.thumbSource = QStringLiteral("no answer");
    outcomes.append(waiting);
  }
  int answers = 0;
  QElapsedTimer timer;
  timer.start();
  // Declared after everything the lambda captures, so it is destroyed first and its connection
  // ends before those locals go; a late answer cannot reach them.
  QObject receiver;
  QObject::connect(decoder_, &KMO_MetadataDecoder::metadataDecoded, &receiver,
                   [&](const QString& path, SharedMetadataCacheItem item, unsigned int) {
                     const auto at = places.constFind(path.toLower());
                     // Skips files this run did not ask for, such as late answers to an earlier
                     // run, and repeated answers, which would otherwise be counted twice.
                     if (at == places.constEnd() || outcomes[at->first()].answered) return;
                     MetadataOutcome o = describeMetadata(path, item);
                     o.elapsedMs = timer.elapsed();
                     for (int i : *at) {
                       // Each place gets the path back as the caller wrote it. The hook runs once
                       // per distinct file and sees the last of these spellings.
                       o.file = files[i];
                       outcomes[i] = o;
                     }
                     answers++;
                     if (hook) hook(o);
                   });
  decoder_->decodeFiles(list, mask, 0x2);
  // An empty list ends at once. Otherwise events are handled for up to 5 ms a turn, and the short
  // sleep keeps the loop from spinning while the workers are busy.
  while (answers < list.size() && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (answers < list.size()) QThread::msleep(1);
  }
  if (useDatabase_) {
    // The thumbnails to store are queued before their answers: once the
    // writer is idle, the next run finds them.
    waitForDatabaseWrites(kDatabaseWaitMs);
    for (MetadataOutcome& o : outcomes) o.thumbOrigin = origins_.of(QFileInfo(o.file).absoluteFilePath());
  }
  return outcomes;
}

}  // namespace kmo_probe
