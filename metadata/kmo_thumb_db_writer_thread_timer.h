#pragma once
// Asks the thumbnail-database writer, once every 300 s, to check whether
// the database file has grown too large.
#include <QObject>

class QTimeLine;

class KMO_ThumbDBWriterThreadTimer : public QObject {
  Q_OBJECT

 public:
  explicit KMO_ThumbDBWriterThreadTimer(QObject* parent = nullptr);

  // 300000 ms, frames 0 to 2, linear, looping without end; not started.
  QTimeLine* timeLine() const { return timeline; }

 public slots:
  // Frame 2 pushes one cleanup request.
  void runCleanupTimer(int frame);

 private:
  QTimeLine* timeline;
};
