#pragma once
// What the thumbnail cases share: a reader with published parameters in a
// temporary folder, files written there, and jobs for them.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <string>
#include <vector>

#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/threaded_pixmaps.h"
#include "vocab/kmo_fileinfoex.h"

namespace kmo::test {

// The global parameters a reader needs for thumbnails: generous pixel
// limits, no database, no colour conversion, pixel ratio 1.
inline void publishThumbnailDefaults() {
  KMO_RuntimeConfig::instance().resetForTest();
  set_image_size_limits(100, 100, 100, 100, 1, 100, 100, 10);
  KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0f));
  KMO_RuntimeConfig::instance().set(GP_PROFILE_KIND, KMO_GlobalParamsItem(-1));
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

inline QByteArray bytesOf(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// An image encoded by Qt's own writer ("JPG" or "PNG").
inline QByteArray encoded(const QImage& image, const char* format, int quality = 95) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// Top half red, bottom half blue: where red ends up tells the turn.
inline QImage redOverBlue(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  return image;
}

inline MetadataQueueItem thumbJob(const QString& path, QSize size, unsigned flags = MDQ_THUMB,
                                  const QString& paired = QString()) {
  MetadataQueueItem job;
  job.flags = flags;
  job.file = KMO_FileInfoEx(QFileInfo(path), false);
  if (!paired.isEmpty()) job.pairedFile = QFileInfo(paired);
  job.thumbSize = size;
  job.secondSize = size / 2;
  return job;
}

inline bool isRed(QRgb c) {
  return qRed(c) > 200 && qBlue(c) < 60;
}

}  // namespace kmo::test
