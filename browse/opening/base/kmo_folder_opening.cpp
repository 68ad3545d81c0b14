/*
 * Turns a folder path into a query to the file-name cache, whose later delivery fills the list.
 * Two methods reach the cache, openDroppedFolder for opening a folder as a whole and
 * openThumbnailFolderForPossibleUndo for browsing it; the other entries choose options, ask
 * questions or limit the folder tree around them. Both wait for the processing lock before
 * emptying the model, and record the folder in the shared opening state before they query. The
 * lock stays taken for the delivery, so a path that takes it and then sends no query has to
 * release it itself.
 */
#include "browse/opening/base/kmo_folder_opening.h"

#include <QDir>
#include <QFileInfo>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "browse/opening/base/folder_window_port.h"
#include "browse/opening/base/kmo_browse_mode_port.h"
#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_grid_switch_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/opening_window_rules.h"
#include "vocab/pref_keys.h"

KMO_FolderOpening::KMO_FolderOpening(KMO_OpeningState& opening, const KMO_FileListState& list,
                                     KMO_ProcessingLock& lock, const Ports& ports)
    : opening_(opening), list_(list), lock_(lock), ports_(ports) {}

// The question about leaving a browse mode comes first, so a refusal leaves hotfolder, slideshow
// and caches untouched. Everything that empties or replaces the shown list waits until the path
// has proved to be a folder.
void KMO_FolderOpening::openDroppedFolder(const QString& f, int opts) {
  if ((opts & FO_ASK_LEAVE_MODE) && !mayLeaveBrowseMode(f)) return;
  ports_.browse.turnHotfolderOff(true);
  ports_.browse.turnSlideshowOff(true);
  opening_.somethingOpened = true;
  if (!f.isEmpty()) ports_.caches.setMDFetcherThreads(f);
  ports_.caches.startAllCaches();
  lock_.clearPager();
  lock_.waitForProcessing(199, 30, "openDroppedFolder: waiting for processing mutex", false, false);
  if (opts & FO_RAISE) opening_rules::raiseOnDrop(ports_.settings, ports_.window);

  if (!QFileInfo(f).isDir()) {
    // No query follows on this path, so the lock is released here, and before the box runs, so
    // that it is not held while the user reads the message.
    lock_.clearProcessingLocks_ex(false, false, false);
    KMO_MessageBox box;
    box.icon = KMO_MessageBox::Warning;
    box.title = "Folder open error";
    box.text =
        QStringLiteral("Could not open folder %1: folder not exists or not a folder").arg(QDir::toNativeSeparators(f));
    ports_.prompt.exec(box);
    return;
  }
  // Any opening still under way is overtaken by this one.
  ++opening_.openingSerial;
  ports_.folders.installFolderMonitor(f);
  ports_.model.clearFiles();
  opening_rules::pauseThumbnailFetcher(ports_.settings, ports_.grid, ports_.caches, ports_.log);
  opening_.openStartTime = ports_.clock.nowUs();
  takeOpenedFolder(f);
  ports_.window.currentFolderChanged(opening_.openedFolder);
  ports_.fileCache.filecache_openFolder(f, opts);
}

void KMO_FolderOpening::openStartupFolder(const QString& f) {
  openDroppedFolder(f, FO_STARTUP);
}

void KMO_FolderOpening::openRecentFolder(const QString& f) {
  openDroppedFolder(f, FO_REPORT_NO_FILES | FO_ASK_LEAVE_MODE);
}

void KMO_FolderOpening::openRequestedFolder(const QString& f) {
  openDroppedFolder(f, FO_REPORT_NO_FILES | FO_RAISE | FO_ASK_LEAVE_MODE);
}

void KMO_FolderOpening::openFolder() {
  // The dialog starts in the current folder, else the opened one, else the process directory; the
  // setting can then replace that choice.
  QString start = !opening_.currentFolder.isEmpty()  ? opening_.currentFolder
                  : !opening_.openedFolder.isEmpty() ? opening_.openedFolder
                                                     : QDir::currentPath();
  const int mode = setting(pref_key::OpenFolderOptions, 0);
  if (mode == 1 && QFileInfo(start).isDir()) {
    // cleanPath drops a trailing slash first. "/photos/june/" becomes "/photos/june" and path()
    // then gives "/photos"; with the slash left on, path() would give "/photos/june" itself.
    start = QFileInfo(QDir::cleanPath(start)).path();
  } else if (mode == 2) {
    const QString fixed = ports_.settings.stringValue(pref_key::OpenFolderFolder);
    if (!fixed.isEmpty()) start = fixed;
  }
  const QString answer = ports_.prompt.getExistingDirectory("Open Folder with raw files", start);
  // A cancelled dialog returns an empty string and changes nothing. 0x29 contains
  // FO_REPORT_NO_FILES but not FO_ASK_LEAVE_MODE, so this way in asks no browse-mode question.
  if (!answer.isEmpty()) openDroppedFolder(answer, 0x29);
}

void KMO_FolderOpening::openThumbnailFolder(const QString& path, KMO_FolderOrigin origin) {
  if (!mayLeaveBrowseMode(path)) return;
  ports_.browse.turnHotfolderOff(true);
  ports_.browse.turnSlideshowOff(true);
  openThumbnailFolderForPossibleUndo(path, false);
  // Runs even when the call above returned early because the folder is already shown, so a click
  // with a modifier key on that folder still limits the tree.
  limitToSomeFolder(path, origin);
}

void KMO_FolderOpening::openThumbnailFolder_nowarn(const QString& path, KMO_FolderOrigin origin) {
  openThumbnailFolderForPossibleUndo(path, false);
  limitToSomeFolder(path, origin);
}

void KMO_FolderOpening::openThumbnailFolderForPossibleUndo(const QString& path, bool forUndo) {
  if (!ports_.folders.initialised() || !QFileInfo(path).isDir()) return;
  if (setting(pref_key::GridFolderBrowse, 1) > 0) ports_.grid.switchGrid(true, false);
  // The folder already shown is not asked for again. A subfolder or fixed
  // list shows files of many folders: its current file's folder is asked
  // for, and the folder's own list replaces the spanning one.
  const browsingMode_t mode = ports_.browse.browsingMode();
  const bool spanningList = mode == BrowseSubfolders || mode == BrowseFixedList;
  // Either name may be the one in use: currentFolder is empty after a folder was only browsed,
  // while openedFolder still names it.
  if (!spanningList && (path.compare(opening_.currentFolder, Qt::CaseInsensitive) == 0 ||
                        path.compare(opening_.openedFolder, Qt::CaseInsensitive) == 0))
    return;

  // Judged before the shown list is emptied, which names no folder.
  const bool noDelivery = !forUndo && cacheListsFolder(path);
  ports_.folders.clearImage();
  ports_.folders.installFolderMonitor(path);
  opening_.currentFolder.clear();
  opening_.prefetchStreak = 0;
  lock_.clearPager();
  // Without the lock the request ends here, before the model and the displayed list are emptied.
  if (!lock_.waitForProcessing(199, 30, "openThumbnailFolderForUndo: waiting for processing mutex", false, false))
    return;

  ports_.model.clearFiles();
  ports_.folders.emptyDisplayedList();
  if (!path.isEmpty()) ports_.caches.setMDFetcherThreads(path);
  ports_.caches.startAllCaches();
  opening_.openStartTime = ports_.clock.nowUs();
  // Has to come before takeOpenedFolder, which makes the two paths equal. For an ordinary list the
  // early return above has already ruled equality out, so the test matters when a spanning list is
  // left for the folder last opened.
  if (opening_.openedFolder.compare(path, Qt::CaseInsensitive) != 0) ports_.folders.selectFolderInTree(path);
  takeOpenedFolder(path);
  ports_.folders.updateStatusBarFoldername(path);
  ports_.folders.clearUndoIfNeeded(opening_.openedFolder);
  ports_.window.currentFolderChanged(opening_.openedFolder);

  // An undo is tested first and sends its query even for a folder the cache already lists, because
  // noDelivery is false whenever forUndo is set.
  if (forUndo) {
    ports_.fileCache.filecache_queryFolderForUndo(path);
  } else if (noDelivery) {
    // The cache answers a query for the folder it lists with nothing, so
    // nobody would release the lock taken for it.
    ports_.log.debug("openThumbnailFolder: folder already listed, releasing processing lock " + path);
    lock_.clearProcessingLocks_ex(false, false, false);
  } else {
    ports_.fileCache.filecache_queryFolder(path);
  }
}

void KMO_FolderOpening::openThumbnailFolderAndFile(const QString& path, KMO_FolderOrigin origin) {
  if (!ports_.folders.initialised()) return;
  // Only currentFolder is compared. A folder that was merely browsed has left it empty, so it is
  // opened as a whole here even though its list is already on screen.
  if (path.compare(opening_.currentFolder, Qt::CaseInsensitive) != 0) {
    ports_.folders.installFolderMonitor(path);
    ports_.folders.clearImage();
    ports_.grid.switchGrid(false, true);
    openDroppedFolder(path, 0x20);
  }
  limitToSomeFolder(path, origin);
}

void KMO_FolderOpening::sameFavoriteClicked(const QString& path) {
  limitToSomeFolder(path, KMO_FolderOrigin::FolderPanel);
}

void KMO_FolderOpening::limitToSomeFolder(const QString& path, KMO_FolderOrigin origin) {
  if (origin != KMO_FolderOrigin::FolderPanel || !ports_.folders.hasFolderTree()) return;
  const QFileInfo info(path);
  if (!info.isDir() || !info.isReadable()) return;

  // Masking leaves just Shift and Ctrl, so another modifier held at the same time does not spoil
  // the exact comparisons below. Shift alone matches neither and does nothing.
  const Qt::KeyboardModifiers keys = ports_.folders.keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  QString parent;
  if (keys == Qt::ControlModifier) {
    if (ports_.folders.treeIndexOf(path, parent)) ports_.folders.restrictFoldersTree(path);
  } else if (keys == (Qt::ShiftModifier | Qt::ControlModifier)) {
    // A folder found in the tree without a parent is used itself as the limit.
    if (ports_.folders.treeIndexOf(path, parent)) ports_.folders.restrictFoldersTree(parent.isEmpty() ? path : parent);
  }
}

// The ordinary folder mode returns true without a question. On refusal the selection goes back to
// the folder in use, because the click may already have moved it.
bool KMO_FolderOpening::mayLeaveBrowseMode(const QString& path) {
  const browsingMode_t mode = ports_.browse.browsingMode();
  if (mode == BrowseFolder) return true;
  if (ports_.browse.allowSwitchToNormalModeByFile(path, false, mode == BrowseSubfolders || mode == BrowseFixedList))
    return true;
  const QString folder = opening_.currentFolder.isEmpty() ? opening_.openedFolder : opening_.currentFolder;
  if (!folder.isEmpty()) ports_.window.setCurrentFolder(folder);
  return false;
}

void KMO_FolderOpening::takeOpenedFolder(const QString& path) {
  opening_.openedFolder = path;
  ports_.window.setProcessCurrentDir(path);
  if (!opening_.openedFolder.isEmpty()) ports_.folders.refreshFolderInTree(opening_.openedFolder);
}

// Both sides are made absolute, so a relative and an absolute spelling of one folder match. An
// empty listedFolder answers false, which lets the query go out.
bool KMO_FolderOpening::cacheListsFolder(const QString& path) const {
  return !list_.listedFolder.isEmpty() &&
         QFileInfo(path).absoluteFilePath() == QFileInfo(list_.listedFolder).absoluteFilePath();
}

int KMO_FolderOpening::setting(const pref_key_t& key, int fallback) const {
  return ports_.settings.intValue(key, fallback);
}
