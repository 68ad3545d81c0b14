/*
 * Connects the culling logic in `culling` to the window: list rows, preferences, locks, panels,
 * overlay, boxes and the progress dialog. `culling` gets this object as its host and calls back
 * through the overrides, which read the live parts held in `w_`. Many of those parts may be null,
 * so they are asked for again at each call and a missing one mostly gives a neutral answer such as
 * -1, 0 or an empty string. After a write, showRating and showLabel bring actions and panel into
 * step, and ratingOrLabelChanged releases the lock, shrinks the list, wakes the filter and moves
 * on.
 */
#include "culling/control/window_culling.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "app/base/kmo_fontinfo.h"
#include "browse/filelist/base/event_pass_timing.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "panels/xmp_warning.h"
#include "prefs/base/kmo_interface_style.h"
#include "processing/raw_processor.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/flip_orientation.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_settings_string.h"

namespace {

// May be null; the callers in this namespace and in the class test it before use.
KMO_ThumbModel* modelOf(const kmo_culling_parts_t& w) {
  return w.context.listModel();
}

// With the font preference at 0 or below, the box keeps the application's own look.
void styleBox(const kmo_culling_parts_t& w, QWidget* box) {
  if (prefInt(w.prefs, pref_key::DialogsFont) > 0) box->setStyleSheet(w.style.dialogStyle);
}

// A missing model or a row outside the list gives an invalid QVariant, which converts to an empty
// string, false or 0. The row getters below rely on that and do no range check of their own.
QVariant roleOf(const kmo_culling_parts_t& w, int row, int role) {
  KMO_ThumbModel* model = modelOf(w);
  if (!model || row < 0 || row >= model->rowCount()) return QVariant();
  return model->data(model->index(row, 0), role);
}

// The rating actions for the ratings -1 to 5, and the label actions for
// the labels 1 to 5.
const char* const kRatingActions[] = {"XMPRReject", "XMPNoRating", "XmpRating1", "XmpRating2",
                                      "XmpRating3", "XmpRating4",  "XmpRating5"};
const char* const kLabelActions[] = {"XMPLabelSelect", "XMPLabelSecond", "XMPLabelApproved", "XMPLabelReview",
                                     "XMPLabelToDo"};

// Which of the panel's "Move to next file after" entries covers a kind of
// value: ratings the second and fourth, labels the third and fourth.
bool moveCovers(const KMO_GI_XMPWindow* panel, bool label) {
  // The size test guards the fixed indexes below: with any other number of entries nothing counts
  // as covered, and the view does not move on by itself.
  if (!panel || panel->moveAfterActions.size() != 4) return false;
  const auto& a = panel->moveAfterActions;
  return a[3]->isChecked() || (label ? a[2]->isChecked() : a[1]->isChecked());
}

}  // namespace

// `culling` is declared before the private members, so it is built while `w_`, `images_` and
// `services_` are still unset. Its constructor may keep the host reference but must not call
// through it. `parts` is copied, whereas `images` and `services` are held by reference and have to
// outlive this object.
KMO_WindowCulling::KMO_WindowCulling(const kmo_culling_parts_t& parts, kmo_image_service& images,
                                     const kmo_culling_services_t& services)
    : culling(*this), w_(parts), images_(images), services_(services) {}

KMO_CullingBoxes& KMO_WindowCulling::boxes() {
  return boxes_ ? *boxes_ : *this;
}

void KMO_WindowCulling::setBoxes(KMO_CullingBoxes* boxes) {
  boxes_ = boxes;
}

// The dialog is a child of the window, which may have deleted it already. The QPointer is null in
// that case, and the delete does nothing.
KMO_WindowCulling::~KMO_WindowCulling() { delete progress_.data(); }

// The file operations are asked only when bit 4 of the feature set is on; without it, commands
// stay with the single file.
bool KMO_WindowCulling::cullingAsBatch() {
  return (w_.late.featureSet() & 4) && services_.fileOps->multipleFileAction(nullptr);
}

// Clears every rating action, then ticks the one at index rating + 1: rating -1 ticks index 0,
// XMPRReject, and rating 3 ticks index 4, XmpRating3. Rating 0 leaves all of them unticked, and so
// does a batch, where `single` is false.
void KMO_WindowCulling::checkRatingActions(int rating) {
  const bool single = !cullingAsBatch();
  for (const char* id : kRatingActions)
    services_.display->setActionCheckedIfChanged(QLatin1String(id), false);
  if (rating != 0 && rating >= -1 && rating <= 5)
    services_.display->setActionCheckedIfChanged(QLatin1String(kRatingActions[rating + 1]), single);
  // The limits keep a step inside the scale: plus works from -1 to 4, minus from 1 to 5, so minus
  // cannot lead from 0 to a reject. In a batch both are off, as there is no one value to step
  // from.
  w_.late.setActionEnabled(QStringLiteral("XmpRatingPlus"), single && rating >= -1 && rating <= 4);
  w_.late.setActionEnabled(QStringLiteral("XmpRatingMinus"), single && rating >= 1 && rating <= 5);
}

// Label i + 1 belongs to entry i, so label 2 ticks XMPLabelSecond. A label outside 1 to 5 unticks
// all five.
void KMO_WindowCulling::checkLabelActions(int label) {
  const bool single = !cullingAsBatch();
  for (int i = 0; i < 5; ++i)
    services_.display->setActionCheckedIfChanged(QLatin1String(kLabelActions[i]), label == i + 1 && single);
}

QProgressDialog* KMO_WindowCulling::makeBatchProgressDialog2(const QString& label, int maximum,
                                                             QWidget* parent) {
  auto* dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, parent);
  dialog->setMinimumWidth(40 * QFontMetrics(w_.window.font()).horizontalAdvance(QLatin1Char('W')));
  // The flags are set before show(), because changing the window flags of a visible widget hides
  // it again.
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  dialog->show();
  return dialog;
}

// What true means depends on the kind: Overwrite was pressed, or the warning's box was ticked. The
// two failure kinds only inform and give false.
bool KMO_WindowCulling::showBox(kmo_culling_box kind, const QString& title, const QString& text) {
  // What the user is told of a write that did not happen goes to the log too.
  if (kind != kmo_culling_box::OverwriteOtherSidecar) qWarning().noquote() << QStringLiteral("%1: %2").arg(title, text);
  switch (kind) {
    case kmo_culling_box::OverwriteOtherSidecar: {
      QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel, &w_.window);
      box.button(QMessageBox::Ok)->setText(QStringLiteral("Overwrite"));
      // Enter and Escape both land on Cancel, so the other sidecar is replaced only by a
      // deliberate choice of Overwrite.
      box.setDefaultButton(QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      styleBox(w_, &box);
      // The label is found by the object name Qt gives the text of a message box. If the name is
      // not found, the box just keeps its natural width.
      if (QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(45 * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W')));
      return box.exec() == QMessageBox::Ok;
    }
    case kmo_culling_box::JpegWriteFailed:
    case kmo_culling_box::SidecarWriteFailed: {
      QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, &w_.window);
      styleBox(w_, &box);
      box.exec();
      return false;
    }
    // The answer is the state of the tick, whichever way the box was closed.
    case kmo_culling_box::XMPWarning: {
      XMPWarning box(title, text, &w_.window);
      styleBox(w_, &box);
      box.exec();
      return box.doNotWarn->isChecked();
    }
  }
  return false;
}

int KMO_WindowCulling::pref(const pref_key_t& key) {
  return prefInt(w_.prefs, key);
}

KMO_XMPWConfig& KMO_WindowCulling::xmpConfig() {
  return w_.xmpConfig;
}

QString KMO_WindowCulling::makeXMPSettingsString() {
  xmp_processor_state_t state;
  if (w_.late.rawProcessor()) {
    state.holdsImage = true;
    state.fullBLE = w_.late.rawProcessor()->getFullBLE();
  }
  // The leading :: is needed: the member of the same name hides the free function, and its empty
  // parameter list would not fit this call.
  return ::makeXMPSettingsString(w_.prefs, state);
}

// With no raw processor the answer is one less than BLE_notset, not BLE_notset itself.
float KMO_WindowCulling::baselineExposure() {
  return w_.late.rawProcessor() ? w_.late.rawProcessor()->baselineExposure
                                : KMO_RawProcessor::BLE_notset - 1.0f;
}

float KMO_WindowCulling::fullBLE() {
  return w_.late.rawProcessor() ? w_.late.rawProcessor()->getFullBLE() : 0.0f;
}

void KMO_WindowCulling::log(const QString& line) { qDebug().noquote() << line; }

// Gives 2 when there is no decoder to write with. In that case `pairedResult` and `writeError` are
// left untouched, so the caller must set them beforehand if it reads them.
int KMO_WindowCulling::writeXMP(const QString& path, const QString& paired, const QString& other, XMPData& data,
                                unsigned mask, const KMO_XMPWConfig& config, int* pairedResult,
                                int* writeError) {
  if (!w_.late.thumbnailData() || !w_.late.thumbnailData()->decoder) return 2;
  return w_.late.thumbnailData()->decoder->writeXMP(path, paired, other, data, mask, config, pairedResult,
                                                    writeError);
}

bool KMO_WindowCulling::readXMP(const QString& path, XMPData& data, unsigned mask) {
  return readXmpData(path, QByteArray(), data, mask, w_.xmpConfig, nullptr, nullptr);
}

// The sidecar about to be written must not make the folder read again.
void KMO_WindowCulling::suppressFolderRefresh() {
  w_.late.suppressFolderRefresh();
}

QString KMO_WindowCulling::currentFile() {
  return w_.context.currentFile();
}

// Empty unless the filter host reports a grid without raw read; only then does the selected
// thumbnail name the file.
QString KMO_WindowCulling::gridTargetFile() {
  if (!w_.late.filterHost() || !w_.late.thumbnailData() || !w_.late.filterHost()->gridWithoutRawRead())
    return QString();
  return w_.late.thumbnailData()->selectedFileName(false);
}

// Gives -1 for an empty path, a missing model or a file that is not listed.
int KMO_WindowCulling::rowOfPath(const QString& path) {
  KMO_ThumbModel* model = modelOf(w_);
  if (!model || path.isEmpty()) return -1;
  const QModelIndex index = model->indexOfPath(path);
  return index.isValid() ? index.row() : -1;
}

// The active thumbnail counts only while no file is current. A current file that is not in the
// list gives -1 and does not fall back to the active thumbnail.
int KMO_WindowCulling::currentRow() {
  thumbnail_data_t* thumbs = w_.late.thumbnailData();
  if (!thumbs || !thumbs->model) return -1;
  const QString current = w_.context.currentFile();
  const QModelIndex index = current.isEmpty() ? thumbs->activeIndex() : thumbs->model->indexOfPath(current);
  return index.isValid() ? index.row() : -1;
}

int KMO_WindowCulling::rowCount() {
  KMO_ThumbModel* model = modelOf(w_);
  return model ? model->rowCount() : 0;
}

QString KMO_WindowCulling::rowPath(int row) { return roleOf(w_, row, TMR_PATH).toString(); }

QString KMO_WindowCulling::rowPaired(int row) { return roleOf(w_, row, TMR_PAIRED_PATH).toString(); }

bool KMO_WindowCulling::rowXMPDisabled(int row) { return roleOf(w_, row, TMR_XMP_OFF).toBool(); }

// Rating and label travel together as the x and y of one point: (4, 2) means rating 4 and label 2.
// If the row has no such point, the default values are returned and the texts are not looked up.
kmo_cached_xmp_t KMO_WindowCulling::rowXMP(int row) {
  kmo_cached_xmp_t values;
  const QVariant pair = roleOf(w_, row, TMR_RATING_LABEL);
  if (!pair.isValid()) return values;
  values.rating = pair.toPoint().x();
  values.label = pair.toPoint().y();
  values.labelText = roleOf(w_, row, TMR_LABEL_TEXT).toString();
  values.title = roleOf(w_, row, TMR_TITLE).toString();
  values.description = roleOf(w_, row, TMR_DESCRIPTION).toString();
  return values;
}

bool KMO_WindowCulling::listHolds(const QString& path) {
  KMO_ThumbModel* model = modelOf(w_);
  return model && model->indexOfPath(path).isValid();
}

bool KMO_WindowCulling::isChecked(const QString& path) {
  KMO_ThumbModel* model = modelOf(w_);
  return model && model->fileSelected(path);
}

// An empty path set means no restriction, so all checked rows are returned, not none.
QList<int> KMO_WindowCulling::checkedRows(const kmo_filelist_t& files) {
  KMO_ThumbModel* model = modelOf(w_);
  if (!model) return {};
  return files.pathSet.isEmpty() ? model->checkedIndexList() : model->checkedIndexList(files.pathSet);
}

void KMO_WindowCulling::lockChecks(bool locked) {
  if (KMO_ThumbModel* model = modelOf(w_)) model->selectionLocked = locked;
}

bool KMO_WindowCulling::takeLock(const QString& busyText, bool checkThumbQueue, int timeoutMs) {
  return w_.late.waitForProcessing(1, timeoutMs, busyText, true, checkThumbQueue);
}

void KMO_WindowCulling::releaseLock(bool clearPager) {
  if (w_.late.openingRoad()) w_.late.openingRoad()->lock().clearProcessingLocks_ex(clearPager, false, false);
}

// The word also carries other pending work, so only the FFW_BATCH bit is switched, each time in
// one atomic step. A plain store could wipe out a request made at the same moment.
void KMO_WindowCulling::batchRunning(bool running) {
  if (!w_.late.filterHost()) return;
  auto& word = w_.late.filterHost()->pass.pendingFilterWork;
  if (running)
    word.fetchAndOrOrdered(FFW_BATCH);
  else
    word.fetchAndAndOrdered(~quint32(FFW_BATCH));
}

void KMO_WindowCulling::folderMonitorPaused(bool paused) {
  if (w_.late.foldersData() && w_.late.foldersData()->tree)
    w_.late.foldersData()->tree->monitorPaused = paused ? 1 : 0;
}

qint64 KMO_WindowCulling::nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Without `all`, clicks and key presses stay queued for a later pass, so this call cannot bring in
// a click on the dialog's Cancel.
void KMO_WindowCulling::processEventsIfTimePassed(qint64& lastRun, bool all) {
  ::processEventsIfTimePassed(lastRun, 100, all ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// Only one dialog is held at a time; an earlier one is deleted first, as the pointer to it is
// about to be replaced.
void KMO_WindowCulling::progressOpen(const QString& label, int maximum) {
  delete progress_.data();
  progress_ = makeBatchProgressDialog2(label, maximum, &w_.window);
}

void KMO_WindowCulling::progressValue(int value) {
  if (progress_) progress_->setValue(value);
}

// No dialog counts as not cancelled, so a run without one goes on to its end.
bool KMO_WindowCulling::progressCancelled() { return progress_ && progress_->wasCanceled(); }

void KMO_WindowCulling::progressClose() { delete progress_.data(); }

// Goes through boxes() so that a replacement set by setBoxes answers. Calling showBox directly
// would always open the window's own box.
bool KMO_WindowCulling::box(kmo_culling_box kind, const QString& title, const QString& text) {
  return boxes().showBox(kind, title, text);
}

void KMO_WindowCulling::storeUndo(const KMO_Undo_record& record) {
  services_.fileOps->storeUndo(record);
}

int KMO_WindowCulling::panelRating() {
  return w_.gui.xmpWindow ? w_.gui.xmpWindow->getRating() : 0;
}

int KMO_WindowCulling::panelLabel() {
  return w_.gui.xmpWindow ? w_.gui.xmpWindow->getLabel() : 0;
}

// The actions are updated even when there is no panel.
void KMO_WindowCulling::showRating(int rating, bool force) {
  checkRatingActions(rating);
  if (w_.gui.xmpWindow) w_.gui.xmpWindow->setRating(rating, force);
}

void KMO_WindowCulling::showLabel(int label, bool force) {
  checkLabelActions(label);
  if (w_.gui.xmpWindow) w_.gui.xmpWindow->setLabel(label, force);
}

// Only the fields named in `mask` are replaced; the panel's other text stays as it is.
void KMO_WindowCulling::showTitleDescription(const QString& title, const QString& description, unsigned mask) {
  KMO_GI_XMPWindow* panel = w_.gui.xmpWindow;
  if (!panel) return;
  if (mask & XMPF_TITLE) panel->titleText = title;
  if (mask & XMPF_DESCRIPTION) panel->descriptionText = description;
  panel->updateLabels();
}

// Bit 1 of the preference allows the overlay over the image view and bit 2 over the grid. With
// mode 2 and an image showing, nothing appears; mode 3 shows it in both places and mode 0 in
// neither.
void KMO_WindowCulling::feedback(bool isLabel, int value, bool saved) {
  KMO_XMP_Feedback* overlay = w_.gui.xmpFeedback;
  if (!overlay || !w_.late.filterHost()) return;
  const int mode = prefClamped(w_.prefs, pref_key::XMPRatingLabelVisualFeedback);
  const bool grid = w_.late.filterHost()->gridVisible();
  if (!((mode & 1) && !grid) && !((mode & 2) && grid)) return;
  if (isLabel)
    overlay->setLabel(value, w_.xmpConfig.valueToLabel(value));
  else
    overlay->setRating(value);
  if (!saved) overlay->textLabel->setText(overlay->textLabel->text() + QStringLiteral(" (not saved)"));
  log(QStringLiteral("XMP feedback: %1").arg(overlay->textLabel->text()));
  runOverlay();
}

// Needs a filter host whenever the view grid has a view, since the host is asked which view shows.
// Both callers return early without one.
void KMO_WindowCulling::runOverlay() {
  KMO_XMP_Feedback* overlay = w_.gui.xmpFeedback;
  if (!overlay) return;
  // The size has to be settled first, because the position below is worked out from the overlay's
  // width and height.
  overlay->adjustSize();
  // Centred over the image view, its bottom edge at five sixths of the
  // view's height.
  QWidget* over = &w_.window;
  if (w_.gui.viewGrid && w_.gui.viewGrid->view(-1) && !w_.late.filterHost()->gridVisible())
    over = w_.gui.viewGrid->view(-1);
  const QPoint topLeft = over->mapToGlobal(QPoint(0, 0));
  // For a view of 1200 by 600 at the screen's origin and an overlay of 200 by 50, x is (1200 -
  // 200) / 2 = 500 and y is 500 - 50 = 450. Global coordinates are used since `over` may be a
  // child widget.
  overlay->move(topLeft.x() + (over->width() - overlay->width()) / 2,
                topLeft.y() + over->height() * 5 / 6 - overlay->height());
  overlay->show();
  overlay->raise();
  // The overlay is the timer's context object, so if it is destroyed within the 500 ms, the call
  // is dropped.
  QTimer::singleShot(500, overlay, &QWidget::hide);
}

// Without a filter host nothing is filtered, so every rating passes; labelPasses answers the same
// way.
bool KMO_WindowCulling::ratingPasses(int rating) {
  return !w_.late.filterHost() || ratingPassesFilter(w_.late.filterHost()->pass.currentFilter.criteria, rating);
}

bool KMO_WindowCulling::labelPasses(int label) {
  return !w_.late.filterHost() || labelPassesFilter(w_.late.filterHost()->pass.currentFilter.criteria, label);
}

// Tells whether the move to another file has been dealt with; false means the view stays with the
// file. A row that the removal hands back as target goes first, then the panel's "Move to next
// file after" choice. The lock is released in every case, even when nothing moves.
bool KMO_WindowCulling::ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds,
                                             bool dropFromList, const QStringList& paths) {
  releaseLock(true);
  KMO_ThumbModel* model = w_.context.listModel();
  QModelIndex moveTarget;
  // The target stays invalid if nothing is dropped, and the tests of isValid() below then pass on
  // to the other ways of moving.
  if (dropFromList && !paths.isEmpty() && model) moveTarget = model->removeFilesFromList(path, paths);
  if (KMO_WindowFilterHost* filterHost = w_.late.filterHost()) {
    // A criterion under key 1 alone does not wake the filter; any other key does. Keys {1, 3}
    // request one pass, {1} none.
    const auto& criteria = filterHost->pass.currentFilter.criteria;
    for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
      if (it.key() != 1) {
        filterHost->pass.requestWork(FFW_WAKE);
        break;
      }
  }
  // With navigate 0 the list and the filter are already up to date at this point; just the move is
  // left out.
  if (navigate == 0) return false;
  const bool ratingMove = (kinds & XMPF_RATING) && moveCovers(w_.gui.xmpWindow, false);
  const bool labelMove = (kinds & XMPF_LABEL) && moveCovers(w_.gui.xmpWindow, true);
  if (w_.late.filterHost() && w_.late.filterHost()->gridVisible() && model) {
    if (moveTarget.isValid()) {
      w_.late.thumbnailData()->moveToFileByIndex(true, moveTarget, true, false);
      return true;
    }
    // A non-zero `step` keeps the file in place so that its value can be stepped again, even if
    // the panel asks to move on.
    if (step == 0 && (ratingMove || labelMove)) {
      const QModelIndex index = model->indexOfPath(path);
      // True without a move: at the last row there is nowhere to go, and the code for the shown
      // image must not run as well. Of 10 rows, row 8 moves to 9 and row 9 stays.
      if (!index.isValid() || index.row() == model->rowCount() - 1) return true;
      qDebug().noquote() << "ratingOrLabelChanged: move to next file on grid" << index.row() << "from"
                         << path;
      w_.late.thumbnailData()->moveToFileByIndex(true, model->index(index.row() + 1, 0), true, false);
      return true;
    }
  }
  const QString current = w_.context.currentFile();
  // Only a change to the file on show may turn the page. Paths are compared without regard to
  // case.
  if (current.isEmpty() || path.toLower() != current.toLower()) return false;
  if (moveTarget.isValid()) {
    images_.goToFileByIndex(moveTarget.row(), 1);
    return true;
  }
  // A missing or disabled NextFile action keeps the current file, just as a non-zero step does.
  QAction* next = w_.keyact.action_map.value(QStringLiteral("NextFile"));
  const bool canMove = step == 0 && next && next->isEnabled();
  // Rating is tested first and returns, so a change of both rating and label pages on once, not
  // twice.
  if (canMove && ratingMove) {
    qDebug().noquote() << "ratingOrLabelChanged: file visible, moving to next old way due to rating changed";
    images_.nextFile();
    return true;
  }
  if (canMove && labelMove) {
    qDebug().noquote() << "ratingOrLabelChanged: file visible, moving to next old way due to label changed";
    images_.nextFile();
    return true;
  }
  return false;
}

int KMO_WindowCulling::orientationRotate(int orientation, int step, bool absolute) {
  return kmo_orientationRotate(orientation, step, absolute);
}

int KMO_WindowCulling::viewOrientation() {
  return w_.late.openingRoad() ? w_.late.openingRoad()->display().sceneOrientation() : 1;
}

void KMO_WindowCulling::turnView(int orientation) {
  // The road holds the view grid: with the road, the primary view exists.
  if (!w_.late.openingRoad()) return;
  w_.late.openingRoad()->display().setSceneOrientation(orientation);
  services_.display->showOrientation(orientation);
}

// The list's cached value is preferred, and the file is read only if it is not listed. A listed
// row without an orientation gives 0 and does not cause a read.
int KMO_WindowCulling::storedOrientation(const QString& path) {
  const int row = rowOfPath(path);
  if (row >= 0) return roleOf(w_, row, TMR_ORIENTATION).toInt();
  XMPData data;
  readXMP(path, data, XMPF_ORIENTATION);
  return data.orientation;
}

void KMO_WindowCulling::beep() { QApplication::beep(); }

// Unlike feedback(), this does not ask the visual feedback preference, so the user sees the
// message even with rating feedback turned off. The log gets it even when there is no overlay.
void KMO_WindowCulling::notSaved(const QString& text) {
  log(text);
  KMO_XMP_Feedback* overlay = w_.gui.xmpFeedback;
  if (!overlay || !w_.late.filterHost()) return;
  overlay->textLabel->setText(text);
  runOverlay();
}

void KMO_WindowCulling::afterRun(int settled, unsigned fields, const XMPData& values) {
  if (w_.late.statsHost()) w_.late.statsHost()->valuesWritten(settled, fields, values);
}

// A new pass is requested only where restored values could matter to the list: with any criterion,
// key 1 included, with a name pattern, or with a sort order that has one of the bits 3 to 9
// (0x3f8) set.
void KMO_WindowCulling::refilterAfterUndo() {
  if (!w_.late.filterHost()) return;
  const filterSettings& filter = w_.late.filterHost()->pass.currentFilter;
  if (!filter.criteria.isEmpty() || !filter.pattern.isEmpty() || (w_.late.filterHost()->pass.lastSortOrder & 0x3f8))
    w_.late.filterHost()->pass.requestWork(FFW_WAKE);
}
