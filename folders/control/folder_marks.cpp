// The check-mark commands, the selection files and their port.
#include "folders/control/folder_marks.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/file_dialogs.h"
#include "panels/kmo_xmp_feedback.h"
#include "services/kmo_browse_modes_service.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/ext_file_list_info.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

namespace {

// Runs a change of every mark with the standard selection model quiet,
// then copies the marks into it.
template <class Change>
void changeAllMarks(thumbnail_data_t* thumbs, QItemSelectionModel* selection, Change change) {
  // Returning before the signals are blocked means this exit has nothing to restore.
  if (!thumbs || !thumbs->model) return;
  // blockSignals returns the former state, which is put back afterwards instead of plain false, so
  // a block set by a caller stays in force.
  const bool blocked = selection && selection->blockSignals(true);
  change(*thumbs->model);
  if (selection) selection->blockSignals(blocked);
  // This has to follow the change, as it carries the finished marks over to the selection model.
  thumbs->unlockSelectionSignals(true, true);
}

}  // namespace

KMO_FolderMarks::KMO_FolderMarks(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

void KMO_FolderMarks::selectCurrentFile() {
  if (!context.listModel()) return;
  const QModelIndex index = thumbnailData->activeIndex();
  // Without an active thumbnail the index is invalid and no mark changes.
  if (index.isValid()) context.listModel()->changeCheckByIndex(index);
}

void KMO_FolderMarks::selectCurrentMoveToNext() {
  selectCurrentMoveToNextPrev(1);
}

void KMO_FolderMarks::selectCurrentMoveToPrev() {
  selectCurrentMoveToNextPrev(-1);
}

void KMO_FolderMarks::selectCurrentMoveToNextPrev(int step) {
  if (!thumbnailData) return;
  // The preference counts only for a step forward; a step back passes false whatever its value.
  const bool changeLast = step > 0 && prefs.ints.value(pref_key::SelectAndMoveChangeLastFile) > 0;
  thumbnailData->moveToNextPrevSelect(step, thumbnailData->activeIndex(), true, changeLast);
}

void KMO_FolderMarks::selectAllFiles() {
  changeAllMarks(thumbnailData, context.selectionModel(), [](KMO_ThumbModel& m) { m.selectAll(); });
}

void KMO_FolderMarks::deselectAllFiles() {
  changeAllMarks(thumbnailData, context.selectionModel(), [](KMO_ThumbModel& m) { m.deselectAll(); });
}

void KMO_FolderMarks::invertSelection() {
  changeAllMarks(thumbnailData, context.selectionModel(), [](KMO_ThumbModel& m) { m.invertSelection(); });
}

void KMO_FolderMarks::saveSelectionToFile() {
  selection_.save();
}

void KMO_FolderMarks::loadSelectionFromFile() {
  loadAppendSelectionFromFile(true);
}

void KMO_FolderMarks::appendSelectionFromFile() {
  loadAppendSelectionFromFile(false);
}

void KMO_FolderMarks::loadAppendSelectionFromFile(bool load) {
  selection_.loadAppend(load);
}

// ---- the selection files' port ----

int KMO_FolderMarks::intPref(const pref_key_t& key) {
  // A preference that is not stored reads as 0, which the selection commands, testing for values
  // above 0, take as switched off.
  return prefs.ints.value(key, 0);
}

QString KMO_FolderMarks::shownFolder() {
  return shared_.shownFolder();
}

void KMO_FolderMarks::setSelectionBusy(bool busy) {
  // KMO_SelectionFiles::save sets this before it reads the marks and clears it after the dialogs
  // and the write, so the lock spans the time in which the event loop runs for a dialog.
  if (context.listModel()) context.listModel()->selectionLocked = busy;
}

QStringList KMO_FolderMarks::checkedFiles() {
  // With no list model the list is empty, and save() then ends without opening a dialog.
  return context.listModel() ? context.listModel()->checkedFilesList() : QStringList();
}

QString KMO_FolderMarks::pairedFile(const QString& path) {
  if (!context.listModel()) return QString();
  const QModelIndex index = context.listModel()->indexOfPath(path);
  // An empty result stands for "no paired file", and selectionLines then writes only the file's
  // own line.
  if (!index.isValid()) return QString();
  if (index.data(TMR_PATH).toString().isEmpty()) return QString();
  return index.data(TMR_PAIRED_PATH).toString();
}

// The save dialog of the selection files: the program's own dialog, which
// does not ask before replacing (the command asks about appending).
QString KMO_FolderMarks::askSaveName(const QString& title, const QString& folder) {
  QFileDialog dialog(&window, title, folder, extInfo.textfilefilter());
  dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog |
                    QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The empty name tells saveMarked that the user cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString KMO_FolderMarks::askOpenName(const QString& title, const QString& folder) {
  return chooseOpenFile(&window, title, folder, extInfo.textfilefilter(), QFileDialog::ReadOnly);
}

KMO_SelectionFilesPort::existing_answer_t KMO_FolderMarks::askExisting(const QString& path) {
  // SaveAll and Save serve only as two distinct button ids and get their own labels below. The
  // switch goes by the ids, so a label can change without touching it, but a changed id must be
  // changed in both places.
  QMessageBox box(
      QMessageBox::Warning, QStringLiteral("File already exists"),
      QStringLiteral("You've selected existing file %1<p>Do you wish to append selection to it or "
                     "overwrite it")
          .arg(QDir::toNativeSeparators(path)),
      QMessageBox::SaveAll | QMessageBox::Save | QMessageBox::Cancel, &window);
  box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Append"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("Overwrite"));
  // Pressing Enter thus appends, which keeps the lines already in the file.
  box.setDefaultButton(QMessageBox::SaveAll);
  shared_.styleBox(&box);
  switch (box.exec()) {
    case QMessageBox::SaveAll:
      return Append;
    case QMessageBox::Save:
      return Overwrite;
    // Escape and closing the box end here as well, since Qt treats the Cancel button as the escape
    // button.
    default:
      return Cancel;
  }
}

void KMO_FolderMarks::showWarning(const QString& title, const QString& text) {
  shared_.showMessage(QMessageBox::Warning, title, text);
}

void KMO_FolderMarks::showCritical(const QString& title, const QString& text) {
  shared_.showMessage(QMessageBox::Critical, title, text);
}

QStringList KMO_FolderMarks::readLines(const QString& path) {
  return shared_.services().browseModes.readFilenamesFromFile(path);
}

QStringList KMO_FolderMarks::listedFiles() {
  return shared_.services().fileList.listedPaths();
}

void KMO_FolderMarks::suspendFilterForLoad() {
  // Both the opening road and the list model are used below, so without either one the filter
  // stays as it is.
  if (!shared_.services().images.road() || !context.listModel()) return;
  KMO_FileListState& list = shared_.services().images.road()->listState();
  // With no active filter there is nothing to switch off, and leaving here keeps savedFilter from
  // being overwritten by an empty one.
  if (list.currentFilter.isEmpty()) return;
  // The filter must be saved before the next line empties it.
  list.savedFilter = list.currentFilter;
  list.currentFilter = filterSettings();
  // The context's list state and the folder statistics get the same empty filter, so that they
  // agree with the road's list state before the filtering runs.
  context.listState().currentFilter = filterSettings();
  thumbnailData->folderStats.setFilterSettings(filterSettings(), context.listModel()->checkedCount() > 0);
  // Runs after the resets, so the list is filtered anew with the empty settings; loadAppend reads
  // the listed files after this.
  shared_.services().fileList.doFilesFilter(0);
  if (KMO_XMP_Feedback* feedback = gui.xmpFeedback) {
    feedback->textLabel->setText(QStringLiteral("File filtering disabled: selection load"));
    feedback->show();
    // Passing the panel as the timer's context drops the call if the panel is destroyed within the
    // 500 ms.
    QTimer::singleShot(500, feedback, &QWidget::hide);
  }
}

void KMO_FolderMarks::markPaths(const QStringList& paths, bool load, bool relative) {
  thumbnail_data_t* thumbs = thumbnailData;
  if (!thumbs || !thumbs->model) return;
  QItemSelectionModel* selection = context.selectionModel();
  // Follows the order of changeAllMarks: block, change, restore the former state, then copy the
  // marks over.
  const bool blocked = selection && selection->blockSignals(true);
  // Lines that resolveSelectionPaths could not match arrive here as they were read. A line
  // "/old/a.jpg" that names no listed file is thus still in the paths, and with relative set it
  // can be tried by its name in the listed folder.
  thumbs->model->setSelectionByPaths(paths, load, relative);
  if (selection) selection->blockSignals(blocked);
  // Needed here too, because the selection model's signals were blocked while the marks changed.
  thumbs->unlockSelectionSignals(true, true);
}

#include "moc_folder_marks.cpp"
