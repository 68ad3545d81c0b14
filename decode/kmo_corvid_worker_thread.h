#pragma once
// A raw decoder thread's worker: runs the queued decode jobs of one thread
// one after another and posts each result to the result queue.
#include <QAtomicInt>
#include <QObject>
#include <QString>

#include <atomic>

class CorvidData_wrapper;

class KMO_CorvidWorkerThread : public QObject {
  Q_OBJECT

 public:
  explicit KMO_CorvidWorkerThread(int tid);

  // Replaces the decode of every worker (null: the decoder's own). Lets tests
  // script outcomes without raw files; set it while no decode runs.
  using DecodeHook = void (*)(CorvidData_wrapper& decoder, const QString& file, int jpegmb);
  static void setDecodeHook(DecodeHook hook);

  const qint32 tid;
  // fileOpen calls running on this worker; the cache reads it without its
  // lock to find an idle worker.
  QAtomicInt busy;

 public slots:
  // Invoked queued by name with ("QString", "QString", "int", "void*").
  void fileOpen(QString file, QString jpeg, int jpegmb, void* decoder);

 private:
  static std::atomic<DecodeHook> decodeHook;
};
