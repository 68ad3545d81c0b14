#pragma once
// The counts of one statistics row.
#include <QHash>

struct KMO_StatPair {
  int total = 0;   // files of the full list in the row
  int passed = 0;  // of those, files in the displayed (filtered) list
};

typedef QHash<unsigned, KMO_StatPair> KMO_StatHash;
