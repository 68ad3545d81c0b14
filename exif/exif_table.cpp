/*
 * Reads and writes single entries of an EXIF table by key. exif_type_kind reduces an entry's type
 * code to a value kind, and the readers check that kind before they touch the matching value list.
 * An absent entry, another kind or an empty list therefore gives the fallback, and integers and
 * reals are not converted into each other.
 */
#include "exif/exif_table.h"

namespace {

const EXIF_Entry* findEntry(const EXIF_Table& table, qint32 key) {
  const auto it = table.constFind(key);
  // Points into the table, so the result must not be used after the table is changed.
  return it == table.constEnd() ? nullptr : &it.value();
}

}  // namespace

int exif_type_kind(int type) {
  switch (type) {
    case 1: case 3: case 4: case 6: case 8: case 9: case 14:
      return EXIF_KIND_INT;
    // Rationals (5 and 10) count as reals, together with float and double.
    case 5: case 10: case 11: case 12:
      return EXIF_KIND_REAL;
    case 2:
      return EXIF_KIND_TEXT;
    case 7:
      return EXIF_KIND_BYTES;
    default:
      return EXIF_KIND_NONE;
  }
}

int exif_item_kind(const EXIF_Table& table, qint32 key) {
  const EXIF_Entry* e = findEntry(table, key);
  return e ? exif_type_kind(e->type) : EXIF_KIND_NONE;
}

qint32 exif_item_int(const EXIF_Table& table, qint32 key, qint32 defaultValue) {
  const EXIF_Entry* e = findEntry(table, key);
  if (!e || exif_type_kind(e->type) != EXIF_KIND_INT || e->ints.isEmpty()) return defaultValue;
  return e->ints.first();
}

double exif_item_real(const EXIF_Table& table, qint32 key, double defaultValue) {
  const EXIF_Entry* e = findEntry(table, key);
  if (!e || exif_type_kind(e->type) != EXIF_KIND_REAL || e->reals.isEmpty()) return defaultValue;
  return e->reals.first();
}

QString exif_item_string(const EXIF_Table& table, qint32 key) {
  const EXIF_Entry* e = findEntry(table, key);
  return e && exif_type_kind(e->type) == EXIF_KIND_TEXT ? e->text : QString();
}

QString exif_item_text(const EXIF_Table& table, qint32 key) {
  const EXIF_Entry* e = findEntry(table, key);
  if (!e) return QString();
  switch (exif_type_kind(e->type)) {
    case EXIF_KIND_REAL:
      // Six significant digits: 1234567.0 gives "1.23457e+06".
      if (!e->reals.isEmpty()) return QString::number(e->reals.first(), 'g', 6);
      break;
    case EXIF_KIND_INT:
      if (!e->ints.isEmpty()) return QString::number(e->ints.first());
      break;
    case EXIF_KIND_TEXT:
      return e->text;
    default:
      break;
  }
  // A number entry without values shows like any other entry without a
  // displayable value.
  return QStringLiteral("--");
}

void exif_item_set_int(EXIF_Table& table, qint32 key, qint32 value) {
  EXIF_Entry e;
  e.tag = key;
  // Type 9 is of the integer kind, so exif_item_int can read the value back.
  e.type = 9;
  e.count = 4;
  e.ints = {value};
  table.insert(key, e);
}

void exif_item_set_double(EXIF_Table& table, qint32 key, float value) {
  EXIF_Entry e;
  e.tag = key;
  e.type = 12;
  e.count = 4;
  // Widening keeps the float's rounding: 0.1f is stored as about 0.100000001, which exif_item_text
  // shows as 0.1.
  e.reals = {double(value)};
  table.insert(key, e);
}
