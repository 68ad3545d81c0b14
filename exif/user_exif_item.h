#pragma once
// One EXIF display item: one line of the EXIF panel, a label and a value
// formatted from one or more tags.
#include <QString>
#include <QVector>

struct UserExif_item {
  QString name;         // key of the item everywhere (selection lists, check box names)
  QString label;        // text of the label column
  QString description;  // shown after the label in the editor
  qint32 formatKind = 0;
  bool checkedByDefault = false;
  QVector<qint32> tags;  // tags the generic rules show, in order
};
