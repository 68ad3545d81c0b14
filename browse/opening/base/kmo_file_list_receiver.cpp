#include "browse/opening/base/kmo_file_list_receiver.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_model_port.h"
#include "browse/opening/base/file_list_road_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_road_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_try_open_port.h"
#include "vocab/pref_keys.h"

namespace {

// A delivery a requester holding the processing lock waits for: folder
// opened, folder query or requested file.
constexpr unsigned kAwaited = fc_flags::FolderOpened | fc_flags::FolderQuery | fc_flags::Target;
constexpr unsigned kFullReset = 0x2 | 0x8 | fc_flags::NewList | fc_flags::RenameDelivery;
constexpr unsigned kSetSelection = 0x800000;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

KMO_FileListReceiver::KMO_FileListReceiver(KMO_OpeningState& opening, kmo_browsing_t& browsing,
                                           KMO_FileListState& list, KMO_ProcessingLock& lock, const Ports& ports)
    : opening_(opening), browsing_(browsing), state_(list), lock_(lock), ports_(ports) {}

bool KMO_FileListReceiver::Delivery::hasRequestedFile() const {
  return (flags & fc_flags::Target) && !requestedFile.isEmpty();
}

void KMO_FileListReceiver::getFileList(const DualFileInfoList& list, const QString& folder, unsigned flags,
                                       const QString& requestedFile, const rename_result_t& rename,
                                       const QStringList& selected) {
  if (opening_.closing) {
    // A requester waiting for this delivery holds the processing lock.
    if (flags & kAwaited) lock_.clearProcessingLocks_ex(false, false, false);
    return;
  }
  const bool reread = rereadsShownList(flags);
  browsing_.setupFixedListBrowsing(flags);
  noteListedFolder(folder, flags);

  Delivery d(list, flags, requestedFile);
  const bool spansFolders = browsing_.browsingMode == BrowseSubfolders || browsing_.browsingMode == BrowseFixedList;
  d.bf = spansFolders ? QString() : folder;
  if (flags & fc_flags::RenameDelivery) log("getFileList: Renamed files list received");
  d.noFilesMode = list.isEmpty() ? int(flags & (fc_flags::OpenOption0 | fc_flags::OpenOption1)) : 0;

  if (takeFastPath(d)) return;
  log(KMO_LogLine() << "getFileList: Received thumbnails filelist" << int(list.size()) << "for  folder " << d.bf
                    << "File set to" << requestedFile);
  if (dropDuringBatch(d)) return;

  showCaption(folder, d.bf);
  showEmptyMessage(d);
  // A rename moves the cached metadata and thumbnails to the new names
  // before the clean-up looks for missing files: under their old names the
  // renamed files are missing from the list, and their entries would be
  // dropped and read again.
  QStringList checkedBefore;
  if (flags & fc_flags::RenameDelivery) {
    ports_.panels.rewriteForRename(rename);
    checkedBefore = ports_.list.checkedFilesList();
  } else if (reread) {
    checkedBefore = ports_.list.checkedFilesList();
  }
  if (!d.bf.isEmpty()) ports_.metadata.cleanupMissingFiles(d.bf, list);
  ports_.panels.rememberFilmstripPosition();
  d.filter = state_.currentFilter;
  replaceMetadataFolders(d);
  resetFilterOnChange(d);
  installList(d, rename, selected, checkedBefore);

  if (d.changed == 0)
    afterUnchangedList(d);
  else
    afterChangedList(d);
}

void KMO_FileListReceiver::getFileListForUndo(const DualFileInfoList& list, const QString& folder) {
  if (opening_.closing) {
    lock_.clearProcessingLocks_ex(true, false, false);
    return;
  }
  if (ports_.list.startThumbQueue()) ports_.list.startFilmstripTimer(100);
  getFileList(list, folder, 0, QString(), rename_result_t(), QStringList());
  lock_.clearProcessingLocks_ex(true, false, false);
  ports_.panels.undoLastOp();
  if (state_.pendingUndo.restoresSelection()) ports_.panels.restoreUndoSelection(state_.pendingUndo.files);
}

// A reload of the folder, the clearing of its thumbnails database or a
// subfolder or fixed list read again replaces the shown list as a whole,
// which drops the check marks: the files still listed keep theirs. A plain
// folder's re-read is no new list; a subfolder or fixed list always is, and
// is read again when it comes while the same kind of list is shown (opening
// another one empties the shown list first, so no marks are carried over).
bool KMO_FileListReceiver::rereadsShownList(unsigned flags) const {
  if (!(flags & kFullReset) || (flags & fc_flags::RenameDelivery)) return false;
  if (!(flags & fc_flags::NewList)) return true;
  const browsingMode_t delivered = (flags & fc_flags::SubfolderList) ? BrowseSubfolders
                                   : (flags & fc_flags::FixedList)   ? BrowseFixedList
                                                                     : BrowseFolder;
  return delivered != BrowseFolder && delivered == browsing_.browsingMode;
}

// Follows the folder the file-name cache holds, so that a folder query can
// tell whether a delivery will come. A list spanning folders, or an empty
// list without a folder (the cache stopped, or the shown list emptied),
// leaves no folder listed: a query then always asks the cache.
void KMO_FileListReceiver::noteListedFolder(const QString& folder, unsigned flags) {
  if (flags & (fc_flags::SubfolderList | fc_flags::FixedList) || folder.isEmpty())
    state_.listedFolder.clear();
  else
    state_.listedFolder = folder;
}

// A one-entry delivery names a file of the list the cache holds; the model
// opens it from its own list. Installing the one entry would merge the
// shown list down to that file, so a file the filter hides is handed over
// too (the hand-over asks about it); only a file the model does not list
// at all takes the full way.
bool KMO_FileListReceiver::takeFastPath(const Delivery& d) {
  if (!(d.flags & fc_flags::OneEntry) || !d.hasRequestedFile()) return false;
  if (ports_.model.fileDataForPath(d.requestedFile).mainFile.filePath().isEmpty()) return false;
  log(KMO_LogLine() << "getFileList: Single file thumbnails filelist for fast path" << int(d.list.size())
                    << "for  folder " << d.bf << "File set to" << d.requestedFile);
  ports_.handOver.tryOpenFile(d.requestedFile, d.flags);
  return true;
}

bool KMO_FileListReceiver::dropDuringBatch(const Delivery& d) {
  const int pending = state_.pendingWork.loadAcquire();
  if (!(pending & LW_BATCH)) return false;
  if (pending & LW_BATCH_DROP) {
    log("Batch operation still in progress, cache refresh suppressed");
  } else {
    log("Batch operation still in progress, cache refresh executed");
    ports_.fileCache.filecache_refreshCurrentDir(QString(), d.flags);
  }
  if (d.flags & kAwaited) lock_.clearProcessingLocks_ex(false, false, false);
  return true;
}

void KMO_FileListReceiver::showCaption(const QString& folder, const QString& bf) {
  QString text;
  switch (browsing_.browsingMode) {
    case BrowseSubfolders:
      text = QStringLiteral("Subfolder browse: %1").arg(native(folder));
      break;
    case BrowseHotfolder:
      text = QStringLiteral("Hotfolder: %1").arg(native(folder));
      break;
    case BrowseFixedList:
      text = QStringLiteral("Filelist: %1").arg(native(folder));
      break;
    default:
      text = native(bf);
  }
  ports_.panels.setFolderCaption(text);
}

void KMO_FileListReceiver::showEmptyMessage(const Delivery& d) {
  if (d.list.isEmpty() && setting(pref_key::EmptyFolders, 1) >= 1 && !d.bf.isEmpty())
    ports_.panels.setMessageText(QStringLiteral("No files to display in current folder<br><b>%1</b>").arg(native(d.bf)));
  else
    ports_.panels.disableMessage();
}

void KMO_FileListReceiver::replaceMetadataFolders(const Delivery& d) {
  if (!(d.flags & fc_flags::NewList)) return;
  QSet<QString> folders;
  if (d.flags & (fc_flags::SubfolderList | fc_flags::FixedList))
    folders = browsing_.browseFolders;
  else if (!d.bf.isEmpty())
    folders.insert(d.bf.toLower());
  ports_.metadata.setListFolders(folders);
}

void KMO_FileListReceiver::resetFilterOnChange(Delivery& d) {
  d.resetFilter = setting(pref_key::ResetFilteringOnChange, 1) > 0 && (d.flags & fc_flags::NewList);
  if (!d.resetFilter) return;
  if (!state_.currentFilter.isEmpty()) state_.savedFilter = state_.currentFilter;
  d.filter.criteria.clear();
}

void KMO_FileListReceiver::installList(Delivery& d, const rename_result_t& rename,
                                       const QStringList& selected, const QStringList& checkedBefore) {
  const bool renamed = d.flags & fc_flags::RenameDelivery;
  ports_.list.blockSelectionSignals();
  const bool spansFolders = browsing_.browsingMode == BrowseSubfolders || browsing_.browsingMode == BrowseFixedList;
  const bool fullPathSort = spansFolders && setting(pref_key::SubFolderFullPathSort, 1) > 0;
  const bool keepOrder =
      browsing_.browsingMode == BrowseFixedList && setting(pref_key::FixedFilelistSortMode, 1) <= 0;
  d.changed = ports_.list.setDataList(d.list, d.flags & kFullReset, state_.sortOrder, d.needSortMetadata, d.filter,
                                       d.needFilterMetadata, fullPathSort, keepOrder);
  if (renamed) {
    if (d.flags & kSetSelection) {
      if (!selected.isEmpty()) ports_.list.setSelectionByPaths(selected);
    } else if (!checkedBefore.isEmpty()) {
      ports_.panels.rewriteRenamedSelection(checkedBefore, rename);
    }
  } else if (!checkedBefore.isEmpty()) {
    ports_.list.setSelectionByPaths(checkedBefore);
  }
  ports_.list.unlockSelectionSignals();
  ports_.panels.enableFilesSelectionActions(ports_.list.rowCount() > 0);
  int pending = 0;
  if (!d.needSortMetadata.isEmpty()) pending |= LW_RESORT;
  if (!d.needFilterMetadata.isEmpty()) pending |= LW_REFILTER;
  if (pending) state_.markWork(KMO_ListWork(pending));
}

int KMO_FileListReceiver::setting(const pref_key_t& key, int fallback) const {
  return ports_.settings.intValue(key, fallback);
}

void KMO_FileListReceiver::log(const QString& line) { ports_.log.debug(line); }

void KMO_FileListReceiver::filesChangedOnDisk(const QStringList& paths) {
  if (opening_.closing || paths.isEmpty()) return;
  log(KMO_LogLine() << "Files changed on disk:" << paths.join(QLatin1Char(' ')));
  const QString shownFile = opening_.currentFile;
  bool shownChanged = false;
  DualFileInfoList reread;
  QSet<QString> entries;
  for (const QString& path : paths) {
    if (!QFileInfo::exists(path)) continue;
    const DualFileInfo entry = ports_.model.fileDataForPath(path);
    const QString main = entry.mainFile.filePath();
    if (main.isEmpty()) continue;
    if (!shownFile.isEmpty() && main.compare(shownFile, Qt::CaseInsensitive) == 0) shownChanged = true;
    if (entries.contains(main.toLower())) continue;
    entries.insert(main.toLower());
    reread << entry;
  }
  ports_.metadata.rereadChangedFiles(reread);
  if (shownChanged) {
    log(KMO_LogLine() << "The shown file changed on disk, reading it again:" << shownFile);
    ports_.noFile.reloadCurrentFile();
  }
}
