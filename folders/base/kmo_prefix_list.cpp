/*
 * Holds the table rows and computes their texts and editor values on demand. populateData() fills
 * the rows and a side table of drive types keyed by volume path; data() joins the two with the
 * limits map, so a row without its own counts follows later changes of the limits. setData()
 * writes the switch and the counts into the rows, and getData() hands back just the overridden
 * ones. A count below 1, such as the initial -1, means the row has none of its own.
 */
#include "folders/base/kmo_prefix_list.h"

#include <QDir>

const QStringList hTitiles = {QStringLiteral("Volume"), QStringLiteral("Type"), QStringLiteral("Ovrd"),
                              QStringLiteral("File\nprefetch"), QStringLiteral("Thumbnail\nprefetch")};
// Indexed by drive type, so the order must match the values of KMO_DriveType.
const QStringList dTypes = {QStringLiteral("Unknown"), QStringLiteral("Internal"), QStringLiteral("Removable"),
                            QStringLiteral("Network"), QStringLiteral("Removable"), QStringLiteral("Unknown")};

namespace {

constexpr int kColumns = 5;

bool removableKind(int type) { return type == KMO_DriveRemovable || type == KMO_DriveOptical; }

QString volumeCaption(const QString& volume) {
  QString shown = QDir::toNativeSeparators(volume);
  // The prefix is 9 characters long: /Volumes/Disk becomes /V..s/Disk, while a bare /Volumes/
  // stays as it is.
  if (shown.size() > 9 && shown.startsWith(QStringLiteral("/Volumes/"))) shown = QStringLiteral("/V..s/") + shown.mid(9);
  return shown;
}

}  // namespace

KMO_DriveType getDriveType(const QString& path, const QList<KMO_InstalledVolumeInfo>& installed) {
  const QString lower = path.toLower();
  KMO_DriveType result = KMO_DriveUnknown;
  int best = 0;
  for (const KMO_InstalledVolumeInfo& v : installed) {
    QString prefix = v.path.toLower();
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    // With / and /Volumes/Data installed, /Volumes/Data/x matches prefixes of 1 and 14 characters
    // and takes the type of the second. The added slash keeps /Volumes/Data2/x from matching; of
    // equal prefixes the first wins.
    if (prefix.size() > best && lower.startsWith(prefix)) {
      best = prefix.size();
      result = v.type;
    }
  }
  return result;
}

KMO_Prefix_list::KMO_Prefix_list(QObject* parent) : QAbstractListModel(parent) {}

void KMO_Prefix_list::populateData(const QList<KMO_VolumeSettings>& settings,
                                   const QList<KMO_InstalledVolumeInfo>& installed) {
  beginResetModel();
  rows.clear();
  types.clear();
  QMap<QString, KMO_VolumeSettings> byName;
  // Lower-case keys let a setting find its volume in any spelling; of several settings with the
  // same key, a mounted volume gets the last.
  for (const KMO_VolumeSettings& s : settings) byName.insert(s.volume.toLower(), s);
  QList<KMO_VolumeSettings> mounted;
  for (const KMO_InstalledVolumeInfo& v : installed) {
    KMO_VolumeSettings row{v.path, false, -1, -1};
    types.insert(v.path, v.type);
    const auto it = byName.find(v.path.toLower());
    if (it != byName.end()) {
      row.override = true;
      row.filePrefetch = it->filePrefetch;
      row.thumbPrefetch = it->thumbPrefetch;
      // What stays in the map after this loop are the settings whose volume is not mounted.
      byName.erase(it);
    }
    mounted << row;
  }
  for (const KMO_VolumeSettings& s : settings) {
    // With settings for A and B and only A mounted, B comes first with a type found by prefix,
    // then A with its override.
    if (!byName.contains(s.volume.toLower())) continue;
    rows << KMO_VolumeSettings{s.volume, true, s.filePrefetch, s.thumbPrefetch};
    types.insert(s.volume, getDriveType(s.volume, installed));
  }
  rows << mounted;
  endResetModel();
}

void KMO_Prefix_list::prependVolume(const QString& path, KMO_DriveType type, int filePrefetch, int thumbPrefetch) {
  beginInsertRows(QModelIndex(), 0, 0);
  rows.prepend(KMO_VolumeSettings{path, true, filePrefetch, thumbPrefetch});
  types.insert(path, type);
  endInsertRows();
}

QList<KMO_VolumeSettings> KMO_Prefix_list::getData() const {
  QList<KMO_VolumeSettings> out;
  for (const KMO_VolumeSettings& s : rows)
    if (s.override) out << s;
  return out;
}

void KMO_Prefix_list::setLimit(int key, int value) {
  parLimits.insert(key, value);
  // Rows without own counts show the limits in their texts, so the whole table is refreshed; an
  // empty table has no valid corner index to name.
  if (!rows.isEmpty()) emit dataChanged(index(0, 0), index(rows.size() - 1, kColumns - 1));
}

void KMO_Prefix_list::setLimits(const QMap<int, int>& limits) {
  parLimits = limits;
  if (!rows.isEmpty()) emit dataChanged(index(0, 0), index(rows.size() - 1, kColumns - 1));
}

int KMO_Prefix_list::defaultFilePrefetch(int type) const {
  // Key 3 limits removable and optical drives, key 5 network drives; a limit that is absent or 0
  // falls through to key 2. With key 2 at 4 and key 3 at 1, a removable volume gets 1 and a local
  // one 4.
  if (removableKind(type) && limit(3) > 0) return limit(3);
  if (type == KMO_DriveNetwork && limit(5) > 0) return limit(5);
  return limit(2);
}

int KMO_Prefix_list::defaultThumbnailPrefetch(int type) const {
  // The same choice for thumbnails, from keys 4, 6 and 0.
  if (removableKind(type) && limit(4) > 0) return limit(4);
  if (type == KMO_DriveNetwork && limit(6) > 0) return limit(6);
  return limit(0);
}

int KMO_Prefix_list::rowCount(const QModelIndex&) const { return rows.size(); }

int KMO_Prefix_list::columnCount(const QModelIndex&) const { return kColumns; }

QModelIndex KMO_Prefix_list::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || column >= kColumns || row >= rows.size()) return QModelIndex();
  return createIndex(row, column);
}

int KMO_Prefix_list::rowType(int row) const {
  const auto it = types.constFind(rows.at(row).volume);
  return it == types.constEnd() ? KMO_DriveLocal : int(it.value());
}

QString KMO_Prefix_list::fileCountText(const KMO_VolumeSettings& s, int type) const {
  if (s.override && s.filePrefetch >= 1) return QString::number(s.filePrefetch);
  if (removableKind(type) && limit(3) > 0) return QStringLiteral("Limited (%1)").arg(limit(3));
  if (type == KMO_DriveNetwork && limit(5) > 0) return QStringLiteral("Limited (%1)").arg(limit(5));
  // Keys 1 and 2 are shown as a range: 2 and 4 give 2-4, while 4 and 4 give just 4.
  if (limit(1) >= limit(2)) return QStringLiteral("Default (%1)").arg(limit(1));
  return QStringLiteral("Default (%1-%2)").arg(limit(1)).arg(limit(2));
}

QString KMO_Prefix_list::thumbCountText(const KMO_VolumeSettings& s, int type) const {
  if (s.override && s.thumbPrefetch >= 1) return QString::number(s.thumbPrefetch);
  if (removableKind(type) && limit(4) > 0) return QStringLiteral("Limited (%1)").arg(limit(4));
  if (type == KMO_DriveNetwork && limit(6) > 0) return QStringLiteral("Limited (%1)").arg(limit(6));
  return QStringLiteral("Default (%1)").arg(limit(0));
}

QVariant KMO_Prefix_list::data(const QModelIndex& index, int role) const {
  // Answered before the index is looked at; 2 and 10 apply when the limits lack keys 7 and 8.
  if (role == MaxFilePrefetchRole) return limit(7, 2);
  if (role == MaxThumbPrefetchRole) return limit(8, 10);
  if (!index.isValid() || index.row() >= rows.size()) return QVariant();
  const KMO_VolumeSettings& s = rows.at(index.row());
  const int column = index.column();
  const auto found = types.constFind(s.volume);
  const bool typed = found != types.constEnd();
  const int type = typed ? int(found.value()) : KMO_DriveLocal;
  switch (role) {
    case Qt::ToolTipRole:
      if (column == 0) return QDir::toNativeSeparators(s.volume);
      if (column == 2) return QStringLiteral("Mark checkbox to edit parameters");
      return QVariant();
    case Qt::TextAlignmentRole:
      if (column == 3 || column == 4) return int(Qt::AlignHCenter | Qt::AlignVCenter);
      return QVariant();
    case Qt::CheckStateRole:
      if (column == 2) return s.override ? Qt::Checked : Qt::Unchecked;
      return QVariant();
    case Qt::EditRole:
      if (!s.override) return QVariant();
      // The editor gets a concrete number even when the row has no count of its own.
      if (column == 3) return s.filePrefetch >= 1 ? s.filePrefetch : defaultFilePrefetch(type);
      if (column == 4) return s.thumbPrefetch >= 1 ? s.thumbPrefetch : defaultThumbnailPrefetch(type);
      return QVariant();
    case Qt::DisplayRole:
      switch (column) {
        case 0:
          return volumeCaption(s.volume);
        case 1:
          // A volume without a recorded type shows the first caption, although its counts follow
          // the local rules; a type beyond the list shows the last caption.
          return typed ? dTypes.at(qBound(0, type, int(dTypes.size()) - 1)) : dTypes.first();
        case 2:
          return s.override;
        case 3:
          return fileCountText(s, type);
        case 4:
          return thumbCountText(s, type);
      }
      return QVariant();
  }
  return QVariant();
}

QVariant KMO_Prefix_list::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
    return QVariant();
  return hTitiles.at(section);
}

Qt::ItemFlags KMO_Prefix_list::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rows.size()) return Qt::NoItemFlags;
  if ((index.column() == 3 || index.column() == 4) && rows.at(index.row()).override)
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
  return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool KMO_Prefix_list::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The switch is written with EditRole like the counts; a CheckStateRole write is refused.
  if (role != Qt::EditRole || !index.isValid() || index.row() >= rows.size()) return false;
  KMO_VolumeSettings& s = rows[index.row()];
  const int type = rowType(index.row());
  switch (index.column()) {
    case 2:
      s.override = value.toBool();
      // Turning the switch on copies the current defaults into the row, so later limit changes no
      // longer reach counts of 1 or more. Turning it off discards the counts.
      s.filePrefetch = s.override ? defaultFilePrefetch(type) : -1;
      s.thumbPrefetch = s.override ? defaultThumbnailPrefetch(type) : -1;
      emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumns - 1));
      return true;
    case 3:
    case 4:
      // flags() offers editing under the same condition, but a direct call can still arrive here.
      // Text that is no number is stored as 0, which displays as the default.
      if (!s.override) return false;
      (index.column() == 3 ? s.filePrefetch : s.thumbPrefetch) = value.toInt();
      emit dataChanged(index, index);
      return true;
  }
  return false;
}
