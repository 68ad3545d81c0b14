#include "window/kmo_window_filter_host.h"

#include <QAction>
#include <QGuiApplication>
#include <QDebug>
#include <QDockWidget>
#include <QFontMetrics>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/kmo_undo_stack.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/metadata_queue_item.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_xmp_feedback.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "widgets/action_states.h"
#include "window/kmo_window.h"
#include "window/kmo_window_filmstrip.h"
#include "window/shown_file.h"
#include "window/kmo_window_stats_host.h"

namespace {

// The queue the files the pass could not judge are read in.
constexpr unsigned kFilterFetchQueue = 1;

}  // namespace

namespace {

// The window's list state as the pass's own: the receiver of new lists and
// the pass see one request word, one filter and one sort order, and the
// filter a folder change puts aside is the one "Enable file filtering"
// brings back.
KMO_FilesFilterPass::SharedState filterPassListState(KMO_FileListState& list) {
  KMO_FilesFilterPass::SharedState shared;
  shared.pendingFilterWork = &list.pendingWork;
  shared.currentFilter = &list.currentFilter;
  shared.toggledFilter = &list.savedFilter;
  shared.lastSortOrder = &list.sortOrder;
  return shared;
}

}  // namespace

KMO_WindowFilterHost::KMO_WindowFilterHost(KMO_Window& window)
    : pass(*window.context().listModel(), window.thumbnailData()->folderStats, *this,
           filterPassListState(window.context().listState())),
      w(window) {
  pass.rememberedFilter = w.filesFilter();
}

void KMO_WindowFilterHost::doFilesFilter(int frame) { pass.doFilesFilter(frame); }

void KMO_WindowFilterHost::editDateRange(unsigned code, const QPoint& globalPosition) {
  if (!w.gui().dateRangeEdit) return;
  ::editDateRange(code, globalPosition, w.thumbnailData()->folderStats, *this);
}

bool KMO_WindowFilterHost::startupComplete() const {
  return w.initialised() > 0;
}

int KMO_WindowFilterHost::preference(const QString& name, int fallback) const {
  return w.prefs().ints.value(name, fallback);
}

int KMO_WindowFilterHost::browsingMode() const {
  return w.openingRoad() ? int(w.openingRoad()->browsing().browsingMode) : int(BrowseFolder);
}

unsigned KMO_WindowFilterHost::panelSortOrder() const {
  return w.gui().sortFilterWindow->getSortOrder();
}

void KMO_WindowFilterHost::setRememberEnabled(bool enabled) {
  main_actions::setActionEnabled(w.keyact(), QStringLiteral("FolderFilterRemember"), enabled);
}

void KMO_WindowFilterHost::setToggleAction(bool enabled, const QString& text) {
  main_actions::setActionEnabled(w.keyact(), QStringLiteral("FolderFilterToggle"), enabled);
  if (QAction* toggle = w.keyact().action_map.value(QStringLiteral("FolderFilterToggle")))
    toggle->setText(text);
}

void KMO_WindowFilterHost::setRecallEnabled(bool enabled) {
  main_actions::setActionEnabled(w.keyact(), QStringLiteral("FolderFilterRecall"), enabled);
}

void KMO_WindowFilterHost::blockSelectionSignals() {
  if (QItemSelectionModel* selection = w.context().selectionModel()) selection->blockSignals(true);
}

void KMO_WindowFilterHost::unlockSelectionSignals() {
  w.thumbnailData()->unlockSelectionSignals(true, false);
}

void KMO_WindowFilterHost::setControllerSignalsBlocked(bool blocked) {
  w.thumbnailData()->holdControllerSignals(blocked);
}

bool KMO_WindowFilterHost::isStandardSelectionMode() const {
  return w.thumbnailData()->isStandardSelectionMode();
}

int KMO_WindowFilterHost::activeRow() const {
  const QModelIndex index = w.thumbnailData()->activeIndex();
  return index.isValid() ? index.row() : -1;
}

void KMO_WindowFilterHost::clearActiveFile() {
  w.thumbnailData()->setFileActivationState(QString(), 0, false);
}

QString KMO_WindowFilterHost::currentFile() const {
  return w.context().currentFile();
}

bool KMO_WindowFilterHost::gridVisible() const {
  return w.gui().centralStack->currentIndex() == 1;
}

// "GridRawRead" is the grid's statistics switch (an action the user checks),
// not a preference.
bool KMO_WindowFilterHost::gridWithoutRawRead() const {
  const QAction* rawRead = w.keyact().action_map.value(QStringLiteral("GridRawRead"), nullptr);
  return gridVisible() && !(rawRead && rawRead->isChecked());
}

QString KMO_WindowFilterHost::gridSelectedFile() const {
  return w.thumbnailData()->selectedFileName(false);
}

unsigned KMO_WindowFilterHost::rememberPosition() {
  return w.filmstripParts() ? w.filmstripParts()->memory().rememberCurrentFilmstripPosition() : 0;
}

unsigned KMO_WindowFilterHost::rememberPositionAround(int activeRow, const QString& current, const QString& next) {
  return w.filmstripParts()
             ? w.filmstripParts()->memory().rememberCurrentFilmstripPosition2(activeRow, current, next)
             : 0;
}

void KMO_WindowFilterHost::restorePosition(bool moveToFile) {
  if (w.filmstripParts()) w.filmstripParts()->memory().restoreCurrentFilmstripPosition(moveToFile);
}

void KMO_WindowFilterHost::positionChanged(int row, int count) {
  if (kmo_image_service* image = w.services().image) image->positionChanged(row, count);
}

// Both the delivery's copy and the undo stack's kept record go, so that no
// later list puts an old selection back.
void KMO_WindowFilterHost::dropUndoSelection() {
  w.context().listState().pendingUndo = KMO_PendingUndo();
  w.services().fileOps->clearUndoneRecord();
}

void KMO_WindowFilterHost::setMessageText(const QString& text) {
  w.shownFile().setMessageText(text);
}

void KMO_WindowFilterHost::disableMessage() {
  w.shownFile().disableMessage();
}

void KMO_WindowFilterHost::noFile() {
  w.shownFile().noFile(0, false);
}

void KMO_WindowFilterHost::selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags,
                                                 const QSet<QString>& added, const QSet<QString>& removed) {
  // The statistics directly: the window's slot would also re-apply a
  // ticked checked-files row, and this report comes from that very pass.
  if (w.statsHost()) w.statsHost()->selectionChanged(int(flags), added, removed);
  w.context().announceSelection(count, flags, added, removed);
}

void KMO_WindowFilterHost::recalculateStats() {
  if (w.statsHost()) w.statsHost()->recalculateStats(0);
}

void KMO_WindowFilterHost::requestMetadata(const QList<DualFileInfo>& files) {
  if (w.thumbnailData()->decoder)
    w.thumbnailData()->decoder->decodeFiles(files, MDQ_MASK_METADATA, kFilterFetchQueue);
}

void KMO_WindowFilterHost::clearMetadataQueue() {
  if (w.thumbnailData()->decoder) w.thumbnailData()->decoder->clearMDQ();
}

void KMO_WindowFilterHost::scheduleViewRefresh() {
  if (kmo_image_service* image = w.services().image)
    for (int ms : {20, 100}) image->refreshFilmstripViewLater(ms, false);
}

void KMO_WindowFilterHost::setFeedbackText(const QString& text) { feedbackText = text; }

void KMO_WindowFilterHost::runVisualFeedback(int ms) {
  qDebug().noquote() << feedbackText << ms;
  if (!w.gui().xmpFeedback) return;
  w.gui().xmpFeedback->textLabel->setText(feedbackText);
  w.gui().xmpFeedback->adjustSize();
  w.shownFile().runVisualFeedback(ms);
}

void KMO_WindowFilterHost::loadEditor(unsigned code, int from, int to, int mode) {
  w.gui().dateRangeEdit->setParams(code, from, to, mode);
  w.gui().dateRangeEdit->show();
}

QSize KMO_WindowFilterHost::editorSize() const {
  return w.gui().dateRangeEdit->size();
}

int KMO_WindowFilterHost::fontHeight() const { return QFontMetrics(w.font()).height(); }

QRect KMO_WindowFilterHost::allowedArea(QPoint globalPos) const {
  const QScreen* at = QGuiApplication::screenAt(globalPos);
  const QRect screen = (at ? at : QGuiApplication::primaryScreen())->geometry();
  const QDockWidget* panel = w.gui().sortFilterWindow;
  const QRect frame = panel->isFloating() ? panel->frameGeometry() : w.frameGeometry();
  const QRect cut = screen.intersected(frame);
  return cut.isEmpty() ? screen : cut;
}

bool KMO_WindowFilterHost::runEditor(QPoint topLeft, QList<int>* params) {
  KMO_DateRangeEdit* editor = w.gui().dateRangeEdit;
  editor->move(topLeft);
  if (editor->exec() != QDialog::Accepted) return false;
  *params = editor->getParams();
  return true;
}

void KMO_WindowFilterHost::requestFiltering() { pass.requestWork(FFW_FILTER); }

void KMO_WindowFilterHost::setStatsDirty() { pass.statsDirty.storeRelease(1); }

void KMO_WindowFilterHost::checkMultiwindowFiles() {
  w.services().windows->checkMultiwindowFiles();
}
