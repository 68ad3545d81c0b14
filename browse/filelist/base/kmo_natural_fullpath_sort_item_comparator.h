#pragma once
// Natural order of list entries by folder and name: the main file's
// lower-cased canonical folder, "/", and its complete base name; ties by
// suffix.
#include "folders/base/kmo_collator.h"
#include "vocab/dual_file_info.h"

class KMONaturalFullPathSortItemComparator {
 public:
  bool operator()(const DualFileInfo& x, const DualFileInfo& y) const;

  static KMO_Collator collator;
};
