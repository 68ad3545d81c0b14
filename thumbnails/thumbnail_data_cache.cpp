// The cache-cleanup tick: the files in and near the shown views are marked
// as just used, then the metadata cache is trimmed, so the thumbnails the
// user sees and is about to see survive the trim.
#include <QSet>

#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

namespace {

constexpr int minimumRows = 10;
constexpr unsigned allItemsMask = 0x3c80;
constexpr unsigned markUsedFlag = 0x80;
constexpr int trimPercent = 90;

}  // namespace

QPoint thumbnail_data_t::cleanupRange(KMO_ThumbView* view, const thumb_params_t& params) const {
  if (!view || !view->isVisible()) return QPoint(0, -1);
  const QPoint visible = view->_getVisibleRange();
  if (visible.x() < 0) return QPoint(0, -1);
  const int margin = (view->width() + 2) / qMax(params.itemSize().width() + 2, 1);
  return QPoint(qMax(visible.x() - margin, 0), qMin(visible.y() + margin, model->rowCount()));
}

void thumbnail_data_t::cacheCleanup(int frame) {
  Q_UNUSED(frame);
  if (dropWhileInitializing("cacheCleanup") || !model || !decoder || model->rowCount() < minimumRows) return;
  QSet<QString> paths;
  for (const QPoint& range : {cleanupRange(filmstripView, filmstripParams), cleanupRange(gridView, gridParams)}) {
    if (range.x() > range.y()) continue;
    for (const DualFileInfo& file :
         KMO_ThumbModel::getItemsForRange_gen(model->displayedList, range, true, allItemsMask, false)) {
      paths.insert(file.mainFile.filePath());
    }
  }
  KMO_MetadataCache& cache = decoder->metadataCache();
  for (const QString& path : paths) cache.getNoLock(path, markUsedFlag);
  cache.cleanupCache(trimPercent, false);
}
