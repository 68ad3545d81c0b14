#pragma once
// The receiver thread of the non-RAW image cache: turns the results that the
// reader threads queue into a signal, which the cache receives on its own
// thread.
#include <QString>

#include "vocab/kmo_joinable_thread.h"

class KMO_JPEGResultReceiver : public KMO_JoinableThread {
  Q_OBJECT

 public:
  using KMO_JoinableThread::KMO_JoinableThread;

 signals:
  void somethingWasRead(QString file, bool OK, int thread, int dataindex, uint flags);
  void rowsWereStarted(QString file, int thread, int dataindex);

 protected:
  // Pops until the quit item (or an interruption request) ends the loop.
  void run() override;
};
