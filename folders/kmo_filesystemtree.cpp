/*
 * Sits between the view and a directory model that is replaced whenever the tree is rebuilt. start
 * creates the first source model, and before it path lookups return nothing. Each replacement
 * happens inside a model reset, with rebuild saving and restoring the view's place around it.
 * Volume rows are told from ordinary folders by their source parent, and get captions from the
 * volume table copied from the drive monitor. A repeating time line regularly calls
 * foldersChangeMonitor.
 */
#include "folders/kmo_filesystemtree.h"

#include <QDebug>
#include <QDir>
#include <QHeaderView>
#include <QMutex>
#include <QTimeLine>
#include <QTreeView>

#include "folders/base/drive_captions.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/base/volume_paths.h"
#include "folders/kmo_filesystemmodel.h"

namespace {

// The comma operator runs the registration for its side effect and leaves 0 as the value; the
// constructor refers to the constant so that it counts as used.
const int mountTypesRegistered = (registerMountInfoTypes(), 0);

// Serialises start across every tree of the process.
QMutex& startMutex() {
  static QMutex m;
  return m;
}

constexpr Qt::ItemFlags kPlainFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

}  // namespace

KMO_FileSystemTree::KMO_FileSystemTree(int driveQueryThreads, bool noAutoRefresh_, bool extraDebug, QObject* parent)
    : QIdentityProxyModel(parent),
      folderMonitor(new KMO_FileWatcher(this)),
      driveInfo(driveQueryThreads, extraDebug),
      noAutoRefresh(noAutoRefresh_),
      monitorTimeLine(new QTimeLine(10000, this)) {
  (void)mountTypesRegistered;
  connect(&driveInfo, &KMO_DriveInfo::driveListChanged, this, &KMO_FileSystemTree::driveListChanged);
  connect(&driveInfo, &KMO_DriveInfo::driveInfoChanged, this, &KMO_FileSystemTree::driveInfoChanged);
  connect(folderMonitor, &KMO_FileWatcher::directoryChanged, this, &KMO_FileSystemTree::foldersChangedSetFlag);
  connect(this, &KMO_FileSystemTree::foldersChangeSignal, this, &KMO_FileSystemTree::refreshFolder);
  // Twelve frames over 10000 ms, looping without end, give a frame change about every 909 ms
  // (10000 / 11). The linear curve keeps these steps even; the default curve would bunch them in
  // the middle.
  monitorTimeLine->setFrameRange(0, 11);
  monitorTimeLine->setLoopCount(0);
  monitorTimeLine->setEasingCurve(QEasingCurve::Linear);
  connect(monitorTimeLine, &QTimeLine::frameChanged, this, &KMO_FileSystemTree::foldersChangeMonitor);
  monitorTimeLine->start();
}

KMO_FileSystemTree::~KMO_FileSystemTree() {
  // The drive monitor is stopped first, while the models its signals lead to still exist.
  driveInfo.stop();
  // The proxy lets go of the source model before it is deleted.
  setSourceModel(nullptr);
  delete sourceFsModel;
}

void KMO_FileSystemTree::installView(QTreeView* v) {
  view = v;
  view->setModel(this);
  view->header()->hide();
}

void KMO_FileSystemTree::startDriveMonitor() {
  driveInfo.start();
  // Copied after the start; captions and volume lookups work on this copy, not on the monitor's
  // own table.
  volumes = driveInfo.driveTable();
}

void KMO_FileSystemTree::start() {
  // tryLock gives up at once when the mutex is held, so a start reached again from inside this one
  // returns instead of deadlocking.
  if (!startMutex().tryLock()) return;
  if (started) {
    startMutex().unlock();
    return;
  }
  beginResetModel();
  driveInfo.monitoring = monitoring;
  if (monitoring) startDriveMonitor();
  installSourceModel();
  endResetModel();
  // Set before the limit folder is looked up, because fileIndex and filePath return nothing while
  // this is 0.
  started = 1;
  startMutex().unlock();
  qDebug() << "Started:" << started;
  // A limit folder given before the start (the one kept from the last run)
  // can be found now.
  if (view && restoreLimitRoot()) emit limitFolderLost();
}

// Only the monitor's own flag is cleared. The tree's monitoring switch and started keep their
// values, so calling start again returns early.
void KMO_FileSystemTree::stop() {
  driveInfo.stop();
  driveInfo.monitoring = false;
}

// Must run between beginResetModel and endResetModel, as in start and rebuild. The proxy is
// detached before the old model is deleted, and the null pointer makes the guarded methods answer
// as for an empty tree until the new model is in place.
void KMO_FileSystemTree::installSourceModel() {
  setSourceModel(nullptr);
  delete sourceFsModel;
  sourceFsModel = nullptr;
  // These come before the new model is set up, since disableFilters is handed to it below.
  mkBadMounts();
  mkStopList();
  auto* model = new KMO_FileSystemModel(allFiles, this);
  if (iconProvider) model->setIconProvider(iconProvider);
  model->setDisableFilters(disableFilters);
  model->setReadOnly(!editEnabled);
  model->setSorting(QDir::IgnoreCase | QDir::LocaleAware);
  model->setNaturalSort(naturalSort);
  model->setReverseSort(reverseSort);
  model->setFilter(QDir::Drives | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot);
  model->setResolveSymlinks(true);
  setSourceModel(model);
  // The old index belonged to the deleted model. The new one is the parent of the root volume's
  // row, which data uses to recognise volume rows; it stays invalid if that row is not found or is
  // at the top level.
  rootVolumeParent = QPersistentModelIndex();
  if (!driveInfo.rootVolumePath.isEmpty()) {
    const QModelIndex root = model->index(driveInfo.rootVolumePath, 0);
    if (root.isValid()) rootVolumeParent = root.parent();
  }
  // Assigned last, so the methods that test this pointer never reach a half-configured model.
  sourceFsModel = model;
  if (view) view->header()->hide();
}

void KMO_FileSystemTree::rebuild() {
  // Taken before the reset, since resetting makes the view forget its selection and expanded rows.
  const QStringList position = savePos();
  beginResetModel();
  installSourceModel();
  endResetModel();
  restorePos(position);
}

void KMO_FileSystemTree::setMultipleParams(bool allFiles_, bool showIcons_, bool monitoring_, bool editEnabled_,
                                           bool dropEnabled_, bool reverseSort_, bool naturalSort_) {
  // Editing and dropping do not change which folders are listed, so they are applied even when the
  // early return below skips the refresh.
  setEditEnabled(editEnabled_);
  dropEnabled = dropEnabled_;
  if (allFiles == allFiles_ && showIcons == showIcons_ && monitoring == monitoring_ &&
      reverseSort == reverseSort_ && naturalSort == naturalSort_)
    return;
  // All switches are stored before the single refresh: changing allFiles and naturalSort here
  // costs one refresh, while the separate setters would cost two.
  allFiles = allFiles_;
  showIcons = showIcons_;
  monitoring = monitoring_;
  reverseSort = reverseSort_;
  naturalSort = naturalSort_;
  driveInfo.setDisabledVolumes(disabledPrefixes);
  if (!monitoring) {
    if (driveInfo.running) driveInfo.stop();
    volumes.clear();
  } else if (!driveInfo.running) {
    driveInfo.monitoring = true;
    startDriveMonitor();
  }
  refreshAll();
}

// The reference names one of the tree's own switches; setting the value it already has costs no
// refresh.
void KMO_FileSystemTree::setListingSwitch(bool& member, bool on) {
  if (member == on) return;
  member = on;
  refreshAll();
}

void KMO_FileSystemTree::setAllFiles(bool on) { setListingSwitch(allFiles, on); }
void KMO_FileSystemTree::setShowIcons(bool on) { setListingSwitch(showIcons, on); }
void KMO_FileSystemTree::setNaturalSort(bool on) { setListingSwitch(naturalSort, on); }
void KMO_FileSystemTree::setReverseSort(bool on) { setListingSwitch(reverseSort, on); }

void KMO_FileSystemTree::setEditEnabled(bool on) {
  editEnabled = on;
  // Works on the live model without a rebuild. With no model yet, installSourceModel applies the
  // stored value later.
  if (sourceFsModel) sourceFsModel->setReadOnly(!on);
}

void KMO_FileSystemTree::setDropEnabled(bool on) { dropEnabled = on; }

void KMO_FileSystemTree::setIconProvider(QFileIconProvider* provider) {
  iconProvider = provider;
  // Before the start the pointer is only kept; installSourceModel passes it on. The tree does not
  // delete the provider.
  if (started && sourceFsModel) rebuild();
}

void KMO_FileSystemTree::setResolveSymlinks(bool on) const {
  // Affects the present source model only; installSourceModel turns resolving on for each new one.
  if (started && sourceFsModel) sourceFsModel->setResolveSymlinks(on);
}

bool KMO_FileSystemTree::resolveSymlinks() const {
  return started && sourceFsModel ? sourceFsModel->resolveSymlinks() : false;
}

QString KMO_FileSystemTree::filePath(const QModelIndex& index) const {
  if (!started || !sourceFsModel) return QString();
  return sourceFsModel->filePath(mapToSource(index));
}

QModelIndex KMO_FileSystemTree::fileIndex(const QString& path) {
  if (!started || !sourceFsModel) return QModelIndex();
  return mapFromSource(sourceFsModel->index(path, 0));
}

KMO_VolumeInfo KMO_FileSystemTree::getFolderVolume(const QString& folder) const {
  return folderVolume(volumes, volumePaths, folder);
}

KMO_VolumeInfo KMO_FileSystemTree::getVolume(const QModelIndex& index) const {
  return volumeAt(volumes, volumePaths, filePath(index));
}

// Three kinds of row are handled in turn. A bad mount shows only its "(not mounted)" text and
// answers no other role. A row whose source parent is valid and differs from rootVolumeParent is
// an ordinary folder and passes through, apart from its tooltip. What remains is a volume, whose
// display text in column 0 becomes a caption built from the table and the source's own text.
QVariant KMO_FileSystemTree::data(const QModelIndex& index, int role) const {
  if (!sourceFsModel || sourceFsModel->rowCount() == 0 || !index.isValid() ||
      (role == Qt::DecorationRole && !showIcons))
    return QVariant();
  const QModelIndex source = mapToSource(index);
  if (!source.isValid()) return QVariant();
  const QString path = filePath(index);
  if (isPathBad(path)) {
    if (role == Qt::DisplayRole) return QStringLiteral("%1 (not mounted)").arg(formatDrive(path));
    return QVariant();
  }
  const QModelIndex sourceParent = source.parent();
  if (sourceParent.isValid() && sourceParent != rootVolumeParent) {
    if (role == Qt::ToolTipRole) return QDir::toNativeSeparators(path);
    return sourceFsModel->data(source, role);
  }
  if (role != Qt::DisplayRole || index.column() != 0) return sourceFsModel->data(source, role);
  return volumeCaption(path, volumes, sourceFsModel->data(source, role).toString());
}

Qt::ItemFlags KMO_FileSystemTree::flags(const QModelIndex& index) const {
  if (isMountBad(index)) return Qt::NoItemFlags;
  // The set holds lower-cased paths, so the row's path is lowered to match: /Data/Old is found as
  // /data/old. This is an exact match, not a prefix test.
  if (disabledPrefixes.contains(filePath(index).toLower())) return Qt::NoItemFlags;
  if (editEnabled) {
    if (!sourceFsModel) return kPlainFlags;
    Qt::ItemFlags f = sourceFsModel->flags(mapToSource(index));
    // The source model knows nothing of dropEnabled, so its drop flag is removed here.
    if (!dropEnabled) f &= ~Qt::ItemIsDropEnabled;
    return f;
  }
  // Drops without editing: the flags come from flags2, and the editable flag is masked out because
  // editing is off.
  if (dropEnabled && sourceFsModel) return sourceFsModel->flags2(mapToSource(index), true) & ~Qt::ItemIsEditable;
  return kPlainFlags;
}

bool KMO_FileSystemTree::hasChildren(const QModelIndex& index) const {
  if (!sourceFsModel) return false;
  // The invisible root has the volume rows.
  if (!index.isValid()) return sourceFsModel->rowCount() > 0;
  if (index.column() != 0 || (index.flags() & Qt::ItemNeverHasChildren)) return false;
  const QString path = filePath(index);
  // A disabled or unmounted folder gets no expander, so the view does not try to read it.
  if (disabledPrefixes.contains(path.toLower()) || isPathBad(path)) return false;
  // Every folder shows an expander until it is expanded: no folder is read
  // to learn whether it has subfolders.
  return true;
}

QModelIndex KMO_FileSystemTree::parent(const QModelIndex& child) const {
  if (!child.isValid() || !sourceFsModel) return QModelIndex();
  const QModelIndex sourceParent = mapToSource(child).parent();
  return sourceParent.isValid() ? mapFromSource(sourceParent) : QModelIndex();
}

// Limits the tree to the name column, whatever further columns the source has.
int KMO_FileSystemTree::columnCount(const QModelIndex&) const { return 1; }

QModelIndex KMO_FileSystemTree::buddy(const QModelIndex& index) const {
  // Each row is its own buddy, so an edit stays on the row where it began and the source model is
  // not asked.
  return index.isValid() ? index : QModelIndex();
}
