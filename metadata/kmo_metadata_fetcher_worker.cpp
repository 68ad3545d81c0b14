#include "metadata/kmo_metadata_fetcher_worker.h"

#include <QDateTime>

#include "decode/corvid_data_wrapper.h"
#include "metadata/kmo_thread_controller.h"
#include "vocab/dual_file_info.h"

namespace {

// Job bits that ask for metadata, and the thumbnail bits of which jobs use
// only MDQ_THUMB.
constexpr unsigned int kMetadataBits = MDQ_EXIF | MDQ_XMP;
constexpr unsigned int kThumbnailBits = 0x3C80;
// Result bits of a read that did not get what it was asked for.
constexpr unsigned int kFailureBits = MDI_UNREADABLE | MDI_THUMB_RETRY | MDI_THUMB_FAILED;

}  // namespace

KMO_MetadataFetcherWorker::KMO_MetadataFetcherWorker(thread_control_t* control, int index, QObject* parent)
    : KMO_ThreadBase(control, parent), index(index), reader(index) {}

void KMO_MetadataFetcherWorker::pushToQueue(const ThumbFetcherInputData& item, bool clearFirst, int copies) {
  if (KMO_ThreadController::threadInputQueue(THR_WORKER))
    metadataFetcherQueue.pushCopies(item, clearFirst, copies);
}

void KMO_MetadataFetcherWorker::pushCommand(int command, bool clearFirst, int copies) {
  ThumbFetcherInputData item;
  item.command = command;
  pushToQueue(item, clearFirst, copies);
}

void KMO_MetadataFetcherWorker::stopHook() {
  if (CorvidData_wrapper* raw = reader.rawDecoder()) raw->setCancelFlag();
}

void KMO_MetadataFetcherWorker::resumeHook() {
  if (CorvidData_wrapper* raw = reader.rawDecoder()) raw->clearCancelFlag();
}

qint32 KMO_MetadataFetcherWorker::resultCode(const MetadataQueueItem& job, const MetadataCacheItem* result) {
  if (!result) return MDR_RETRY;
  const bool lastTry = job.flags & MDQ_LAST_TRY;
  if ((job.flags & kMetadataBits) && !(job.flags & kThumbnailBits) && !lastTry &&
      (result->exif.isNull() || (result->flags & MDI_UNREADABLE)))
    return MDR_RETRY;
  if ((job.flags & MDQ_THUMB) && !lastTry && (result->flags & MDI_THUMB_RETRY)) return MDR_RETRY;
  return MDR_DONE;
}

SharedMetadataCacheItem KMO_MetadataFetcherWorker::readJob(const MetadataQueueItem& job, std::atomic<int>& run) {
  return reader.decodeFile(job, run);
}

bool KMO_MetadataFetcherWorker::jobFilesMissing(const MetadataQueueItem& job) {
  DualFileInfo pair;
  pair.mainFile = job.file;
  pair.pairedFile = job.pairedFile;
  int which = 0;
  KMO_MetadataRW::resolvePairFile(pair, which);
  return which == -1;
}

void KMO_MetadataFetcherWorker::pushResult(qint32 code, const MetadataQueueItem& item,
                                           const SharedMetadataCacheItem& metadata) {
  ThumbFetcherReturnedData result;
  result.code = code;
  result.workerIndex = index;
  result.item = item;
  result.metadata = metadata;
  metadataReturnQueue.push(result);
}

void KMO_MetadataFetcherWorker::run() {
  while (control_->inputQueue && control_->outputQueue) {
    ThumbFetcherInputData input;
    metadataFetcherQueue.pop(input);
    if (input.command == THR_EXIT) break;
    const int state = control_->state.load();
    if (state != THR_RESUME) {
      // A job popped by a stopped or exiting worker goes back at once; it
      // is still read here if the worker is resumed.
      if (input.command == MDC_JOB && (state & (THR_STOP | THR_EXIT)))
        pushResult(MDR_FAST_RETRY, input.item, SharedMetadataCacheItem());
      if (!passStateGate()) break;
    }
    markActivity(THR_BUSY);
    if (input.command == MDC_JOB) processJob(input.item);
    clearActivity(THR_BUSY);
  }
  // The reader's database connection belongs to this thread.
  reader.databaseReader().close();
}

void KMO_MetadataFetcherWorker::processJob(MetadataQueueItem item) {
  if (item.file.filePath().isEmpty() || item.flags == 0) return;
  if (jobFilesMissing(item)) {
    pushResult(MDR_MISSING, item, SharedMetadataCacheItem());
    return;
  }
  item.decodeStartMs = QDateTime::currentMSecsSinceEpoch();
  SharedMetadataCacheItem result = readJob(item, control_->runFlag);
  item.decodeEndMs = QDateTime::currentMSecsSinceEpoch();
  // Stopped during the read: the result may be cut short; drop it.
  if (control_->state.load() & THR_STOP) return;
  const qint32 code = resultCode(item, result.data());
  // A failed read notes the file as it found it: the decoder tells a failure
  // that comes back on the unchanged file from one of a file still arriving.
  if (code == MDR_RETRY || (result->flags & kFailureBits)) item.readStamp = file_stamp_t::of(item.file.filePath());
  pushResult(code, item, code == MDR_DONE ? result : SharedMetadataCacheItem());
}
