/*
 * Takes a requested file from the list lookup to the cache exchange. tryOpenFile resolves the path
 * to a main and a paired file, openListedFile posts the opening to the event loop, and
 * openFetchedFile and startOpeningFile then mark the file and send it. The processing lock travels
 * along with the request: a branch that ends without sending must release it, or hand on to one
 * that does. Since parts of the road run after events were processed, closing and openingSerial
 * are read again at those points.
 */
#include "browse/opening/base/kmo_opening_dispatch.h"

#include <QDir>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/base/kmo_log_line.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/road_box.h"
#include "browse/opening/base/road_settings.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_keys.h"

namespace {

// File sizes above which opening shows the busy cursor.
constexpr qint64 kBusyPngBytes = 20971520;
// 40 * 1024 * 1024. The comparison is strict, so a TIFF of exactly this size still opens without
// the busy cursor.
constexpr qint64 kBusyTiffBytes = 41943040;
constexpr qint64 kBusyHeicBytes = 10485760;

// Busy answers of the raw cache that are retried for one open.
constexpr int kCorvidRetries = 20;

}  // namespace

KMO_OpeningDispatch::KMO_OpeningDispatch(KMO_OpeningState& state, const Ports& ports)
    : state_(state), ports_(ports) {}

int KMO_OpeningDispatch::pref(const pref_key_t& key) const {
  return kmo_roadSetting(ports_.settings, key);
}

QString KMO_OpeningDispatch::shownFolder() const {
  return QDir::toNativeSeparators(state_.currentFolder.isEmpty() ? state_.openedFolder
                                                                 : state_.currentFolder);
}

void KMO_OpeningDispatch::warn(const QString& title, const QString& text) {
  ports_.prompt.exec(kmo_roadBox(KMO_MessageBox::Warning, title, text));
}

void KMO_OpeningDispatch::pagingBeep() {
  if (!ports_.ui.filmstripOnScreen() && !ports_.ui.gridViewVisible()) ports_.beep.beep();
}

// Backward is tested first, so flags holding both directions give -1.
int KMO_OpeningDispatch::handOverDirection(KMO_FC_REFRESHFLAGS flags) {
  if (flags & fc_flags::Backward) return -1;
  if (flags & fc_flags::Forward) return 1;
  return 0;
}

KMO_MessageBox KMO_OpeningDispatch::filteredOutBox(const QString& path) {
  KMO_MessageBox box;
  box.icon = KMO_MessageBox::Warning;
  box.title = QStringLiteral("Requested file is filtered out");
  box.text =
      QStringLiteral(
          "You requested opening of file <b>%1</b><p>This file is filtered out by folder filtering, so will "
          "not appear in Grid/Filmstrip")
          .arg(QDir::toNativeSeparators(path));
  // The user can refuse; tryOpenFile then falls through to its lock release.
  box.withCancel = true;
  box.okText = QStringLiteral("Open file");
  box.labelMinWidthW = 45;
  return box;
}

// A hot-folder file in standard selection mode is opened by the filmstrip's
// own activation of its row, unless that row is current already.
bool KMO_OpeningDispatch::selectedInFilmstripInstead(const QString& file, KMO_FC_REFRESHFLAGS flags) {
  // The setting defaults to 1, so without a stored value a hot-folder file takes the ordinary
  // road.
  if (!(flags & fc_flags::Hotfolder) || ports_.settings.intValue(pref_key::KMOOwnSelectionMode, 1) > 0)
    return false;
  const int row = ports_.model.indexOfPath(file);
  if (row < 0 || ports_.model.filmstripCurrentRow() == row) return false;
  // The activation of the row brings an opening of its own, so this request gives up its lock
  // before the row is selected.
  ports_.lock.clearProcessingLocks_ex(true, false, false);
  ports_.model.selectFilmstripRow(row);
  return true;
}

void KMO_OpeningDispatch::tryOpenFile(const QString& file, KMO_FC_REFRESHFLAGS flags) {
  if (selectedInFilmstripInstead(file, flags)) return;
  ports_.log.debug(QStringLiteral("tryOpening ") + file);
  const int dir = handOverDirection(flags);

  // An empty main path is the sign that a lookup found nothing.
  const DualFileInfo shown = ports_.model.fileInfoByPath(file);
  if (!shown.mainFile.filePath().isEmpty()) {
    openListedFile(shown.mainFile.filePath(), shown.pairedFile.filePath(), dir, flags);
    return;
  }
  const DualFileInfo listed = ports_.model.fileDataForPath(file);
  // The question comes up only for a file that the complete list holds and the displayed one does
  // not. A file in neither list ends below without a message.
  if (!listed.mainFile.filePath().isEmpty() && ports_.prompt.exec(filteredOutBox(file))) {
    openListedFile(listed.mainFile.filePath(), listed.pairedFile.filePath(), dir, flags);
    return;
  }
  ports_.lock.clearProcessingLocks_ex(true, false, false);
}

void KMO_OpeningDispatch::openListedFile(const QString& file, const QString& pairedFile, int direction,
                                         unsigned flags) {
  decodeAhead(file, pairedFile, flags);
  // The paths are captured by value because the caller's strings may be gone when the call runs.
  // With posted_ as context object, Qt drops the call if the dispatch is destroyed first, so the
  // captured this is not used afterwards.
  QMetaObject::invokeMethod(
      &posted_,
      [this, file, pairedFile, direction, flags] { openFetchedFile(file, pairedFile, direction, flags); },
      Qt::QueuedConnection);
}

void KMO_OpeningDispatch::openFetchedFile(const QString& file, const QString& pairedFile, int direction,
                                          unsigned flags) {
  ports_.log.debug(KMO_LogLine() << "openFetchedFile received file from fileNameCache:" << file << pairedFile
                                 << direction << flags);
  // The window may have begun closing between posting and delivery.
  if (state_.closing) {
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return;
  }
  // This branch comes before the serial is raised, so merely selecting a file in the grid does not
  // count as a new opening.
  if (!file.isEmpty() && ports_.ui.isGridWithoutRawRead()) {
    gridSelectionOnly(file);
    return;
  }
  if (!file.isEmpty()) {
    // The opening every answer of the caches is measured against from now.
    ++state_.openingSerial;
    state_.fetchedFile = file;
    ports_.thumbs.setFileActivationState(file, 2, false);
    // On 1 startOpeningFile has already released the lock, so only the beep is left to do here.
    if (startOpeningFile(file, pairedFile, direction, flags) == 1) pagingBeep();
    return;
  }
  noFileToOpen(direction);
}

void KMO_OpeningDispatch::decodeAhead(const QString& file, const QString& pairedFile, unsigned flags) {
  if (file.isEmpty() || !state_.cachesRunning || ports_.ui.isGridWithoutRawRead()) return;
  const QFileInfo info(file);
  // An unreadable file is passed over silently here; startOpeningFile runs its own check later and
  // can report it.
  if (info.isFile() && info.isReadable()) ports_.exchange.decodeAhead(info, file, pairedFile, flags);
}

void KMO_OpeningDispatch::decodeStartupFile(const QString& file) {
  const QFileInfo info(file);
  // Unlike decodeAhead, this does not ask for cachesRunning, as it may run before the caches are
  // started.
  if (file.isEmpty() || !info.isFile() || !info.isReadable()) return;
  ports_.exchange.decodeStartupAhead(info, file);
  ports_.log.debug(KMO_LogLine() << "Decode ahead: start-up file" << file);
}

// The grid shows the file without reading its raw data: only the interface
// follows the selection.
void KMO_OpeningDispatch::gridSelectionOnly(const QString& file) {
  const QFileInfo info(file);
  // An unreadable file skips the interface update but still gets activation state 3 and the lock
  // release below.
  if (info.isReadable()) {
    ports_.ui.setCurrentFolder(info.absolutePath());
    ports_.ui.updateStatusBarSelectionStatus(ports_.ui.fileSelected(file));
    ports_.ui.updateStatusBarFilename(false, info.fileName());
    ports_.thumbs.setFileActivationState(file, 3, false);
    // The selected file stands in as currentFile only while the file menu is set up. The former
    // value is put back afterwards because the image on display has not changed.
    const QString shown = state_.currentFile;
    state_.currentFile = file;
    ports_.ui.fileMenuSetupOps(1, state_.currentFile, false, -1, 0);
    state_.currentFile = shown;
    ports_.ui.setXMPFromGrid();
  }
  ports_.thumbs.setFileActivationState(file, 3, false);
  if (!ports_.ui.histogramDisabled()) ports_.ui.disableHistogram(true);
  ports_.lock.clearProcessingLocks_ex(true, false, false);
  // currentFile is the displayed file again at this point; the thumbnail selection supplies the
  // name only when no file is displayed.
  const QString name =
      state_.currentFile.isEmpty() ? ports_.thumbs.selectedFileName(false) : state_.currentFile;
  ports_.ui.updateExif(name, QString());
}

void KMO_OpeningDispatch::showFoldersPanelIfWanted() {
  if (pref(pref_key::DisableFoldersOnStart) < 1 && pref(pref_key::OpenFoldersIfNoFilePassed) > 0)
    ports_.ui.showFoldersPanel();
}

// No next or previous file, or no file at all in the folder.
void KMO_OpeningDispatch::noFileToOpen(int direction) {
  ports_.thumbs.setFileActivationState(QString(), 0, false);
  ports_.log.debug(KMO_LogLine() << "No next/prev file, clearing paging queue");
  ports_.lock.clearProcessingLocks_ex(true, false, false);
  // With rows in the list, paging has merely run past an end, so the current image stays.
  // Directions 1 and -1 beep, while 0, -2 and -3 end silently.
  if (ports_.thumbs.rowCount() > 0) {
    if (direction >= 1 || direction == -1) pagingBeep();
    return;
  }
  pagingBeep();
  // -3 marks the start-up file: the folders panel may be offered there instead of a warning.
  if (direction != -3) {
    warn(QStringLiteral("No files in current folder"),
         QStringLiteral(
             "No files in current folder %1.<p>Possibly, files are  filtered out or moved by external "
             "process")
             .arg(shownFolder()));
  } else {
    showFoldersPanelIfWanted();
  }
  ports_.ui.clearMainProcessorData();
  ports_.ui.noFile(0, false);
}

bool KMO_OpeningDispatch::needsBusyCursor(const QFileInfo& file) {
  const qint64 size = file.size();
  if (file_type_detector::isPNG(file)) return size > kBusyPngBytes;
  if (file_type_detector::isTIForTIFF(file)) return size > kBusyTiffBytes;
  if (file_type_detector::isHEIC(file)) return size > kBusyHeicBytes;
  // Other kinds, raw files among them, get no busy cursor whatever their size.
  return false;
}

int KMO_OpeningDispatch::startOpeningFile(const QString& file, const QString& pairedFile, int direction,
                                          unsigned flags) {
  ports_.log.debug(KMO_LogLine() << "startOpeningFile got" << file << pairedFile << direction);
  if (!state_.cachesRunning) {
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return 1;
  }
  const QFileInfo info(file);
  ports_.log.debug(KMO_LogLine() << "startOpeningFile got fileinfo");
  // Only an opening without direction is refused here; with any other direction the file goes on
  // to the exchange unchecked.
  if (direction == 0 && (!info.exists() || !info.isReadable())) {
    ports_.ui.unsupportedImage(QStringLiteral("<b>%1</b>: cannot open file.").arg(info.fileName()),
                               info.fileName());
    ports_.ui.updateStatusBarSelectionStatus(false);
    ports_.ui.updateStatusBarFilename(true, QString());
    ports_.ui.setWBSB(true);
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return 1;
  }
  ports_.log.debug(KMO_LogLine() << "startOpeningFile checked fileinfo");
  // The decode runs while the dimming and the mark are painted.
  const bool loneRaw = ports_.exchange.decodeAhead(info, file, pairedFile, flags);
  if (pref(pref_key::DimPanelsOnSwitchingFiles) > 0) {
    ports_.ui.dimInformationPanels();
    ports_.log.debug(KMO_LogLine() << "startOpeningFile dimmed gui");
  }
  ports_.log.debug(KMO_LogLine() << "startOpeningFile called, pinging Corvid Cache:" << file << pairedFile
                                 << direction);
  // A visible grid with GridRawHandling at 0 leaves the cursor alone.
  if ((!ports_.ui.gridViewVisible() || pref(pref_key::GridRawHandling) > 0) && needsBusyCursor(info))
    ports_.cursor.tempChangeCursor(Qt::WaitCursor);
  // The mark and the dimming are painted before the request is sent; a
  // decode of the file that ends meanwhile may have its processing started
  // while they are.
  ports_.thumbs.setFileActivationState(file, 2, false);
  // The name is set for the length of this one event pass, so that handlers running inside it can
  // recognise the file; it is cleared before the request is sent.
  if (loneRaw) state_.decodingWhilePainted = file;
  ports_.events.processEvents(1);
  state_.decodingWhilePainted.clear();
  ports_.exchange.send(info, file, pairedFile, direction, flags);
  return 0;
}

void KMO_OpeningDispatch::retryCorvid(const QString& file, const QString& pairedFile, int direction) {
  if (state_.closing) {
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return;
  }
  // The old count is compared: answers 1 to 20 see 0 to 19 and are repeated, the 21st sees 20,
  // gives up and sets the count back to 0.
  const int answered = state_.corvidRetryCount++;
  if (answered >= kCorvidRetries) {
    ports_.log.debug(KMO_LogLine() << "Corvid retry count =" << state_.corvidRetryCount
                                   << "clear kb queue, release processing mutex and beep");
    ports_.beep.beep();
    state_.corvidRetryCount = 0;
    ports_.lock.clearProcessingLocks_ex(true, false, false);
    return;
  }
  ports_.log.debug(KMO_LogLine() << "Corvid signaled, it is busy, waiting for 50ms" << file << pairedFile
                                 << direction);
  // Pending events are handled between two requests, so the interface keeps reacting while the raw
  // cache is busy.
  ports_.events.processAllEvents(100);
  // The busy answer carries no request flags, so the repeat has none.
  ports_.caches.openRawFile(file, pairedFile, direction,
                            ports_.exchange.rawPreviewLimit(!pairedFile.isEmpty()), 0);
}

void KMO_OpeningDispatch::noRawFilesFound(const QString& folder, int mode) {
  ports_.log.debug(KMO_LogLine() << "noRawFilesFound" << folder << mode);
  if (state_.closing) {
    // Both releases in this method pass false as first argument, where the other methods of this
    // class pass true.
    ports_.lock.clearProcessingLocks_ex(false, false, false);
    return;
  }
  // The two masks are independent: mode 0x01 only shows the box, 0x02 only sets the folder, and
  // 0x83 does both.
  if (mode & 0x81) {
    // Taken before the box because openFetchedFile can run while it is up. If the serial goes from
    // 7 to 8 meanwhile, the method returns without touching the lock, which now belongs to the
    // newer opening.
    const quint64 serial = state_.openingSerial;
    ports_.prompt.exec(
        kmo_roadBox(KMO_MessageBox::Information, QStringLiteral("Folder open error"),
                    QStringLiteral("Cannot find RAW/JPEG files in folder <b>%1</b>").arg(folder)));
    // An opening started while the box was up holds the lock and decides
    // the folder shown.
    if (state_.openingSerial != serial) return;
  }
  ports_.lock.clearProcessingLocks_ex(false, false, false);
  if (mode & 0x102) {
    showFoldersPanelIfWanted();
    ports_.ui.setCurrentFolder(folder);
  }
}

void KMO_OpeningDispatch::filteredFileNotFetched(const QString& file) {
  // The lock is released before the warning, so it is not held while the user reads the box.
  ports_.lock.clearProcessingLocks_ex(true, false, false);
  ports_.thumbs.setFileActivationState(QString(), 0, false);
  if (!file.isEmpty()) {
    warn(QStringLiteral("Selected file filtered out"),
         QStringLiteral(
             "Selected file<p><b>%1</b><p>could not be opened because it filtered out by rating/label "
             "filtering.")
             .arg(QDir::toNativeSeparators(file)));
  } else {
    warn(
        QStringLiteral("All files are filtered out"),
        QStringLiteral("Could not open file, because all files in folder %1 are filtered out by rating/label "
                       "filtering.")
            .arg(shownFolder()));
  }
  ports_.ui.clearMainProcessorData();
  // The row count is passed because the list may still hold files here, whereas noFileToOpen
  // reaches its call with an empty list and passes 0.
  ports_.ui.noFile(ports_.thumbs.rowCount(), false);
}
