/*
 * Walks exif_description_table in row order, where a row with formatKind 0 opens a group and the
 * rows after it, up to the next such row, are its items. Two functions collect items and groups
 * into hashes by name. As a QHash keeps no order, the other two return lists that preserve the
 * table's order.
 */
#include "exif/exif_standard_items.h"

#include <algorithm>

#include "exif/exif_description_table.h"

namespace {

bool isGroupRow(const exif_description_t& row) { return row.formatKind == 0; }

QString text(const char* s) { return s ? QString::fromLatin1(s) : QString(); }

UserExif_item makeItem(const exif_description_t& row) {
  UserExif_item item;
  item.name = text(row.name);
  item.label = text(row.label);
  item.description = text(row.description);
  item.formatKind = row.formatKind;
  item.checkedByDefault = row.checkedByDefault;
  // Keeps the index within 0 to 15: a count of 20 reads 16 tags, a negative one reads none.
  const int count = std::clamp(row.tagCount, 0, 16);
  for (int i = 0; i < count; i++) item.tags.append(row.tags[i]);
  return item;
}

template <typename Visit>
void forEachRow(Visit visit) {
  for (int i = 0; i < exif_description_table_size; i++) visit(exif_description_table[i]);
}

}  // namespace

QHash<QString, UserExif_item> standardExifItems() {
  QHash<QString, UserExif_item> items;
  forEachRow([&](const exif_description_t& row) {
    if (!isGroupRow(row)) items.insert(text(row.name), makeItem(row));
  });
  return items;
}

QHash<QString, UserExif_group> standardExifGroup() {
  QHash<QString, UserExif_group> groups;
  UserExif_group current;
  auto store = [&] {
    // Skips the blank group present before the first heading, and also a heading without items,
    // whose name defaultUserExifGroupOrder still lists.
    if (!current.items.isEmpty()) groups.insert(current.name, current);
  };
  forEachRow([&](const exif_description_t& row) {
    if (!isGroupRow(row)) {
      current.items.append(makeItem(row));
      return;
    }
    store();
    current = UserExif_group();
    current.name = text(row.name);
    current.title = text(row.label);
  });
  // No heading follows the last group, so the loop leaves it unstored.
  store();
  return groups;
}

QStringList defaultUserExifGroupOrder() {
  QStringList order;
  forEachRow([&](const exif_description_t& row) {
    if (isGroupRow(row)) order.append(text(row.name));
  });
  return order;
}

QStringList defaultUserExifChecked() {
  QStringList checked;
  forEachRow([&](const exif_description_t& row) {
    if (!isGroupRow(row) && row.checkedByDefault) checked.append(text(row.name));
  });
  return checked;
}
