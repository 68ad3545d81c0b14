/*
 * Keeps the recent files and folders in order and decides when a visit counts. The free functions
 * compute new lists or answers from their arguments; KMO_RecentLists applies them to the lists it
 * reaches by reference through the port, then has the menu actions updated. Opening an entry
 * checks the disk first and drops an entry that no longer fits.
 */
#include "folders/base/recent_lists.h"
#include "vocab/pref_keys.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kRecentEntries = 10;
constexpr int kTargetsShown = 5;

}  // namespace

QStringList recentFilesAfter(QStringList list, const QString& path, bool forget) {
  // Removing before prepending moves a known file to the front instead of listing it twice.
  list.removeAll(path);
  if (!forget) list.prepend(path);
  while (list.size() > kRecentEntries) list.removeLast();
  return list;
}

QStringList recentFoldersAfter(QStringList list, const QString& folder, int position) {
  list.removeAll(folder);
  // The bounds are taken after the removal, so they fit the shortened list: with three entries
  // left, position -1 becomes 0 and position 20 becomes 3.
  list.insert(qBound(0, position, list.size()), folder);
  while (list.size() > kRecentEntries) list.removeLast();
  return list;
}

QStringList recentTargetsAfter(QStringList shown, const QString& folder) {
  while (shown.size() > kTargetsShown) shown.removeLast();
  // The cut comes before the insertion, so five shown targets and a new folder make six, while a
  // folder already among the five leaves five.
  shown.removeAll(folder);
  shown.prepend(folder);
  return shown;
}

bool recentFileRecordsFolder(int browsingMode, int rememberVisitedSubfolders) {
  // In modes 1 and 2 a preference of 0 or below gives false; in other modes the preference does
  // not matter.
  return !((browsingMode == 1 || browsingMode == 2) && rememberVisitedSubfolders <= 0);
}

bool recentVisitRecordsFolder(int browsingMode, int rememberVisitedSubfolders, const QString& folder,
                              const QString& previous) {
  const bool manyFolders = browsingMode == 1 || browsingMode == 2;
  // Stays false outside modes 1 and 2, where recentFileRecordsFolder already lets the shown file
  // record its folder.
  return manyFolders && !folder.isEmpty() && folder != previous && rememberVisitedSubfolders > 0;
}

void KMO_RecentLists::rememberCurrentFile(const QString& path, bool forget) {
  port_.recentFiles() = recentFilesAfter(port_.recentFiles(), path, forget);
  port_.updateRecentFileActions();
  if (!recentFileRecordsFolder(port_.browsingMode(), port_.intPref(pref_key::RememberVisitedSubfolders)))
    return;
  rememberFolder(QFileInfo(path).path(), 0);
}

void KMO_RecentLists::rememberFolder(const QString& folder, int position) {
  // The list is passed by value, so the new one is worked out on a copy before it replaces the
  // old.
  port_.recentFolders() = recentFoldersAfter(port_.recentFolders(), folder, position);
  port_.updateRecentFolderActions();
}

void KMO_RecentLists::visitFolder(const QString& folder, const QString& previous) {
  if (recentVisitRecordsFolder(port_.browsingMode(), port_.intPref(pref_key::RememberVisitedSubfolders),
                               folder, previous))
    rememberFolder(folder, 0);
}

void KMO_RecentLists::forgetFolder(const QString& folder) {
  port_.recentFolders().removeAll(folder);
  // The removal is stored right away, unlike in rememberFolder, which leaves storing to others.
  port_.storeRecentFolders(port_.recentFolders());
  port_.updateRecentFolderActions();
}

void KMO_RecentLists::openRecentFile(const QString& path) {
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  // A folder or an unreadable file under this path is treated like a missing one. On success the
  // list is not touched here.
  if (info.exists() && info.isFile() && info.isReadable()) {
    port_.openRecentEntry(path);
    return;
  }
  port_.showInformation(QStringLiteral("File open error"),
                        QStringLiteral("File %1 does not exists or not readable").arg(path));
  rememberCurrentFile(path, true);
}

void KMO_RecentLists::openRecentFolder(const QString& path) {
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  if (info.exists() && info.isDir()) {
    port_.openRecentFolderEntry(path);
    return;
  }
  port_.showInformation(QStringLiteral("Folder open error"),
                        QStringLiteral("Folder %1 does not exists or not a folder").arg(QDir::toNativeSeparators(path)));
  // Runs after the message, so the entry stays listed until showInformation returns.
  forgetFolder(path);
}
