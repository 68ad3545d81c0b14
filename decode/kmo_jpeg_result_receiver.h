#pragma once
// The receiver thread of the non-RAW image cache: turns the results that the
// reader threads queue into a signal, which the cache receives on its own
// thread.
#include <QString>
#include <QThread>

class KMO_JPEGResultReceiver : public QThread {
  Q_OBJECT

 public:
  using QThread::QThread;

 signals:
  void somethingWasRead(QString file, bool OK, int thread, int dataindex, uint flags);

 protected:
  // Pops until the quit item (or an interruption request) ends the loop.
  void run() override;
};
