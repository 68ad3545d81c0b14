#pragma once
// The slideshow: asks its parameters, then steps through the thumbnail
// list after a fixed delay until the list ends, the file limit is used up
// or another file becomes current.
#include <QModelIndex>
#include <QString>

#include <functional>

#include "browse/filelist/base/slideshow_port.h"
#include "window/kmo_slideshow.h"

class KMO_SlideshowRunner {
 public:
  KMO_SlideshowRunner(kmo_slideshow_t& state, KMO_SlideshowPort& port, std::function<qint64()> nowMs);

  void toggle();
  void turnOn();
  void turnOff(bool onlyIfActive);
  // One frame of the timeline: steps when the delay has passed.
  void nextFrame();

 private:
  // The filmstrip's current index, else the index of the file on screen.
  QModelIndex currentIndex();
  QString pathOf(const QModelIndex& index);

  kmo_slideshow_t& s_;
  KMO_SlideshowPort& port_;
  std::function<qint64()> nowMs_;
};
