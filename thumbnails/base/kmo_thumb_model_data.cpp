/*
 * Serves the displayed list to the views and finds rows by path. data() answers the path, check
 * and active-file roles itself, passes thumbnail and flag roles to itemRole() and the rest to
 * exifXmpRole(). The helpers accept a missing record and answer with a default or an invalid
 * value. buildIndex() makes the path index that indexOfPath() and fileDataForPath() search, so an
 * index must be rebuilt whenever its list changes rows. The signal functions tell the views about
 * changes already made to the list.
 */
#include <QPixmap>

#include "thumbnails/base/kmo_thumb_model.h"

namespace {

QVariant pixmapOrInvalid(const SharedPixmap& pixmap) {
  if (pixmap.isNull()) return QVariant();
  return QVariant::fromValue(*pixmap);
}

// An invalid QVariant lets the reader tell "nothing to show" from a text.
QVariant textOrInvalid(const QString& text) {
  if (text.isEmpty()) return QVariant();
  return text;
}

// The roles read from the EXIF/XMP record; x is null when the file has no
// metadata record yet.
QVariant exifXmpRole(int role, const KMO_EXIFXMPItem* x) {
  switch (role) {
    case TMR_RATING_LABEL:
      // One point carries both values, rating in x and label in y: rating 4 with label 2 gives (4,
      // 2). Without a record both are -3.
      return x ? QPoint(x->xmp.rating, x->xmp.label) : QPoint(-3, -3);
    case TMR_TITLE:
      return x ? x->xmp.title : QString();
    case TMR_DESCRIPTION:
      return x ? x->xmp.description : QString();
    case TMR_LABEL_TEXT:
      return x ? x->xmp.labelText : QString();
    case TMR_EXIF_EXPOSURE:
      return x ? textOrInvalid(x->display.exposurePair) : QVariant();
    case TMR_EXIF_EXPOSURE_EXT:
      return x ? textOrInvalid(x->display.shortSummary) : QVariant();
    case TMR_EXIF_TIMESTAMP:
      // The capture time decides, not the text: with time 0 the role is invalid even if extraText
      // is filled.
      return x && x->captureTime != 0 ? QVariant(x->display.extraText) : QVariant();
    case TMR_EXIF_CAMERA:
      return x ? textOrInvalid(x->display.camera) : QVariant();
    case TMR_EXIF_IMAGE_SIZE:
      return x ? QString("%1x%2").arg(x->size.width()).arg(x->size.height()) : QString();
    case TMR_ORIENTATION:
      if (!x) return 0;
      // An XMP orientation of 1 or more overrides the record's own: XMP 6 over 1 gives 6, XMP 0
      // over 8 gives 8.
      return x->xmp.orientation >= 1 ? x->xmp.orientation : x->orientation;
    default:
      return QVariant();
  }
}

// The roles read from the metadata item itself; m may be null.
QVariant itemRole(int role, const MetadataCacheItem* m) {
  switch (role) {
    case TMR_THUMBNAIL:
      return m ? pixmapOrInvalid(m->thumbnail) : QVariant();
    case TMR_SECOND_THUMBNAIL:
      return m ? pixmapOrInvalid(m->secondThumbnail) : QVariant();
    case TMR_HAS_THUMBNAIL:
      return m != nullptr && m->hasThumbnail();
    case TMR_THUMB_PROBLEM:
      // With an item the value is the masked flag bits, not a bool; non-zero means that at least
      // one of the two is set.
      return m ? QVariant(m->flags & (MDI_THUMB_RETRY | MDI_THUMB_FAILED)) : QVariant(false);
    case TMR_XMP_OFF:
      return m != nullptr && (m->flags & MDI_XMP_OFF) != 0;
    case TMR_THUMB_TOOBIG:
      return m != nullptr && (m->flags & MDI_THUMB_TOOBIG) != 0;
    default:
      return QVariant();
  }
}

}  // namespace

KMO_ThumbModel::KMO_ThumbModel(QObject* parent) : QAbstractListModel(parent) {
  // Done before anyone can connect to the model, since queued connections need the argument types
  // registered.
  registerThumbModelMetaTypes();
}

KMO_ThumbModel::~KMO_ThumbModel() = default;

int KMO_ThumbModel::rowCount(const QModelIndex& parent) const {
  // Rows of a flat list have no children, so Qt expects 0 for a valid parent.
  return parent.isValid() ? 0 : displayedList.size();
}

QString KMO_ThumbModel::rowPath(int row) const {
  if (row < 0 || row >= displayedList.size()) return QString();
  return displayedList.at(row).main.filePath();
}

QVariant KMO_ThumbModel::data(const QModelIndex& index, int role) const {
  // An index of another model, such as a proxy, may number its rows differently and is refused.
  if (!index.isValid() || index.model() != this || index.column() != 0) return QVariant();
  // The row is checked against the current size because an index may be older than a shortened
  // list. Standard roles such as Qt::DisplayRole lie below TMR_PATH and get no value.
  if (index.row() >= displayedList.size() || role < TMR_PATH || role > TMR_THUMB_TOOBIG) return QVariant();
  const fileInfoData& r = displayedList.at(index.row());
  switch (role) {
    case TMR_PATH:
      return r.main.filePath();
    case TMR_NAME:
      return r.name;
    case TMR_CHECKED:
      return checkSet.contains(r.main.filePath());
    case TMR_ACTIVE_STATE:
      return !activePath.isEmpty() && r.main.filePath() == activePath ? activeState : 0;
    case TMR_PAIRED_PATH:
      return r.paired.filePath();
    case TMR_CHECKED_COUNT:
      return checkSet.size();
    case TMR_ACTIVE_PATH:
      return activePath;
    case TMR_LOCKED:
      return r.main.locked > 0;
    case TMR_OWN_SELECTION:
      return ownSelection;
    case TMR_THUMBNAIL:
    case TMR_SECOND_THUMBNAIL:
    case TMR_HAS_THUMBNAIL:
    case TMR_THUMB_PROBLEM:
    case TMR_XMP_OFF:
    case TMR_THUMB_TOOBIG:
      return itemRole(role, r.metadata.data());
    default:
      return exifXmpRole(role, r.exifXmp());
  }
}

Qt::ItemFlags KMO_ThumbModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractListModel::flags(index);
  if (index.isValid()) f |= Qt::ItemIsEnabled;
  return f;
}

QModelIndex KMO_ThumbModel::indexOfPath(const QString& path) const {
  if (path.isEmpty()) return QModelIndex();
  const int row = displayedIndex.row(path);
  if (row < 0 || row >= displayedList.size()) return QModelIndex();
  return index(row, 0);
}

fileInfoData KMO_ThumbModel::fileDataForPath(const QString& path) const {
  const int row = fullIndex.row(path);
  if (row < 0 || row >= fullList.size()) return fileInfoData();
  return fullList.at(row);
}

fileInfoData KMO_ThumbModel::itemAt(int row) const {
  if (row < 0 || row >= displayedList.size()) return fileInfoData();
  return displayedList.at(row);
}

void KMO_ThumbModel::announceRowsChanged(int first, int last, const QVector<int>& roles) {
  // The range is clipped to the list: -2 to 9 over five rows becomes 0 to 4. An empty list makes
  // last -1, which ends the call below.
  first = qMax(first, 0);
  last = qMin(last, displayedList.size() - 1);
  if (resetOpen || first > last) return;
  emit dataChanged(index(first, 0), index(last, 0), roles);
}

void KMO_ThumbModel::signalAllChanged() {
  announceRowsChanged(0, rowCount() - 1);
}

void KMO_ThumbModel::signalLayoutChanged() {
  if (rowCount() > 0) emit layoutChanged();
}

void KMO_ThumbModel::signalSizeChanged() {
  if (rowCount() == 0) return;
  emit layoutAboutToBeChanged();
  announceRowsChanged(0, rowCount() - 1);
  emit layoutChanged();
  // Comes last, after the views have been told of the new layout.
  emit mayNeedScroll();
}

// Reports a row count change after the list was already replaced without row signals; if those had
// been sent, the views would count the change twice. From 10 rows to 4, rows 4 to 9 are reported
// removed; from 4 to 10, rows 4 to 9 inserted.
void KMO_ThumbModel::signalFilteringCleared(int oldCount) {
  const int n = rowCount();
  if (oldCount > 0 && n < oldCount) {
    beginRemoveRows(QModelIndex(), n, oldCount - 1);
    endRemoveRows();
  } else if (oldCount < n && n > 0) {
    beginInsertRows(QModelIndex(), qMax(oldCount, 0), n - 1);
    endInsertRows();
  }
  // Rows that remain may now hold other files, so all content is announced too.
  signalAllChanged();
}

namespace {

void indexRow(KMO_PathIndex& index, const QString& mainPath, const QString& pairedPath, int row) {
  index.exact.insert(mainPath, row);
  index.folded.insert(mainPath.toLower(), row);
  // An empty paired path must not become a key, or files without a pair would all share it.
  if (pairedPath.isEmpty()) return;
  index.exact.insert(pairedPath, row);
  index.folded.insert(pairedPath.toLower(), row);
}

}  // namespace

int KMO_PathIndex::row(const QString& path) const {
  // The exact spelling goes first so that names differing only in case stay apart. With IMG.jpg in
  // row 0 and img.jpg in row 1, each finds its own row, while Img.jpg finds row 1 through the
  // folded form.
  const auto found = exact.constFind(path);
  if (found != exact.constEnd()) return found.value();
  return folded.value(path.toLower(), -1);
}

KMO_PathIndex KMO_ThumbModel::buildIndex(const QList<fileInfoData>& list) {
  KMO_PathIndex index;
  // Each row adds up to two keys per hash, main and paired.
  index.exact.reserve(list.size() * 2);
  index.folded.reserve(list.size() * 2);
  for (int row = 0; row < list.size(); ++row) indexRow(index, list[row].main.filePath(), list[row].paired.filePath(), row);
  return index;
}

KMO_PathIndex KMO_ThumbModel::buildIndex(const QList<DualFileInfo>& list) {
  KMO_PathIndex index;
  index.exact.reserve(list.size() * 2);
  index.folded.reserve(list.size() * 2);
  for (int row = 0; row < list.size(); ++row) {
    indexRow(index, list[row].mainFile.filePath(), list[row].pairedFile.filePath(), row);
  }
  return index;
}

// Runs for each model constructed; registering the same type under the same name again is
// harmless.
void registerThumbModelMetaTypes() {
  qRegisterMetaType<KMO_SELECTION_CHANGED_FLAGS>("KMO_SELECTION_CHANGED_FLAGS");
  qRegisterMetaType<QSet<QString>>("QSet<QString>");
  qRegisterMetaType<SharedMetadataCacheItem>("SharedMetadataCacheItem");
}
