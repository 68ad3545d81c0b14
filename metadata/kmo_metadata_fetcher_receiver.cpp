/*
 * Runs the loop that takes one result at a time and picks the signal by its code. Commands travel
 * through the same queue as results, so a pushed command also gets the loop past its pop.
 */
#include "metadata/kmo_metadata_fetcher_receiver.h"

#include "metadata/kmo_thread_controller.h"
#include "metadata/metadata_metatypes.h"

KMO_MetadataFetcherReceiver::KMO_MetadataFetcherReceiver(thread_control_t* control, QObject* parent)
    : KMO_ThreadBase(control, parent) {
  registerMetadataMetaTypes();
}

void KMO_MetadataFetcherReceiver::pushToQueue(const ThumbFetcherReturnedData& item, bool clearFirst, int copies) {
  // Without an input queue for the receiver the item is dropped silently.
  if (KMO_ThreadController::threadInputQueue(THR_RECEIVER))
    metadataReturnQueue.pushCopies(item, clearFirst, copies);
}

void KMO_MetadataFetcherReceiver::pushCommand(int command, bool clearFirst, int copies) {
  ThumbFetcherReturnedData item;
  item.code = command;
  pushToQueue(item, clearFirst, copies);
}

void KMO_MetadataFetcherReceiver::run() {
  while (control_->inputQueue) {
    ThumbFetcherReturnedData result;
    metadataReturnQueue.pop(result);
    // The gate is asked after the pop, so a result already taken is lost when it returns false.
    if (result.code == THR_EXIT || !passStateGate()) break;
    markActivity(THR_BUSY);
    switch (result.code) {
      case MDR_DONE:
        emit somethingWasRead(result.workerIndex, result.item, result.metadata);
        break;
      case MDR_RETRY:
        emit fileRetry(result.workerIndex, result.item);
        break;
      case MDR_MISSING:
        emit fileMissing(result.workerIndex, result.item);
        break;
      case MDR_FAST_RETRY:
        emit fastRetry(result.workerIndex, result.item);
        break;
      default:  // wake-up commands
        break;
    }
    clearActivity(THR_BUSY);
  }
}
