#pragma once
// KMO_ThumbOpenQueue: the files the thumbnail views choose, opened with the
// image-processing lock held: one chosen by name at once, the newest of the
// views' queue once it has waited the open delay, so that fast key repeat
// starts one decode, not one per step. Owned by the opening controller; GUI
// thread only.
#include <QObject>
#include <QString>

#include "browse/opening/control/opening_controller.h"

class QTimer;
class kmo_image_service;

class KMO_ThumbOpenQueue : public QObject {
  Q_OBJECT

 public:
  // `images` holds the opening road.
  KMO_ThumbOpenQueue(const kmo_opening_parts_t& parts, const kmo_image_service& images, QObject* parent);

 public slots:
  // A chosen file, opened with prefetching in the direction of the step
  // from the shown file; `clearQueue` empties the views' queue first.
  void openFileQueuedWithKnownName(const QString& path, bool clearQueue);
  // Opens the newest request of the views' queue once it is due;
  // `scheduleQueuedOpen` arms the wait for it on each request.
  void openFileQueuedByThumbView();
  void scheduleQueuedOpen();

 private:
  // The thumbnail views' open delay in milliseconds.
  int queuedOpenDelayMs() const;

  const kmo_opening_parts_t parts_;
  const kmo_image_service& images_;
  // The one-shot wait for the queue's newest request.
  QTimer* timer_;
};
