#pragma once
// Runs the calling thread's event loop while a test waits for queued
// signals and calls to arrive.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace kmo::test {

// Until `done` holds or `ms` pass; returns `done()`.
inline bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// For `ms`, so that queued calls and signals settle.
inline void settle(int ms = 50) {
  waitFor([] { return false; }, ms);
}

}  // namespace kmo::test
