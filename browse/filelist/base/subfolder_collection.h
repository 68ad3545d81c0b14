#pragma once
// Collecting a folder tree for subfolder browsing: the folders breadth
// first within a depth and a folder limit, then the image files of every
// folder within a file limit. Folders reached twice (through links, or
// names that differ only in case) are listed once and reported. The
// collection runs on the caller's thread and lets its event loop run after
// every folder read through the progress it reports to.
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One collected folder; the root is level 0, its subfolders level 1, ...
struct folderEntry {
  QString path;
  int level = 0;
};

// The subfolders of an existing readable folder, as absolute paths at
// `level` + 1 in the order the file system lists them (links to folders
// included); empty otherwise.
QList<folderEntry> fetchFolders1Level(const QString& folder, int level);
// The readable files of `folder` whose names match `masks` (ignoring case),
// hidden and system files included, unsorted.
QList<QFileInfo> fetchFilesInFolder(const QString& folder, const QStringList& masks);

// Where a collection shows its progress and lets the event loop run.
class KMO_CollectionProgress {
 public:
  virtual ~KMO_CollectionProgress() = default;
  virtual void setRange(int maximum) = 0;
  virtual void setValue(int value) = 0;
  virtual void setLabel(const QString& text) = 0;
  // Lets the event loop run briefly (at most 1 ms).
  virtual void processEvents() = 0;
  virtual bool wasCanceled() = 0;
};

// The progress range of the folder phase: 3000, or more when the two
// limits add up to more.
int folderPhaseRange(int folderLimit, int fileLimit);

struct kmo_subfolder_folders_t {
  QList<folderEntry> all;  // the root first, then level by level
  bool cancelled = false;
};

// The folders below `root` (root included) down to `depth` levels (below 1:
// no depth limit). `folderLimit` (0: none) bounds the collection level by
// level: a level stops growing once the collected folders reach the limit.
// A folder whose real path was expanded already is kept but not expanded
// again, so a link loop ends even without limits.
kmo_subfolder_folders_t collectFolders(const QString& root, int depth, int folderLimit,
                                       KMO_CollectionProgress& progress);

struct kmo_subfolder_files_t {
  QList<QFileInfo> files;  // folder by folder, in collection order
  // Lower-cased listed folders, each with and without a trailing "/" (a
  // folder ending in "/" once).
  QSet<QString> visited;
  // Folders met again, in native separators, in the order met, each once.
  QStringList duplicates;
  bool cancelled = false;
};

// The image files of the collected folders: folders deeper than `depth`
// (when it is above 0) are skipped, folders met again are reported instead
// of listed, and the collection stops after the folder that brings the
// files to `fileLimit` (0: none).
kmo_subfolder_files_t collectFiles(const QList<folderEntry>& all, int depth, const QStringList& masks,
                                   int fileLimit, KMO_CollectionProgress& progress);

// The warning text of the folders met twice: the first ten, then a line
// with how many more there are.
QString duplicateFoldersText(const QStringList& duplicates);
// The minimum width of that text's label in widths of "W": the longest
// path's length, at least 45 and at most 60.
int duplicateFoldersLabelWidth(const QStringList& duplicates);
