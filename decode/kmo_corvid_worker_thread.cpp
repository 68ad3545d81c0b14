/*
 * Runs each queued decode on the worker's own thread, through the installed hook or the decoder
 * itself, and pushes the outcome, good or bad, to corvidResultQueue.
 */
#include "decode/kmo_corvid_worker_thread.h"

#include <QDebug>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_processing_result.h"

std::atomic<KMO_CorvidWorkerThread::DecodeHook> KMO_CorvidWorkerThread::decodeHook{nullptr};

KMO_CorvidWorkerThread::KMO_CorvidWorkerThread(int tid) : tid(tid), busy(0) {}

void KMO_CorvidWorkerThread::setDecodeHook(DecodeHook hook) { decodeHook.store(hook); }

void KMO_CorvidWorkerThread::fileOpen(QString file, QString jpeg, int jpegmb, void* decoder) {
  auto* wrapper = static_cast<CorvidData_wrapper*>(decoder);
  if (!wrapper) {
    qDebug() << "Corvid wrapper: EMPTY CACHE SLOT passed for file" << file;
    return;
  }
  // Stays raised until the result is queued, so chooseWorker, which looks for a count of 0, passes
  // this worker over.
  busy.ref();
  if (wrapper->activeDecodes) wrapper->activeDecodes->fetch_add(1);
  // Loaded once, so that the test and the call see the same hook.
  if (DecodeHook hook = decodeHook.load())
    hook(*wrapper, file, jpegmb);
  else
    wrapper->corvidProcessFile(file, jpegmb);
  if (wrapper->activeDecodes) wrapper->activeDecodes->fetch_sub(1);
  qDebug() << "Corvid wrapper: file" << file << "processed, notifying cache manager with TID=" << tid
           << "CID=" << wrapper->slotIndex;
  corvidResultQueue.push({1, file, jpeg, tid, wrapper});
  busy.deref();
}
