/*
 * Gathers the files of a folder tree in two phases, each cancellable and reporting progress.
 * collectFolders walks down level by level and returns folders with their depth; collectFiles
 * takes that list and reads each real folder once, noting further paths to it as duplicates. Both
 * recognise a folder by folderKey, so links that lead back into the tree cannot cause endless or
 * repeated reading. The last two functions prepare the message about the duplicates.
 */
#include "browse/filelist/base/subfolder_collection.h"

#include <QDir>

#include <algorithm>

#include "browse/filelist/base/fixed_list_file.h"

namespace {

// The key two names of one folder share: its real path with links
// resolved, in lower case; the path itself when it cannot be resolved.
QString folderKey(const QString& path) {
  const QString real = QFileInfo(path).canonicalFilePath();
  return (real.isEmpty() ? path : real).toLower();
}

}  // namespace

// The children get the parent's level plus one; a folder that is missing or unreadable simply
// yields none.
QList<folderEntry> fetchFolders1Level(const QString& folder, int level) {
  QList<folderEntry> out;
  const QFileInfo info(folder);
  if (!info.exists() || !info.isDir() || !info.isReadable()) return out;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Dirs | QDir::Readable | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& e : entries) out << folderEntry{e.absoluteFilePath(), level + 1};
  return out;
}

QList<QFileInfo> fetchFilesInFolder(const QString& folder, const QStringList& masks) {
  QList<QFileInfo> out;
  const QFileInfoList entries = QDir(folder).entryInfoList(
      masks, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& e : entries)
    if (e.isReadable()) out << e;
  return out;
}

// Never below 3000: limits of 500 and 1000 give 3000, while 2000 and 5000 give 7000.
int folderPhaseRange(int folderLimit, int fileLimit) { return std::max(3000, folderLimit + fileLimit); }

kmo_subfolder_folders_t collectFolders(const QString& root, int depth, int folderLimit,
                                       KMO_CollectionProgress& progress) {
  kmo_subfolder_folders_t r;
  r.all << folderEntry{root, 0};
  QList<folderEntry> level = r.all;
  QSet<QString> expanded;
  while (!level.isEmpty()) {
    const int remaining = folderLimit - r.all.size();
    // A limit of 0 means no limit. It is tested between folders, not within one, so the result can
    // exceed it: with limit 10 and only the root listed, 9 remain, and a first folder with 24
    // children brings the total to 25.
    if (folderLimit != 0 && remaining <= 0) break;
    QList<folderEntry> next;
    for (const folderEntry& e : level) {
      // A depth below 1 means no depth limit. With depth 2, levels 0 and 1 are expanded and level
      // 2 is listed but not opened, which leaves the next level empty and ends the walk.
      if (depth < 1 || e.level < depth) {
        const QString key = folderKey(e.path);
        // A folder reached again by a link is not expanded a second time, which ends circular
        // links. Its entry stays in the list, where collectFiles finds the duplicate.
        if (!expanded.contains(key)) {
          expanded.insert(key);
          next << fetchFolders1Level(e.path, e.level);
        }
        progress.setValue(r.all.size() + next.size());
        progress.setLabel(QStringLiteral("Fetching subfolders<p>%1").arg(QDir::toNativeSeparators(e.path)));
        progress.processEvents();
      }
      if (folderLimit != 0 && next.size() >= remaining) break;
      if (progress.wasCanceled()) {
        // The children gathered for the unfinished level are not in the returned list.
        r.cancelled = true;
        return r;
      }
    }
    r.all << next;
    level = next;
  }
  return r;
}

kmo_subfolder_files_t collectFiles(const QList<folderEntry>& all, int depth, const QStringList& masks,
                                   int fileLimit, KMO_CollectionProgress& progress) {
  kmo_subfolder_files_t r;
  progress.setRange(all.size());
  QSet<QString> listed;
  int k = 0;
  for (const folderEntry& e : all) {
    // Counted before any skip, so the progress value keeps to the position in the whole list.
    ++k;
    if (depth > 0 && e.level > depth) continue;
    const QString key = folderKey(e.path);
    if (listed.contains(key)) {
      const QString native = QDir::toNativeSeparators(e.path);
      if (!r.duplicates.contains(native)) r.duplicates << native;
      continue;
    }
    listed.insert(key);
    r.files << fetchFilesInFolder(e.path, masks);
    addBrowsedFolder(r.visited, e.path);
    progress.setValue(k);
    progress.setLabel(QStringLiteral("Fetching files in folder<p>%1").arg(QDir::toNativeSeparators(e.path)));
    progress.processEvents();
    if (progress.wasCanceled()) {
      r.cancelled = true;
      return r;
    }
    // Checked after a whole folder has been added, so the result may hold more files than the
    // limit; 0 means no limit.
    if (fileLimit != 0 && r.files.size() >= fileLimit) break;
  }
  return r;
}

QString duplicateFoldersText(const QStringList& duplicates) {
  // At most ten paths are shown: twelve duplicates give ten lines and "... and 2 more folder(s)".
  QString list = duplicates.mid(0, 10).join(QStringLiteral("<br/>"));
  if (duplicates.size() > 10)
    list += QStringLiteral("<br/>... and %1 more folder(s)").arg(duplicates.size() - 10);
  return QStringLiteral(
             "These folder(s) are duplicated (circular links, etc), so ignored in subfolder browse mode:<p>%1")
      .arg(list);
}

int duplicateFoldersLabelWidth(const QStringList& duplicates) {
  int longest = 0;
  for (const QString& d : duplicates) longest = std::max(longest, int(d.size()));
  // The longest path's length in characters, kept within 45 to 60: 80 gives 60, and an empty list
  // gives 45.
  return std::clamp(longest, 45, 60);
}
