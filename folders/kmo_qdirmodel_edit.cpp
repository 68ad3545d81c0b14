// The operations of the directory model that change the disk: renaming,
// creating a folder, removing an empty folder and deleting a file.
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <sys/stat.h>

#include "folders/base/entry_names.h"
#include "folders/kmo_qdirmodel.h"
#include "folders/kmo_qdirmodelprivate.h"

namespace {

// Whether two paths name the same file (a rename that only changes letter
// case on a file system that ignores it).
bool sameFile(const QString& a, const QString& b) {
  struct stat sa, sb;
  if (::lstat(QFile::encodeName(a).constData(), &sa) != 0 || ::lstat(QFile::encodeName(b).constData(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool KMO_QDirModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!d->indexValid(index) || index.column() != 0 || role != Qt::EditRole ||
      !(flags(index) & Qt::ItemIsEditable))
    return false;
  KMO_QDirModelPrivate::QDirNode* n = d->node(index);
  const QDir folder = n->info.dir();
  const QString name = value.toString();
  // The entry stays in its folder, under a name no other entry has.
  if (!isPlainEntryName(name)) return false;
  const QFileInfo target(folder, name);
  if ((target.exists() || target.isSymLink()) && !sameFile(target.filePath(), n->info.filePath())) return false;
  if (!QDir(folder).rename(n->info.fileName(), name)) return false;
  n->info = QFileInfo(folder, name);
  emit dataChanged(index, index.sibling(index.row(), 3));
  d->toBeRefreshed = index.parent();
  QMetaObject::invokeMethod(this, &KMO_QDirModel::_q_refresh, Qt::QueuedConnection);
  return true;
}

QModelIndex KMO_QDirModel::mkdir(const QModelIndex& parent, const QString& name) {
  if (!d->indexValid(parent) || d->readOnly || name.contains(QChar(0))) return QModelIndex();
  const QString parentFolder = d->node(parent)->info.absoluteFilePath();
  const QString path = QDir::isAbsolutePath(name) ? name : parentFolder + QLatin1Char('/') + name;
  // Only a direct child of the parent folder.
  QDir up(path);
  if (!up.cdUp() || up.absolutePath() != QDir(parentFolder).absolutePath()) return QModelIndex();
  if (!QDir(parentFolder).mkdir(name)) return QModelIndex();
  refresh(parent);
  return index(QDir(parentFolder).filePath(name), 0);
}

bool KMO_QDirModel::rmdir(const QModelIndex& index) {
  if (!d->indexValid(index) || d->readOnly) return false;
  const KMO_QDirModelPrivate::QDirNode* n = d->node(index);
  if (!n->info.isDir()) {
    qWarning("rmdir: the node is not a directory");
    return false;
  }
  // A top-level entry is the file system's root.
  if (!n->parent || n->info.isRoot()) return false;
  if (!QDir().rmdir(n->info.absoluteFilePath())) return false;
  refresh(parent(index));
  return true;
}

bool KMO_QDirModel::remove(const QModelIndex& index) {
  if (!d->indexValid(index) || d->readOnly) return false;
  const KMO_QDirModelPrivate::QDirNode* n = d->node(index);
  if (n->info.isDir()) return false;
  if (!QDir().remove(n->info.absoluteFilePath())) return false;
  refresh(parent(index));
  return true;
}
