#pragma once
// The thumbnail database's clearing: on the command, and when the
// thumbnails grew past what the database stores.
#include <QObject>

#include "folders/control/folders_shared.h"

class KMO_ThumbsDBCommands : public QObject, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  explicit KMO_ThumbsDBCommands(const KMO_FoldersShared& shared);

 public slots:
  // The "ClearThumbsDB" command: asks, then empties and compacts it.
  void clearThumbsDBManual();
  // The thumbnails grew past what the database stores: asks whether to
  // empty it.
  void clearThumbsDBSizeChanged();

 private:
  // The thumbnail database emptied (compacted with `vacuum`) while its
  // writer thread is paused.
  void clearThumbsDB(bool vacuum);
  // Whether the "RefreshFolder" command is enabled.
  bool refreshFolderEnabled() const;

  const KMO_FoldersShared& shared_;
};
