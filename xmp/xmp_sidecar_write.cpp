/*
 * Stores XMP text in a sidecar through kmo_safe_write_file and turns the staged result into a
 * bool, an errno for the caller and log lines. Both writers pass their result through reported()
 * before looking at it, so the errno is set on success and failure alike. keepDamagedSidecar
 * copies unparsable content aside and has to run before either writer, because they replace the
 * bytes it reads.
 */
#include "xmp/xmp_sidecar_write.h"

#include <sys/stat.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include "vocab/kmo_file_io.h"
#include "vocab/safe_file_write.h"
#include "xmp/xmp_complaints.h"
#include "xmp/xmp_sidecar_naming.h"
#include "xmp/xmp_tree.h"

namespace {

using stage_t = safe_write_result_t::stage_t;

// The permission bits of a path in octal; 0 when its status cannot be read.
QString octalMode(const QString& path) {
  struct stat st;
  const bool ok = kmo_file_io().stat(QFile::encodeName(path), &st) == 0;
  // The mask drops the file type bits, so a regular file with st_mode 0100644 is logged as "644".
  return QString::asprintf("%o", ok ? unsigned(st.st_mode & 07777) : 0u);
}

// alternatewrite asks this only after a failure. Any stage but these two gets its byte-count
// message, including a failed sync or rename.
bool opened(stage_t stage) { return stage != stage_t::Open && stage != stage_t::NotWritable; }

// Hands the write's errno to the caller that asked for it.
safe_write_result_t reported(const safe_write_result_t& r, int* error) {
  if (error) *error = r.ok() ? 0 : r.error;
  return r;
}

// What the log says after a failed write's own words.
QString reason(const safe_write_result_t& r) {
  return r.diskFull() ? QStringLiteral("the disk is full") : QString::fromLocal8Bit(strerror(r.error));
}

}  // namespace

bool alternatewrite(const QString& sidecarPath, const QString& imagePath, const QByteArray& text, int* error) {
  const safe_write_result_t r = reported(kmo_safe_write_file(sidecarPath, text, 0664), error);
  if (r.ok()) return true;
  if (opened(r.stage)) {
    qDebug() << "XMP Write problem, written " << r.written << "bytes instead of" << text.size() << "errno" << r.error;
    return false;
  }
  qDebug() << "XMP Write problem, could not open file" << sidecarPath << "for" << imagePath << "errorcode" << r.error
           << "(" << strerror(r.error) << ")";
  const QFileInfo info(sidecarPath);
  // A missing file is logged with its folder's mode instead, because creating a file needs write
  // access to the folder.
  if (info.exists())
    qDebug() << "XMP Write: file already exists, mode" << qPrintable(octalMode(sidecarPath));
  else
    qDebug() << "XMP Write: file not exists, folder" << info.path() << "folder access mode"
             << qPrintable(octalMode(info.path()));
  return false;
}

bool writeSidecarText(const QString& sidecarPath, const QString& imagePath, const QByteArray& text, int* error) {
  const safe_write_result_t r = reported(kmo_safe_write_file(sidecarPath, text), error);
  // A stage without a case would leave the switch and count as a failure, with nothing logged.
  switch (r.stage) {
    case stage_t::Written:
      return true;
    case stage_t::NotWritable:
    case stage_t::Open:
      qDebug() << "XMP Write problem, could not open file" << sidecarPath << "for" << imagePath << ":"
               << qPrintable(reason(r));
      break;
    case stage_t::Write:
      qDebug() << "XMP Write problem, written " << r.written << "bytes instead of" << text.size() << ":"
               << qPrintable(reason(r));
      break;
    case stage_t::Sync:
      qDebug() << "XMP file sync on disk problem, error code" << r.error << ":" << strerror(r.error);
      break;
    case stage_t::Mode:
    case stage_t::Close:
    case stage_t::Rename:
      qDebug() << "XMP file close problem, error code" << r.error;
      break;
  }
  return false;
}

bool keepDamagedSidecar(const QString& sidecarPath, int* error) {
  // Cleared here because the early returns below do not pass through reported(), which would
  // otherwise set it.
  if (error) *error = 0;
  QByteArray content;
  if (!QFileInfo::exists(sidecarPath) || !readWholeSidecar(sidecarPath, content) || content.size() < 2) return true;
  KMO_XmpTree tree;
  // parse() also refuses text whose encoding could not be written back exactly, so such a sidecar
  // gets a backup too.
  if (tree.parse(content)) return true;
  kmo_report_unreadable_xmp(sidecarPath, tree.parseError(), content);
  const QString backup = sidecarPath + QStringLiteral(".bak");
  // The bytes go out as they were read, not as a serialised tree, so the backup still holds what
  // the parser refused.
  const safe_write_result_t r = reported(kmo_safe_write_file(backup, content), error);
  if (r.ok()) {
    qDebug() << "XMP Write: unreadable sidecar kept as" << backup;
    return true;
  }
  qDebug() << "XMP Write problem, could not keep unreadable sidecar as" << backup << ":" << qPrintable(reason(r));
  return false;
}
