/*
 * Waits on the result queue and re-emits items as signals chosen by their kind.
 */
#include "decode/kmo_jpeg_result_receiver.h"

#include <QDebug>

#include "decode/kmo_jpeg_reader_result.h"

void KMO_JPEGResultReceiver::run() {
  while (!isInterruptionRequested()) {
    KMO_JPEG_Reader_Result_t item;
    // Blocks while the queue is empty, so an interruption request takes effect only once another
    // item, such as the quit item, arrives.
    jpegResultQueue.pop(item);
    if (item.kind == 0) break;
    if (item.kind == 2) {
      emit rowsWereStarted(item.file, item.thread, item.dataindex);
      continue;
    }
    qDebug() << "Forwarding corvid processed signal for" << item.file;
    emit somethingWasRead(item.file, item.ok, item.thread, item.dataindex, item.flags);
  }
}
