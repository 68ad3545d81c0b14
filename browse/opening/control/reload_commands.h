#pragma once
// KMO_ReloadCommands: reading the shown file again from disk, and the
// metadata and thumbnails of the checked files, through the opening road's
// reload. Each first frees the neighbour the road processed ahead, and does
// nothing before the road exists or after it has been let go. A child of
// the opening controller. GUI thread only.
#include <QObject>
#include <QString>

#include "vocab/kmo_filelist.h"

class KMO_OpeningRoad;

class KMO_ReloadCommands : public QObject {
  Q_OBJECT

 public:
  explicit KMO_ReloadCommands(QObject* parent);

  void setRoad(KMO_OpeningRoad* road) { road_ = road; }

 public slots:
  void reloadCurrentFile();
  // The checked files; a kmo_filelist_t is a path set and the same paths
  // in order. An empty `file` and an empty set stand for all checked files.
  void reloadCurrentFilesBatch();
  void reloadCurrentFilesBatch(const kmo_filelist_t& selset, const QString& file);

 private:
  KMO_OpeningRoad* road_ = nullptr;
};
