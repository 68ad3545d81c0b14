#include "xmp/xmp_file.h"

#include <QFile>
#include <QFileInfo>

#include "xmp/xmp_complaints.h"

namespace {

// Runs one toolkit call with its complaint caught; `complaint` receives it
// when the call fails.
template <typename Call>
bool xmpFileQuietly(QString& complaint, Call call) {
  KMO_XmpComplaintCapture capture;
  const bool ok = call();
  if (!ok) complaint = capture.text();
  return ok;
}

}  // namespace

KMO_XmpFile::KMO_XmpFile() { file_ = KMO_XmpTree().isValid() ? xmp_files_new() : nullptr; }

KMO_XmpFile::~KMO_XmpFile() {
  if (!file_) return;
  discard();
  xmp_files_free(file_);
}

XmpFileType KMO_XmpFile::formatOf(const QString& path) {
  if (!KMO_XmpTree().isValid()) return XMP_FT_UNKNOWN;
  return xmp_files_check_file_format(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData());
}

bool KMO_XmpFile::open(const QString& path, uint32_t options) {
  if (!file_) return false;
  discard();
  // The toolkit's handlers take a relative path apart wrongly.
  path_ = QFileInfo(path).absoluteFilePath();
  const QByteArray absolute = QFile::encodeName(path_);
  open_ = xmpFileQuietly(
      lastError_, [&] { return xmp_files_open(file_, absolute.constData(), XmpOpenFileOptions(options)); });
  return open_;
}

xmp_get_t KMO_XmpFile::getXmp(KMO_XmpTree& tree) {
  if (!open_ || !tree.isValid()) return xmp_get_t::failed;
  tree.erase();
  QString complaint;
  if (xmpFileQuietly(complaint, [&] { return xmp_files_get_xmp(file_, tree.handle()); }))
    return xmp_get_t::found;
  // The toolkit answers false both for a file without XMP and for an error;
  // only the error leaves an error code behind.
  const int error = xmp_get_error();
  if (error == 0) return xmp_get_t::absent;
  lastError_ = complaint.isEmpty() ? QStringLiteral("error %1").arg(error) : complaint;
  kmo_report_unreadable_xmp(path_, lastError_, QByteArray());
  return xmp_get_t::failed;
}

bool KMO_XmpFile::canPutXmp(const KMO_XmpTree& tree) {
  return open_ && tree.isValid() &&
         xmpFileQuietly(lastError_, [&] { return xmp_files_can_put_xmp(file_, tree.handle()); });
}

bool KMO_XmpFile::putXmp(const KMO_XmpTree& tree) {
  // The toolkit rewrites a file on any close once it was handed a tree, so
  // the tree waits here until close() asks for the write.
  if (!canPutXmp(tree)) return false;
  pending_ = tree;
  return true;
}

bool KMO_XmpFile::close(uint32_t options) {
  if (!open_) return false;
  if (pending_) {
    const KMO_XmpTree tree = std::move(*pending_);
    pending_.reset();
    if (!xmpFileQuietly(lastError_, [&] { return xmp_files_put_xmp(file_, tree.handle()); })) {
      discard();
      return false;
    }
  }
  open_ = false;
  return xmpFileQuietly(lastError_, [&] { return xmp_files_close(file_, XmpCloseFileOptions(options)); });
}

void KMO_XmpFile::discard() {
  pending_.reset();
  if (!open_) return;
  open_ = false;
  // Nothing was put into the toolkit's file: the close writes nothing.
  QString ignored;
  xmpFileQuietly(ignored, [&] { return xmp_files_close(file_, XMP_CLOSE_NOOPTION); });
}
