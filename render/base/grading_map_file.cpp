/*
 * Reads and writes grading maps as PNG images. Loading checks the file on disk before decoding it,
 * then checks the decoded size and pixel format; any miss gives null. Saving encodes the whole PNG
 * in memory first, so nothing is written to disk unless the encoding succeeds.
 */
#include "render/base/grading_map_file.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "render/base/transform_buf.h"
#include "vocab/private_files.h"
#include "vocab/safe_file_write.h"

namespace {

// Anything this small is a truncated or foreign file, never a map.
constexpr qint64 kSmallestMapFile = 20000;

bool fileWorthLoading(const QString& path) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  return folder.exists() && folder.isReadable() && file.isFile() && file.isReadable() &&
         file.size() > kSmallestMapFile;
}

}  // namespace

transform_buf_t* kmo_loadGradingMapFile(const QString& path) {
  if (path.isEmpty() || !fileWorthLoading(path)) return nullptr;
  auto map = std::make_unique<transform_buf_t>(path);
  if (map->width != transform_buf_t::kMapWidth || map->height != transform_buf_t::kMapHeight ||
      map->image.format() != QImage::Format_ARGB32)
    return nullptr;
  return map.release();
}

bool kmo_saveGradingMapFile(const transform_buf_t& map, const QString& path) {
  // Wraps the map's bytes without copying them, so `map` must stay alive while `pixels` is used. A
  // row is width * 4 bytes, 4096 for a 1024-wide map.
  const QImage pixels(map.data, map.width, map.height, map.width * 4, QImage::Format_ARGB32);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  if (!buffer.open(QIODevice::WriteOnly) || !pixels.save(&buffer, "png")) return false;
  // A cache of the program's own: the user's alone.
  if (!kmo_safe_write_file(path, encoded, S_IRUSR | S_IWUSR).ok()) return false;
  return kmo_make_private_file(path);
}
