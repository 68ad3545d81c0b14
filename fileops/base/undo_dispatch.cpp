/*
 * Picks the next step of an undo from the newest record, comparing folders first and looking at
 * the record's type only afterwards.
 */
#include "fileops/base/undo_dispatch.h"

#include <QFileInfo>

#include "fileops/base/copy_move_rules.h"
#include "vocab/kmo_undo_record.h"

undo_dispatch_t decideUndo(const KMO_Undo_record* newest, const QString& shownFolder, bool browsesTree) {
  undo_dispatch_t decision;
  if (!newest) return decision;
  if (!newest->items.isEmpty() && !browsesTree) {
    const QString folder = QFileInfo(newest->items.first().path).absolutePath();
    if (!sameFolder(folder, shownFolder)) {
      decision.step = undo_dispatch_t::OpenFolderFirst;
      decision.folder = folder;
      return decision;
    }
  }
  // Types 1 and 10 still dispatch; 0 or 11 gives Drop.
  decision.step = newest->type >= 1 && newest->type <= 10 ? undo_dispatch_t::Dispatch : undo_dispatch_t::Drop;
  return decision;
}
