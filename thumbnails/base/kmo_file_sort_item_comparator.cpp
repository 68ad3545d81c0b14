/*
 * Orders two files by locked group, then by one sort key, then by a name or suffix tie-break. It
 * reads only fields of the two records, so the sort fields must be filled before sorting starts.
 */
#include "thumbnails/base/kmo_file_sort_item_comparator.h"

KMO_Collator KMOFileSortItemComparator::collator;

namespace {

int compareKeys(qint64 a, qint64 b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

int lockedRank(const fileInfoData& f) {
  return f.main.locked > 0 ? 1 : 0;
}

}  // namespace

// Equal files answer false both ways, also when reversed, because each direction uses a strict
// comparison; sorting algorithms rely on that.
bool KMOFileSortItemComparator::operator()(const fileInfoData& a, const fileInfoData& b) const {
  const unsigned f = order_;
  const bool reverse = (f & KMO_SORT_REVERSE) != 0;
  // Locked files form a group of their own that decides alone.
  const int g = (f & KMO_SORT_LOCKED_FIRST) ? lockedRank(b) - lockedRank(a) : 0;
  // Reversal covers this group too, so locked files then come last.
  if (g != 0) return reverse ? g > 0 : g < 0;

  int c = 0;
  // The first matching key wins. Camera must be tested before the metadata mask, which contains
  // its bit as well.
  if (f & KMO_SORT_NATURAL)
    c = collator.compareAN(a.sortName, b.sortName, true);
  else if (f & KMO_SORT_ALPHABETICAL)
    c = collator.compareAN(a.sortName, b.sortName, false);
  else if (f & KMO_SORT_EXTENSION)
    c = collator.compareAN(a.sortSuffix, b.sortSuffix, true);
  else if (f & KMO_SORT_KEYS_FILE_SYSTEM)
    c = compareKeys(a.sortKey, b.sortKey);
  else if (f & KMO_SORT_CAMERA)
    c = collator.compareAN(a.cameraName, b.cameraName, true);
  else if (f & KMO_SORT_KEYS_METADATA)
    c = compareKeys(a.sortKey, b.sortKey);

  // An order without a key bit also arrives here with 0 and so sorts by name.
  if (c == 0) {
    c = (f & KMO_SORT_KEYS_NAME) ? collator.compareAN(a.sortSuffix, b.sortSuffix, true)
                                 : collator.compareAN(a.sortName, b.sortName, true);
  }
  return reverse ? c > 0 : c < 0;
}
