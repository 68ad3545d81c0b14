#pragma once
// The outcome of renaming files or of undoing a rename: which files were
// renamed, skipped or refused, the files that changed their names, and the
// map by which the caches, views and lists follow them to their new names.
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include "vocab/kmo_undo_filepair.h"
#include "vocab/rename_records.h"

// Why a run stopped early.
enum : int {
  RENAME_STOPPED_ON_CONFLICT = 16,
  RENAME_STOPPED_ON_ERROR = 32,
};

struct rename_result_t {
  QList<rename_source_t> renamed;
  // Ended with nothing renamed and none of the other outcomes.
  QList<rename_source_t> skippedConflict;
  // The new name equals the old one.
  QList<rename_source_t> skippedSame;
  QList<rename_source_t> conflicts;
  QList<rename_source_t> failed;
  QList<rename_error_t> conflictErrors;  // one per entry of `conflicts`
  QList<rename_error_t> failErrors;      // one per entry of `failed`
  // Every file renamed, main files and companions, in order.
  QList<KMO_Undo_filePair> files;
  // Lower-cased old absolute path -> new absolute path, for the main files,
  // paired images and XMP sidecars among `files`.
  QHash<QString, QString> renameMap;
  // RENAME_STOPPED_ON_CONFLICT or RENAME_STOPPED_ON_ERROR; 0 otherwise.
  int flags = 0;
  // Files a failed group could not take back to their old names: `source`
  // the name the file kept, `target` the name it should have got back.
  QList<rename_error_t> rollbackErrors;

  // Fills renameMap from files; a later pair with the same key wins.
  void buildRenameMap();
};
Q_DECLARE_METATYPE(rename_result_t)
