#pragma once
// The outcome of renaming files or of undoing a rename: the files that
// changed their names, and the map by which the caches, views and lists
// follow them to their new names.
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include "fileops/base/kmo_undo_filepair.h"

struct rename_result_t {
  // Every file renamed, main files and companions, in order.
  QList<KMO_Undo_filePair> files;
  // Lower-cased old absolute path -> new absolute path, for the main files,
  // paired images and XMP sidecars among `files`.
  QHash<QString, QString> renameMap;
  // 16 stopped at a conflict, 32 stopped at a failure.
  int flags = 0;

  // Fills renameMap from files; a later pair with the same key wins.
  void buildRenameMap();
};
Q_DECLARE_METATYPE(rename_result_t)
