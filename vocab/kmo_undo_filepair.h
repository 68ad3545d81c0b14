#pragma once
// One file renamed, moved or copied by a file operation: where it was, where
// it went, and what it is to the image it belongs to.
#include <QMetaType>
#include <QString>

#include "vocab/file_identity.h"

struct KMO_Undo_filePair {
  QString from;
  QString to;
  // For a rename: 0 the main file, 1 its paired image, 2 its XMP sidecar,
  // 3 another associated file. Copies and moves carry -1.
  int kind = 0;
  // For a copy: the file the copy made at `to`, as it was made. Undoing the
  // copy removes `to` only while it is still that file.
  kmo_file_identity_t made;
  // For a copy or move that replaced a file at `to`: where that file is kept
  // aside until the undo can no longer run. Empty when nothing was replaced.
  QString replaced;

  bool operator==(const KMO_Undo_filePair& o) const { return from == o.from && to == o.to && kind == o.kind; }
};
Q_DECLARE_METATYPE(KMO_Undo_filePair)
