/*
 * Turns messages into finished lines on the thread that logged them and leaves the file work to
 * the writer thread. Handler and control functions meet in post(), so the queue order is the order
 * of effect. The static `thread` pointer marks whether a writer exists, and `stopPosted` whether
 * it has been told to end.
 */
#include "window/kmo_logger.h"

#include <QCoreApplication>

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

#include "window/kmo_loggingthread.h"

qint32 KMO_Logger::mode = 1;
log_queue_t KMO_Logger::msgQueue;
KMO_LoggingThread* KMO_Logger::thread = nullptr;
int KMO_Logger::mirrorFd = -1;

namespace {

std::atomic<bool> stopPosted{false};

void post(qint32 kind, bool flag, const QString& text = QString()) {
  log_message_t m;
  m.kind = kind;
  m.flag = flag;
  m.text = text;
  KMO_Logger::msgQueue.push(std::move(m));
}

// A fatal message ends the process right after the handler returns: let the
// writer put it (and everything before it) into the file first.
void drainBeforeFatal() {
  KMO_LoggingThread* t = KMO_Logger::thread;
  // Joining from the writer thread itself would wait forever, so a fatal message raised there
  // skips the drain.
  if (!t || !t->isRunning() || QThread::currentThread() == t) return;
  KMO_Logger::joinThread();
}

}  // namespace

QString KMO_Logger::stamp(const QDateTime& when) {
  return when.toString(QStringLiteral("[dd-MM hh:mm:ss.zzz]"));
}

QString KMO_Logger::formatLine(QtMsgType type, const QString& text, qint32 level, const QDateTime& when) {
  if (level == 0) return QString();
  const bool severe = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
  if (level == 2 && !severe) return QString();
  const char* pattern = "%1 %2";
  switch (type) {
    case QtWarningMsg: pattern = "WARN: %1 %2"; break;
    case QtCriticalMsg: pattern = "CRIT: %1 %2"; break;
    case QtFatalMsg: pattern = "FATAL: %1 %2"; break;
    default:
      // Level 2 has already returned above; this drops plain messages at 3 and higher.
      if (level > 1) return QString();
      break;
  }
  // Both values go in with one arg() call, so a %1 inside the message text is not replaced.
  return QString::fromLatin1(pattern).arg(stamp(when), text);
}

void KMO_Logger::myloggerfunction(QtMsgType type, const QMessageLogContext&, const QString& text) {
  const QDateTime now = QDateTime::currentDateTime();
  QString line = formatLine(type, text, mode, now);
  const bool mirrorOnly = line.isEmpty();
  if (mirrorOnly) {
    if (mirrorFd < 0) return;
    // Level 1 drops nothing, so the mirror gets the line even at mode 0.
    line = formatLine(type, text, 1, now);
  }
  post(log_message_t::Line, mirrorOnly, line);
  if (type == QtFatalMsg) drainBeforeFatal();
}

void KMO_Logger::mirrorToStandardError() {
  if (mirrorFd >= 0) return;
  // A description of its own, so that making it non-blocking leaves the
  // process's standard error (shared with whoever started it) as it is.
  const int fd = ::open("/proc/self/fd/2", O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  mirrorFd = fd >= 0 ? fd : STDERR_FILENO;
}

void KMO_Logger::startThread() {
  if (thread) return;
  // Cleared before the new writer starts; left set from an earlier stop, it would make
  // joinThread() post no stop and wait forever.
  stopPosted = false;
  thread = new KMO_LoggingThread(nullptr);
  thread->start(QThread::InheritPriority);
  static bool joinRegistered = false;
  // Qt runs every added routine, so registering on each restart would stack up calls.
  if (!joinRegistered) qAddPostRoutine(&KMO_Logger::joinThread);
  joinRegistered = true;
}

void KMO_Logger::joinThread() {
  KMO_LoggingThread* t = thread;
  if (!t) return;
  if (!stopPosted) logger_stop(false);
  t->join();
  thread = nullptr;
  delete t;
}

void logger_set_mode(qint32 level) {
  // Setting the current level again keeps the buffer.
  if (level != KMO_Logger::mode) post(log_message_t::ClearBuffer, false);
  KMO_Logger::mode = level;
}

void logger_open_file(const QString& path, bool writeBuffered) { post(log_message_t::OpenFile, writeBuffered, path); }

void logger_close_file(bool deleteFile) { post(log_message_t::CloseFile, deleteFile); }

void logger_set_sync_write(bool sync) { post(log_message_t::SyncWrite, sync); }

void logger_stop(bool deleteFile) {
  stopPosted = true;
  post(log_message_t::Stop, deleteFile);
}
