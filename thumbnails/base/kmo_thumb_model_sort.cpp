// Sorting of the thumbnail model: the per-file sort fields and the order of
// the full list.
#include <QDateTime>

#include <algorithm>

#include "thumbnails/base/kmo_file_sort_item_comparator.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

// The file whose name the record sorts by: the main file, or the paired
// file when the main file has no path.
const QFileInfo& sortFile(const fileInfoData& f) {
  return f.main.filePath().isEmpty() ? f.paired : f.main;
}

void fillNameFields(fileInfoData& f, bool fullPath) {
  const QFileInfo& file = sortFile(f);
  f.sortSuffix = file.suffix().toLower();
  const QString base = file.completeBaseName().toLower();
  f.sortName = fullPath ? QStringLiteral("%1/%2").arg(file.canonicalPath().toLower(), base) : base;
}

// The value of a metadata key; false when the metadata is not read yet.
bool metadataKey(fileInfoData& f, unsigned order, qint64& key) {
  const KMO_EXIFXMPItem* x = f.exifXmp();
  if (!x) {
    // An item without EXIF/XMP data sorts after five stars; a file not
    // read at all among the unrated.
    key = (f.metadata && (order & KMO_SORT_KEYS_RATING_LABEL)) ? 10 : 0;
    return false;
  }
  key = 0;
  if (order & KMO_SORT_CAPTURE_TIME) {
    key = qint64(x->captureTime) * 1000;
    if (x->captureMs >= 1 && x->captureMs <= 999) key += x->captureMs;
  } else if (order & KMO_SORT_RATING) {
    key = x->xmp.rating < -1 ? 0 : x->xmp.rating;
  } else if (order & KMO_SORT_LABEL) {
    key = x->xmp.label < -1 ? 0 : x->xmp.label;
  }
  if (order & KMO_SORT_CAMERA) f.cameraName = x->makeModel;
  return true;
}

// Fills the sort fields of one record for `order`; false when its metadata
// key is provisional.
bool fillSortFields(fileInfoData& f, unsigned order, bool fullPath) {
  if ((order & KMO_SORT_KEYS_WITH_VALUE) == 0) {
    if (f.sortSuffix.isEmpty() || f.sortName.isEmpty()) fillNameFields(f, fullPath);
    f.sortKey = 0;
    return true;
  }
  if (f.sortName.isEmpty()) fillNameFields(f, fullPath);
  if (order & KMO_SORT_KEYS_FILE_SYSTEM) {
    if (order & KMO_SORT_MODIFIED)
      f.sortKey = qint64(f.main.lastModified().toTime_t());
    else
      f.sortKey = f.main.size();
    return true;
  }
  return metadataKey(f, order, f.sortKey);
}

}  // namespace

bool KMO_ThumbModel::applySort(unsigned oldOrder, unsigned newOrder, bool show,
                               QList<DualFileInfo>& withoutMetadata, bool fullPath, bool noSort) {
  if (oldOrder == newOrder) {
    // The list is in order already; only a filtered display is lifted.
    if (show && displayedList.size() != fullList.size()) {
      replaceDisplayedList(fullList, fullIndex);
      announceRowsChanged(0, rowCount() - 1);
    }
    return false;
  }
  if ((oldOrder ^ newOrder) == KMO_SORT_REVERSE) {
    if (!noSort) std::reverse(fullList.begin(), fullList.end());
  } else {
    for (fileInfoData& f : fullList)
      if (!fillSortFields(f, newOrder, fullPath)) withoutMetadata.append(f.dualFileInfo());
    if (!noSort) std::sort(fullList.begin(), fullList.end(), KMOFileSortItemComparator(newOrder));
  }
  fullIndex = buildIndex(fullList);
  if (show) replaceDisplayedList(fullList, fullIndex);
  announceRowsChanged(0, rowCount() - 1);
  return true;
}
