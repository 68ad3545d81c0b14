#pragma once
// Typed reading and writing of the entries of an EXIF table.
#include <QString>

#include "exif/exif_entry.h"

// Value kind of an entry: 0 none (absent, or a type without values),
// 1 integer, 2 real, 3 text, 4 bytes.
enum ExifValueKind : int { EXIF_KIND_NONE = 0, EXIF_KIND_INT, EXIF_KIND_REAL, EXIF_KIND_TEXT, EXIF_KIND_BYTES };

int exif_type_kind(int type);
int exif_item_kind(const EXIF_Table& table, qint32 key);
// The first value of the kind asked for, else the default.
qint32 exif_item_int(const EXIF_Table& table, qint32 key, qint32 defaultValue);
double exif_item_real(const EXIF_Table& table, qint32 key, double defaultValue);
// The text of a text entry, else empty.
QString exif_item_string(const EXIF_Table& table, qint32 key);
// Display text: the first real ('g', six digits), the first integer, the
// text; "--" for any other present entry and an empty text for an absent one.
QString exif_item_text(const EXIF_Table& table, qint32 key);

// Setters replace any entry under the key.
void exif_item_set_int(EXIF_Table& table, qint32 key, qint32 value);
void exif_item_set_double(EXIF_Table& table, qint32 key, float value);
