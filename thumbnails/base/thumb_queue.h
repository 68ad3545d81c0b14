#pragma once
// The open-request queue of the thumbnail views ("thumbq"): a click or key
// that moves to another file pushes the file's path here; the opening side,
// told of each push, opens only the newest request once no further push
// came for its delay, so fast key repeat starts one decode, not one per step.
// An urgent push is due at once.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

struct thumb_queue_t {
  // Milliseconds since the epoch; the wall clock unless a test sets another.
  using clock_t = std::function<qint64()>;

  thumb_queue_t();
  explicit thumb_queue_t(clock_t clock);

  QMutex mutex;
  QStringList paths;  // oldest first
  qint64 lastPush = 0;  // time of the newest ordinary push; 0 after an urgent push or a clear

  void push(const QString& path, bool urgent);
  // The newest path once `delay` ms have passed since the last ordinary
  // push, emptying the queue (older requests are dropped); empty otherwise.
  QString take(int delay);
  // Milliseconds until `take(delay)` gives the newest path: 0 when it is
  // due now, -1 when the queue is empty.
  int dueIn(int delay);
  void clear();
  bool isEmpty();

 private:
  // The part of `delay` not yet waited since the last push; mutex held.
  int waitLeft(int delay);

  clock_t now;
};
