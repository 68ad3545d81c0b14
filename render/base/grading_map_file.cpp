#include "render/base/grading_map_file.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

#include "render/base/transform_buf.h"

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
  const QImage pixels(map.data, map.width, map.height, map.width * 4, QImage::Format_ARGB32);
  return pixels.save(path, "png");
}
