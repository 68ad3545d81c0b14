#pragma once
// The directory model under the folder tree: folders only, and the
// program's own file-list drags accepted as drops.
#include "folders/kmo_qdirmodel.h"

class KMO_FileSystemModel : public KMO_QDirModel {
  Q_OBJECT

 public:
  // allFiles: hidden and system folders are listed too.
  KMO_FileSystemModel(bool allFiles, QObject* parent = nullptr);

  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  Qt::DropActions supportedDropActions() const override;
};
