#pragma once
// The writer thread of the debug log: drains the logger's queue, keeps the
// newest lines for the log viewer and appends them to the log file while one
// is open.
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <atomic>
#include <memory>

#include "vocab/kmo_joinable_thread.h"
#include "window/kmo_logger.h"

class KMO_LoggingThread : public KMO_JoinableThread {
  Q_OBJECT

 public:
  // The memory buffer never holds more than this many lines plus one; the
  // next line first drops the oldest trimBlock lines.
  static constexpr int maxBufferedLines = 2000;
  static constexpr int trimBlock = 100;

  explicit KMO_LoggingThread(QObject* parent = nullptr, log_queue_t* queue = &KMO_Logger::msgQueue);
  ~KMO_LoggingThread() override;

  // The buffered lines, oldest first, joined with the separator; any thread.
  QString getLog(const QString& separator);
  int bufferedLineCount();

 protected:
  void run() override;

 private:
  // Both only on the writer thread.
  void openFile(const QString& path);
  void closeFile(bool deleteFile);

  // Handles one request; false ends the loop.
  bool handle(const log_message_t& m);
  void appendLine(const QString& line);
  void openRequest(const QString& path, bool writeBuffered);
  void flushIfSync();
  void lock();
  void unlock();

  log_queue_t* queue_;
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QTextStream> stream_;
  bool syncWrite_ = false;
  QVector<QString> buffer_;
  std::atomic<quint32> spin_{0};
};
