#pragma once
// Natural order of list entries by the main file's complete base name, ties
// by suffix; digit runs compare by value and case plays no part.
#include "folders/base/kmo_collator.h"
#include "vocab/dual_file_info.h"

class KMONaturalSortItemComparator {
 public:
  bool operator()(const DualFileInfo& x, const DualFileInfo& y) const;

  static KMO_Collator collator;
};
