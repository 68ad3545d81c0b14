/*
 * Answers the road's questions about the window and carries out its changes there, keeping no copy
 * of rows, files or cache contents. Rows are numbers in the displayed list, with -1 for no active
 * row, and are turned into model indexes on each call, so a row is good only until the list
 * changes. Parts that may be absent, such as a cache, a button or the file operations, are tested
 * where they are used and give an empty, zero or false answer. The benchmark's boxes can be
 * replaced through setBoxes, which askBenchmark and showSummary look at first.
 */
#include "browse/opening/control/paging_window.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QStackedWidget>

#include "app/base/action_features.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/control/opening_controller.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_file_ops_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/file_info_data.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_run_benchmark_dialog.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"
#include "window/shown_file.h"
#include "window/window_caches.h"

KMO_PagingWindow::KMO_PagingWindow(const kmo_opening_parts_t& parts, KMO_RoadInterfacePort& roadInterface)
    : w(parts), interface_(roadInterface) {}

// ---- rows ----

int KMO_PagingWindow::rowCount() {
  return w.context.listModel()->rowCount();
}

int KMO_PagingWindow::activeRow() {
  const QModelIndex active = w.thumbnailData->activeIndex();
  return active.isValid() ? active.row() : -1;
}

QString KMO_PagingWindow::pathOfRow(int row) {
  return w.context.listModel()->data(w.context.listModel()->index(row, 0), TMR_PATH).toString();
}

// ---- paging ----

QString KMO_PagingWindow::pagingFile() {
  // The current file wins whenever there is one. The grid's selected file stands in only if there
  // is no current file, the grid is shown and the GridRawRead action is off; in the other cases
  // the answer is the empty name.
  const QString current = currentFile();
  if (!current.isEmpty() || !gridShown() || gridRawRead()) return current;
  return w.thumbnailData->selectedFileName(false);
}

void KMO_PagingWindow::setPositionText(const QString& text) {
  if (KMO_BB_VariableTextButton* button = w.gui.bottomBar.filePosition) button->setText(text);
}

void KMO_PagingWindow::setPositionEnabled(bool on) {
  KMO_BB_VariableTextButton* button = w.gui.bottomBar.filePosition;
  // The button is touched only when its state really differs, so repeated calls with the same
  // value cost nothing.
  if (button && button->isEnabled() != on) button->setEnabled(on);
}

void KMO_PagingWindow::setActionEnabled(const QString& name, bool on) {
  interface_.setActionEnabled(name, on);
}

void KMO_PagingWindow::setPrevNextButtons(bool previous, bool next) {
  if (w.gui.bottomBar.prevFile) w.gui.bottomBar.prevFile->setEnabled(previous);
  if (w.gui.bottomBar.nextFile) w.gui.bottomBar.nextFile->setEnabled(next);
}

QString KMO_PagingWindow::currentFile() {
  return w.context.currentFile();
}

bool KMO_PagingWindow::largeJumps() {
  return (w.late.featureSet() & FEATURE_LARGE_JUMPS) != 0;
}

// ---- the thumbnail views ----

bool KMO_PagingWindow::ownSelection(int row) {
  return w.context.listModel()->data(w.context.listModel()->index(row, 0), TMR_OWN_SELECTION).toBool();
}

void KMO_PagingWindow::clearFiles() {
  w.thumbnailData->clearFiles();
}

bool KMO_PagingWindow::gridShown() {
  // Page 1 of the central stack is the grid. Without a stack the grid counts as not shown, which
  // also turns off the fallback in pagingFile.
  return w.gui.centralStack && w.gui.centralStack->currentIndex() == 1;
}

void KMO_PagingWindow::moveGridCursor(int row) {
  thumbnail_data_t& thumbs = *w.thumbnailData;
  thumbs.moveToFileByIndex(true, thumbs.model->index(row, 0), false, true);
  // The keyboard focus follows the cursor, so the next key press goes to the grid.
  if (thumbs.gridView) thumbs.gridView->setFocus();
}

void KMO_PagingWindow::selectRow(int row) {
  thumbnail_data_t& thumbs = *w.thumbnailData;
  const QModelIndex index = thumbs.model->index(row, 0);
  // With a selection model the row becomes the current one and the only selected one in a single
  // step. The filmstrip view is set directly only when the context has no selection model.
  if (QItemSelectionModel* selection = w.context.selectionModel())
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  else if (thumbs.filmstripView)
    thumbs.filmstripView->setCurrentIndex(index);
}

// ---- the caches and the file kinds ----

bool KMO_PagingWindow::rowFiles(int row, QString& path, QString& paired) {
  // A row outside the list gives an invalid index. The answer is then false, and path and paired
  // keep what the caller had in them.
  const QModelIndex index = w.context.listModel()->index(row, 0);
  if (!index.isValid()) return false;
  path = index.data(TMR_PATH).toString();
  paired = index.data(TMR_PAIRED_PATH).toString();
  return true;
}

QSet<QString> KMO_PagingWindow::rawContents(int* decoding) {
  // Without a cache the count is still written, so a caller that passed a pointer never reads an
  // unset number. The pointer itself may be null when the count is not wanted.
  if (!w.caches.rawCache()) {
    if (decoding) *decoding = 0;
    return {};
  }
  return w.caches.rawCache()->cacheContents(decoding);
}

QSet<QString> KMO_PagingWindow::jpegContents(int* decoding) {
  if (!w.caches.jpegCache()) {
    if (decoding) *decoding = 0;
    return {};
  }
  return w.caches.jpegCache()->cacheContents(decoding);
}

void KMO_PagingWindow::refreshRawLA(const QHash<QString, int>& distances) {
  if (w.caches.rawCache()) w.caches.rawCache()->refreshLA(distances);
}

void KMO_PagingWindow::refreshJpegLA(const QHash<QString, int>& distances) {
  if (w.caches.jpegCache()) w.caches.jpegCache()->refreshLA(distances);
}

void KMO_PagingWindow::prefetchRaw(const PrefetchItemList& items, int maxParallel) {
  w.late.prefetchRaw(items, maxParallel);
}

void KMO_PagingWindow::prefetchJpeg(const PrefetchItemList& items, int maxParallel) {
  w.late.prefetchJpeg(items, maxParallel);
}

int KMO_PagingWindow::activeMetadataWorkers() {
  // Only threads of the THR_WORKER kind are counted; without a thread controller there are none.
  return w.caches.threadController() ? w.caches.threadController()->countActiveThreads(THR_WORKER) : 0;
}

KMO_PrefetchPort::Kind KMO_PagingWindow::fileKind(const QString& path) {
  // The tests run in order and the first match decides. A file that none of the four detectors
  // accepts is Other.
  const QFileInfo info(path);
  if (file_type_detector::isJPGorJPEG(info)) return Jpeg;
  if (file_type_detector::isPNG(info)) return Png;
  if (file_type_detector::isHEIC(info)) return Heif;
  if (file_type_detector::isTIForTIFF(info)) return Tiff;
  return Other;
}

bool KMO_PagingWindow::isRaw(const QString& path, int tiffMode) {
  return w.shownFile.isRaw(path, tiffMode);
}

// ---- checked rows and their decodes ----

int KMO_PagingWindow::rowOfPath(const QString& path) {
  return w.context.listModel()->indexOfPath(path).row();
}

QList<int> KMO_PagingWindow::checkedRows(const QSet<QString>& paths) {
  return w.context.listModel()->checkedIndexList(paths);
}

QList<int> KMO_PagingWindow::checkedRows() {
  return w.context.listModel()->checkedIndexList();
}

// Rows outside the list are left out. With five rows in the list, the rows -1, 2 and 5 give one
// item, that of row 2. The result can therefore be shorter than the request, and positions in the
// two lists need not agree.
QList<DualFileInfo> KMO_PagingWindow::itemsOfRows(const QList<int>& rows) {
  QList<DualFileInfo> items;
  const int count = rowCount();
  for (int row : rows)
    if (row >= 0 && row < count) items.append(w.context.listModel()->itemAt(row).dualFileInfo());
  return items;
}

QList<DualFileInfo> KMO_PagingWindow::itemsOfPaths(const QStringList& paths) {
  QList<int> rows;
  // Each path adds a row, in the order given; a negative row for a path is dropped by the range
  // check in itemsOfRows.
  for (const QString& path : paths) rows.append(rowOfPath(path));
  return itemsOfRows(rows);
}

void KMO_PagingWindow::decodeFiles(const QList<DualFileInfo>& items, unsigned mask, unsigned queueFlags) {
  if (w.thumbnailData) w.thumbnailData->decoder->decodeFiles(items, mask, queueFlags);
}

bool KMO_PagingWindow::singleFileKeysAsBatch() {
  return (w.late.featureSet() & FEATURE_KEYS_AS_BATCH) != 0;
}

// Without the file operations (before the composition root hands them
// over) no file is checked for a batch.
bool KMO_PagingWindow::multipleFileAction() {
  return fileOps_ && fileOps_->multipleFileAction();
}

kmo_filelist_t KMO_PagingWindow::selectedFileSetAndList() {
  return fileOps_ ? fileOps_->selectedFileSetAndList() : kmo_filelist_t();
}

bool KMO_PagingWindow::gridRawRead() {
  // The action is looked up by name, and a name that is not in the map gives a null action, which
  // reads as off.
  if (QAction* action = w.keyact.action_map.value(QStringLiteral("GridRawRead"))) return action->isChecked();
  return false;
}

QString KMO_PagingWindow::gridActiveFile() {
  // The same name that pagingFile falls back to, but given whether or not the grid is shown or a
  // file is open.
  return w.thumbnailData->selectedFileName(false);
}

void KMO_PagingWindow::setFileActivationState(const QString& path, int state, bool select) {
  w.thumbnailData->setFileActivationState(path, state, select);
}

// ---- benchmark ----

bool KMO_PagingWindow::askBenchmark(unsigned settings, int& count, int& choice) {
  // Replacement boxes answer in place of the dialog, so no modal loop is started.
  if (boxes_) return boxes_->askBenchmark(settings, count, choice);
  KMO_RunBenchmarkDialog dialog(settings, &w.window);
  // A dialog that is not accepted leaves count and choice as they were; the caller may use them
  // only after true.
  if (dialog.exec() != QDialog::Accepted) return false;
  count = dialog.fileCount();
  choice = dialog.endChoice();
  return true;
}

void KMO_PagingWindow::showSummary(const QString& title, const QString& text) {
  if (boxes_) {
    boxes_->showSummary(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &w.window);
  // The text is read as rich text, so the characters of markup in it are interpreted and not shown
  // as they stand.
  box.setTextFormat(Qt::RichText);
  // The window's dialog style is used only with a DialogsFont preference above zero; a preference
  // that is not set reads as 0 and keeps the plain look.
  if (w.prefs.ints.value(pref_key::DialogsFont, 0) > 0) box.setStyleSheet(w.style.dialogStyle);
  box.exec();
}

void KMO_PagingWindow::closeWindow() {
  // This goes through the window's close event, as when the user closes it, so the event's handler
  // still has its say.
  w.window.close();
}
