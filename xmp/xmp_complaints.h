#pragma once
// The XMP toolkit writes the reason of every failed parse or file access to
// the standard error stream, once per call. Here that text is caught on the
// thread that made the call and turned into one line of the debug log per
// unreadable packet: "Unreadable XMP in <file>: <reason>".
#include <QByteArray>
#include <QString>

// Catches what the calling thread writes to std::cerr while the object
// lives; other threads' writes pass through unchanged. Captures nest: the
// inner one takes the text written while it lives.
class KMO_XmpComplaintCapture {
 public:
  KMO_XmpComplaintCapture();
  ~KMO_XmpComplaintCapture();
  KMO_XmpComplaintCapture(const KMO_XmpComplaintCapture&) = delete;
  KMO_XmpComplaintCapture& operator=(const KMO_XmpComplaintCapture&) = delete;

  // The text caught so far, lines joined by "; ", blanks trimmed.
  QString text() const;

 private:
  QByteArray caught_;
  QByteArray* previous_;
};

// Logs "Unreadable XMP in <file>: <reason>" unless the same content of the
// same file was reported before in this process; true when it logged.
// An empty reason is logged as "not valid XMP".
bool kmo_report_unreadable_xmp(const QString& file, const QString& reason, const QByteArray& content);

// Forgets the files reported so far (tests).
void kmo_forget_unreadable_xmp_reports();
