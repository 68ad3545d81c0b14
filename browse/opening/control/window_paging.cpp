/*
 * Answers the questions and carries out the orders of the paging, open-by-row, prefetch, reload
 * and benchmark parts, which all hold this one object as their ports. A paging step comes in
 * through goToFileByIndex, passes to the open-by-row part and reaches the opening road through the
 * row-opening methods here. A benchmark run steps through the same paging part. Row numbers count
 * from 0 in the context's list model, and the shown file is read from the road's state at each
 * call, so no copy here can go stale.
 */
#include "browse/opening/control/window_paging.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QStackedWidget>

#include "app/base/action_features.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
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

// The parts receive references to this object while it is still being built. The log and the clock
// are declared before them and so are built first; moving them below the parts would hand out
// objects whose constructors have not run. The parts struct, the road and the services are held by
// reference too and have to outlive this object.
KMO_WindowPaging::KMO_WindowPaging(const kmo_opening_parts_t& parts, KMO_OpeningRoad& road,
                                   KMO_OpeningController& commands, KMO_RoadInterfacePort& roadInterface,
                                   kmo_file_ops_service& fileOps)
    : w(parts),
      road_(road),
      commands_(commands),
      interface_(roadInterface),
      fileOps_(fileOps),
      paging_(road.lock(), parts.late.windowServices().settings, *this, *this, *this, log_),
      openByRow_(road.lock(), parts.late.windowServices().settings, *this, log_),
      prefetch_(road.state().prefetchStreak, parts.late.windowServices().settings, *this, *this, *this, log_),
      reload_(road.lock(), parts.late.windowServices().settings, *this, log_),
      benchmark_(commands.benchmarkSettings_, *this, clock_, log_) {
  // The count and the choice are written only when the dialog is accepted; on cancel the caller's
  // values stay as they were and the answer is false.
  benchmarkDialog = [this](unsigned settings, int& count, int& choice) {
    KMO_RunBenchmarkDialog dialog(settings, &w.window);
    if (dialog.exec() != QDialog::Accepted) return false;
    count = dialog.fileCount();
    choice = dialog.endChoice();
    return true;
  };
  summaryBox = [this](const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &w.window);
    // The text is read as markup, so a plain "<" in it has to be escaped by whoever composes it.
    box.setTextFormat(Qt::RichText);
    if (w.prefs.ints.value(pref_key::DialogsFont, 0) > 0) box.setStyleSheet(w.style.dialogStyle);
    box.exec();
  };
}

// ---- rows ----

int KMO_WindowPaging::rowCount() {
  return w.context.listModel()->rowCount();
}

// Gives -1 when no thumbnail is active, which cannot be mistaken for the first row, 0.
int KMO_WindowPaging::activeRow() {
  const QModelIndex active = w.thumbnailData->activeIndex();
  return active.isValid() ? active.row() : -1;
}

QString KMO_WindowPaging::pathOfRow(int row) {
  return w.context.listModel()->data(w.context.listModel()->index(row, 0), TMR_PATH).toString();
}

// ---- paging ----

QString KMO_WindowPaging::pagingFile() {
  // The shown file comes first. The grid's selected file stands in only when nothing is shown, the
  // grid is up and its raw reading is off; with raw reading on, the empty name is returned as it
  // is.
  const QString current = currentFile();
  if (!current.isEmpty() || !gridShown() || gridRawRead()) return current;
  return w.thumbnailData->selectedFileName(false);
}

// The call is posted to the controller, as this class is no QObject and cannot receive one. It
// runs after the current event has been handled, and Qt drops it if the controller is destroyed
// first. The operation is captured by value because this method has returned by then.
void KMO_WindowPaging::invokeQueued(PagingOps op) {
  KMO_OpeningController* commands = &commands_;
  QMetaObject::invokeMethod(commands, [commands, op] { commands->replayPaging(op); }, Qt::QueuedConnection);
}

// The bottom bar's buttons may be absent, so each is tested before use, here and in the two
// setters for the position and the previous and next buttons.
void KMO_WindowPaging::setPositionText(const QString& text) {
  if (KMO_BB_VariableTextButton* button = w.gui.bottomBar.filePosition) button->setText(text);
}

void KMO_WindowPaging::setPositionEnabled(bool on) {
  KMO_BB_VariableTextButton* button = w.gui.bottomBar.filePosition;
  if (button && button->isEnabled() != on) button->setEnabled(on);
}

void KMO_WindowPaging::setActionEnabled(const QString& name, bool on) {
  interface_.setActionEnabled(name, on);
}

void KMO_WindowPaging::setPrevNextButtons(bool previous, bool next) {
  if (w.gui.bottomBar.prevFile) w.gui.bottomBar.prevFile->setEnabled(previous);
  if (w.gui.bottomBar.nextFile) w.gui.bottomBar.nextFile->setEnabled(next);
}

QString KMO_WindowPaging::currentFile() { return road_.state().currentFile; }

bool KMO_WindowPaging::largeJumps() {
  return (w.late.featureSet() & FEATURE_LARGE_JUMPS) != 0;
}

void KMO_WindowPaging::goToFileByIndex(int row, int dir) { openByRow_.goToFileByIndex(row, dir); }

// ---- opening by row ----

bool KMO_WindowPaging::ownSelection(int row) {
  return w.context.listModel()->data(w.context.listModel()->index(row, 0), TMR_OWN_SELECTION).toBool();
}

void KMO_WindowPaging::clearFiles() {
  w.thumbnailData->clearFiles();
}

// Page 1 of the central stack is the grid; without a stack the grid counts as not shown.
bool KMO_WindowPaging::gridShown() {
  return w.gui.centralStack && w.gui.centralStack->currentIndex() == 1;
}

void KMO_WindowPaging::moveGridCursor(int row) {
  thumbnail_data_t& thumbs = *w.thumbnailData;
  thumbs.moveToFileByIndex(true, thumbs.model->index(row, 0), false, true);
  // The keyboard focus goes to the grid along with the cursor, so that the next key press acts
  // there.
  if (thumbs.gridView) thumbs.gridView->setFocus();
}

void KMO_WindowPaging::selectRow(int row) {
  thumbnail_data_t& thumbs = *w.thumbnailData;
  const QModelIndex index = thumbs.model->index(row, 0);
  // The context's selection model is preferred; the filmstrip's own current index is set only when
  // there is none. ClearAndSelect leaves this row as the single selected one.
  if (QItemSelectionModel* selection = w.context.selectionModel())
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  else if (thumbs.filmstripView)
    thumbs.filmstripView->setCurrentIndex(index);
}

void KMO_WindowPaging::openRowFile(const QString& path, int direction) {
  road_.opening().openRowFile(path, direction);
}

void KMO_WindowPaging::pageToRowFile(const QString& path, int direction) {
  road_.opening().pageToRowFile(path, direction);
}

void KMO_WindowPaging::reloadFile(const QString& path, bool redecode) {
  road_.opening().reloadFile(path, redecode);
}

void KMO_WindowPaging::reopenGridFile(const QString& path, bool redecode) {
  road_.opening().reopenGridFile(path, redecode);
}

// ---- prefetch ----

bool KMO_WindowPaging::rowFiles(int row, QString& path, QString& paired) {
  // For an invalid index both strings keep what the caller had in them, so they may be read only
  // after a true answer.
  const QModelIndex index = w.context.listModel()->index(row, 0);
  if (!index.isValid()) return false;
  path = index.data(TMR_PATH).toString();
  paired = index.data(TMR_PAIRED_PATH).toString();
  return true;
}

bool KMO_WindowPaging::cachesRunning() { return road_.state().cachesRunning; }

// A cache that does not exist reports an empty set and 0 files being decoded, so the planner needs
// no case of its own for it. The count is optional here: a null pointer is accepted. The JPEG
// counterpart below follows the same rule.
QSet<QString> KMO_WindowPaging::rawContents(int* decoding) {
  if (!w.caches.rawCache()) {
    if (decoding) *decoding = 0;
    return {};
  }
  return w.caches.rawCache()->cacheContents(decoding);
}

QSet<QString> KMO_WindowPaging::jpegContents(int* decoding) {
  if (!w.caches.jpegCache()) {
    if (decoding) *decoding = 0;
    return {};
  }
  return w.caches.jpegCache()->cacheContents(decoding);
}

void KMO_WindowPaging::refreshRawLA(const QHash<QString, int>& distances) {
  if (w.caches.rawCache()) w.caches.rawCache()->refreshLA(distances);
}

void KMO_WindowPaging::refreshJpegLA(const QHash<QString, int>& distances) {
  if (w.caches.jpegCache()) w.caches.jpegCache()->refreshLA(distances);
}

void KMO_WindowPaging::prefetchRaw(const PrefetchItemList& items, int maxParallel) {
  w.late.prefetchRaw(items, maxParallel);
}

void KMO_WindowPaging::prefetchJpeg(const PrefetchItemList& items, int maxParallel) {
  w.late.prefetchJpeg(items, maxParallel);
}

int KMO_WindowPaging::activeMetadataWorkers() {
  return w.caches.threadController() ? w.caches.threadController()->countActiveThreads(THR_WORKER) : 0;
}

// The tests run in this order and the first match decides. A file that matches none of the four is
// Other; whether it is a raw file is a separate question, answered by isRaw.
KMO_PrefetchFileKindPort::Kind KMO_WindowPaging::fileKind(const QString& path) {
  const QFileInfo info(path);
  if (file_type_detector::isJPGorJPEG(info)) return Jpeg;
  if (file_type_detector::isPNG(info)) return Png;
  if (file_type_detector::isHEIC(info)) return Heif;
  if (file_type_detector::isTIForTIFF(info)) return Tiff;
  return Other;
}

bool KMO_WindowPaging::isRaw(const QString& path, int tiffMode) {
  return w.shownFile.isRaw(path, tiffMode);
}

// ---- reload ----

int KMO_WindowPaging::rowOfPath(const QString& path) {
  // A path that is not in the list gives an invalid index, whose row is -1; itemsOfRows relies on
  // this to leave it out.
  return w.context.listModel()->indexOfPath(path).row();
}

QList<int> KMO_WindowPaging::checkedRows(const QSet<QString>& paths) {
  return w.context.listModel()->checkedIndexList(paths);
}

QList<int> KMO_WindowPaging::checkedRows() {
  return w.context.listModel()->checkedIndexList();
}

// Rows outside the list are skipped, so the result can be shorter than the request; the order and
// any repeated rows are kept. With 3 rows in the list, a request for 2, -1, 5, 0 gives the items
// of 2 and 0.
QList<DualFileInfo> KMO_WindowPaging::itemsOfRows(const QList<int>& rows) {
  QList<DualFileInfo> items;
  const int count = rowCount();
  for (int row : rows)
    if (row >= 0 && row < count) items.append(w.context.listModel()->itemAt(row).dualFileInfo());
  return items;
}

// Paths not in the list drop out here without a message, since their row is -1: if only the first
// and third of three paths are listed, two items come back.
QList<DualFileInfo> KMO_WindowPaging::itemsOfPaths(const QStringList& paths) {
  QList<int> rows;
  for (const QString& path : paths) rows.append(rowOfPath(path));
  return itemsOfRows(rows);
}

void KMO_WindowPaging::decodeFiles(const QList<DualFileInfo>& items, unsigned mask, unsigned queueFlags) {
  if (w.thumbnailData) w.thumbnailData->decoder->decodeFiles(items, mask, queueFlags);
}

bool KMO_WindowPaging::singleFileKeysAsBatch() {
  return (w.late.featureSet() & FEATURE_KEYS_AS_BATCH) != 0;
}

bool KMO_WindowPaging::multipleFileAction() { return fileOps_.multipleFileAction(); }

kmo_filelist_t KMO_WindowPaging::selectedFileSetAndList() { return fileOps_.selectedFileSetAndList(); }

bool KMO_WindowPaging::gridRawRead() {
  // An action missing from the map comes back as null and counts as switched off.
  if (QAction* action = w.keyact.action_map.value(QStringLiteral("GridRawRead"))) return action->isChecked();
  return false;
}

// The same selected file that pagingFile falls back on.
QString KMO_WindowPaging::gridActiveFile() {
  return w.thumbnailData->selectedFileName(false);
}

void KMO_WindowPaging::setFileActivationState(const QString& path, int state, bool select) {
  w.thumbnailData->setFileActivationState(path, state, select);
}

// ---- benchmark ----

bool KMO_WindowPaging::askBenchmark(unsigned settings, int& count, int& choice) {
  // With no dialog function set the answer is false, the same as a cancelled dialog, and no run is
  // confirmed.
  return benchmarkDialog && benchmarkDialog(settings, count, choice);
}

void KMO_WindowPaging::nextFile() { paging_.page(paging_ops::NextFile); }

void KMO_WindowPaging::showSummary(const QString& title, const QString& text) {
  if (summaryBox) summaryBox(title, text);
}

void KMO_WindowPaging::closeWindow() {
  // Closing sends the window a close event, which its handler may refuse, so the window can still
  // be open afterwards.
  w.window.close();
}
