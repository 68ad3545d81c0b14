/*
 * Reports every outcome as a string, where empty means saved, and reaches the disk only after the
 * whole image has been encoded in memory.
 */
#include "folders/frame_saving.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <cstring>

#include "vocab/safe_file_write.h"

QString saveFrameImage(const QImage& frame, const QString& path) {
  if (frame.isNull()) return QStringLiteral("The frame could not be rendered");
  const QImage rgb = frame.format() == QImage::Format_RGB888 ? frame : frame.convertToFormat(QImage::Format_RGB888);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  // The format comes from the suffix in lower case: "shot.TIF" asks for "tif".
  QImageWriter writer(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
  // LZW for TIFF.
  writer.setCompression(1);
  if (!writer.write(rgb)) return writer.errorString();
  const safe_write_result_t r = kmo_safe_write_file(path, encoded);
  if (r.ok()) return QString();
  // An error code of 0 falls back to EIO, so that a failed write is not described as a success.
  return QString::fromLocal8Bit(std::strerror(r.error ? r.error : EIO));
}
