#pragma once
// The receiver thread of the raw image cache: turns the results that the
// workers queue into a signal, which the cache receives on its own thread.
#include <QString>

#include "decode/corvid_wrapper_metatype.h"
#include "vocab/kmo_joinable_thread.h"

class KMO_CorvidResultReceiver : public KMO_JoinableThread {
  Q_OBJECT

 public:
  using KMO_JoinableThread::KMO_JoinableThread;

 signals:
  void fileProcessedByCorvid(QString file, QString jpeg, int tid, CorvidData_wrapper* decoder);

 protected:
  // Pops until the quit item (or an interruption request) ends the loop.
  void run() override;
};
