/*
 * Selects the paths of a record's items by their state bits.
 */
#include "vocab/kmo_undo_record.h"

QStringList KMO_Undo_record::filesInOp(FUF_Bits mask) const {
  QStringList paths;
  for (const KMO_Undo_item& item : items)
    if (mask == 0 || (item.bits & mask) != 0) paths.append(item.path);
  return paths;
}
