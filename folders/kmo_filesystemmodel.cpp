/*
 * Adapts the directory model to the folder tree by choosing which entries are listed and which
 * drops are possible.
 */
#include "folders/kmo_filesystemmodel.h"

#include <QMimeData>

KMO_FileSystemModel::KMO_FileSystemModel(bool allFiles, QObject* parent) : KMO_QDirModel(parent) {
  setFilter(allFiles ? QDir::Dirs | QDir::Hidden | QDir::System | QDir::AllDirs | QDir::NoDotAndDotDot
                     : QDir::Dirs | QDir::NoDotAndDotDot);
}

bool KMO_FileSystemModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                          const QModelIndex& parent) const {
  // The program's own format is accepted whatever the action or position; other data is left to
  // the base model's rules.
  if (data && data->hasFormat(QStringLiteral("kmo/filelist"))) return true;
  return KMO_QDirModel::canDropMimeData(data, action, row, column, parent);
}

// Copy and move are offered, link is not.
Qt::DropActions KMO_FileSystemModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }
