// The check-mark commands, the selection files and their port.
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/control/folders_controller.h"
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
  // With no thumbnail data or no model nothing is touched, neither the marks nor the selection
  // model's signal state.
  if (!thumbs || !thumbs->model) return;
  // blockSignals returns the earlier state. Keeping it lets the restore below leave a selection
  // model quiet if an outer caller had already blocked it; restoring with a plain false would
  // unblock it too early.
  const bool blocked = selection && selection->blockSignals(true);
  change(*thumbs->model);
  if (selection) selection->blockSignals(blocked);
  // Runs once after the whole change and with the signal state restored, so the selection model is
  // brought in line in one go and not for each mark.
  thumbs->unlockSelectionSignals(true, true);
}

}  // namespace

void KMO_FoldersController::selectCurrentFile() {
  if (!context.listModel()) return;
  const QModelIndex index = thumbnailData->activeIndex();
  // An invalid index means that no thumbnail is active, and the marks stay as they are. Otherwise
  // the active entry's check mark is changed in the list model.
  if (index.isValid()) context.listModel()->changeCheckByIndex(index);
}

void KMO_FoldersController::selectCurrentMoveToNext() {
  selectCurrentMoveToNextPrev(1);
}

void KMO_FoldersController::selectCurrentMoveToPrev() {
  selectCurrentMoveToNextPrev(-1);
}

// The step is 1 for forward and -1 for backward. The move starts from the active thumbnail, and
// thumbnailData does both the marking and the moving.
void KMO_FoldersController::selectCurrentMoveToNextPrev(int step) {
  if (!thumbnailData) return;
  // The preference counts for forward steps alone: step 1 with the preference at 1 gives true,
  // while step -1 gives false whatever the preference holds.
  const bool changeLast = step > 0 && prefs.ints.value(pref_key::SelectAndMoveChangeLastFile) > 0;
  thumbnailData->moveToNextPrevSelect(step, thumbnailData->activeIndex(), true, changeLast);
}

// The three whole-list commands differ just in the model call made by the lambda; the quieting and
// the copying of the marks are left to changeAllMarks.
void KMO_FoldersController::selectAllFiles() {
  changeAllMarks(thumbnailData, context.selectionModel(), [](KMO_ThumbModel& m) { m.selectAll(); });
}

void KMO_FoldersController::deselectAllFiles() {
  changeAllMarks(thumbnailData, context.selectionModel(), [](KMO_ThumbModel& m) { m.deselectAll(); });
}

void KMO_FoldersController::invertSelection() {
  changeAllMarks(thumbnailData, context.selectionModel(), [](KMO_ThumbModel& m) { m.invertSelection(); });
}

void KMO_FoldersController::saveSelectionToFile() {
  selection.save();
}

void KMO_FoldersController::loadSelectionFromFile() {
  loadAppendSelectionFromFile(true);
}

void KMO_FoldersController::appendSelectionFromFile() {
  loadAppendSelectionFromFile(false);
}

// The flag is true for loading and false for appending. It is the one difference between the two
// commands that end here.
void KMO_FoldersController::loadAppendSelectionFromFile(bool load) {
  selection.loadAppend(load);
}

// ---- the selection files' port ----

void KMO_FoldersController::setSelectionBusy(bool busy) {
  // The flag lives on the list model, so without a model the request has no effect, and a model
  // made later does not learn of it.
  if (context.listModel()) context.listModel()->selectionLocked = busy;
}

// An empty list can mean that nothing is marked or that there is no list model; the caller cannot
// tell the two apart.
QStringList KMO_FoldersController::checkedFiles() {
  return context.listModel() ? context.listModel()->checkedFilesList() : QStringList();
}

// An empty answer covers several cases: no list model, a path that is not listed, a row without a
// path of its own, and a row that has no paired file.
QString KMO_FoldersController::pairedFile(const QString& path) {
  if (!context.listModel()) return QString();
  const QModelIndex index = context.listModel()->indexOfPath(path);
  if (!index.isValid()) return QString();
  if (index.data(TMR_PATH).toString().isEmpty()) return QString();
  return index.data(TMR_PAIRED_PATH).toString();
}

// The save dialog of the selection files: the program's own dialog, which
// does not ask before replacing (the command asks about appending).
QString KMO_FoldersController::askSaveName(const QString& title, const QString& folder) {
  QFileDialog dialog(&window, title, folder, extInfo.textfilefilter());
  // setOptions replaces the whole set of options, so the three flags have to be given together in
  // one call.
  dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog |
                    QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A cancelled dialog and an accepted one without a file both give an empty string, which callers
  // have to take as no name chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString KMO_FoldersController::askOpenName(const QString& title, const QString& folder) {
  return chooseOpenFile(&window, title, folder, extInfo.textfilefilter(), QFileDialog::ReadOnly);
}

// Maps the box's buttons to the port's answers. Closing the box or pressing Escape counts as its
// Cancel button, so it ends in the default branch and answers Cancel.
KMO_SelectionFilesPort::existing_answer_t KMO_FoldersController::askExisting(const QString& path) {
  QMessageBox box(
      QMessageBox::Warning, QStringLiteral("File already exists"),
      QStringLiteral("You've selected existing file %1<p>Do you wish to append selection to it or "
                     "overwrite it")
          .arg(QDir::toNativeSeparators(path)),
      QMessageBox::SaveAll | QMessageBox::Save | QMessageBox::Cancel, &window);
  // Just the captions change. exec() still returns the standard button's value, so the switch
  // below has to test SaveAll for appending and Save for overwriting.
  box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Append"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("Overwrite"));
  // Append is the default, so a hasty Enter does not replace the contents of the existing file.
  box.setDefaultButton(QMessageBox::SaveAll);
  styleBox(&box);
  switch (box.exec()) {
    case QMessageBox::SaveAll:
      return Append;
    case QMessageBox::Save:
      return Overwrite;
    default:
      return Cancel;
  }
}

void KMO_FoldersController::showWarning(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &window);
  styleBox(&box);
  box.exec();
}

void KMO_FoldersController::showCritical(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, &window);
  styleBox(&box);
  box.exec();
}

QStringList KMO_FoldersController::readLines(const QString& path) {
  return services_.browseModes.readFilenamesFromFile(path);
}

QStringList KMO_FoldersController::listedFiles() {
  return services_.fileList.listedPaths();
}

// Puts the active filter aside so that a selection can be loaded against the unfiltered list. It
// needs both the opening road and a list model, and leaves everything alone if either is absent.
void KMO_FoldersController::suspendFilterForLoad() {
  if (!services_.images.road() || !context.listModel()) return;
  KMO_FileListState& list = services_.images.road()->listState();
  // Returning here also protects savedFilter: a filter saved by an earlier call is not overwritten
  // with an empty one.
  if (list.currentFilter.isEmpty()) return;
  // The filter has to be saved before the next line replaces it, or its settings would be lost.
  list.savedFilter = list.currentFilter;
  list.currentFilter = filterSettings();
  // The same default settings go to the road's list state, the context's list state and the folder
  // statistics. Leaving one out would make these holders disagree about the filter in force.
  context.listState().currentFilter = filterSettings();
  thumbnailData->folderStats.setFilterSettings(filterSettings(), context.listModel()->checkedCount() > 0);
  // Filtering runs after the new settings are in place everywhere; run earlier, it would come
  // before the change it is meant to show.
  services_.fileList.doFilesFilter(0);
  if (KMO_XMP_Feedback* feedback = gui.xmpFeedback) {
    feedback->textLabel->setText(QStringLiteral("File filtering disabled: selection load"));
    feedback->show();
    // The notice hides after half a second without holding up the load. Passing the feedback
    // widget as the context drops the timer's call if the widget is destroyed first.
    QTimer::singleShot(500, feedback, &QWidget::hide);
  }
}

// Follows the same sequence as changeAllMarks: quiet the selection model, change the marks,
// restore, then copy them over. A change to that sequence belongs in both places.
void KMO_FoldersController::markPaths(const QStringList& paths, bool load, bool relative) {
  thumbnail_data_t* thumbs = thumbnailData;
  if (!thumbs || !thumbs->model) return;
  // This local name hides the member called selection, which handles the selection files; inside
  // this method the name means the item selection model.
  QItemSelectionModel* selection = context.selectionModel();
  const bool blocked = selection && selection->blockSignals(true);
  thumbs->model->setSelectionByPaths(paths, load, relative);
  if (selection) selection->blockSignals(blocked);
  thumbs->unlockSelectionSignals(true, true);
}
