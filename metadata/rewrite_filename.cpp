#include "metadata/rewrite_filename.h"

QString kmo_rewriteFilename(const QString& path, const QString& oldPrefix, const QString& newPrefix) {
  // Only the leading prefix is the renamed folder: a subfolder named like
  // its parent (/a/x/a/x/...) keeps its own name.
  if (oldPrefix.isEmpty() || path.size() < oldPrefix.size()) return path;
  if (path.left(oldPrefix.size()).toLower() != oldPrefix) return path;
  return newPrefix + path.mid(oldPrefix.size());
}
