/*
 * Takes messages off the logger's queue one at a time, so opening, closing, clearing and stopping
 * take effect between lines in the order they are popped. A line goes to the mirror descriptor if
 * one is set, then to the memory buffer and the open file. While the loop runs, only this thread
 * uses the file and its stream, so they need no lock. The buffer is also read through getLog() and
 * bufferedLineCount(), so a spin lock guards it.
 */
#include "window/kmo_loggingthread.h"

#include <QDebug>
#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>

#include <unistd.h>

#include "vocab/private_files.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// Writes the line to the mirror as far as it takes it without waiting.
void mirror(int fd, const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  int done = 0;
  // write() may take only part of the line: if it takes 4 of 10 bytes, the next call offers the
  // remaining 6. An interrupted call is repeated; any other failure drops the rest.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0)
      done += n;
    else if (n < 0 && errno == EINTR)
      continue;
    else
      return;
  }
}

}  // namespace

KMO_LoggingThread::KMO_LoggingThread(QObject* parent, log_queue_t* queue)
    : KMO_JoinableThread(parent), queue_(queue) {
  lock();
  buffer_.reserve(1000);
  buffer_.append(QStringLiteral("Async logger started"));
  unlock();
}

KMO_LoggingThread::~KMO_LoggingThread() {
  // The stream goes first: it writes its remaining text into the file, which must still be open.
  stream_.reset();
  if (file_ && file_->isOpen()) file_->close();
}

void KMO_LoggingThread::lock() {
  quint32 expected = 0;
  while (!spin_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
    // A failed exchange stores the value it found in expected. Left at 1, it would match a held
    // lock and let a second thread in.
    expected = 0;
    cpuRelax();
  }
}

void KMO_LoggingThread::unlock() {
  quint32 expected = 1;
  // The strong form is needed because nothing retries here: a spurious failure would leave the
  // lock held.
  spin_.compare_exchange_strong(expected, 0, std::memory_order_release);
}

QString KMO_LoggingThread::getLog(const QString& separator) {
  QStringList lines;
  lock();
  lines.reserve(buffer_.size());
  for (const QString& l : buffer_) lines.append(l);
  unlock();
  // Joins after unlocking, so the writer thread waits only for the copying.
  return lines.join(separator);
}

int KMO_LoggingThread::bufferedLineCount() {
  lock();
  const int n = buffer_.size();
  unlock();
  return n;
}

void KMO_LoggingThread::run() {
  log_message_t m;
  for (;;) {
    queue_->pop(m);
    if (!handle(m)) return;
  }
}

bool KMO_LoggingThread::handle(const log_message_t& m) {
  switch (m.kind) {
    case log_message_t::Line:
      if (m.text.isEmpty()) break;
      if (KMO_Logger::mirrorFd >= 0) mirror(KMO_Logger::mirrorFd, m.text);
      // A flagged line goes to the mirror alone.
      if (!m.flag) appendLine(m.text);
      break;
    case log_message_t::OpenFile:
      if (!m.text.isEmpty()) openRequest(m.text, m.flag);
      break;
    case log_message_t::CloseFile:
      closeFile(m.flag);
      break;
    case log_message_t::SyncWrite:
      syncWrite_ = m.flag;
      break;
    case log_message_t::ClearBuffer:
      lock();
      buffer_.resize(0);  // keeps the reserved room
      unlock();
      break;
    case log_message_t::Stop:
      if (m.flag) {
        closeFile(true);
      } else {
        flushIfSync();
        closeFile(false);
      }
      return false;
    default:
      break;
  }
  return true;
}

void KMO_LoggingThread::appendLine(const QString& line) {
  lock();
  // At 2001 lines the oldest 100 go, leaving 1901 before the append. Trimming in blocks avoids
  // shifting the whole buffer for each new line.
  if (buffer_.size() > maxBufferedLines) buffer_.remove(0, trimBlock);
  buffer_.append(line);
  unlock();
  if (!stream_) return;
  *stream_ << line << '\n';
  flushIfSync();
}

void KMO_LoggingThread::openRequest(const QString& path, bool writeBuffered) {
  // If this fails, no stream is left and later lines reach only the memory buffer.
  openFile(path);
  if (stream_) {
    *stream_ << '\n' << KMO_Logger::stamp(QDateTime::currentDateTime()) << " === STARTED NEW SESSION ===\n";
    if (writeBuffered) {
      lock();
      for (const QString& l : buffer_) *stream_ << l << '\n';
      unlock();
    }
  }
  flushIfSync();
}

void KMO_LoggingThread::flushIfSync() {
  if (!syncWrite_ || !stream_) return;
  // Two buffers lie in a row: the stream's text must reach the QFile before the QFile can pass it
  // on.
  stream_->flush();
  file_->flush();
}

void KMO_LoggingThread::openFile(const QString& path) {
  // A file opened earlier is closed, never deleted: it may hold an earlier
  // run's log.
  if (file_) closeFile(false);
  // The log names the user's folders and files: it is the user's alone.
  const QString folder = QFileInfo(path).absolutePath();
  if (!kmo_make_private_folder(folder)) {
    qWarning().noquote() << "Cannot create program Data folder " + folder;
    return;
  }
  kmo_make_private_file(path);
  auto f = std::make_unique<QFile>(path);
  if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  // Kept only once open, so file_ and stream_ are set together.
  file_ = std::move(f);
  stream_ = std::make_unique<QTextStream>(file_.get());
  stream_->setCodec(QTextCodec::codecForName("UTF-8"));
}

void KMO_LoggingThread::closeFile(bool deleteFile) {
  stream_.reset();  // writes out what it holds
  if (!file_) return;
  if (file_->isOpen()) file_->close();
  if (deleteFile) file_->remove();
  file_.reset();
}
