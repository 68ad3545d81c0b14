// What the file-list receiver shows once the model has taken a delivered
// list: filmstrip position, metadata requests and the file to open.
#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_model_port.h"
#include "browse/opening/base/file_list_road_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_road_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_try_open_port.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "vocab/pref_keys.h"

namespace {

// Both the unchanged and the changed path test this mask only after a requested file and a first
// file to open have been ruled out; a single bit of it is then enough for noRawFilesFound.
constexpr unsigned kAwaitedFlags = fc_flags::FolderOpened | fc_flags::FolderQuery | fc_flags::Target;
constexpr unsigned kLeftHotfolder = 0x8;
constexpr unsigned kFolderReload = 0x2;
constexpr unsigned kUndoMove = 0x4000;
// Sort-order bits whose keys come from metadata: after a list change, and
// while the list stays as it was.
constexpr unsigned kSortMetadataChanged = 0x260;
// Holds the bits of kSortMetadataChanged plus 0x80 and 0x100, so a sort order of 0x80 makes
// metadata wanted for an unchanged list but not after a change.
constexpr unsigned kSortMetadataKept = 0x3E0;
constexpr unsigned kMetadataMask = 0x1001E;
constexpr unsigned kQueueMetadata = 0x1;
constexpr unsigned kQueueNewList = 0x1801;

}  // namespace

// Answers true without looking at filter or sort order when LazyMetadataRead is 0 or less, or when
// the delivery has the kLeftHotfolder bit. Otherwise the filter must need metadata or the sort
// order must share a bit with the mask the caller passes.
bool KMO_FileListReceiver::metadataWanted(const Delivery& d, unsigned sortMask) const {
  if (setting(pref_key::LazyMetadataRead, 1) <= 0 || (d.flags & kLeftHotfolder)) return true;
  return d.filter.needsMetadata() || (state_.sortOrder & sortMask);
}

void KMO_FileListReceiver::afterUnchangedList(Delivery& d) {
  // Wanting metadata is not enough here: with both lists empty no request is queued at all.
  if (metadataWanted(d, kSortMetadataKept) && (!d.needSortMetadata.isEmpty() || !d.needFilterMetadata.isEmpty()))
    ports_.metadata.decodeFiles(KMO_ThumbModel::joinDFL(d.needSortMetadata, d.needFilterMetadata), kMetadataMask,
                                kQueueMetadata);
  if (d.flags & kUndoMove) afterUnchangedUndoList();
  if (d.flags & fc_flags::FolderRenamed) {
    ports_.list.startFilmstripTimer(50);
    // The opened folder stands in because browsing a folder as a list clears currentFolder and
    // keeps openedFolder.
    const QString folder = opening_.currentFolder.isEmpty() ? opening_.openedFolder : opening_.currentFolder;
    if (!folder.isEmpty()) ports_.window.setCurrentFolder(folder);
    ports_.panels.restoreFilmstripPosition();
  }
  // At most one branch of this chain runs, and a requested file wins. FolderOpened with no rows
  // falls through to the last branch, since that bit is also part of kAwaitedFlags.
  if (d.hasRequestedFile()) {
    log("getFileList/noSubmit result, opening " + d.requestedFile);
    ports_.handOver.tryOpenFile(d.requestedFile, d.flags);
  } else if ((d.flags & fc_flags::FolderOpened) && ports_.list.rowCount() > 0) {
    openFirstFile("getFileList/noSubmit result, opening 1st file in folder");
  } else if (d.flags & kAwaitedFlags) {
    log("getFileList/noSubmit result, no raw files found");
    ports_.noFile.noRawFilesFound(d.bf, d.noFilesMode);
  }
}

// The list an undone move restored can arrive unchanged: the folder watcher
// or an earlier refresh installed the files already. The restored files
// still get their thumbnails asked for and the check marks and current file
// of the undone record, once.
void KMO_FileListReceiver::afterUnchangedUndoList() {
  ports_.list.startFilmstripTimer(50);
  if (!state_.pendingUndo.restoresSelection()) return;
  log("getFileList: undoMove with the list unchanged, restoring the selection");
  // The names are copied out before the record is reset, which would empty them. The reset comes
  // before the restore, so whatever the restore sets off finds no record to apply a second time.
  const QStringList files = state_.pendingUndo.files;
  state_.pendingUndo = KMO_PendingUndo();
  ports_.panels.restoreUndoSelection(files);
}

// Callers check that the list has a row before calling, because row 0 is read unconditionally. An
// item with an empty path is logged but not fetched.
void KMO_FileListReceiver::openFirstFile(const char* logText) {
  const DualFileInfo first = ports_.list.itemAt(0);
  const QString path = first.mainFile.filePath();
  log(QString::fromLatin1(logText) + ' ' + path);
  if (!path.isEmpty()) ports_.road.internalFetchedFile(path, first.pairedFile.filePath(), 0, 0);
}

// The order of steps matters: positionAfterChange needs pendingUndo, which is reset right after
// it, and openAfterChange comes late because it relies on d.undoFiles, the copy made while
// positioning.
void KMO_FileListReceiver::afterChangedList(Delivery& d) {
  // The comparison ignores case, so a delivery for "D:/Raw" while "d:/raw" is open keeps the old
  // spelling and leaves the process directory alone.
  if (opening_.openedFolder.toLower() != d.bf.toLower()) {
    opening_.openedFolder = d.bf;
    ports_.window.setProcessCurrentDir(d.bf);
  }
  if (!d.bf.isEmpty() && setting(pref_key::ExpandCurrentFolder, 0) > 0) ports_.panels.expandFolder(d.bf);
  ports_.window.currentFolderChanged(opening_.openedFolder);
  showFilteredOutMessage(d);
  positionAfterChange(d);
  ports_.list.repaintViews();
  state_.pendingUndo = KMO_PendingUndo();
  ports_.list.startFilmstripTimer(50);

  // Read only after positioning, which may scroll the list or clear the activation mark.
  const int active = ports_.list.activeRow();
  // A requested file suppresses the "no file" state because openAfterChange is about to hand that
  // file over; an undone move suppresses it as well.
  if (!(d.flags & kUndoMove) && !d.hasRequestedFile() &&
      (opening_.currentFile.isEmpty() || ports_.list.rowCount() == 0 || active < 0))
    ports_.panels.noFile(d.list.size(), true);
  ports_.panels.positionChanged(active, ports_.list.rowCount());

  // Must run before the metadata request, which looks at currentFilter to decide on the re-filter
  // mark and would otherwise judge by the filter being dropped.
  applyFilterReset(d);
  requestMetadataAfterChange(d);
  ports_.panels.checkMultiwindowFiles();
  if (setting(pref_key::MultiWindowOnFolderChange, 1) > 0 && (d.flags & fc_flags::NewList))
    ports_.panels.singleWindowMode();
  openAfterChange(d);
  state_.statisticsFlag = 1;
}

void KMO_FileListReceiver::showFilteredOutMessage(const Delivery& d) {
  if (d.filter.isEmpty() || ports_.list.rowCount() > 0) return;
  // Files still listed in needFilterMetadata mean the filter has not had its final say, so the
  // message speaks of waiting and the view mode stays as it is.
  if (d.needFilterMetadata.isEmpty()) {
    ports_.panels.setMessageText("All files are filtered out. Consider less strict filtering rules.");
    ports_.panels.singleWindowMode();
  } else {
    ports_.panels.setMessageText("Files filtering: waiting for metadata read");
  }
}

// The branches are tested in order of priority: an undone move that replaced the list comes before
// a rename delivery with a requested file, and that before a plain replacement. The last two
// branches handle lists changed in place.
void KMO_FileListReceiver::positionAfterChange(Delivery& d) {
  const bool replaced = d.changed & TML_LIST_NEW;
  const bool renameWithFile = (d.flags & fc_flags::RenameDelivery) && !d.requestedFile.isEmpty();
  if (replaced && (d.flags & kUndoMove) && !d.list.isEmpty()) {
    log("getFileList: undoMove for empty folder");
    keepActivationOrClear();
    if (state_.pendingUndo.restoresSelection()) {
      // Copied into the delivery because afterChangedList resets the pending record before
      // openAfterChange picks the file to open.
      d.undoFiles = state_.pendingUndo.files;
      ports_.panels.restoreUndoSelection(d.undoFiles);
    }
  } else if (replaced && renameWithFile) {
    log("getFileList: FULL update but do not restore file position, requested filename passed: " + d.requestedFile);
    ports_.panels.forgetFilmstripPosition();
  } else if (replaced) {
    positionAfterFullReplace(d);
  } else if (renameWithFile) {
    log("getFileList: do not restore file position, requested filename passed: " + d.requestedFile);
    ports_.panels.forgetFilmstripPosition();
    if (state_.pendingUndo.restoresSelection()) ports_.panels.restoreUndoSelection(state_.pendingUndo.files);
  } else {
    log("getFileList: No full update, keeping current file " + opening_.currentFile);
    // With the setting at 0 and the current file still listed, say at row 12, the stored position
    // is dropped. If the file is gone (index -1), the position is restored even with the setting
    // at 0.
    if (setting(pref_key::FilmstripShowCurrentOnFolderUpdate, 1) <= 0 &&
        ports_.model.indexOfPath(opening_.currentFile) >= 0)
      ports_.panels.forgetFilmstripPosition();
    else
      keepActivationOrClear();
    if (state_.pendingUndo.restoresSelection()) ports_.panels.restoreUndoSelection(state_.pendingUndo.files);
  }
}

// Restores the filmstrip position with the thumbnail signals blocked, and
// clears the activation mark when no current file is known.
void KMO_FileListReceiver::keepActivationOrClear() {
  // Every path must reach the matching unblock below; an early return in between would leave the
  // thumbnail signals blocked.
  ports_.list.blockThumbSignals(true);
  ports_.panels.restoreFilmstripPosition();
  // While the grid works without raw reading, a file selected in it counts as a current file, so
  // its mark is kept.
  const bool gridFile = ports_.panels.gridWithoutRawRead() && !ports_.list.gridSelectedFileName().isEmpty();
  if (opening_.currentFile.isEmpty() && !gridFile) ports_.list.clearActivationState();
  ports_.list.blockThumbSignals(false);
}

void KMO_FileListReceiver::positionAfterFullReplace(const Delivery& d) {
  // Lists that span folders have their delivered folder remembered only when
  // RememberVisitedSubfolders is above 0; a list of one folder needs no such setting.
  const bool spansFolders = browsing_.browsingMode == BrowseSubfolders || browsing_.browsingMode == BrowseFixedList;
  if (!d.list.isEmpty() && !d.bf.isEmpty() &&
      (!spansFolders || setting(pref_key::RememberVisitedSubfolders, 0) > 0))
    ports_.panels.rememberFolder(d.bf);
  QString current = opening_.currentFile;
  if (current.isEmpty() && ports_.panels.gridWithoutRawRead()) current = ports_.list.gridSelectedFileName();
  int row = current.isEmpty() ? -1 : ports_.model.indexOfPath(current);
  // A folder browsed to in the tree or the favourites shows no file yet:
  // the file last shown there, else the first one, becomes the selected
  // one, so that the views have a current file to page from.
  const bool pick = current.isEmpty() && (d.flags & fc_flags::FolderQuery) && !d.bf.isEmpty() &&
                    ports_.list.rowCount() > 0;
  if (pick) {
    const QString last = ports_.panels.lastShownFileIn(d.bf);
    row = last.isEmpty() ? -1 : ports_.model.indexOfPath(last);
  }
  // Catches both an unknown current file and a last shown file no longer listed. With 40 rows, a
  // last file at row 7 gives 7, and one that is not found gives -1 and then 0.
  if (row < 0 && ports_.list.rowCount() > 0) row = 0;
  log("getFileList at full update: Scrolling to " + ports_.list.displayName(row));
  if (row >= 0) ports_.list.scrollOnly(row);
  // A pick requires at least one row, so the row is valid here after the fallback to 0.
  if (pick)
    ports_.panels.selectListedFile(ports_.list.itemAt(row).mainFile.filePath());
  else
    ports_.panels.forgetFilmstripPosition();
}

void KMO_FileListReceiver::applyFilterReset(const Delivery& d) {
  if (!d.resetFilter) return;
  // Only a filter that holds something is saved, so a second reset in a row cannot overwrite the
  // saved filter with an empty one.
  if (!state_.currentFilter.isEmpty()) {
    state_.savedFilter = state_.currentFilter;
    ports_.panels.offerFilterRestore("Enable file filtering");
  }
  ports_.panels.clearFilteringPanel();
  state_.currentFilter.criteria.clear();
}

void KMO_FileListReceiver::requestMetadataAfterChange(const Delivery& d) {
  DualFileInfoList files;
  if (d.flags & kLeftHotfolder)
    files = d.list;
  else if (metadataWanted(d, kSortMetadataChanged))
    files = KMO_ThumbModel::joinDFL(d.needSortMetadata, d.needFilterMetadata);
  else {
    // Requests left from the earlier list are dropped, and the return skips the marks below, since
    // no metadata is coming that could trigger a new filter or sort pass.
    ports_.metadata.clearListQueue();
    return;
  }
  ports_.metadata.decodeFiles(files, kMetadataMask, (d.flags & fc_flags::NewList) ? kQueueNewList : kQueueMetadata);
  // The marks tell the deferred pass what to redo. A filter in force with sort order 0x20 gives
  // 0x2 | 0x4 = 0x6; sort order 0x80 without a filter gives 0 and marks nothing.
  int pending = 0;
  if (!state_.currentFilter.isEmpty()) pending |= LW_REFILTER;
  if (state_.sortOrder & kSortMetadataChanged) pending |= LW_RESORT;
  if (pending) state_.markWork(KMO_ListWork(pending));
}

void KMO_FileListReceiver::openAfterChange(const Delivery& d) {
  // Needs the names copied by positionAfterChange; an undone move without them goes on to the
  // ordinary cases below.
  if ((d.flags & kUndoMove) && !d.undoFiles.isEmpty()) {
    log("getFileList/Undo: opening last file " + d.undoFiles.last());
    ports_.handOver.tryOpenFile(d.undoFiles.last(), d.flags);
  } else if (d.hasRequestedFile()) {
    log("getFileList/open file requested " + d.requestedFile);
    ports_.handOver.tryOpenFile(d.requestedFile, d.flags);
  } else if ((d.flags & fc_flags::FolderOpened) && ports_.list.rowCount() > 0) {
    const DualFileInfo first = ports_.list.itemAt(0);
    if (first.mainFile.filePath().isEmpty()) {
      log("getFileList/open folder requested, no files in folder");
      return;
    }
    openFirstFile("getFileList/open folder requested, 1st file");
  } else {
    // The two checks are independent: a delivery carrying an awaited bit and kFolderReload both
    // reports no files and reloads the current file.
    if (d.flags & kAwaitedFlags) {
      ports_.noFile.noRawFilesFound(d.bf, d.noFilesMode);
      ports_.panels.singleWindowMode();
    }
    if (d.flags & kFolderReload) ports_.noFile.reloadCurrentFile();
  }
}
