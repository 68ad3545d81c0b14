#pragma once
// The slideshow state of the main window.
#include <QModelIndex>
#include <QString>
#include <QTimeLine>

class QObject;

struct kmo_slideshow_t {
  bool active = false;
  int direction = 1;     // -1 .. 1
  int fileLimit = 0;     // -1 .. 1000
  int delayMs = 1000;    // 10 .. 20000
  QTimeLine* timeline;   // child of the window
  int position = -1;
  const void* first = nullptr;
  const void* second = nullptr;
  QString text;
  // The file the slideshow showed last: its thumbnail-list index and path;
  // invalid and empty while idle.
  QModelIndex lastIndex;
  QString lastPath;
  // The start or the last step, in ms since the epoch.
  qint64 lastStepMs = 0;

  // The timeline: 20000 ms, frames 0 to 399, linear, repeating, not started.
  explicit kmo_slideshow_t(QObject* owner);
};
