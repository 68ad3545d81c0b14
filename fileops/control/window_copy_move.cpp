/*
 * Does the window's share of copying, moving and undoing a move: it finds the thumbnail rows to
 * work on, asks the questions, shows progress, and brings caches, list and undo state up to date
 * afterwards. Questions raised during a run pass through boxes(), which answers with this object's
 * own dialogs or with a replacement set. The thumbnail model is fetched anew by the methods that
 * need it, and without one they return an empty or negative answer. A run opens the progress
 * dialog before it reports values, and the progress calls do nothing while no dialog exists.
 */
#include "fileops/control/window_copy_move.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>

#include <cstdlib>

#include "app/base/folder_names.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "fileops/base/group_transfer.h"
#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/base/overwrite_question_rules.h"
#include "fileops/control/copy_move_commands.h"
#include "fileops/control/fileops_boxes.h"
#include "fileops/control/undo_commands.h"
#include "fileops/control/window_model_rows.h"
#include "fileops/kmo_ask_file_overwrite.h"
#include "fileops/kmo_move_warning.h"
#include "folders/file_dialogs.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/prefs_dialog_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/file_attributes.h"
#include "vocab/kmo_file_io.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/kmo_window_filter_host.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_sidecar_naming.h"

namespace {

// Whether the list that comes back after an undone move must be filtered
// again: a filter on anything but the file state is in force.
bool filterNeedsRefilterAfterUndo(const filterSettings& filter) {
  // An entry 1 on its own gives false, as does an empty filter. Entries 1 and 2 together give true
  // by their number, and a single entry 2 gives true because it is not 1.
  return filter.criteria.size() > 1 || (filter.criteria.size() == 1 && !filter.criteria.contains(1));
}

}  // namespace

KMO_WindowCopyMove::KMO_WindowCopyMove(const kmo_fileops_parts_t& window, kmo_image_service& images,
                                       KMO_UndoCommands& undo, KMO_CopyMoveCommands& commands)
    : window_(window), images_(images), undo_(undo), commands_(commands) {}

KMO_CopyMoveBoxes& KMO_WindowCopyMove::boxes() {
  // This object is itself the default set of boxes. A replacement is not owned, so it must stay
  // alive until setBoxes gets null or another set.
  return boxes_ ? *boxes_ : *this;
}

void KMO_WindowCopyMove::setBoxes(KMO_CopyMoveBoxes* boxes) {
  boxes_ = boxes;
}

bool KMO_WindowCopyMove::askBox(kmo_cm_box kind, const QString& title, const QString& text) {
  if (kind == kmo_cm_box::SameFolder) {
    return QMessageBox::warning(&window_.window, title, text, QMessageBox::Ok) == QMessageBox::Ok;
  }
  // Ok and Cancel serve the kinds not named below. A kind with its own buttons must still use Ok
  // or Ignore for going on, since the return value accepts only these two as a yes.
  QMessageBox::StandardButtons buttons = QMessageBox::Ok | QMessageBox::Cancel;
  if (kind == kmo_cm_box::Declined) buttons = QMessageBox::Ok;
  if (kind == kmo_cm_box::CopyError) buttons = QMessageBox::Ignore | QMessageBox::Cancel;
  KMO_MoveWarning box(title, text, buttons, &window_.window);
  if (kind == kmo_cm_box::Locked) {
    // Locked keeps the Ok and Cancel pair from above, so button() finds the Ok button; without Ok
    // in the set it would return null. Cancel is the default, so pressing Enter does not override
    // the lock.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Continue anyway"));
    box.setDefaultButton(QMessageBox::Cancel);
  }
  styleFileOpsBox(window_, &box);
  const int result = box.exec();
  return result == QMessageBox::Ok || result == QMessageBox::Ignore;
}

unsigned KMO_WindowCopyMove::askOverwriteBox(const QString& fileName, const QString& folder, int conflicts,
                                             unsigned flags) {
  KMO_AskFileOverwrite box(fileName, folder, conflicts, flags, &window_.window);
  styleFileOpsBox(window_, &box);
  // The dialog's result code is the answer itself, handed on unchanged, so a caller must not
  // compare it with Ok or Cancel as for askBox.
  return unsigned(box.exec());
}

kmo_undo_failure_answer KMO_WindowCopyMove::askFailureBox(const QString& title, const QString& text,
                                                          const QString& stopText) {
  return askUndoFailure(window_, title, text, stopText);
}

void KMO_WindowCopyMove::warnBox(const QString& title, const QString& text, bool styled) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &window_.window);
  if (styled) styleFileOpsBox(window_, &box);
  box.exec();
}

QString KMO_WindowCopyMove::askSubfolderName(const QString& verb, int count, const QString& name) {
  KMO_subfolderDialog* dialog = window_.late.subfolderDialog();
  // Without a dialog the answer is an empty name, and nothing is shown.
  if (!dialog) return QString();
  dialog->setParams(verb, count, name);
  dialog->applyStyles(window_.style.infoStyleTable, window_.late.prefsService()->realDialogFont());
  return dialog->runme(&window_.window);
}

QString KMO_WindowCopyMove::askFolder(const QString& title, const QString& start) {
  return chooseFolder(&window_.window, title, start, QFileDialog::ShowDirsOnly);
}

void KMO_WindowCopyMove::showSummary(const QString& title, const QString& text, int labelWidthChars) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &window_.window);
  // Qt gives the text label of a message box this internal object name. If no label is found, the
  // box simply keeps its normal width. The width is counted in capital W: 40 characters at 12
  // pixels each make at least 480 pixels.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(labelWidthChars * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  styleFileOpsBox(window_, &box);
  box.exec();
}

// The dialog is a child of the main window, so without this it would live on until that window is
// destroyed. Deleting null is harmless when no dialog was opened.
KMO_WindowCopyMove::~KMO_WindowCopyMove() { delete progress_.data(); }

int KMO_WindowCopyMove::pref(const pref_key_t& key) {
  return prefInt(window_.prefs, key);
}

void KMO_WindowCopyMove::log(const QString& line) { qDebug().noquote() << line; }

qint64 KMO_WindowCopyMove::nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

void KMO_WindowCopyMove::processEvents(bool all) {
  // With false, clicks and key presses stay queued and are delivered later, so the user cannot
  // start another command in the middle of a step. With true they are handled now, which also lets
  // a click on a Cancel button through.
  QCoreApplication::processEvents(all ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool KMO_WindowCopyMove::destinationInBrowsedTree(const QString& destination) {
  if (!images_.road()) return false;
  const kmo_browsing_t& browsing = images_.road()->browsing();
  // In the other browsing modes the answer is false, even for a destination that is the shown
  // folder itself.
  if (!(browsing.browsingMode & (BrowseSubfolders | BrowseFixedList))) return false;
  // The lookup is made in lower case, so the entries of browseFolders have to be lower case too:
  // /Photos/Trip is searched as /photos/trip.
  return browsing.browseFolders.contains(destination.toLower());
}

bool KMO_WindowCopyMove::takeLock() {
  return window_.caches.waitForProcessing(
      1, 25, QStringLiteral("copyOrMoveFilesTo: File processing in progress, could not copy files"), true,
      false);
}

bool KMO_WindowCopyMove::takeLock(const QString& busyText) {
  return window_.caches.waitForProcessing(1, 25, busyText, true, false);
}

void KMO_WindowCopyMove::releaseLock() {
  if (images_.road()) images_.road()->lock().clearProcessingLocks_ex(true, false, false);
}

QList<int> KMO_WindowCopyMove::targetRows(const kmo_filelist_t& files) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  if (!model) return {};
  // Rows are found by the exact spelling of each path: on a file system
  // that tells letter case apart, IMG_1.CR2 and img_1.cr2 are two files.
  const QStringList paths = files.pathList.isEmpty() ? model->checkedFilesList() : files.pathList;
  QList<int> rows;
  for (const QString& path : paths) {
    const int row = rowOfPath(path);
    // Paths that are not in the thumbnail list are dropped, and a path given twice counts once.
    // Hits on rows 7, 2 and 7 become 2 and 7 after the sort, so the result follows the list order
    // and not the order of the paths.
    if (row >= 0 && !rows.contains(row)) rows << row;
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

int KMO_WindowCopyMove::rowOfPath(const QString& path) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  if (!model || path.isEmpty()) return -1;
  const QModelIndex index = model->indexOfPath(path);
  // The model's own lookup is trusted only if the spelling matches exactly. If a search for
  // img_1.cr2 is answered with the row of IMG_1.CR2, the loop below walks the list for the exact
  // name. A path that is not listed therefore costs a full walk.
  if (index.isValid() && rowPath(index.row()) == path) return index.row();
  for (int row = 0; row < model->rowCount(); ++row)
    if (rowPath(row) == path) return row;
  return -1;
}

int KMO_WindowCopyMove::currentRow() {
  // Without a filter host the path is empty, which rowOfPath turns into -1.
  const QString current = window_.late.filterHost() ? window_.late.filterHost()->currentFile() : QString();
  return rowOfPath(current);
}

int KMO_WindowCopyMove::rowCount() {
  KMO_ThumbModel* model = windowThumbModel(window_);
  return model ? model->rowCount() : 0;
}

QString KMO_WindowCopyMove::rowPath(int row) { return windowRowPath(window_, row); }

QString KMO_WindowCopyMove::rowPaired(int row) { return windowRowPaired(window_, row); }

bool KMO_WindowCopyMove::rowLocked(int row) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  // The test for a negative row lets the -1 of rowOfPath be passed in directly; it counts as not
  // locked.
  return model && row >= 0 && model->data(model->index(row, 0), TMR_LOCKED).toBool();
}

bool KMO_WindowCopyMove::isChecked(const QString& path) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  return model && model->fileSelected(path);
}

QStringList KMO_WindowCopyMove::companionSuffixes(const QString& path) {
  return file2additionalSuff(path, commands_.copyMoveExtensions());
}

QString KMO_WindowCopyMove::xmpSidecar(const QString& path) {
  return belongingSidecar(path, window_.xmpConfig.flags);
}

QString KMO_WindowCopyMove::rejectedFolderName() {
  return trashFolderName(window_.prefs);
}

bool KMO_WindowCopyMove::useGlobalTrashFolder() {
  // The leading colons select the free function. Without them the member of the same name would be
  // found first and hide it.
  return ::useGlobalTrashFolder(window_.prefs);
}

bool KMO_WindowCopyMove::ask(kmo_cm_box kind, const QString& title, const QString& text) {
  // Goes through boxes() and not straight to askBox, so that a replacement set also answers the
  // questions of a run. askOverwrite and askFailure do the same.
  return boxes().askBox(kind, title, text);
}

unsigned KMO_WindowCopyMove::askOverwrite(const QString& fileName, const QString& folder, int conflicts,
                                          unsigned flags) {
  // Logged before the box opens, so the log shows the question even while it is still unanswered.
  log(QStringLiteral("File name conflict asked: %1").arg(overwriteQuestionForm(fileName, folder, conflicts, flags).text));
  const unsigned answer = boxes().askOverwriteBox(fileName, folder, conflicts, flags);
  log(QStringLiteral("File name conflict answered with %1").arg(answer));
  return answer;
}

bool KMO_WindowCopyMove::undoKept() {
  return kmo_undo_depth_limit(pref(pref_key::UndoDepth)) > 0;
}

void KMO_WindowCopyMove::progressOpen(const QString& label, int maximum) {
  // Removes a dialog left from an earlier run, so at most one exists at a time.
  delete progress_.data();
  progress_ = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, &window_.window,
                                  Qt::Dialog | Qt::FramelessWindowHint);
  progress_->setWindowModality(Qt::WindowModal);
  // Qt would otherwise hold a progress dialog back for a few seconds and show it only if the work
  // seems long enough.
  progress_->setMinimumDuration(0);
  styleFileOpsBox(window_, progress_);
  progress_->show();
}

void KMO_WindowCopyMove::progressValue(int value) {
  // On a modal progress dialog setValue also processes events, so other slots can run inside this
  // call. With Qt's default settings, reaching the maximum hides the dialog, but the object stays
  // until progressClose.
  if (progress_) progress_->setValue(value);
}

// No dialog counts as not cancelled, so a run without progress display goes on.
bool KMO_WindowCopyMove::progressCancelled() { return progress_ && progress_->wasCanceled(); }

void KMO_WindowCopyMove::progressVisible(bool visible) {
  if (progress_) progress_->setVisible(visible);
}

// The pointer turns null by itself when the dialog is deleted, which is why the calls above only
// test it and a second close does no harm.
void KMO_WindowCopyMove::progressClose() { delete progress_.data(); }

kmo_undo_failure_answer KMO_WindowCopyMove::askFailure(const QString& title, const QString& text,
                                                       const QString& stopText) {
  return boxes().askFailureBox(title, text, stopText);
}

bool KMO_WindowCopyMove::exists(const QString& path) {
  struct stat st;
  // lstat does not follow symbolic links, so a link whose target is gone still counts as existing.
  // Its name is taken in the folder, and a check that follows links would report it as free.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool KMO_WindowCopyMove::writable(const QString& path) {
  return kmo_file_io().access(QFile::encodeName(path), W_OK) == 0;
}

bool KMO_WindowCopyMove::sameFileSystem(const QString& file, const QString& folder) {
  return checkSameFS(file, folder);
}

QList<KMO_Undo_filePair> KMO_WindowCopyMove::transferGroup(const QList<KMO_Undo_filePair>& pairs,
                                                           const QString& destination, bool move, unsigned answer,
                                                           bool verify, bool allowLocked, int* error) {
  return copyOrMoveFileGroup(pairs, destination, move, answer, verify, allowLocked, error);
}

int KMO_WindowCopyMove::random() { return std::rand(); }

void KMO_WindowCopyMove::batchRunning(bool running) { markBatchRunning(window_, running); }

void KMO_WindowCopyMove::folderMonitorPaused(bool paused) {
  // The pause is a plain flag and not a count: the first call with false ends it, however often
  // true was passed before.
  if (window_.foldersData && window_.foldersData->tree)
    window_.foldersData->tree->monitorPaused = paused ? 1 : 0;
}

void KMO_WindowCopyMove::suppressFolderRefresh() {
  window_.caches.supressFolderRefresh();
}

void KMO_WindowCopyMove::storeUndo(const KMO_Undo_record& record) {
  undo_.storeUndo(record);
}

void KMO_WindowCopyMove::summary(const KMO_Undo_record& record, bool progressShown) {
  commands_.fileOpSummary(record, progressShown);
}

void KMO_WindowCopyMove::filesMovedAway(const QStringList& jpegCacheList, const QStringList& rawCacheList,
                                        const QStringList& processed, const QString& singleFile) {
  // The clearing is queued to the thread of the JPEG cache and may run after this method has
  // returned, so the lambda keeps its own copy of the list. The raw cache below is called directly
  // instead.
  if (KMO_JpegCache* jpeg = window_.caches.jpegCache(); jpeg && !jpegCacheList.isEmpty())
    QMetaObject::invokeMethod(
        jpeg, [jpeg, jpegCacheList] { jpeg->clearJpegCacheList(jpegCacheList); }, Qt::QueuedConnection);
  if (!rawCacheList.isEmpty() && window_.caches.rawCache())
    window_.caches.rawCache()->clearCacheList(rawCacheList);
  KMO_ThumbModel* model = windowThumbModel(window_);
  // The caches are already cleared at this point; without a model or filter host only the list and
  // the view are left alone.
  if (!model || !window_.late.filterHost()) return;
  QString current = window_.late.filterHost()->currentFile();
  // A grid that runs without reading raw files can have no current file, so the selected thumbnail
  // takes its place. If that is empty as well, singleFile is the starting point for the removal.
  if (current.isEmpty() && window_.late.filterHost()->gridWithoutRawRead())
    current = window_.thumbnailData->selectedFileName(false);
  const QModelIndex next = model->removeFilesFromList(current.isEmpty() ? singleFile : current, processed);
  // With no valid row to go to, the view is not moved.
  if (!next.isValid()) return;
  if (window_.thumbnailData->isStandardSelectionMode()) window_.thumbnailData->thumbIndexChanged(next, true);
  if (window_.late.filterHost()->gridVisible()) {
    log(QStringLiteral("copyOrMoveFilesTo/Grid adjustAfterMove to idx= %1 %2").arg(next.row()).arg(rowPath(next.row())));
    window_.thumbnailData->moveToFileByIndex(true, next, true, false);
    return;
  }
  // In single view the shown image stays when its file is still listed, for example after moving
  // other checked files. An empty current path gives -1 here and so goes on to the next file.
  if (rowOfPath(current) >= 0) return;
  log(QStringLiteral("copyOrMoveFilesTo/Single view adjustAfterMove to idx= %1 %2").arg(next.row()).arg(rowPath(next.row())));
  // The image changes only once the wait for running processing has succeeded. If it fails, the
  // files are already gone from the list but the view does not move.
  if (takeLock()) images_.goToFileByIndex(next.row(), 1);
}

void KMO_WindowCopyMove::refreshAfterCopyMove(const QString&) {
  // The folder passed in is ignored; refreshCurrentDir gets an empty name instead, unlike in
  // refreshFolder.
  window_.late.refreshCurrentDir(QString(), 1);
}

// Symbolic links are resolved, so two routes to one folder compare equal. Qt returns an empty
// string for a file that does not exist, so ask while the file is still there.
QString KMO_WindowCopyMove::canonicalFolderOf(const QString& path) { return QFileInfo(path).canonicalPath(); }

bool KMO_WindowCopyMove::remove(const QString& path) { return kmo_transfer_io().removeFile(path); }

bool KMO_WindowCopyMove::renameNoReplace(const QString& from, const QString& to) {
  return kmo_transfer_io().renameNoReplace(from, to);
}

void KMO_WindowCopyMove::readAttrs(file_attrs_t& attrs, const QString& path) { getFileAttrs(attrs, path); }

void KMO_WindowCopyMove::unlock(const QString& path) { unlockFile(path); }

void KMO_WindowCopyMove::restoreAttrs(const file_attrs_t& attrs, const QString& path) { restoreFileAttrs(attrs, path); }

void KMO_WindowCopyMove::moveUndoRunning(bool running) { batchRunning(running); }

// The undone record is kept for the folder list the undo brings back: that
// delivery puts the record's check marks and current file back.
void KMO_WindowCopyMove::setUndoneRecord(const KMO_Undo_record& record) {
  // The record and the pendingUndo of the list state describe the same undo and have to be set
  // together, before the folder list is delivered.
  undo_.stack().undoneRecord = record;
  window_.context.listState().pendingUndo.type = record.type;
  window_.context.listState().pendingUndo.files = record.filesInOp(0);
}

void KMO_WindowCopyMove::afterMoveUndone() {
  if (!window_.late.filterHost()) return;
  const filterSettings& filter = window_.late.filterHost()->pass.currentFilter;
  // A new filter pass is requested only when the filter looks at more than the file state; the
  // statistics are marked as outdated in either case. The mark is stored last and with release
  // order, so a thread that reads it with acquire order also sees what was written before it.
  if (filterNeedsRefilterAfterUndo(filter)) window_.late.filterHost()->pass.requestWork(FFW_FILTER);
  window_.late.filterHost()->pass.statsDirty.storeRelease(1);
}

void KMO_WindowCopyMove::refreshFolder(const QString& folder, unsigned flags) {
  window_.late.refreshCurrentDir(folder, flags);
}
