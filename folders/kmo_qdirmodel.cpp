/*
 * Presents the file system as a four-column item model over a tree of QDirNode objects that is
 * filled on demand. Each index carries a pointer to its node, and index(), rowCount() and path
 * lookups populate a folder when they first need its children, so even const calls can change the
 * tree. A refresh throws nodes away, which would leave persistent indexes dangling; they are
 * therefore saved as paths first and looked up again in the new tree. The filter and sorting
 * setters store their value and go through that same refresh.
 */
#include "folders/kmo_qdirmodel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMultiHash>

#include "folders/base/directory_listing.h"
#include "folders/kmo_qdirmodelprivate.h"

using QDirNode = KMO_QDirModelPrivate::QDirNode;

namespace {
constexpr int kColumns = 4;
}

KMO_QDirModel::KMO_QDirModel(QObject* parent)
    : QAbstractItemModel(parent), d(std::make_unique<KMO_QDirModelPrivate>(this)) {
  init();
}

KMO_QDirModel::KMO_QDirModel(const QStringList& nameFilters, QDir::Filters filters, QDir::SortFlags sort,
                             QObject* parent)
    : QAbstractItemModel(parent), d(std::make_unique<KMO_QDirModelPrivate>(this)) {
  // An empty filter list becomes "*", so that it means all names.
  d->nameFilters = nameFilters.isEmpty() ? QStringList{QStringLiteral("*")} : nameFilters;
  d->filters = filters;
  d->sort = sort;
  d->root = QDirNode();
  // Models built this way leave the three file roles out of roleNames().
  d->namedRoles = false;
}

KMO_QDirModel::~KMO_QDirModel() = default;

void KMO_QDirModel::init() {
  d->filters = QDir::AllEntries | QDir::NoDotAndDotDot;
  d->sort = QDir::Name;
  d->nameFilters = QStringList{QStringLiteral("*")};
  d->root = QDirNode();
}

QHash<int, QByteArray> KMO_QDirModel::roleNames() const {
  // Inserting into a multi-hash adds a name beside one the role may already have, where a plain
  // hash would replace it.
  QMultiHash<int, QByteArray> names(QAbstractItemModel::roleNames());
  if (d->namedRoles) {
    names.insert(FileIconRole, QByteArrayLiteral("fileIcon"));
    names.insert(FilePathRole, QByteArrayLiteral("filePath"));
    names.insert(FileNameRole, QByteArrayLiteral("fileName"));
  }
  return names;
}

// Only column 0 has children. A parent that indexValid() rejects stands for the root, and a row
// past the end gives an invalid index.
QModelIndex KMO_QDirModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= columnCount(parent) || row < 0 || parent.column() > 0) return QModelIndex();
  QDirNode* p = d->indexValid(parent) ? d->node(parent) : &d->root;
  if (!p->populated) d->populate(p);
  if (size_t(row) >= p->children.size()) return QModelIndex();
  // The node is held by a smart pointer in its parent's list, so its address stays good when the
  // list grows, but not after refresh() clears the list.
  return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex KMO_QDirModel::parent(const QModelIndex& child) const {
  if (!d->indexValid(child)) return QModelIndex();
  QDirNode* p = d->node(child)->parent;
  // Top-level nodes store a null parent rather than the root node, so the root is not exposed as
  // an index.
  if (!p) return QModelIndex();
  return createIndex(d->rowOf(p), 0, p);
}

// Counting the rows of an unread folder populates it, so this can cost a directory read. Files and
// indexes of other models have no rows.
int KMO_QDirModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  if (!parent.isValid()) {
    if (!d->root.populated) d->populate(&d->root);
    return int(d->root.children.size());
  }
  if (parent.model() != this) return 0;
  QDirNode* n = d->node(parent);
  if (!n->info.isDir()) return 0;
  if (!n->populated) d->populate(n);
  return int(n->children.size());
}

int KMO_QDirModel::columnCount(const QModelIndex& parent) const { return parent.column() > 0 ? 0 : kColumns; }

bool KMO_QDirModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  if (!parent.isValid()) return true;
  if (!d->indexValid(parent)) return false;
  const QDirNode* n = d->node(parent);
  // The lazy answer is true for any folder, even an empty one, and reads nothing. Without it,
  // rowCount() populates each folder a view asks about.
  if (d->lazyChildCount) return n->info.isDir();
  return n->info.isDir() && rowCount(parent) > 0;
}

QVariant KMO_QDirModel::data(const QModelIndex& index, int role) const {
  if (!d->indexValid(index)) return QVariant();
  const QDirNode* n = d->node(index);
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (index.column()) {
      case 0:
        // The file name of a root such as "/" is empty, so its whole path is shown instead.
        return n->info.isRoot() ? n->info.absoluteFilePath() : n->info.fileName();
      case 1:
        return sizeText(n->info);
      case 2:
        return d->iconProvider->type(n->info);
      case 3:
        return QLocale::system().toString(n->info.lastModified(), QLocale::ShortFormat);
      default:
        qWarning("data: invalid display value column %d", index.column());
        return QVariant();
    }
  }
  if (index.column() == 0) {
    if (role == FileIconRole) return fileIcon(index);
    if (role == FilePathRole) return filePath(index);
    if (role == FileNameRole) return fileName(index);
  }
  if (index.column() == 1 && role == Qt::TextAlignmentRole) return int(Qt::AlignRight);
  return QVariant();
}

QVariant KMO_QDirModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return QAbstractItemModel::headerData(section, orientation, role);
  if (role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case 0:
      return tr("Name");
    case 1:
      return tr("Size");
    case 2:
      return tr("Kind");
    case 3:
      return tr("Date Modified");
    default:
      return QVariant();
  }
}

Qt::ItemFlags KMO_QDirModel::flags(const QModelIndex& index) const { return flags2(index, false); }

// Flags are added in steps: valid items can be dragged, writable ones can be edited in column 0,
// and folders among those also take drops. ignoreReadOnly skips the model's own read-only switch
// but not the file's write permission.
Qt::ItemFlags KMO_QDirModel::flags2(const QModelIndex& index, bool ignoreReadOnly) const {
  Qt::ItemFlags f = QAbstractItemModel::flags(index);
  if (!d->indexValid(index)) return f;
  f |= Qt::ItemIsDragEnabled;
  const QDirNode* n = d->node(index);
  if ((d->readOnly && !ignoreReadOnly) || index.column() != 0 || !n->info.isWritable()) return f;
  f |= Qt::ItemIsEditable;
  if (n->info.isDir()) f |= Qt::ItemIsDropEnabled;
  return f;
}

// Folders stay grouped first whatever the column. Column 3 descending, for instance, gives
// DirsFirst, IgnoreCase, Time and Reversed, and setSorting() then rereads the tree.
void KMO_QDirModel::sort(int column, Qt::SortOrder order) {
  QDir::SortFlags s = QDir::DirsFirst | QDir::IgnoreCase;
  switch (column) {
    case 1:
      s |= QDir::Size;
      break;
    case 2:
      s |= QDir::Type;
      break;
    case 3:
      s |= QDir::Time;
      break;
    default:
      s |= QDir::Name;
  }
  if (order == Qt::DescendingOrder) s |= QDir::Reversed;
  setSorting(s);
}

// Walks the tree one path part at a time. For "/srv/media" the parts are "/", "srv" and "media":
// the first is compared with the absolute paths of the top-level nodes, the others with plain file
// names, and each match becomes the parent for the next part. Folders on the way are populated as
// needed. An empty or missing path gives an invalid index.
QModelIndex KMO_QDirModel::index(const QString& path, int column) const {
  if (path.isEmpty() || path == QCoreApplication::translate("QFileDialog", "My Computer")) return QModelIndex();
  const QString absolutePath = QDir(path).absolutePath();
  QStringList parts = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // "/" splits into no parts at all but is still a real path, so it passes here and is found
  // through the part prepended below.
  if (parts.isEmpty() && path != QLatin1String("/")) return QModelIndex();
  if (!parts.isEmpty() && !QFileInfo(path).exists()) return QModelIndex();
  if (!d->root.populated) d->populate(&d->root);
  parts.prepend(QStringLiteral("/"));

  QModelIndex idx;
  for (const QString& part : qAsConst(parts)) {
    QDirNode* parentNode = idx.isValid() ? d->node(idx) : &d->root;
    if (!parentNode->populated) d->populate(parentNode);
    int row = -1;
    for (int j = int(parentNode->children.size()) - 1; j >= 0; --j) {
      const QFileInfo& fi = parentNode->children[size_t(j)]->info;
      if ((idx.isValid() ? fi.fileName() : fi.absoluteFilePath()) == part) {
        row = j;
        break;
      }
    }
    if (row < 0) {
      // The drive list is whole: a top-level entry left out by a disable
      // filter stays out. A folder below it is appended when it exists.
      if (!idx.isValid() || !d->allowAppendChild) return QModelIndex();
      const QString newPath = parentNode->info.absoluteFilePath() + QLatin1Char('/') + part;
      // Just folders are added on demand; a file missing from the listing gives an invalid index.
      if (!QFileInfo(newPath).isDir()) return QModelIndex();
      row = appendChild(idx, parentNode, newPath);
    }
    idx = createIndex(row, 0, parentNode->children[size_t(row)].get());
  }
  // The walk works in column 0, where children hang; another column is fetched as a sibling of the
  // result.
  return column == 0 ? idx : index(idx.row(), column, idx.parent());
}

// Announced as an inserted row, so that views and proxies holding indexes of
// the folder's other rows keep them: no existing node moves.
int KMO_QDirModel::appendChild(const QModelIndex& parent, void* parentNodePtr, const QString& path) const {
  auto* parentNode = static_cast<QDirNode*>(parentNodePtr);
  const int row = int(parentNode->children.size());
  // Lookup is const for its callers, yet the insert signals are not, hence the cast. The row is
  // taken before the insert: with five children it is 5, and rows 5 to 5 are announced. The new
  // folder stays last, outside the sort order, until the next refresh.
  auto* self = const_cast<KMO_QDirModel*>(this);
  self->beginInsertRows(parent, row, row);
  auto node = std::make_unique<QDirNode>();
  node->parent = parentNode == &d->root ? nullptr : parentNode;
  node->row = row;
  node->info = QFileInfo(path);
  parentNode->children.push_back(std::move(node));
  self->endInsertRows();
  return row;
}

// With resolveSymlinks on, a link reports the path of its target, not its own.
QString KMO_QDirModel::filePath(const QModelIndex& index) const {
  if (!d->indexValid(index)) return QString();
  QFileInfo fi = d->node(index)->info;
  if (d->resolveSymlinks && fi.isSymLink()) fi = d->resolvedInfo(fi);
  return QDir::cleanPath(fi.absoluteFilePath());
}

QString KMO_QDirModel::fileName(const QModelIndex& index) const {
  if (!d->indexValid(index)) return QString();
  QFileInfo fi = d->node(index)->info;
  if (fi.isRoot()) return fi.absoluteFilePath();
  if (d->resolveSymlinks && fi.isSymLink()) fi = d->resolvedInfo(fi);
  return fi.fileName();
}

QIcon KMO_QDirModel::fileIcon(const QModelIndex& index) const {
  if (!d->indexValid(index)) return d->iconProvider->icon(QFileIconProvider::Computer);
  QDirNode* n = d->node(index);
  // The icon is fetched once and kept in the node, so a new provider affects nodes whose icon was
  // not yet asked for, or all after a refresh.
  if (n->icon.isNull()) n->icon = d->iconProvider->icon(n->info);
  return n->icon;
}

QFileInfo KMO_QDirModel::fileInfo(const QModelIndex& index) const {
  // The index must be valid: Q_ASSERT checks this in debug builds, and in release builds a bad
  // index goes straight to the node lookup.
  Q_ASSERT(d->indexValid(index));
  return d->node(index)->info;
}

bool KMO_QDirModel::isDir(const QModelIndex& index) const {
  Q_ASSERT(d->indexValid(index));
  return d->node(index)->info.isDir();
}

// refresh() emits its own pair of layout signals, so listeners get two nested pairs from this
// call.
void KMO_QDirModel::refreshSequence() {
  emit layoutAboutToBeChanged();
  refresh(QModelIndex());
  emit layoutChanged();
}

void KMO_QDirModel::setFilter(QDir::Filters filters) {
  d->filters = filters;
  refreshSequence();
}
QDir::Filters KMO_QDirModel::filter() const { return d->filters; }

void KMO_QDirModel::setSorting(QDir::SortFlags sort) {
  d->sort = sort;
  refreshSequence();
}
QDir::SortFlags KMO_QDirModel::sorting() const { return d->sort; }

void KMO_QDirModel::setNameFilters(const QStringList& filters) {
  d->nameFilters = filters;
  refreshSequence();
}
QStringList KMO_QDirModel::nameFilters() const { return d->nameFilters; }

void KMO_QDirModel::setDisableFilters(const QList<QRegularExpression>& filters) {
  d->disableFilters = filters;
  refreshSequence();
}
QList<QRegularExpression> KMO_QDirModel::disableFilters() const { return d->disableFilters; }

// Unlike setSorting(), this and the setters below only store the value. Folders already loaded are
// not reread and no signal is sent, so a caller who needs that must refresh.
void KMO_QDirModel::setNaturalSort(bool on) { d->naturalSort = on; }
bool KMO_QDirModel::naturalSort() const { return d->naturalSort; }
void KMO_QDirModel::setReverseSort(bool on) { d->reverseSort = on; }
bool KMO_QDirModel::reverseSort() const { return d->reverseSort; }
// Only the pointer is kept here. data() and fileIcon() call through it without a test, so it must
// not be null and must stay alive while in use.
void KMO_QDirModel::setIconProvider(QFileIconProvider* provider) { d->iconProvider = provider; }
QFileIconProvider* KMO_QDirModel::iconProvider() const { return d->iconProvider; }
void KMO_QDirModel::setResolveSymlinks(bool on) { d->resolveSymlinks = on; }
bool KMO_QDirModel::resolveSymlinks() const { return d->resolveSymlinks; }
void KMO_QDirModel::setReadOnly(bool on) { d->readOnly = on; }
bool KMO_QDirModel::isReadOnly() const { return d->readOnly; }
void KMO_QDirModel::setLazyChildCount(bool on) { d->lazyChildCount = on; }
bool KMO_QDirModel::lazyChildCount() const { return d->lazyChildCount; }

// The order matters. Saving reads paths from the old nodes, so it comes before the clear;
// populated is reset before restoring, because the lookups there must read the folder anew. An
// invalid parent refreshes the whole tree.
void KMO_QDirModel::refresh(const QModelIndex& parent) {
  QDirNode* n = d->indexValid(parent) ? d->node(parent) : &d->root;
  emit layoutAboutToBeChanged();
  if (!n->children.empty()) {
    savePersistentIndexes();
    n->children.clear();
    n->populated = false;
    restorePersistentIndexes();
  } else {
    // No child nodes exist, so no index can point below this folder and marking it unread is
    // enough.
    n->populated = false;
  }
  emit layoutChanged();
}

void KMO_QDirModel::_q_refresh() {
  // The folder is held as a persistent index; if it has vanished meanwhile the index is invalid
  // and the root is refreshed instead.
  refresh(d->toBeRefreshed);
  d->toBeRefreshed = QPersistentModelIndex();
}

void KMO_QDirModel::savePersistentIndexes() const {
  d->savedPersistentIndexes.clear();
  // Takes all persistent indexes of the model, not just those under the refreshed folder.
  for (const QModelIndex& idx : persistentIndexList())
    d->savedPersistentIndexes.append({filePath(idx), idx.column(), idx});
}

void KMO_QDirModel::restorePersistentIndexes() const {
  const bool allowAppend = d->allowAppendChild;
  // Turned off during the lookups so that a folder which is now filtered out loses its index
  // instead of being appended again, which would also announce row inserts in the middle of a
  // layout change. The earlier setting returns at the end.
  d->allowAppendChild = false;
  QModelIndexList from, to;
  for (const KMO_QDirModelPrivate::SavedPersistent& saved : qAsConst(d->savedPersistentIndexes)) {
    from << saved.index;
    // Both lists grow together, so entries pair up by position. A folder that moved from row 2 to
    // row 3 gets its new row; one that was deleted gets an invalid index, which drops the
    // persistent one.
    to << index(saved.path, saved.column);
  }
  // All at once: a node made anew can sit where an old one was, so the old
  // indexes are all taken out before any is put back.
  const_cast<KMO_QDirModel*>(this)->changePersistentIndexList(from, to);
  d->savedPersistentIndexes.clear();
  d->allowAppendChild = allowAppend;
}
