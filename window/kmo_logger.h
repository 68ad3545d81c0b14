#pragma once
// The message handler of the process: every Qt message from any thread is
// filtered by the log level, stamped and queued for the one writer thread
// (KMO_LoggingThread). The logger's control requests travel in the same
// queue, so each takes effect exactly between the lines around it.
//
// When the program runs under test control, the writer also mirrors every
// line to a stream of its own (standard error), at the full level whatever
// the log's level and file: the tests driving the program read it there,
// even after the user turned the debug log off.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtGlobal>

// Qt's "emit" keyword clashes with a name inside oneTBB's headers.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_queue.h>
#pragma pop_macro("emit")

class KMO_LoggingThread;

// One queued request.
struct log_message_t {
  enum Kind : qint32 { Line = 0, OpenFile = 1, CloseFile = 2, SyncWrite = 3, ClearBuffer = 4, Stop = 5 };
  qint32 kind = Line;
  // Meaning depends on the kind; for a line: only mirrored, below the log's
  // level.
  bool flag = false;
  QString text;  // the line, or a file path
};

using log_queue_t = tbb::concurrent_bounded_queue<log_message_t>;

class KMO_Logger : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // 0 logs nothing, 1 (or negative) everything, 2 and above warnings and worse.
  static qint32 mode;
  static log_queue_t msgQueue;
  static KMO_LoggingThread* thread;
  // The descriptor lines are mirrored to; -1: none.
  static int mirrorFd;

  static void myloggerfunction(QtMsgType type, const QMessageLogContext& context, const QString& text);

  // The line the handler queues for a message at a log level and time;
  // empty when the level drops it.
  static QString formatLine(QtMsgType type, const QString& text, qint32 level, const QDateTime& when);
  // "[dd-MM hh:mm:ss.zzz]" of a local time.
  static QString stamp(const QDateTime& when);

  // Mirrors every line from now on to standard error, through a handle of
  // its own that never blocks: a reader that falls behind loses lines
  // rather than holding up the writer. Call before the writer starts.
  static void mirrorToStandardError();

  // Creates and starts the writer thread unless one exists; the thread is
  // stopped and joined when the application object goes.
  static void startThread();
  // Posts a stop (keeping the file) unless one was posted already, then waits
  // for the writer thread to drain the queue and end. Safe to call twice.
  static void joinThread();
};

// Posting functions: each pushes one request and never waits.
void logger_set_mode(qint32 level);
void logger_open_file(const QString& path, bool writeBuffered);
void logger_close_file(bool deleteFile);
void logger_set_sync_write(bool sync);
void logger_stop(bool deleteFile);
