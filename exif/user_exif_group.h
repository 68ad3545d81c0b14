#pragma once
// A named group of EXIF display items, as the editor lists them.
#include <QString>
#include <QVector>

#include "exif/user_exif_item.h"

struct UserExif_group {
  QString name;   // key in the group order and object name of its editor row
  QString title;  // heading in the editor
  QVector<UserExif_item> items;  // in table order
};
