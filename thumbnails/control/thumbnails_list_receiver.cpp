// The thumbnail list's answers to a delivered list: the folder caption, the
// message over the grid, the selection commands, the place in the list kept
// across the update, the filter put aside by a folder change, and the
// follow-ups other features own (recent folders, the side-by-side windows,
// the list position, renames and undo).
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>

#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/folder_caption.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_window_filmstrip.h"
#include "window/shown_file.h"
#include "window/window_actions.h"

namespace {

void enableListAction(const kmo_keyact_t& keyact, const QString& name, bool on) {
  QAction* action = keyact.action_map.value(name);
  if (action && action->isEnabled() != on) action->setEnabled(on);
}

// The row of a listed file, -1 when it is not listed.
int listedRow(const KMO_Context& context, const QString& path) {
  const KMO_ThumbModel* model = context.listModel();
  const QModelIndex index = model ? model->indexOfPath(path) : QModelIndex();
  return index.isValid() ? index.row() : -1;
}

}  // namespace

KMO_ThumbnailsListReceiver::KMO_ThumbnailsListReceiver(const kmo_thumbnails_parts_t& parts,
                                                       kmo_image_service& images,
                                                       const KMO_ThumbnailsGridSwitch& grid, QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), images_(images), grid_(grid) {}

// The caption is the label at the head of the thumbnail grid; a long text
// is shortened in the middle to the visible page.
void KMO_ThumbnailsListReceiver::setFolderCaption(const QString& text) {
  QLabel* label = gui.gridHeaderLabel1;
  if (!label) return;
  if (text.isEmpty()) {
    label->clear();
    return;
  }
  QStackedWidget* stack = grid_.gridShown() ? gui.gridStack : gui.centralStack;
  const QWidget* page = stack ? stack->currentWidget() : nullptr;
  if (page) label->setText(fitFolderCaption(text, label->font(), page->width()));
}

void KMO_ThumbnailsListReceiver::setMessageText(const QString& html) {
  shownFile.setMessageText(html);
}

void KMO_ThumbnailsListReceiver::disableMessage() {
  shownFile.disableMessage();
}

// The selection commands act on the listed files: none while the list is
// empty. Deselecting and saving the selection act on the checked files, so
// they follow the check marks as well, whichever files the single-file keys
// act on.
void KMO_ThumbnailsListReceiver::enableFilesSelectionActions(bool on) {
  for (const char* name : {"SelectAll", "InvertSelect", "SelectByRatingLabel"})
    enableListAction(keyact, QString::fromLatin1(name), on);
  const KMO_ThumbModel* model = context.listModel();
  const bool anyChecked = on && model && model->checkedCount() > 0;
  for (const char* name : {"DeSelectAll", "SaveSelectionToFile"})
    enableListAction(keyact, QString::fromLatin1(name), anyChecked);
}

void KMO_ThumbnailsListReceiver::noFile(int count, bool keepActivation) {
  shownFile.noFile(count, keepActivation);
}

bool KMO_ThumbnailsListReceiver::gridWithoutRawRead() const {
  return imageControls.isGridWithoutRawRead();
}

void KMO_ThumbnailsListReceiver::rememberFolder(const QString& folder) {
  emit wantRememberFolder(folder);
}

void KMO_ThumbnailsListReceiver::expandFolder(const QString& folder) {
  if (foldersData) foldersData->expandFolder(folder, true);
}

void KMO_ThumbnailsListReceiver::checkMultiwindowFiles() {
  if (windows_) windows_->checkMultiwindowFiles();
}

void KMO_ThumbnailsListReceiver::singleWindowMode() {
  if (windows_) windows_->setMultiwindowMode(0, false);
}

void KMO_ThumbnailsListReceiver::rememberFilmstripPosition() {
  if (filmstrip_) filmstrip_->memory().rememberCurrentFilmstripPosition();
}

void KMO_ThumbnailsListReceiver::restoreFilmstripPosition() {
  if (filmstrip_) filmstrip_->memory().restoreCurrentFilmstripPosition(true);
}

void KMO_ThumbnailsListReceiver::forgetFilmstripPosition() {
  if (filmstrip_) filmstrip_->memory().clear(true);
}

QString KMO_ThumbnailsListReceiver::lastShownFileIn(const QString& folder) {
  const QString wanted = QFileInfo(folder).absoluteFilePath();
  for (const QString& file : actions.recentFiles()) {
    const QFileInfo info(file);
    if (info.absolutePath().compare(wanted, Qt::CaseInsensitive) == 0) return info.filePath();
  }
  return QString();
}

void KMO_ThumbnailsListReceiver::selectListedFile(const QString& path) {
  if (!filmstrip_) return;
  const int row = listedRow(context, path);
  if (row < 0) return;
  KMO_FilmstripPositionMemory& memory = filmstrip_->memory();
  memory.rememberCurrentFilmstripPosition2(row, path, QString());
  memory.restoreCurrentFilmstripPosition(true);
}

void KMO_ThumbnailsListReceiver::positionChanged(int pos, int total) {
  images_.positionChanged(pos, total);
}

void KMO_ThumbnailsListReceiver::offerFilterRestore(const QString& text) {
  enableListAction(keyact, QStringLiteral("FolderFilterToggle"), true);
  if (QAction* toggle = keyact.action_map.value(QStringLiteral("FolderFilterToggle"))) toggle->setText(text);
}

void KMO_ThumbnailsListReceiver::clearFilteringPanel() {
  if (gui.sortFilterWindow) gui.sortFilterWindow->clearFiltering();
}

// The file-list receiver's calls on a rename delivery.
void KMO_ThumbnailsListReceiver::rewriteForRename(const rename_result_t& rename) {
  emit wantRenameFollowed(rename);
}

void KMO_ThumbnailsListReceiver::rewriteRenamedSelection(const QStringList& checkedBefore,
                                                         const rename_result_t& rename) {
  emit wantRenamedSelectionFollowed(checkedBefore, rename);
}

// The list that follows an undone move has arrived: the check marks and the
// current file of the undone record come back.
void KMO_ThumbnailsListReceiver::restoreUndoSelection(const QStringList&) {
  emit wantUndoSelectionRestored();
}

// The list of the undone record's folder has arrived: the undo that waited
// for it runs now.
void KMO_ThumbnailsListReceiver::undoLastOp() {
  emit wantUndoLastOp();
}
