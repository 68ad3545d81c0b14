// The natural orders of file lists. Both collators are built here, at
// program start, the name order's first.
#include "browse/filelist/base/kmo_natural_fullpath_sort_item_comparator.h"
#include "browse/filelist/base/kmo_natural_sort_item_comparator.h"

KMO_Collator KMONaturalSortItemComparator::collator;
KMO_Collator KMONaturalFullPathSortItemComparator::collator;

namespace {

// Both parts are filled in by one arg() call, so a "%2" inside a folder name stays text. For a
// file that no longer exists canonicalPath() is empty and the key starts with "/".
QString folderNameKey(const QFileInfo& f) {
  return QStringLiteral("%1/%2").arg(f.canonicalPath().toLower(), f.completeBaseName()).toLower();
}

// The suffix decides only when the names compare equal, as for a.jpg and a.nef. Full equality
// gives false, as sorting requires.
bool lessBy(const KMO_Collator& c, const QString& a, const QString& b, const QFileInfo& x, const QFileInfo& y) {
  const int r = c.compareAN(a, b, true);
  if (r != 0) return r < 0;
  return c.compareAN(x.suffix(), y.suffix(), true) < 0;
}

}  // namespace

bool KMONaturalSortItemComparator::operator()(const DualFileInfo& x, const DualFileInfo& y) const {
  return lessBy(collator, x.mainFile.completeBaseName(), y.mainFile.completeBaseName(), x.mainFile, y.mainFile);
}

bool KMONaturalFullPathSortItemComparator::operator()(const DualFileInfo& x, const DualFileInfo& y) const {
  return lessBy(collator, folderNameKey(x.mainFile), folderNameKey(y.mainFile), x.mainFile, y.mainFile);
}
