#pragma once
// The state of a KMO_QDirModel: its node tree, settings and the bookkeeping
// of persistent indexes across refreshes.
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <vector>

class KMO_QDirModel;

class KMO_QDirModelPrivate {
 public:
  // One file-system entry. Each node lives on the heap of its own, so its
  // address (the internal pointer of its indexes) stays valid until its
  // parent's children are replaced by a refresh; appending a sibling moves
  // no node.
  struct QDirNode {
    QDirNode* parent = nullptr;  // null for the top-level nodes
    int row = 0;                 // the place among the parent's children
    QFileInfo info;
    QIcon icon;                  // null until first asked
    std::vector<std::unique_ptr<QDirNode>> children;
    bool populated = false;
  };

  // One persistent index while the indexes are carried across a change.
  struct SavedPersistent {
    QString path;
    int column;
    QModelIndex index;
  };

  explicit KMO_QDirModelPrivate(const KMO_QDirModel* model) : q(model) {}

  // True for a valid index of this model.
  bool indexValid(const QModelIndex& index) const;
  // The node of an index of this model, else the root node.
  QDirNode* node(const QModelIndex& index) const;
  int rowOf(const QDirNode* node) const;

  // Reads the node's listing into its children.
  void populate(QDirNode* node) const;
  QFileInfoList listing(const QDirNode* node) const;
  QFileInfoList entryList(const QString& path) const;
  // A link's final target; an empty QFileInfo for a cycle of links.
  QFileInfo resolvedInfo(const QFileInfo& info) const;

  const KMO_QDirModel* q;
  bool reverseSort = false;
  bool naturalSort = true;
  mutable QDirNode root;
  bool resolveSymlinks = true;
  bool readOnly = true;
  bool lazyChildCount = false;
  bool allowAppendChild = true;
  QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot;
  QDir::SortFlags sort = QDir::Name;
  QStringList nameFilters{QStringLiteral("*")};
  QList<QRegularExpression> disableFilters;
  QFileIconProvider* iconProvider = &defaultProvider;
  QFileIconProvider defaultProvider;
  QList<SavedPersistent> savedPersistentIndexes;
  QPersistentModelIndex toBeRefreshed;
  bool namedRoles = true;
};
