#include "xmp/xmp_file.h"

#include <QFile>
#include <QFileInfo>


KMO_XmpFile::KMO_XmpFile() { file_ = KMO_XmpTree().isValid() ? xmp_files_new() : nullptr; }

KMO_XmpFile::~KMO_XmpFile() {
  if (!file_) return;
  if (open_) xmp_files_close(file_, XMP_CLOSE_NOOPTION);
  xmp_files_free(file_);
}

XmpFileType KMO_XmpFile::formatOf(const QString& path) {
  if (!KMO_XmpTree().isValid()) return XMP_FT_UNKNOWN;
  return xmp_files_check_file_format(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData());
}

bool KMO_XmpFile::open(const QString& path, uint32_t options) {
  if (!file_) return false;
  if (open_) close();
  // The toolkit's handlers take a relative path apart wrongly.
  const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  open_ = xmp_files_open(file_, absolute.constData(), XmpOpenFileOptions(options));
  return open_;
}

xmp_get_t KMO_XmpFile::getXmp(KMO_XmpTree& tree) {
  if (!open_ || !tree.isValid()) return xmp_get_t::failed;
  tree.erase();
  if (xmp_files_get_xmp(file_, tree.handle())) return xmp_get_t::found;
  // The toolkit answers false both for a file without XMP and for an error;
  // only the error leaves an error code behind.
  return xmp_get_error() == 0 ? xmp_get_t::absent : xmp_get_t::failed;
}

bool KMO_XmpFile::canPutXmp(const KMO_XmpTree& tree) {
  return open_ && tree.isValid() && xmp_files_can_put_xmp(file_, tree.handle());
}

bool KMO_XmpFile::putXmp(const KMO_XmpTree& tree) {
  return open_ && tree.isValid() && xmp_files_put_xmp(file_, tree.handle());
}

bool KMO_XmpFile::close(uint32_t options) {
  if (!open_) return false;
  open_ = false;
  return xmp_files_close(file_, XmpCloseFileOptions(options));
}
