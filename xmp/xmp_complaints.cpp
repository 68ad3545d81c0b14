/*
 * Diverts std::cerr into a byte array per capturing thread and logs unreadable packets without
 * repeats. The first capture replaces the stream's buffer for the rest of the process; after that
 * a capture only switches its thread's target pointer and puts the previous one back when it ends.
 * Captures must therefore end in reverse order, on the thread that created them. The set of
 * reported packets is shared between threads and guarded by a mutex.
 */
#include "xmp/xmp_complaints.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <iostream>
#include <mutex>
#include <streambuf>

namespace {

// Where the calling thread's error text goes; null: to the real stream.
thread_local QByteArray* xmpComplaintTarget = nullptr;

// Stands in for std::cerr's buffer for the whole process. It keeps no put
// area, so every write reaches it at once and is sorted by thread.
class XmpComplaintBuffer : public std::streambuf {
 public:
  explicit XmpComplaintBuffer(std::streambuf* real) : real_(real) {}

 protected:
  int_type overflow(int_type c) override {
    // An end-of-file argument carries no character to store; returning anything but end-of-file
    // reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (xmpComplaintTarget) {
      xmpComplaintTarget->append(traits_type::to_char_type(c));
      return c;
    }
    return real_ ? real_->sputc(traits_type::to_char_type(c)) : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (xmpComplaintTarget) {
      xmpComplaintTarget->append(s, int(n));
      return n;
    }
    // With no real buffer the text is dropped but counted as written, so the stream does not enter
    // an error state.
    return real_ ? real_->sputn(s, n) : n;
  }
  int sync() override { return xmpComplaintTarget || !real_ ? 0 : real_->pubsync(); }

 private:
  std::streambuf* real_;
};

void installXmpComplaintBuffer() {
  static std::once_flag once;
  // Must run once only: a second run would take this buffer for the real one.
  std::call_once(once, [] {
    // Never freed: std::cerr may be written to until the process ends.
    static XmpComplaintBuffer* buffer = new XmpComplaintBuffer(std::cerr.rdbuf());
    std::cerr.rdbuf(buffer);
  });
}

QMutex unreadableXmpMutex;
QSet<QPair<QString, uint>>& unreadableXmpReports() {
  static QSet<QPair<QString, uint>> set;
  return set;
}

}  // namespace

KMO_XmpComplaintCapture::KMO_XmpComplaintCapture() : previous_(xmpComplaintTarget) {
  installXmpComplaintBuffer();
  xmpComplaintTarget = &caught_;
}

KMO_XmpComplaintCapture::~KMO_XmpComplaintCapture() {
  xmpComplaintTarget = previous_;
}

QString KMO_XmpComplaintCapture::text() const {
  QStringList lines;
  for (const QByteArray& line : caught_.split('\n')) {
    const QString trimmed = QString::fromUtf8(line).trimmed();
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  return lines.join(QStringLiteral("; "));
}

bool kmo_report_unreadable_xmp(const QString& file, const QString& reason, const QByteArray& content) {
  {
    QMutexLocker lock(&unreadableXmpMutex);
    // The content's hash is part of the key, so a file whose packet has changed can be reported
    // again.
    const QPair<QString, uint> key(file, qHash(content));
    if (unreadableXmpReports().contains(key)) return false;
    unreadableXmpReports().insert(key);
  }
  qWarning().noquote() << QStringLiteral("Unreadable XMP in %1: %2")
                              .arg(file, reason.isEmpty() ? QStringLiteral("not valid XMP") : reason);
  return true;
}

void kmo_forget_unreadable_xmp_reports() {
  QMutexLocker lock(&unreadableXmpMutex);
  unreadableXmpReports().clear();
}
