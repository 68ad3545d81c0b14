/*
 * Connects the file filter pass to the window. The pass shares the window's request word, filters
 * and sort order through pointers, and calls back here for everything else: signal blocking, the
 * active file, the filmstrip position, messages, statistics and metadata reads. Most of these
 * calls are passed straight on to the object that does the work. The date range editor is served
 * the same way, with this object as its host. Parts that are made late or may be absent are mostly
 * tested first, and the call then does nothing or gives a neutral answer.
 */
#include "window/kmo_window_filter_host.h"

#include <QAction>
#include <QDebug>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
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
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_stats_host.h"
#include "window/shown_file.h"

namespace {

// The queue the files the pass could not judge are read in.
constexpr unsigned kFilterFetchQueue = 1;

}  // namespace

namespace {

// The list state's pending word is the pass's request word: the work the
// list marks is the pass's own.
static_assert(LW_REFILTER == FFW_FILTER_MISSING && LW_RESORT == FFW_SORT_MISSING && LW_FILTER == FFW_FILTER &&
              LW_SORT == FFW_SORT && LW_CANCEL == FFW_CANCEL && LW_BATCH == FFW_BATCH &&
              LW_BATCH_DROP == FFW_BATCH_COPY);

// The window's list state as the pass's own: the receiver of new lists and
// the pass see one request word, one filter and one sort order, and the
// filter a folder change puts aside is the one "Enable file filtering"
// brings back.
KMO_FilesFilterPass::SharedState filterPassListState(KMO_FileListState& list) {
  // These are pointers into the list state, not copies: a change on either side is seen by the
  // other at once, and the list state must outlive the pass.
  KMO_FilesFilterPass::SharedState shared;
  shared.pendingFilterWork = &list.pendingWork;
  shared.currentFilter = &list.currentFilter;
  shared.toggledFilter = &list.savedFilter;
  shared.lastSortOrder = &list.sortOrder;
  return shared;
}

}  // namespace

// The pass is built from the state parameter and not from d, so it does not depend on d being set
// first. The list model and the thumbnail data must exist by now, as both are dereferenced here.
KMO_WindowFilterHost::KMO_WindowFilterHost(KMO_WindowPrivate& state)
    : pass(*state.context.listModel(), state.thumbnailData->folderStats, *this,
           filterPassListState(state.context.listState())),
      d(state) {
  // Starts the pass with the filter restored from the last run as its remembered one.
  pass.rememberedFilter = d.filesFilter;
}

void KMO_WindowFilterHost::doFilesFilter(int frame) { pass.doFilesFilter(frame); }

void KMO_WindowFilterHost::editDateRange(unsigned code, const QPoint& globalPosition) {
  // The editor calls further down use the dialog without a test, so a missing one has to be caught
  // here, before this object is handed on as the host.
  if (!d.gui.dateRangeEdit) return;
  ::editDateRange(code, globalPosition, d.thumbnailData->folderStats, *this);
}

bool KMO_WindowFilterHost::startupComplete() const {
  // False both during construction (0) and once the window is closing (-1).
  return d.initialised > 0;
}

int KMO_WindowFilterHost::preference(const pref_key_t& name, int fallback) const {
  return d.prefs.ints.value(name, fallback);
}

int KMO_WindowFilterHost::browsingMode() const {
  // Until the opening road is made, the answer is plain folder browsing.
  return d.openingRoad ? int(d.openingRoad->browsing().browsingMode) : int(BrowseFolder);
}

unsigned KMO_WindowFilterHost::panelSortOrder() const {
  return d.gui.sortFilterWindow->getSortOrder();
}

void KMO_WindowFilterHost::setRememberEnabled(bool enabled) {
  main_actions::setActionEnabled(d.keyact, QStringLiteral("FolderFilterRemember"), enabled);
}

void KMO_WindowFilterHost::setToggleAction(bool enabled, const QString& text) {
  main_actions::setActionEnabled(d.keyact, QStringLiteral("FolderFilterToggle"), enabled);
  // The action map gives null for a name it does not hold, in which case there is no text to set.
  if (QAction* toggle = d.keyact.action_map.value(QStringLiteral("FolderFilterToggle")))
    toggle->setText(text);
}

void KMO_WindowFilterHost::setRecallEnabled(bool enabled) {
  main_actions::setActionEnabled(d.keyact, QStringLiteral("FolderFilterRecall"), enabled);
}

void KMO_WindowFilterHost::blockSelectionSignals() {
  // Qt does not keep blocked signals for later: what changes in the selection until the release is
  // never announced by the model. The pass reports it through selectionCountChanged() instead.
  if (QItemSelectionModel* selection = d.context.selectionModel()) selection->blockSignals(true);
}

void KMO_WindowFilterHost::unlockSelectionSignals() {
  d.thumbnailData->unlockSelectionSignals(true, false);
}

void KMO_WindowFilterHost::setControllerSignalsBlocked(bool blocked) {
  d.thumbnailData->holdControllerSignals(blocked);
}

bool KMO_WindowFilterHost::isStandardSelectionMode() const {
  return d.thumbnailData->isStandardSelectionMode();
}

int KMO_WindowFilterHost::activeRow() const {
  const QModelIndex index = d.thumbnailData->activeIndex();
  // An invalid index means that no file is active, which the pass sees as row -1.
  return index.isValid() ? index.row() : -1;
}

void KMO_WindowFilterHost::clearActiveFile() {
  d.thumbnailData->setFileActivationState(QString(), 0, false);
}

void KMO_WindowFilterHost::markActiveFile(const QString& path) {
  d.thumbnailData->setFileActivationState(path, 3, false);  // 3: shown
}

QString KMO_WindowFilterHost::currentFile() const {
  return d.context.currentFile();
}

bool KMO_WindowFilterHost::gridVisible() const {
  // Page 1 of the central stack is the grid, the same page as kGridPage in
  // kmo_window_filmstrip.cpp.
  return d.gui.centralStack->currentIndex() == 1;
}

// "GridRawRead" is the grid's statistics switch (an action the user checks),
// not a preference.
bool KMO_WindowFilterHost::gridWithoutRawRead() const {
  // A missing action counts as unchecked. With the grid shown and no such action the answer is
  // true; with the grid hidden it is false, whatever the switch says.
  const QAction* rawRead = d.keyact.action_map.value(QStringLiteral("GridRawRead"), nullptr);
  return gridVisible() && !(rawRead && rawRead->isChecked());
}

QString KMO_WindowFilterHost::gridSelectedFile() const {
  return d.thumbnailData->selectedFileName(false);
}

unsigned KMO_WindowFilterHost::rememberPosition() {
  // Gives 0 while the filmstrip parts are not made; restorePosition() does nothing in that case.
  return d.filmstripParts ? d.filmstripParts->memory().rememberCurrentFilmstripPosition() : 0;
}

unsigned KMO_WindowFilterHost::rememberPositionAround(int activeRow, const QString& current, const QString& next) {
  return d.filmstripParts
             ? d.filmstripParts->memory().rememberCurrentFilmstripPosition2(activeRow, current, next)
             : 0;
}

void KMO_WindowFilterHost::restorePosition(bool moveToFile) {
  if (d.filmstripParts) d.filmstripParts->memory().restoreCurrentFilmstripPosition(moveToFile);
}

void KMO_WindowFilterHost::positionChanged(int row, int count) {
  // The image service may not be registered yet; the position is then simply not reported.
  if (kmo_image_service* image = d.services.image) image->positionChanged(row, count);
}

// Both the delivery's copy and the undo stack's kept record go, so that no
// later list puts an old selection back.
void KMO_WindowFilterHost::dropUndoSelection() {
  d.context.listState().pendingUndo = KMO_PendingUndo();
  d.services.fileOps->clearUndoneRecord();
}

void KMO_WindowFilterHost::setMessageText(const QString& text) {
  d.shownFile->setMessageText(text);
}

void KMO_WindowFilterHost::disableMessage() {
  d.shownFile->disableMessage();
}

void KMO_WindowFilterHost::selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags,
                                                 const QSet<QString>& added, const QSet<QString>& removed) {
  // The statistics directly: the window's slot would also re-apply a
  // ticked checked-files row, and this report comes from that very pass.
  if (stats_) stats_->selectionChanged(int(flags), added, removed);
  // Sent after the statistics have been told, and also when there is no statistics host.
  d.context.announceSelection(count, flags, added, removed);
}

void KMO_WindowFilterHost::recalculateStats() {
  if (stats_) stats_->recalculateStats(0);
}

void KMO_WindowFilterHost::requestMetadata(const QList<DualFileInfo>& files) {
  // Without a decoder the request is dropped, not kept for later.
  if (d.thumbnailData->decoder)
    d.thumbnailData->decoder->decodeFiles(files, MDQ_MASK_METADATA, kFilterFetchQueue);
}

void KMO_WindowFilterHost::clearMetadataQueue() {
  if (d.thumbnailData->decoder) d.thumbnailData->decoder->clearMDQ();
}

void KMO_WindowFilterHost::scheduleViewRefresh() {
  if (kmo_image_service* image = d.services.image)
    for (int ms : {20, 100}) image->refreshFilmstripViewLater(ms, false);
}

// Only stores the text. It appears with the next runVisualFeedback(), so it has to be set before
// that call.
void KMO_WindowFilterHost::setFeedbackText(const QString& text) { feedbackText = text; }

void KMO_WindowFilterHost::runVisualFeedback(int ms) {
  // Logged before the test, so the message is traceable even when there is no feedback label to
  // show it.
  qDebug().noquote() << feedbackText << ms;
  if (!d.gui.xmpFeedback) return;
  d.gui.xmpFeedback->textLabel->setText(feedbackText);
  // Must follow setText(), since the fitting size depends on the new text.
  d.gui.xmpFeedback->adjustSize();
  d.shownFile->runVisualFeedback(ms);
}

void KMO_WindowFilterHost::loadEditor(unsigned code, int from, int to, int mode) {
  d.gui.dateRangeEdit->setParams(code, from, to, mode);
  // Showing the editor lets Qt lay it out, so that editorSize() afterwards gives the real size for
  // placing it.
  d.gui.dateRangeEdit->show();
}

QSize KMO_WindowFilterHost::editorSize() const {
  return d.gui.dateRangeEdit->size();
}

int KMO_WindowFilterHost::fontHeight() const {
  // Measures the main window's font, not the editor's.
  return QFontMetrics(d.window->widget().font()).height();
}

QRect KMO_WindowFilterHost::allowedArea(QPoint globalPos) const {
  const QScreen* at = QGuiApplication::screenAt(globalPos);
  // screenAt() gives null for a point outside every screen; the primary screen then stands in.
  const QRect screen = (at ? at : QGuiApplication::primaryScreen())->geometry();
  const QDockWidget* panel = d.gui.sortFilterWindow;
  // A floating panel is bounded by its own frame, a docked one by the whole main window's.
  const QRect frame = panel->isFloating() ? panel->frameGeometry() : d.window->widget().frameGeometry();
  const QRect cut = screen.intersected(frame);
  // On a screen 1920 wide, a frame from x 1500 with width 800 leaves a strip 420 wide. If the
  // frame lies wholly on another screen, nothing is left and the full screen is allowed.
  return cut.isEmpty() ? screen : cut;
}

bool KMO_WindowFilterHost::runEditor(QPoint topLeft, QList<int>* params) {
  KMO_DateRangeEdit* editor = d.gui.dateRangeEdit;
  editor->move(topLeft);
  // exec() returns only when the dialog closes. After a cancel, params keeps what the caller had
  // in it.
  if (editor->exec() != QDialog::Accepted) return false;
  *params = editor->getParams();
  return true;
}

void KMO_WindowFilterHost::requestFiltering() { pass.requestWork(FFW_FILTER); }

// The release store makes what this thread wrote before it visible to a thread that reads the flag
// with acquire.
void KMO_WindowFilterHost::setStatsDirty() { pass.statsDirty.storeRelease(1); }

void KMO_WindowFilterHost::checkMultiwindowFiles() {
  d.services.windows->checkMultiwindowFiles();
}
