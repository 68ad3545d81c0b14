#pragma once
// The directory tree model under the folder tree: one node per file-system
// entry, folders read when a view first needs their rows, four columns
// (name, size, kind, date modified). Every folder listing leaves out the
// entries matching the disable filters and is re-ordered by name (natural
// order by default). Persistent indexes are carried across refreshes by
// path. Renaming, creating and removing entries is refused while the model
// is read-only, which it is by default.
#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

class QFileIconProvider;
class KMO_QDirModelPrivate;

class KMO_QDirModel : public QAbstractItemModel {
  Q_OBJECT
  Q_PROPERTY(bool resolveSymlinks READ resolveSymlinks WRITE setResolveSymlinks)
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(bool lazyChildCount READ lazyChildCount WRITE setLazyChildCount)

 public:
  enum Roles { FileIconRole = Qt::DecorationRole, FilePathRole = Qt::UserRole + 1, FileNameRole = Qt::UserRole + 2 };

  explicit KMO_QDirModel(QObject* parent = nullptr);
  // An empty name-filter list stands for "*".
  KMO_QDirModel(const QStringList& nameFilters, QDir::Filters filters, QDir::SortFlags sort,
                QObject* parent = nullptr);
  ~KMO_QDirModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Renames the entry; the new name must stay in its folder and may not be
  // taken.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  QHash<int, QByteArray> roleNames() const override;

  // The item flags, with the read-only setting ignored when asked.
  Qt::ItemFlags flags2(const QModelIndex& index, bool ignoreReadOnly) const;

  // The index of a file-system path (a relative path is taken against the
  // current folder). A folder missing from its parent's listing is appended
  // at the end of the parent's rows until the parent is refreshed.
  QModelIndex index(const QString& path, int column = 0) const;
  QString filePath(const QModelIndex& index) const;
  QString fileName(const QModelIndex& index) const;
  QIcon fileIcon(const QModelIndex& index) const;
  QFileInfo fileInfo(const QModelIndex& index) const;
  bool isDir(const QModelIndex& index) const;

  QModelIndex mkdir(const QModelIndex& parent, const QString& name);
  bool rmdir(const QModelIndex& index);
  bool remove(const QModelIndex& index);

  void setFilter(QDir::Filters filters);
  QDir::Filters filter() const;
  void setSorting(QDir::SortFlags sort);
  QDir::SortFlags sorting() const;
  void setNameFilters(const QStringList& filters);
  QStringList nameFilters() const;
  // Replaces the filters and re-reads the whole tree.
  void setDisableFilters(const QList<QRegularExpression>& filters);
  QList<QRegularExpression> disableFilters() const;
  // The order flags apply to folders read afterwards.
  void setNaturalSort(bool on);
  bool naturalSort() const;
  void setReverseSort(bool on);
  bool reverseSort() const;
  void setIconProvider(QFileIconProvider* provider);
  QFileIconProvider* iconProvider() const;
  void setResolveSymlinks(bool on);
  bool resolveSymlinks() const;
  void setReadOnly(bool on);
  bool isReadOnly() const;
  void setLazyChildCount(bool on);
  bool lazyChildCount() const;

 public slots:
  // Forgets the children of the folder (the whole tree for an index of no
  // folder of this model); they are read again when next needed.
  void refresh(const QModelIndex& parent = QModelIndex());

 private slots:
  void _q_refresh();

 private:
  void init();
  // layoutAboutToBeChanged, a refresh of the whole tree, layoutChanged.
  void refreshSequence();
  // Appends a node for `path` to the children of `parentNode` (the node of
  // `parent`); returns its row.
  int appendChild(const QModelIndex& parent, void* parentNode, const QString& path) const;
  void savePersistentIndexes() const;
  void restorePersistentIndexes() const;

  std::unique_ptr<KMO_QDirModelPrivate> d;
};
