/*
 * Builds the node tree from directory listings and maps model indexes to nodes. populate takes its
 * entries from listing, which asks the system for drives at the root and goes through entryList
 * for folders, so filtering and ordering are finished before rows are numbered. No model signals
 * are sent from here, so callers have to look after views and persistent indexes.
 */
#include "folders/kmo_qdirmodelprivate.h"

#include "folders/base/directory_listing.h"
#include "folders/kmo_qdirmodel.h"

bool KMO_QDirModelPrivate::indexValid(const QModelIndex& index) const {
  return index.row() >= 0 && index.column() >= 0 && index.model() == q;
}

KMO_QDirModelPrivate::QDirNode* KMO_QDirModelPrivate::node(const QModelIndex& index) const {
  if (!indexValid(index)) return &root;
  return static_cast<QDirNode*>(index.internalPointer());
}

int KMO_QDirModelPrivate::rowOf(const QDirNode* n) const { return n->row; }

void KMO_QDirModelPrivate::populate(QDirNode* n) const {
  const QFileInfoList entries = listing(n);
  // Top-level nodes get a null parent instead of the root's address; rmdir relies on that to
  // refuse them.
  QDirNode* parentOfChildren = n == &root ? nullptr : n;
  std::vector<std::unique_ptr<QDirNode>> children;
  children.reserve(size_t(entries.size()));
  for (int i = 0; i < entries.size(); ++i) {
    auto child = std::make_unique<QDirNode>();
    child->parent = parentOfChildren;
    child->row = i;
    child->info = entries.at(i);
    children.push_back(std::move(child));
  }
  // This frees the former children with their subtrees, so indexes still pointing at them must not
  // be used afterwards.
  n->children = std::move(children);
  n->populated = true;
}

QFileInfoList KMO_QDirModelPrivate::listing(const QDirNode* n) const {
  if (n == &root) {
    // The file system's single top-level entry; never re-ordered.
    QFileInfoList drives = QDir::drives();
    applyDisableFilters(drives, disableFilters);
    return drives;
  }
  if (!n->info.isDir()) return {};
  if (resolveSymlinks && n->info.isSymLink()) {
    QString target = n->info.symLinkTarget();
    // "/a/" becomes "/a", while "/" alone is kept.
    if (target.size() > 1 && target.endsWith(QLatin1Char('/'))) target.chop(1);
    return entryList(target);
  }
  return entryList(n->info.absoluteFilePath());
}

QFileInfoList KMO_QDirModelPrivate::entryList(const QString& path) const {
  QFileInfoList list = QDir(path).entryInfoList(nameFilters, filters, sort);
  applyDisableFilters(list, disableFilters);
  orderListing(list, naturalSort, reverseSort);
  return list;
}

QFileInfo KMO_QDirModelPrivate::resolvedInfo(const QFileInfo& info) const {
  QFileInfo current = info;
  QStringList seen{current.absoluteFilePath()};
  while (current.isSymLink()) {
    QString target = current.symLinkTarget();
    if (QDir::isRelativePath(target)) target = current.absolutePath() + QLatin1Char('/') + target;
    current = QFileInfo(target);
    const QString at = current.absoluteFilePath();
    // With links a to b and b to a, seen holds both when a comes round again, which ends the loop.
    if (seen.contains(at)) return QFileInfo();
    seen << at;
  }
  return current;
}
