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

#include <vector>

class KMO_QDirModel;

class KMO_QDirModelPrivate {
 public:
  // One file-system entry. A node's address stays valid until its parent's
  // children are replaced (a refresh) or grow (the path lookup appends one).
  struct QDirNode {
    QDirNode* parent = nullptr;  // null for the top-level nodes
    QFileInfo info;
    QIcon icon;                  // null until first asked
    std::vector<QDirNode> children;
    bool populated = false;

    QDirNode() = default;
    QDirNode(const QDirNode&) = delete;
    QDirNode& operator=(const QDirNode&) = delete;
    // Moving keeps the children's storage, so nodes further down keep their
    // addresses when a children vector grows.
    QDirNode(QDirNode&& o) noexcept
        : parent(o.parent), icon(std::move(o.icon)), children(std::move(o.children)), populated(o.populated) {
      info.swap(o.info);
    }
    QDirNode& operator=(QDirNode&& o) noexcept {
      parent = o.parent;
      info.swap(o.info);
      icon = std::move(o.icon);
      children = std::move(o.children);
      populated = o.populated;
      return *this;
    }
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
