#pragma once
// What all checked files have in common: one rating, label, title or
// description.
#include <QString>

enum : int {
  SSS_RATING = 0x1,
  SSS_LABEL = 0x2,
  SSS_TITLE = 0x4,
  SSS_DESCRIPTION = 0x8,
  SSS_NONE_COUNTED = 0xF,   // no file is counted: everything is "common"
  SSS_INCOMPLETE = 0x10,    // some checked file's metadata is missing
};

struct selectionStatsSame {
  qint32 flags = 0;
  qint32 rating = -2;   // the common rating when SSS_RATING is set
  qint32 label = -1;    // the common label when SSS_LABEL is set
  QString title;        // the common title when SSS_TITLE is set
  QString description;  // the common description when SSS_DESCRIPTION is set
};
