/*
 * Removes and renames folders, then brings everything that still holds the old path into line.
 * Both operations check first, release the watches, act through the port, and end either in
 * updated lists and caches or in an error box. A rename also moves the working directory, which
 * the whole process shares, and holds the caches paused while it runs.
 */
#include "fileops/folder_rename_remove.h"

#include <QDir>

#include "folders/base/cleanup_folder_list.h"
#include "folders/base/entry_names.h"
#include "folders/base/rewrite_folder_list.h"
#include "vocab/pref_keys.h"

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Whether the path is the folder or lies below it, letter case ignored.
bool inFolder(const QString& path, const QString& folder) {
  // The slash added to the prefix keeps siblings apart: for the folder /a/pic, /A/Pic/x.raw
  // matches but /a/pic2/x.raw does not.
  if (path.isEmpty() || folder.isEmpty()) return false;
  const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  return path.compare(folder, Qt::CaseInsensitive) == 0 || path.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

// The cleaned list itself is not used; the call serves to learn which watches fall to the folder.
void KMO_FolderOps::dropWindowWatches(const QString& folder) {
  QStringList dropped;
  cleanupFolderList(port_.windowWatches(), folder, &dropped);
  if (!dropped.isEmpty()) port_.removeWindowWatches(dropped);
}

void KMO_FolderOps::wantRemoveFolder(const QModelIndex& index) {
  if (!port_.hasTree() || !index.isValid()) return;
  const QString folder = port_.pathOf(index);
  if (folder.isEmpty()) return;
  // Hidden entries do not count: the file system has the last word.
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  // A folder with nothing but hidden entries passes this test; if the removal then fails, the
  // second box below reports it.
  if (!entries.isEmpty()) {
    port_.showBox(KMO_FolderOpsPort::Warning, QStringLiteral("Folder remove error"),
                  QStringLiteral("The folder %1 cannot be removed because it is not empty").arg(native(folder)));
    return;
  }
  // The watches go before the folder does, so that none is left on a path that no longer exists.
  port_.clearTreeWatches(folder);
  dropWindowWatches(folder);
  if (port_.removeFolder(index)) {
    // Uses the path read before the removal, since the index can no longer be relied on to give
    // it.
    folderRemoved(folder);
    return;
  }
  port_.showBox(KMO_FolderOpsPort::Warning, QStringLiteral("Folder remove error"),
                QStringLiteral("The folder %1 cannot be removed because you do not have  sufficient permissions or "
                               "it is in use (e.g. by another process).")
                    .arg(native(folder)));
}

// Runs one edit over five lists: recent folders, recent files, the stored move and copy folders,
// and the favorites. The change is announced once, after the last list is written, so that nobody
// is told of a half-edited set.
template <class Edit>
void KMO_FolderOps::editLists(Edit edit) {
  port_.recentFolders() = edit(port_.recentFolders());
  port_.recentFiles() = edit(port_.recentFiles());
  for (const QString& key : {QStringLiteral("recentMoveFolders"), QStringLiteral("recentCopyFolders")})
    port_.storeList(key, edit(port_.storedList(key)));
  port_.setFavorites(edit(port_.favorites()));
  port_.listsChanged();
}

void KMO_FolderOps::folderRemoved(const QString& folder) {
  if (port_.intPref(pref_key::CleanupFolderLists) > 0)
    editLists([&folder](const QStringList& list) { return cleanupFolderList(list, folder, nullptr); });
  // Not tied to the preference: the cache is cleared even when the lists are left alone.
  port_.clearCacheForVolume(folder);
}

bool KMO_FolderOps::wantRenameFolder(const QModelIndex& index, const QVariant& value, int role,
                                     const QString& oldPath) {
  if (!port_.hasTree()) return false;
  // The new name stays inside the folder's parent; anything else is
  // refused before the folder is touched.
  if (!isPlainEntryName(value.toString())) {
    // Nothing has been paused or moved yet, so this exit has nothing to restore.
    folderRenameError(oldPath, false);
    return false;
  }
  const QString savedDir = QDir::currentPath();
  // Takes the process out of the folder being renamed, as a working directory inside it can block
  // the rename on some systems. Both branches below have to set it again.
  if (index.model() && index.parent().isValid()) QDir::setCurrent(port_.pathOf(index.parent()));
  const QStringList treeWatches = port_.clearTreeWatches(oldPath);
  dropWindowWatches(oldPath);
  port_.pauseAllCaches();
  const qint64 start = port_.nowMs();
  // Events are processed while waiting, so that work finishing in the background can be handled.
  // The loop ends when no thread is left or the time is up.
  while (port_.processingThreads() > 0 && port_.nowMs() - start < kFolderRenameWaitSeconds * 1000)
    port_.processEvents(100);
  // Taken after the wait and used only to choose the error text: with 2 threads still busy the
  // rename is tried all the same, and if it succeeds no box appears.
  const int busy = port_.processingThreads();
  const bool renamed = port_.retryRename(index, value, role);
  if (renamed) {
    const QString newPath = port_.pathOf(index);
    // The working folder goes back where it was (renamed with the folder
    // when it lay inside it), so that it keeps no volume busy.
    const QStringList back = rewriteFolderList({savedDir}, oldPath, newPath);
    // With /p/old renamed to /p/new, a working directory of /p/old/sub becomes /p/new/sub, while
    // one outside the folder stays as it was.
    if (!back.isEmpty()) QDir::setCurrent(back.first());
    if (!treeWatches.isEmpty() && !newPath.isEmpty() && newPath.compare(oldPath, Qt::CaseInsensitive) != 0) {
      const QStringList rewritten = rewriteFolderList(treeWatches, oldPath, newPath);
      if (!rewritten.isEmpty()) port_.addTreeWatches(rewritten);
    }
    folderRenamed(oldPath, newPath);
  } else {
    if (!savedDir.isEmpty()) QDir::setCurrent(savedDir);
    folderRenameError(oldPath, busy > 0);
  }
  // Both outcomes must reach this line; a return added after the pause would leave the caches
  // paused.
  port_.resumeAllCaches();
  return renamed;
}

void KMO_FolderOps::folderRenamed(const QString& oldPath, const QString& newPath) {
  if (port_.intPref(pref_key::CleanupFolderLists) > 0)
    editLists([&](const QStringList& list) { return rewriteFolderList(list, oldPath, newPath); });
  port_.decoderFolderRenamed(oldPath, newPath);
  const QString folder = port_.currentFolder();
  const QString listFolder = port_.listFolder();
  // When neither the open folder nor the list's folder is affected, the open paths, the thumbnails
  // and the file-name cache need no change.
  if (!inFolder(folder, oldPath) && !inFolder(listFolder, oldPath)) return;
  const QStringList paths = rewriteFolderList({port_.currentFile(), folder, listFolder}, oldPath, newPath);
  // Position carries the meaning here: file, folder, list folder. With any other count the entries
  // could not be told apart, so the open paths stay as they are.
  if (paths.size() == 3) {
    port_.setOpenPaths(paths.at(0), paths.at(1), paths.at(2));
    const QString working = paths.at(1).isEmpty() ? paths.at(2) : paths.at(1);
    if (!working.isEmpty()) QDir::setCurrent(working);
  }
  port_.thumbListFolderRenamed(oldPath, newPath);
  // Asked from the port again, because the values read above still hold the old path.
  const QString working = port_.currentFolder().isEmpty() ? port_.listFolder() : port_.currentFolder();
  port_.fileNameCacheFolderRenamed(oldPath, newPath, working);
}

// The busy case has its own critical box that names the wait limit. Everything else, a refused
// name included, gets the general warning.
void KMO_FolderOps::folderRenameError(const QString& oldPath, bool stillProcessing) {
  if (stillProcessing) {
    port_.showBox(KMO_FolderOpsPort::Critical, QStringLiteral("Folder rename error"),
                  QStringLiteral("The folder %1 cannot be renamed because Kelmora is unable to stop internal RAW "
                                 "processing within wait interval (%2 seconds).<p>Please contact technical support "
                                 "(support@kelmora.app) if the problem persists.")
                      .arg(native(oldPath))
                      .arg(kFolderRenameWaitSeconds));
    return;
  }
  port_.showBox(KMO_FolderOpsPort::Warning, QStringLiteral("Folder rename error"),
                QStringLiteral("The folder %1 cannot be renamed because you do not have sufficient permissions or it "
                               "is in use (e.g. by another process), or another folder with designated name already "
                               "exists.")
                    .arg(native(oldPath)));
}
