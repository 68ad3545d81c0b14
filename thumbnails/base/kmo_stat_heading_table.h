#pragma once
// The statistics row catalogue and its check states.
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include "thumbnails/base/date_range_filter.h"

struct KMO_StatHeadingTable {
  QStringList groups;                        // group names
  QMap<unsigned, QPair<QString, int>> rows;  // code -> (name, checkable flag)
  QHash<unsigned, bool> checked;             // code -> ticked
  dateRangeFilter ranges;                    // the date ranges in force

  // The catalogue of every row, nothing checked, zero ranges.
  KMO_StatHeadingTable();
  // The codes of one group, ascending.
  QList<unsigned> rowsOfGroup(unsigned group) const;
};
