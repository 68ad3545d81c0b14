#pragma once
// One file renamed, moved or copied by a file operation: where it was, where
// it went, and what it is to the image it belongs to.
#include <QMetaType>
#include <QString>

struct KMO_Undo_filePair {
  QString from;
  QString to;
  // 0 the main file, 1 its paired image, 2 its XMP sidecar, 3 another
  // associated file.
  int kind = 0;

  bool operator==(const KMO_Undo_filePair& o) const { return from == o.from && to == o.to && kind == o.kind; }
};
Q_DECLARE_METATYPE(KMO_Undo_filePair)
