/*
 * Feeds a view from folderList: the edit role carries the stored path, the display role the same
 * path with native separators. setFolders and removeFolder change the list inside a model reset,
 * so attached views lose their current row and selection each time. Drop permission is read from
 * the disk on each flags call rather than remembered.
 */
#include "folders/kmo_favorite_folder_model.h"

#include <QDir>
#include <QFileIconProvider>
#include <QMimeData>

KMO_FavoriteFolderModel::KMO_FavoriteFolderModel(QObject* parent)
    : QAbstractListModel(parent), ownProvider(new QFileIconProvider), iconProvider(ownProvider) {}

// Only the built-in provider is deleted; iconProvider may point at one that belongs to the caller.
KMO_FavoriteFolderModel::~KMO_FavoriteFolderModel() { delete ownProvider; }

int KMO_FavoriteFolderModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : folderList.size();
}

QVariant KMO_FavoriteFolderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= folderList.size()) return QVariant();
  const QString& path = folderList.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return QDir::toNativeSeparators(path);
    case Qt::EditRole:
      return path;
    case Qt::DecorationRole:
      return rowIcon(path);
    default:
      return QVariant();
  }
}

QIcon KMO_FavoriteFolderModel::rowIcon(const QString& path) const {
  const QString key = path.toLower();
  auto it = iconCache.constFind(key);
  if (it != iconCache.constEnd()) return it.value();
  const QIcon icon = iconProvider->icon(iconSource);
  iconCache.insert(key, icon);
  return icon;
}

Qt::ItemFlags KMO_FavoriteFolderModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= folderList.size()) return QAbstractListModel::flags(index);
  // A fresh QFileInfo sees the folder as it is now. A row whose folder is gone gets the base
  // flags, which lack ItemIsDropEnabled, so the view's allowDrop refuses it.
  const QFileInfo folder(folderList.at(index.row()));
  if (!folder.isDir()) return QAbstractListModel::flags(index);
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (folder.isWritable()) f |= Qt::ItemIsDropEnabled;
  return f;
}

bool KMO_FavoriteFolderModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                              const QModelIndex& parent) const {
  if (data && data->hasFormat(QStringLiteral("kmo/filelist"))) return true;
  return QAbstractListModel::canDropMimeData(data, action, row, column, parent);
}

void KMO_FavoriteFolderModel::setFolders(const QStringList& folders) {
  beginResetModel();
  folderList = folders;
  endResetModel();
}

void KMO_FavoriteFolderModel::setIconProvider(QFileIconProvider* provider) {
  QFileIconProvider* chosen = provider ? provider : ownProvider;
  // Setting the provider already in use keeps the cache. The provider is a plain pointer here, so
  // it must outlive its use by the model.
  if (chosen == iconProvider) return;
  iconCache.clear();
  iconProvider = chosen;
}

void KMO_FavoriteFolderModel::removeFolder(QString ss) {
  beginResetModel();
  folderList.removeAll(ss);
  endResetModel();
}
