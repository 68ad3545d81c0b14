#pragma once
// The editing table of the per-volume overrides: one row per overridden
// folder prefix that is not mounted, then one per mounted volume, with the
// columns volume, type, override switch, file-prefetch and
// thumbnail-prefetch thread counts.
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "folders/base/kmo_volumeinfo.h"
#include "vocab/kmo_volumesettings.h"

// One mounted volume as the table sees it.
struct KMO_InstalledVolumeInfo {
  QString path;
  KMO_DriveType type = KMO_DriveUnknown;
};

// The type of the installed volume whose path (with "/" appended) is the
// longest prefix of the path, letter case ignored; 0 when none is.
KMO_DriveType getDriveType(const QString& path, const QList<KMO_InstalledVolumeInfo>& installed);

// The column titles and the captions of the drive types.
extern const QStringList hTitiles;
extern const QStringList dTypes;

class KMO_Prefix_list : public QAbstractListModel {
  Q_OBJECT

 public:
  // Roles answered for any index: the largest counts the editors accept.
  enum { MaxFilePrefetchRole = Qt::UserRole + 1, MaxThumbPrefetchRole = Qt::UserRole + 2 };

  explicit KMO_Prefix_list(QObject* parent = nullptr);

  void populateData(const QList<KMO_VolumeSettings>& settings, const QList<KMO_InstalledVolumeInfo>& installed);
  void prependVolume(const QString& path, KMO_DriveType type, int filePrefetch, int thumbPrefetch);
  QList<KMO_VolumeSettings> getData() const;
  void setLimit(int key, int value);
  void setLimits(const QMap<int, int>& limits);
  int defaultFilePrefetch(int type) const;
  int defaultThumbnailPrefetch(int type) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  int limit(int key, int absent = 0) const { return parLimits.value(key, absent); }
  int rowType(int row) const;
  QString fileCountText(const KMO_VolumeSettings& s, int type) const;
  QString thumbCountText(const KMO_VolumeSettings& s, int type) const;

  QMap<int, int> parLimits;
  QList<KMO_VolumeSettings> rows;
  QHash<QString, KMO_DriveType> types;
};
