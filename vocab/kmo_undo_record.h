#pragma once
// One undoable file operation: its type, what to restore in the thumbnail
// list afterwards, and one item per file it handled.
#include <QList>
#include <QString>
#include <QStringList>

#include "vocab/kmo_undo_filepair.h"

// What an undo restores in the thumbnail list (bit set).
typedef int KMO_Undo_Flags;
enum : int {
  KMO_UNDO_RESTORE_CHECKS = 1,   // the check marks become the record's checked files
  KMO_UNDO_RESTORE_CURRENT = 2,  // the record's first file becomes the current file
};

// A file's state in the thumbnail list when the operation ran (bit set).
typedef unsigned int FUF_Bits;
enum : unsigned int {
  FUF_CHECKED = 1,  // checked in the thumbnail list
  FUF_CURRENT = 2,  // the current file
};

// Record types; each has its own title for the undo action.
enum kmo_undo_type_t : int {
  KMO_UNDO_NONE = 0,
  KMO_UNDO_ROTATE = 1,
  KMO_UNDO_RATING = 2,
  KMO_UNDO_LABEL = 3,
  KMO_UNDO_COPY = 4,
  KMO_UNDO_MOVE = 5,
  KMO_UNDO_REJECT = 6,
  KMO_UNDO_TITLE = 7,
  KMO_UNDO_DESCRIPTION = 8,
  KMO_UNDO_TITLE_DESCRIPTION = 9,
  KMO_UNDO_RENAME = 10,
};

struct KMO_Undo_item {
  QString path;  // the file as it was before the operation
  QList<KMO_Undo_filePair> files;
  int orientation = 0;
  int rating = 0;
  int label = 0;
  QString labelText;
  FUF_Bits bits = 0;
  QString title;
  QString description;
};

struct KMO_Undo_record {
  int type = KMO_UNDO_NONE;
  KMO_Undo_Flags flags = 0;
  QList<KMO_Undo_item> items;

  // The paths of the items whose bits share a bit with mask, in item order;
  // every item's path for the mask 0.
  QStringList filesInOp(FUF_Bits mask) const;
  bool isEmpty() const { return type == KMO_UNDO_NONE && flags == 0 && items.isEmpty(); }
};
