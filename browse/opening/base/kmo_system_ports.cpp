/*
 * Implements the clock, log and event-pass ports with the standard library and Qt.
 */
#include <QCoreApplication>
#include <chrono>
#include <QDebug>
#include <QThread>

#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_event_pass_port.h"
#include "browse/opening/base/kmo_log_port.h"

qint64 KMO_SystemClock::nowUs() const {
  using namespace std::chrono;
  // Wall-clock time, which can jump when the system time is changed.
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void KMO_SystemClock::sleepMs(int ms) {
  // Cast to unsigned long, a negative value would become a huge wait.
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void KMO_DebugLog::debug(const QString& line) {
  qDebug().noquote() << line;
}

void KMO_DebugLog::warning(const QString& line) {
  qWarning().noquote() << line;
}

void KMO_EventLoopPass::processEvents(int ms) {
  // Keyboard and mouse events stay queued for a later pass.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
}

void KMO_EventLoopPass::processAllEvents(int ms) {
  QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}
