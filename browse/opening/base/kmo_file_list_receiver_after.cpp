// What the file-list receiver shows once the model has taken a delivered
// list: filmstrip position, metadata requests and the file to open.
#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_model_port.h"
#include "browse/opening/base/file_list_road_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/opening_settings_port.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

constexpr unsigned kAwaited = fc_flags::FolderOpened | fc_flags::FolderQuery | fc_flags::Target;
constexpr unsigned kLeftHotfolder = 0x8;
constexpr unsigned kFolderReload = 0x2;
constexpr unsigned kUndoMove = 0x4000;
// Sort-order bits whose keys come from metadata: after a list change, and
// while the list stays as it was.
constexpr unsigned kSortMetadataChanged = 0x260;
constexpr unsigned kSortMetadataKept = 0x3E0;
constexpr unsigned kMetadataMask = 0x1001E;
constexpr unsigned kQueueMetadata = 0x1;
constexpr unsigned kQueueNewList = 0x1801;

}  // namespace

bool KMO_FileListReceiver::metadataWanted(const Delivery& d, unsigned sortMask) const {
  if (setting("LazyMetadataRead", 1) <= 0 || (d.flags & kLeftHotfolder)) return true;
  return d.filter.needsMetadata() || (state_.sortOrder & sortMask);
}

void KMO_FileListReceiver::afterUnchangedList(Delivery& d) {
  if (metadataWanted(d, kSortMetadataKept) && (!d.needSortMetadata.isEmpty() || !d.needFilterMetadata.isEmpty()))
    ports_.metadata.decodeFiles(KMO_ThumbModel::joinDFL(d.needSortMetadata, d.needFilterMetadata), kMetadataMask,
                                kQueueMetadata);
  if (d.flags & fc_flags::FolderRenamed) {
    ports_.model.startFilmstripTimer(50);
    const QString folder = opening_.currentFolder.isEmpty() ? opening_.openedFolder : opening_.currentFolder;
    if (!folder.isEmpty()) ports_.window.setCurrentFolder(folder);
    ports_.window.restoreFilmstripPosition();
  }
  if (d.hasRequestedFile()) {
    log("getFileList/noSubmit result, opening " + d.requestedFile);
    ports_.road.tryOpenFile(d.requestedFile, d.flags);
  } else if ((d.flags & fc_flags::FolderOpened) && ports_.model.rowCount() > 0) {
    openFirstFile("getFileList/noSubmit result, opening 1st file in folder");
  } else if (d.flags & kAwaited) {
    log("getFileList/noSubmit result, no raw files found");
    ports_.road.noRawFilesFound(d.bf, d.noFilesMode);
  }
}

void KMO_FileListReceiver::openFirstFile(const char* logText) {
  const DualFileInfo first = ports_.model.itemAt(0);
  const QString path = first.mainFile.filePath();
  log(QString::fromLatin1(logText) + ' ' + path);
  if (!path.isEmpty()) ports_.road.fetchFile(path, first.pairedFile.filePath(), 0, 0);
}

void KMO_FileListReceiver::afterChangedList(Delivery& d) {
  if (opening_.openedFolder.toLower() != d.bf.toLower()) {
    opening_.openedFolder = d.bf;
    ports_.window.followOpenedFolder(d.bf);
  }
  if (!d.bf.isEmpty() && setting("ExpandCurrentFolder", 0) > 0) ports_.window.expandFolder(d.bf);
  ports_.window.favoritesFolderChanged(opening_.openedFolder);
  showFilteredOutMessage(d);
  positionAfterChange(d);
  ports_.model.repaintViews();
  state_.pendingUndo = KMO_PendingUndo();
  ports_.model.startFilmstripTimer(50);

  const int active = ports_.model.activeRow();
  if (!(d.flags & kUndoMove) && !d.hasRequestedFile() &&
      (opening_.currentFile.isEmpty() || ports_.model.rowCount() == 0 || active < 0))
    ports_.window.noFile(d.list.size(), true);
  ports_.window.positionChanged(active, ports_.model.rowCount());

  applyFilterReset(d);
  requestMetadataAfterChange(d);
  ports_.window.checkMultiwindowFiles();
  if (setting("MultiWindowOnFolderChange", 1) > 0 && (d.flags & fc_flags::NewList)) ports_.window.singleWindowMode();
  openAfterChange(d);
  state_.statisticsFlag = 1;
}

void KMO_FileListReceiver::showFilteredOutMessage(const Delivery& d) {
  if (d.filter.isEmpty() || ports_.model.rowCount() > 0) return;
  if (d.needFilterMetadata.isEmpty()) {
    ports_.window.setMessageText("All files are filtered out. Consider less strict filtering rules.");
    ports_.window.singleWindowMode();
  } else {
    ports_.window.setMessageText("Files filtering: waiting for metadata read");
  }
}

void KMO_FileListReceiver::positionAfterChange(Delivery& d) {
  const bool replaced = d.changed & TML_LIST_NEW;
  const bool renameWithFile = (d.flags & fc_flags::RenameDelivery) && !d.requestedFile.isEmpty();
  if (replaced && (d.flags & kUndoMove) && !d.list.isEmpty()) {
    log("getFileList: undoMove for empty folder");
    keepActivationOrClear();
    if (state_.pendingUndo.restoresSelection()) {
      d.undoFiles = state_.pendingUndo.files;
      ports_.window.restoreUndoSelection(d.undoFiles);
    }
  } else if (replaced && renameWithFile) {
    log("getFileList: FULL update but do not restore file position, requested filename passed: " + d.requestedFile);
    ports_.window.forgetFilmstripPosition();
  } else if (replaced) {
    positionAfterFullReplace(d);
  } else if (renameWithFile) {
    log("getFileList: do not restore file position, requested filename passed: " + d.requestedFile);
    ports_.window.forgetFilmstripPosition();
    if (state_.pendingUndo.restoresSelection()) ports_.window.restoreUndoSelection(state_.pendingUndo.files);
  } else {
    log("getFileList: No full update, keeping current file " + opening_.currentFile);
    if (setting("FilmstripShowCurrentOnFolderUpdate", 1) <= 0 && ports_.model.rowOfPath(opening_.currentFile) >= 0)
      ports_.window.forgetFilmstripPosition();
    else
      keepActivationOrClear();
    if (state_.pendingUndo.restoresSelection()) ports_.window.restoreUndoSelection(state_.pendingUndo.files);
  }
}

// Restores the filmstrip position with the thumbnail signals blocked, and
// clears the activation mark when no current file is known.
void KMO_FileListReceiver::keepActivationOrClear() {
  ports_.model.blockThumbSignals(true);
  ports_.window.restoreFilmstripPosition();
  const bool gridFile = ports_.window.gridWithoutRawRead() && !ports_.model.gridSelectedFileName().isEmpty();
  if (opening_.currentFile.isEmpty() && !gridFile) ports_.model.clearActivationState();
  ports_.model.blockThumbSignals(false);
}

void KMO_FileListReceiver::positionAfterFullReplace(const Delivery& d) {
  const bool spansFolders = browsing_.browsingMode == BrowseSubfolders || browsing_.browsingMode == BrowseFixedList;
  if (!d.list.isEmpty() && !d.bf.isEmpty() && (!spansFolders || setting("RememberVisitedSubfolders", 0) > 0))
    ports_.window.rememberFolder(d.bf);
  QString current = opening_.currentFile;
  if (current.isEmpty() && ports_.window.gridWithoutRawRead()) current = ports_.model.gridSelectedFileName();
  int row = current.isEmpty() ? -1 : ports_.model.rowOfPath(current);
  if (row < 0 && ports_.model.rowCount() > 0) row = 0;
  log("getFileList at full update: Scrolling to " + ports_.model.displayName(row));
  if (row >= 0) ports_.model.scrollOnly(row);
  ports_.window.forgetFilmstripPosition();
}

void KMO_FileListReceiver::applyFilterReset(const Delivery& d) {
  if (!d.resetFilter) return;
  if (!state_.currentFilter.isEmpty()) {
    state_.savedFilter = state_.currentFilter;
    ports_.window.offerFilterRestore("Enable file filtering");
  }
  ports_.window.clearFilteringPanel();
  state_.currentFilter.criteria.clear();
}

void KMO_FileListReceiver::requestMetadataAfterChange(const Delivery& d) {
  DualFileInfoList files;
  if (d.flags & kLeftHotfolder)
    files = d.list;
  else if (metadataWanted(d, kSortMetadataChanged))
    files = KMO_ThumbModel::joinDFL(d.needSortMetadata, d.needFilterMetadata);
  else {
    ports_.metadata.clearListQueue();
    return;
  }
  ports_.metadata.decodeFiles(files, kMetadataMask, (d.flags & fc_flags::NewList) ? kQueueNewList : kQueueMetadata);
  int pending = 0;
  if (!state_.currentFilter.isEmpty()) pending |= LW_REFILTER;
  if (state_.sortOrder & kSortMetadataChanged) pending |= LW_RESORT;
  if (pending) state_.pendingWork.fetchAndOrOrdered(pending);
}

void KMO_FileListReceiver::openAfterChange(const Delivery& d) {
  if ((d.flags & kUndoMove) && !d.undoFiles.isEmpty()) {
    log("getFileList/Undo: opening last file " + d.undoFiles.last());
    ports_.road.tryOpenFile(d.undoFiles.last(), d.flags);
  } else if (d.hasRequestedFile()) {
    log("getFileList/open file requested " + d.requestedFile);
    ports_.road.tryOpenFile(d.requestedFile, d.flags);
  } else if ((d.flags & fc_flags::FolderOpened) && ports_.model.rowCount() > 0) {
    const DualFileInfo first = ports_.model.itemAt(0);
    if (first.mainFile.filePath().isEmpty()) {
      log("getFileList/open folder requested, no files in folder");
      return;
    }
    openFirstFile("getFileList/open folder requested, 1st file");
  } else {
    if (d.flags & kAwaited) {
      ports_.road.noRawFilesFound(d.bf, d.noFilesMode);
      ports_.window.singleWindowMode();
    }
    if (d.flags & kFolderReload) ports_.road.reloadCurrentFile();
  }
}
