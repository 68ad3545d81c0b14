/*
 * Blocks on the result queue and re-emits each result as a signal until an item with run 0
 * arrives.
 */
#include "decode/kmo_corvid_result_receiver.h"

#include <QDebug>

#include "decode/kmo_corvid_processing_result.h"

void KMO_CorvidResultReceiver::run() {
  while (!isInterruptionRequested()) {
    KMO_CorvidProcessingResult_t item{1, QString(), QString(), -1, nullptr};
    // An interruption request does not wake a waiting pop; the quit item does.
    corvidResultQueue.pop(item);
    if (item.run == 0) break;
    qDebug() << "Forwarding corvid processed signal for" << item.file;
    emit fileProcessedByCorvid(item.file, item.jpeg, item.tid, item.decoder);
  }
}
