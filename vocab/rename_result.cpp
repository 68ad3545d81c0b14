/*
 * Rebuilds the map from scratch, so repeated calls leave no old entries.
 */
#include "vocab/rename_result.h"

void rename_result_t::buildRenameMap() {
  renameMap.clear();
  for (const KMO_Undo_filePair& pair : files)
    if (pair.kind >= 0 && pair.kind <= 2) renameMap.insert(pair.from.toLower(), pair.to);
}
