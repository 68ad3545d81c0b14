/*
 * Answers a rename's questions from the live parts of the main window, mostly by forwarding one
 * call to the part that knows. A missing part usually turns into a neutral answer, such as row -1,
 * an empty path or false. Rows are looked up in the thumbnail model at the moment of the call and
 * are not kept here. Capture times and the dialog's metadata share one lookup that tries the cache
 * first. The progress dialog is the one thing the class creates and owns: opening replaces it, and
 * the other progress calls do nothing once it is gone.
 */
#include "fileops/control/window_rename.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

#include <atomic>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/copy_move_commands.h"
#include "fileops/control/fileops_boxes.h"
#include "fileops/control/undo_commands.h"
#include "fileops/control/window_model_rows.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_cache_item.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/prefs_dialog_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/file_info_data.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "vocab/rename_result.h"
#include "window/kmo_window_filter_host.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_sidecar_naming.h"

namespace {

constexpr const char* kSequenceKey = "RenameSequenceNumber";

// The label is found by the object name Qt gives the text of a message box; if no child has that
// name, the box keeps its natural width. The width counts capital W's in the label's font: 45
// characters at 11 pixels each make 495 pixels.
void setLabelWidth(QMessageBox& box, int chars) {
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(chars * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
}

// No criteria, or the single criterion 1, need no new filtering. Criterion 3 alone does, and so do
// 1 and 3 together.
bool filterNeedsRefilter(const filterSettings& filter) {
  return filter.criteria.size() > 1 || (filter.criteria.size() == 1 && !filter.criteria.contains(1));
}

}  // namespace

QSharedPointer<MetadataCacheItem> metadataForRename(KMO_MetadataDecoder* decoder, const KMO_FileInfoEx& file,
                                                    int flags) {
  if (!decoder) return {};
  SharedMetadataCacheItem item = decoder->metadataCache().getNoLock(file.absoluteFilePath(), 0);
  if (item && item->exif) return item;
  // Without a reader the cache's answer goes back as it is, either null or an item without exif.
  // This is why shotTime tests both the pointer and exif.
  if (!decoder->reader()) return item;
  MetadataQueueItem job;
  job.flags = unsigned(flags);
  job.file = file;
  std::atomic<int> run{0};
  return decoder->reader()->decodeFile(job, run);
}

// The dialog's parent is the main window, which would keep it alive after this object. If the
// window has destroyed it already, the QPointer is null and the delete does nothing.
KMO_WindowRename::~KMO_WindowRename() {
  delete progress_.data();
}

int KMO_WindowRename::pref(const pref_key_t& key) {
  return prefInt(window_.prefs, key);
}

void KMO_WindowRename::log(const QString& line) {
  qDebug().noquote() << line;
}

qint64 KMO_WindowRename::nowMs() {
  return QDateTime::currentMSecsSinceEpoch();
}

// With all false, key and mouse events are held back, not dropped: Qt delivers them when events
// are next processed without the flag. A click on Cancel is therefore not noticed during such a
// call.
void KMO_WindowRename::processEvents(bool all) {
  QCoreApplication::processEvents(all ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void KMO_WindowRename::releaseLock() {
  if (images_.road()) images_.road()->lock().clearProcessingLocks_ex(true, false, false);
}

void KMO_WindowRename::progressOpen(const QString& label, int maximum) {
  // Removes a dialog left from an earlier run, so that at most one exists.
  delete progress_.data();
  progress_ = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, &window_.window,
                                  Qt::Dialog | Qt::FramelessWindowHint);
  progress_->setWindowModality(Qt::WindowModal);
  // Qt waits some seconds by default before it shows a progress dialog. Zero, together with show()
  // below, brings it up at once even for a short batch.
  progress_->setMinimumDuration(0);
  progress_->setMinimumWidth(40 * progress_->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  styleFileOpsBox(window_, progress_);
  progress_->show();
}

// For a window-modal dialog Qt processes events inside setValue, so other slots can run before
// this returns. Reaching the maximum also resets and hides the dialog by Qt's defaults.
void KMO_WindowRename::progressValue(int value) {
  if (progress_) progress_->setValue(value);
}

// The cancelled state lives in the dialog, so it has to be asked for before progressClose or
// another progressOpen throws the dialog away.
bool KMO_WindowRename::progressCancelled() {
  return progress_ && progress_->wasCanceled();
}

void KMO_WindowRename::progressVisible(bool visible) {
  if (progress_) progress_->setVisible(visible);
}

// The QPointer becomes null by itself, which turns later progress calls into no-ops.
void KMO_WindowRename::progressClose() {
  delete progress_.data();
}

// lstat looks at the entry itself and does not follow a link, so a symbolic link whose target is
// gone still counts as existing and its name as taken. Any failure of lstat answers false.
bool KMO_WindowRename::exists(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The pause is a plain 0 or 1, not a counter: after two pauses a single false resumes the
// monitoring.
void KMO_WindowRename::folderMonitorPaused(bool paused) {
  if (window_.foldersData && window_.foldersData->tree)
    window_.foldersData->tree->monitorPaused = paused ? 1 : 0;
}

bool KMO_WindowRename::takeLock(const QString& busyText) {
  return window_.caches.waitForProcessing(1, 25, busyText, true, false);
}

bool KMO_WindowRename::specialBrowseMode() {
  if (!images_.road()) return false;
  return images_.road()->browsing().browsingMode & (BrowseSubfolders | BrowseFixedList);
}

// Answers -1 for an empty path, a missing model and a path the model does not hold, so callers
// have one value to test.
int KMO_WindowRename::rowOfPath(const QString& path) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  if (!model || path.isEmpty()) return -1;
  const QModelIndex index = model->indexOfPath(path);
  return index.isValid() ? index.row() : -1;
}

// The filter host's current file comes first. Without a host, or when that file has no row in the
// model, the selected thumbnail is tried, and -1 is left only if that has no row either.
int KMO_WindowRename::currentRow() {
  KMO_ThumbModel* model = windowThumbModel(window_);
  if (!model) return -1;
  const int row = rowOfPath(window_.late.filterHost() ? window_.late.filterHost()->currentFile() : QString());
  if (row >= 0) return row;
  const QString active = window_.thumbnailData->selectedFileName(false);
  return rowOfPath(active);
}

int KMO_WindowRename::rowCount() {
  KMO_ThumbModel* model = windowThumbModel(window_);
  return model ? model->rowCount() : 0;
}

// An empty set means that no restriction was given, not that nothing is wanted: the model then
// answers with its checked rows on its own.
QList<int> KMO_WindowRename::checkedRows(const QSet<QString>& pathSet) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  if (!model) return {};
  return pathSet.isEmpty() ? model->checkedIndexList() : model->checkedIndexList(pathSet);
}

QString KMO_WindowRename::rowPath(int row) { return windowRowPath(window_, row); }

QString KMO_WindowRename::rowPaired(int row) { return windowRowPaired(window_, row); }

// -1 stands for an unknown state, so it must not be read as a lock value. Only negative rows are
// caught here; keep the row below rowCount().
int KMO_WindowRename::rowLockState(int row) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  return model && row >= 0 ? model->itemAt(row).main.locked : -1;
}

bool KMO_WindowRename::isChecked(const QString& path) {
  KMO_ThumbModel* model = windowThumbModel(window_);
  return model && model->fileSelected(path);
}

// Falls back to the selected thumbnail only while the host has no current file and reports a grid
// without raw read. This is narrower than currentRow, which also falls back when the current file
// is not in the list.
QString KMO_WindowRename::currentPath() {
  if (!window_.late.filterHost()) return QString();
  const QString current = window_.late.filterHost()->currentFile();
  if (!current.isEmpty() || !window_.late.filterHost()->gridWithoutRawRead() || !window_.thumbnailData)
    return current;
  return window_.thumbnailData->selectedFileName(false);
}

QString KMO_WindowRename::xmpSidecar(const QString& path, QString& suffix) {
  return belongingSidecar(path, window_.xmpConfig.flags, &suffix);
}

// file2xmp is called just for the suffix it writes; its result is not used.
QString KMO_WindowRename::sidecarSuffixFor(const QString& path) {
  QString suffix;
  file2xmp(path, true, window_.xmpConfig.flags, &suffix);
  return suffix;
}

QStringList KMO_WindowRename::additionalSuffixes(const QString& path) {
  return file2additionalSuff(path, copyMove_.copyMoveExtensions());
}

// On false neither output is written, so the caller must not read them.
bool KMO_WindowRename::shotTime(const QString& path, unsigned int& seconds, int& milliseconds) {
  KMO_FileInfoEx file;
  file.setFile(path);
  const SharedMetadataCacheItem item =
      metadataForRename(window_.thumbnailData ? window_.thumbnailData->decoder : nullptr, file, 10);
  if (!item || !item->exif) return false;
  seconds = item->exif->captureTime;
  milliseconds = item->exif->captureMs;
  return true;
}

// False means no dialog or no acceptance, and rules then keeps its old content. The data is set up
// before the styles and the run, so the dialog opens already filled.
bool KMO_WindowRename::runRenameDialog(const rename_source_t& first, int count, int associated,
                                       int sequenceStart, rename_ruleset_t& rules) {
  KMO_RenameDialog* dialog = window_.late.renameDialog();
  if (!dialog) return false;
  const SharedMetadataCacheItem metadata =
      metadataForRename(window_.thumbnailData ? window_.thumbnailData->decoder : nullptr, first.file, 10);
  dialog->setupData(first, metadata, count, associated, sequenceStart);
  dialog->applyStyles(window_.style.styleTable, window_.late.prefsService()->realDialogFont());
  if (dialog->execCentered(&window_.window) != QDialog::Accepted) return false;
  rules = dialog->renameRules();
  // Rules without tokens are not remembered as the last pattern. The answer is still true, so the
  // caller has to cope with an empty token list.
  if (!rules.tokens.isEmpty()) dialog->tryStoreLastUsedPattern();
  return true;
}

void KMO_WindowRename::setDialogSequence(int value) {
  if (window_.late.renameDialog()) window_.late.renameDialog()->sequenceSpin->setValue(value);
}

// -1 tells that no number was ever stored, which keeps a stored 0 distinct. A stored text that is
// no number reads as 0.
int KMO_WindowRename::storedSequence() {
  KMO_Settings lastUsed("LastUsed");
  return lastUsed.contains(QLatin1String(kSequenceKey)) ? lastUsed.value(QLatin1String(kSequenceKey)).toInt()
                                                        : -1;
}

void KMO_WindowRename::storeSequence(int value) {
  KMO_Settings lastUsed("LastUsed");
  lastUsed.setValue(QLatin1String(kSequenceKey), value);
}

void KMO_WindowRename::declinedBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &window_.window);
  setLabelWidth(box, 45);
  styleFileOpsBox(window_, &box);
  box.exec();
}

void KMO_WindowRename::reportBox(bool critical, const QString& title, const QString& text,
                                 int labelWidthChars) {
  QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::Warning, title, text, QMessageBox::Ok,
                  &window_.window);
  setLabelWidth(box, labelWidthChars);
  styleFileOpsBox(window_, &box);
  box.exec();
}

kmo_undo_failure_answer KMO_WindowRename::askFailure(const QString& title, const QString& text,
                                                     const QString& stopText) {
  return askUndoFailure(window_, title, text, stopText);
}

void KMO_WindowRename::batchRunning(bool running) { markBatchRunning(window_, running); }

void KMO_WindowRename::suppressFolderRefresh() {
  window_.caches.supressFolderRefresh();
}

void KMO_WindowRename::storeUndo(const KMO_Undo_record& record) {
  undo_.storeUndo(record);
}

void KMO_WindowRename::summary(const KMO_Undo_record& record, bool progressShown) {
  copyMove_.fileOpSummary(record, progressShown);
}

void KMO_WindowRename::handOnRename(unsigned flags, const QString& newCurrent, const rename_result_t& result,
                                    const QStringList& checkAgain) {
  window_.late.refreshRenamed(flags, newCurrent, result, checkAgain);
}

void KMO_WindowRename::refreshFolder(const QString& folder, unsigned flags) {
  window_.late.refreshCurrentDir(folder, flags);
}

// Filtering is requested only when the current filter needs it, but the statistics are marked
// dirty in either case. The release store comes last, so a thread that sees the flag through an
// acquiring read also sees the request.
void KMO_WindowRename::afterRename() {
  if (!window_.late.filterHost()) return;
  if (filterNeedsRefilter(window_.late.filterHost()->pass.currentFilter))
    window_.late.filterHost()->pass.requestWork(FFW_FILTER);
  window_.late.filterHost()->pass.statsDirty.storeRelease(1);
}
