/*
 * Builds the row catalogue from the statRows table, keyed by code and unticked, and looks up the
 * codes of a group.
 */
#include "thumbnails/base/kmo_stat_heading_table.h"

#include "thumbnails/base/stat_rows.h"

KMO_StatHeadingTable::KMO_StatHeadingTable() : groups(statsGroups) {
  for (int i = 0; i < statRowCount; ++i) {
    rows.insert(statRows[i].code,
                qMakePair(QString::fromLatin1(statRows[i].name), statRows[i].checkable));
    checked.insert(statRows[i].code, false);
  }
}

QList<unsigned> KMO_StatHeadingTable::rowsOfGroup(unsigned group) const {
  QList<unsigned> out;
  // QMap iterates in key order, so the result needs no sort.
  for (auto it = rows.constBegin(); it != rows.constEnd(); ++it)
    if (statGroup(it.key()) == group) out << it.key();
  return out;
}
