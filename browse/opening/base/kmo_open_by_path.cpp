/*
 * Turns each way of asking for a file by its path into one call of open(), which differs between
 * callers only in direction and flags. open() lets a request end early (paged to, a file list, a
 * mode kept, an extension refused) before anything of the current opening is disturbed. A request
 * that passes these gates readies the window, takes the processing lock unless the caller holds
 * it, raises the opening serial, follows the folder and asks the file name cache. The cache either
 * answers at once, and the file goes straight to the hand-over, or takes the request on itself.
 */
#include "browse/opening/base/kmo_open_by_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "browse/opening/base/kmo_browse_mode_port.h"
#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_extension_tables_port.h"
#include "browse/opening/base/kmo_grid_switch_port.h"
#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_paging_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_prompt_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/kmo_try_open_port.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/base/opening_window_rules.h"

using F = KMO_OpenFlags;

KMO_OpenByPath::KMO_OpenByPath(const Ports& ports) : p_(ports) {}

// The suffix is the part after the last dot, so "a.b.xyz" is reported as ".XYZ". One argument
// fills both places of %2.
KMO_MessageBox KMO_OpenByPath::unknownExtensionBox(const QString& path) {
  const QFileInfo info(path);
  KMO_MessageBox box;
  box.icon = KMO_MessageBox::Warning;
  box.title = QStringLiteral("Cannot open file %1: unknown extension/file type").arg(info.fileName());
  box.text = QStringLiteral(
                 "File <b>%1</b> cannot be open, because extension <b>.%2</b> is unknown to <b><font "
                 "color=#000080>Kelmora</font></b><p>If you're sure that this file type is supported, please add "
                 "<b>*.%2</b> to<br/><b>Additional file extensions</b> list in <br/><b>Preferences - Additional "
                 "RAW extensions</b>")
                 .arg(info.fileName(), info.suffix().toUpper());
  return box;
}

KMO_MessageBox KMO_OpenByPath::permissionDeniedBox(const QString& path) {
  KMO_MessageBox box;
  box.icon = KMO_MessageBox::Information;
  box.title = QStringLiteral("Incorrect file permissions");
  box.text = QStringLiteral("%1: cannot open file, permissions denied").arg(path);
  return box;
}

// A request that ends here hands back the lock its caller passed on; a
// caller that did not hold it had not taken it yet.
void KMO_OpenByPath::dropRequest(KMO_OpenFlags flags) {
  if (has(flags, F::LockHeld)) p_.lock.clearProcessingLocks_ex(true, false, false);
}

// True ends the request: paging to the row replaces the whole opening, so none of the later steps
// of open() run. A file without a row in the list gives false and is opened by its path.
bool KMO_OpenByPath::localDropPaged(const QString& f, int dir) {
  const int row = p_.model.indexOfPath(f);
  if (row < 0) {
    p_.log.debug(KMO_LogLine() << "Local file drop but not in index, continuing usual way:" << f);
    return false;
  }
  p_.log.debug(KMO_LogLine() << "Local file drop:" << f << "index=" << row);
  p_.paging.goToFileByIndex(row, dir);
  return true;
}

// Leaves a special browse mode as the flags ask; false when the user
// refused to leave it (the current folder is then selected again).
bool KMO_OpenByPath::leaveSpecialMode(const QString& f, KMO_OpenFlags flags, bool& modeLeft) {
  const browsingMode_t mode = p_.browse.browsingMode();
  if (has(flags, F::AskLeaveMode) && mode != BrowseFolder) {
    const bool subfolderLike = mode == BrowseSubfolders || mode == BrowseFixedList;
    if (!p_.browse.allowSwitchToNormalModeByFile(f, true, subfolderLike)) {
      // The selected folder may be unset; the folder of the last opened file then stands in, and
      // with neither known the selection is left alone.
      const QString folder = p_.state.currentFolder.isEmpty() ? p_.state.openedFolder : p_.state.currentFolder;
      if (!folder.isEmpty()) p_.window.setCurrentFolder(folder);
      return false;
    }
    p_.browse.turnHotfolderOff(true);
    p_.browse.turnSlideshowOff(true);
    // Carried through open() into the cache request word, so that the cache learns of the mode
    // change.
    modeLeft = true;
  }
  // The mode is asked for anew, as the block above may have changed it since `mode` was read.
  if (has(flags, F::LeaveMode) && p_.browse.browsingMode() != BrowseFolder) {
    p_.browse.turnHotfolderOff(true);
    p_.browse.turnSlideshowOff(true);
    p_.log.debug(KMO_LogLine() << "openDropped file: forcing filename cache pass-through for" << f);
    modeLeft = true;
  }
  return true;
}

// An unknown extension: the start-up file shows its folder, any other
// request a warning.
bool KMO_OpenByPath::refusedExtension(const QString& f, int dir) {
  const QFileInfo info(f);
  // Compared in lower case on both sides, so "A.TIF" is looked up as "tif".
  if (p_.extensions.buildFileExtData().fullSetLower().contains(info.suffix().toLower())) return false;
  // -3 is the direction openStartupFile passes; a box is not shown for it.
  if (dir == -3) {
    p_.window.showFolderPanel();
    p_.window.setCurrentFolder(info.dir().absolutePath());
  } else {
    p_.prompt.exec(unknownExtensionBox(f));
  }
  return true;
}

// Has to run before followFolder: that one overwrites openedFolder, and the comparison here would
// then never see a change of folder.
void KMO_OpenByPath::prepareWindow(const QString& f, KMO_OpenFlags flags) {
  if (has(flags, F::LeaveGrid) && p_.grid.gridShown()) p_.grid.switchGrid(false, true);
  if (has(flags, F::Raise)) opening_rules::raiseOnDrop(p_.settings, p_.window);
  if (!f.isEmpty() && QFileInfo(f).path() != p_.state.openedFolder) p_.caches.setMDFetcherThreads(f);
  p_.caches.startAllCaches();
}

// The lock is waited for but its answer not examined: after the wait the
// opening goes on either way (a holder past 10 s has been passed by force).
void KMO_OpenByPath::takeLockAndPauseFetcher(KMO_OpenFlags flags) {
  // A caller that passes LockHeld took the lock beforehand; waiting here would mean waiting for
  // its own lock.
  if (!has(flags, F::LockHeld)) {
    p_.lock.clearPager();
    p_.lock.waitForProcessing(199, 30, QStringLiteral("openDroppedFile: waiting for processing mutex"), false,
                              false);
  }
  if (has(flags, F::ClearThumbQueue)) p_.model.clearFiles();
  opening_rules::pauseThumbnailFetcher(p_.settings, p_.grid, p_.caches, p_.log);
}

// The folders are compared as text, so another spelling of the same folder counts as a change.
// openedFolder is set before the window is told, so whatever reads it during the notice finds the
// new folder.
void KMO_OpenByPath::followFolder(const QString& f) {
  const QString folder = QFileInfo(f).path();
  if (folder == p_.state.openedFolder) return;
  p_.state.openedFolder = folder;
  p_.window.setProcessCurrentDir(folder);
  p_.window.currentFolderChanged(p_.state.openedFolder);
}

void KMO_OpenByPath::askCache(const QString& f, int dir, KMO_OpenFlags flags, bool modeLeft) {
  const unsigned cf = open_flags::cacheRequestWord(flags, modeLeft);
  const int d = open_flags::cacheDirection(dir);
  // A redecode skips the fast lookup and goes the full way with its own request bit added. Any
  // other request tries the lookup first, and falls through to the same full call when the answer
  // lacks FastPath.
  if (!has(flags, F::Redecode)) {
    const KMO_FC_REFRESHFLAGS r = p_.fileCache.fastLookup(f, d, cf);
    if (r & fc_flags::FastPath) {
      p_.log.debug(KMO_LogLine() << "Fast lookup in file cache succeeded for file" << f);
      // The lookup's answer goes along as the request's flags, in place of `cf`.
      p_.handOver.tryOpenFile(f, r);
      return;
    }
  }
  p_.fileCache.filecache_openKnownFile(f, d,
                                       cf | (has(flags, F::Redecode) ? open_flags::RedecodeRequest : 0u));
}

void KMO_OpenByPath::open(const QString& f, int dir, KMO_OpenFlags flags) {
  if (has(flags, F::LocalDrop) && localDropPaged(f, dir)) return;
  // File lists are recognised before the mode and extension checks, as they open through the
  // browse mode and not as an image. This table is matched in upper case, unlike the one in
  // refusedExtension.
  if (p_.extensions.buildFileExtData().fileListExt.contains(QFileInfo(f).suffix().toUpper())) {
    dropRequest(flags);
    p_.browse.openStaticFilelist(f, true);
    return;
  }
  bool modeLeft = false;
  if (!leaveSpecialMode(f, flags, modeLeft)) {
    dropRequest(flags);
    return;
  }
  p_.log.debug(KMO_LogLine() << "openFile call params:" << f << unsigned(flags));
  p_.state.somethingOpened = true;
  if (has(flags, F::CheckExtension) && refusedExtension(f, dir)) {
    dropRequest(flags);
    return;
  }
  prepareWindow(f, flags);
  takeLockAndPauseFetcher(flags);
  // Any opening still under way (one waiting behind a box, say) is
  // overtaken by this one.
  ++p_.state.openingSerial;
  // Taken after the wait for the lock, so the opening time counted from here leaves that wait out.
  p_.state.openStartTime = p_.clock.nowUs();
  p_.log.debug(KMO_LogLine() << "Invoking open" << f);
  followFolder(f);
  askCache(f, dir, flags, modeLeft);
}

void KMO_OpenByPath::openRequested(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, 0, F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid | F::Raise | F::AskLeaveMode);
}

// Only a drop from inside the program may be answered by paging to the file's row.
void KMO_OpenByPath::openDroppedOnView(const QString& f, bool fromInside) {
  p_.state.requestedSinceStart = true;
  const F flags = F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid | F::Raise | F::AskLeaveMode;
  open(f, 0, fromInside ? flags | F::LocalDrop : flags);
}

// Without AskLeaveMode or LeaveMode, a special browse mode stays on; the window is not raised
// either.
void KMO_OpenByPath::openDroppedOnPanel(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, 0, F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid);
}

void KMO_OpenByPath::openStartupFile(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, -3, F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid);
}

void KMO_OpenByPath::openRecent(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, 0, F::CheckExtension | F::LeaveGrid | F::AskLeaveMode);
}

void KMO_OpenByPath::openPlain(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, 0, F::None);
}

void KMO_OpenByPath::reopenClearingQueue(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, 0, F::ClearThumbQueue);
}

void KMO_OpenByPath::openGridFile(const QString& f) {
  p_.state.requestedSinceStart = true;
  open(f, 0, F::LeaveGrid);
}

// The caller must hold the processing lock; open() passes it on, or hands it back when the request
// ends early.
void KMO_OpenByPath::openRowFile(const QString& f, int dir) {
  p_.state.requestedSinceStart = true;
  open(f, dir, F::LockHeld);
}

// Paging needs the lock held as well, but leaves requestedSinceStart untouched.
void KMO_OpenByPath::pageToRowFile(const QString& f, int dir) {
  open(f, dir, F::LockHeld | F::IndexStep);
}

void KMO_OpenByPath::openCopiedFile(const QString& f, bool requestedIndex, bool pendingPreset) {
  p_.state.requestedSinceStart = true;
  F flags = F::ClearThumbQueue;
  if (requestedIndex) flags |= F::RequestedIndex;
  if (pendingPreset) flags |= F::PendingPreset;
  open(f, 0, flags);
}

// Comes without the lock, so open() waits for it, whereas reopenGridFile expects its caller to
// hold it.
void KMO_OpenByPath::reloadFile(const QString& f, bool redecode) {
  open(f, 0, redecode ? F::Reload | F::Redecode : F::Reload);
}

void KMO_OpenByPath::reopenGridFile(const QString& f, bool redecode) {
  open(f, 0, redecode ? F::LockHeld | F::Redecode : F::LockHeld);
}

void KMO_OpenByPath::openFile() {
  const QStringList patterns = p_.extensions.buildFileExtData().fullList();
  // Qt reads the patterns between the parentheses, separated by blanks.
  const QString filter = QStringLiteral("Raw and JPEG/TIFF/PNG files(%1)").arg(patterns.join(QLatin1Char(' ')));
  p_.log.debug(QStringLiteral("starting getOpenFilename() dialog"));
  QString start = p_.state.currentFolder;
  if (start.isEmpty()) start = p_.state.openedFolder;
  if (start.isEmpty()) start = QDir::currentPath();
  const QString path =
      p_.prompt.getOpenFileName(QCoreApplication::translate("KMO_MainWindow", "Open Raw File"), start, filter);
  p_.log.debug(KMO_LogLine() << "getOpenFilename() result:" << path);
  // The dialog gives an empty path when the user cancels it.
  if (path.isEmpty()) return;
  if (QFileInfo(path).isReadable())
    open(path, 0, F::ClearThumbQueue | F::CheckExtension | F::LeaveGrid | F::LeaveMode);
  else
    p_.prompt.exec(permissionDeniedBox(path));
}
