#pragma once
// The plain directory model the folder panel shows in simple folder mode.
#include <QDirModel>

class KMO_FileSystemUnfiltered : public QDirModel {
  Q_OBJECT

 public:
  explicit KMO_FileSystemUnfiltered(QObject* parent = nullptr);
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
};
