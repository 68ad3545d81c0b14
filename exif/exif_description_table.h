#pragma once
// The static table of the EXIF panel's standard groups and display items:
// the one source of the groups, their items, the default group order and
// the default selection.
#include <QtGlobal>

struct exif_description_t {
  const char* name;       // key of the group or item; never empty
  bool checkedByDefault;  // item rows: in the default selection
  const char* label;      // group rows: the title; item rows: the label
  const char* description;  // item rows: text shown after the label in the editor
  qint32 formatKind;      // 0 marks a group row; otherwise the item's formatting rule
  qint32 tagCount;        // used entries of tags (0 to 16)
  qint32 tags[16];        // EXIF or TIFF tag numbers and pseudo tag keys
};

// 7 group rows and 64 item rows; every item belongs to the nearest group row
// above it.
extern const exif_description_t exif_description_table[];
extern const int exif_description_table_size;
