#pragma once
// The favourite folders as a list model: absolute paths, top row first. Every
// row shows the icon of one folder (the icon source), cached by path.
#include <QAbstractListModel>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QStringList>

class QFileIconProvider;

class KMO_FavoriteFolderModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit KMO_FavoriteFolderModel(QObject* parent = nullptr);
  ~KMO_FavoriteFolderModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Replaces the list inside a model reset.
  void setFolders(const QStringList& folders);
  // The provider the rows take their icon from (none: the system's icons);
  // a different provider drops the cached icons. Not owned.
  void setIconProvider(QFileIconProvider* provider);
  QFileIconProvider* currentIconProvider() const { return iconProvider; }
  int cachedIconCount() const { return iconCache.size(); }

  QStringList folderList;
  QFileInfo iconSource;

 public slots:
  // Removes every entry equal to `ss` (letter case counts).
  void removeFolder(QString ss);

 private:
  QIcon rowIcon(const QString& path) const;

  QFileIconProvider* ownProvider;
  QFileIconProvider* iconProvider;
  mutable QHash<QString, QIcon> iconCache;
};
