// The main window's XMP writes: the one writer of every single-file write,
// the rating and label commands on the current file and on the checked
// files, their undo, and the warnings and progress dialog they share.
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProgressDialog>

#include <algorithm>

#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "app/kmo_window_filter_host.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/action_states.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/window_culling.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_values.h"
#include "xmp/xmp_read.h"

namespace {

// The rating actions for the ratings -1 to 5, and the label actions for
// the labels 1 to 5.
const char* const kRatingActions[] = {"XMPRReject", "XMPNoRating", "XmpRating1", "XmpRating2",
                                      "XmpRating3", "XmpRating4",  "XmpRating5"};
// Index i stands for label i + 1, so the order matters: "XMPLabelApproved" at index 2 is label 3.
// Label 0 has its own id, handled in labelAction.
const char* const kLabelActions[] = {"XMPLabelSelect", "XMPLabelSecond", "XMPLabelApproved", "XMPLabelReview",
                                     "XMPLabelToDo"};

// Which of the panel's "Move to next file after" entries covers a kind of
// value: ratings the second and fourth, labels the third and fourth.
bool moveCovers(const KMO_GI_XMPWindow* panel, bool label) {
  // The size test protects the fixed indexes below. With no panel, or another number of entries,
  // no move is made.
  if (!panel || panel->moveAfterActions.size() != 4) return false;
  const auto& a = panel->moveAfterActions;
  return a[3]->isChecked() || (label ? a[2]->isChecked() : a[1]->isChecked());
}

}  // namespace

// Defined in this file because delete needs the complete type; through a mere forward declaration
// the destructor might not run.
void KMO_MainWindow::KMO_WindowCullingDeleter::operator()(KMO_WindowCulling* parts) const { delete parts; }

KMO_WindowCulling& KMO_MainWindow::cullingParts() {
  // Built on first use and kept. The forwarding methods below all come through here, so none of
  // them has to test for null.
  if (!cullingParts_) cullingParts_.reset(new KMO_WindowCulling(*this));
  return *cullingParts_;
}

bool KMO_MainWindow::xmpWritable() { return cullingParts().culling.xmpWritable(); }

int KMO_MainWindow::setCFXMPData(const QString& path, XMPData& record, unsigned flags) {
  return cullingParts().culling.setCFXMPData(path, record, flags);
}

bool KMO_MainWindow::checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed) {
  return cullingParts().culling.checkXMPBeforeWrite(path, otherFile, intoJpegAllowed);
}

bool KMO_MainWindow::getXMPData_uc(const QString& path, const QByteArray& embeddedPacket, XMPData& data,
                                   unsigned mask) {
  return __getXMPData(path, embeddedPacket, data, mask, xmpConfig, nullptr, nullptr);
}

void KMO_MainWindow::patchOldExposure(XMPData& data) {
  // Version 10299 is the last one corrected: an exposure of 1.0 becomes 0.75, while 10300 keeps
  // 1.0. The version is not changed, so a second call on the same record would subtract again;
  // call it once per record.
  if (data.version <= 10299) data.exposure -= 0.25f;
}

bool KMO_MainWindow::checkExistentFile(const QString& title, const QString& text, const QString& path,
                                       bool& warnAgain) {
  if (QFileInfo::exists(path)) return true;
  // warnAgain carries the user's answer across a run of files. Once the box returns true it
  // becomes false, and later missing files still return false but without a box. The text needs a
  // %1 for the path.
  if (warnAgain)
    warnAgain = !cullingParts().box(kmo_culling_box::XMPWarning, title, text.arg(QDir::toNativeSeparators(path)));
  return false;
}

void KMO_MainWindow::warnXMPWrite(const QString& path, bool& warnAgain) {
  cullingParts().culling.warnXMPWrite(path, warnAgain);
}

QProgressDialog* KMO_MainWindow::makeBatchProgressDialog2(const QString& label, int maximum, QWidget* parent) {
  // With a parent the dialog is deleted along with it; without one, the caller has to delete it.
  auto* dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, parent);
  // Room for 40 capital W in the window's font: at 12 pixels each, 480 pixels.
  dialog->setMinimumWidth(40 * QFontMetrics(font()).horizontalAdvance(QLatin1Char('W')));
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  // Comes after setWindowFlags, which hides a widget. Showing it here also avoids the delay a
  // progress dialog otherwise waits before it appears.
  dialog->show();
  return dialog;
}

int KMO_MainWindow::currentRowInData() {
  if (!thumbnailData || !thumbnailData->model) return -1;
  const QString current = openingRoad ? openingRoad->state().currentFile : QString();
  // The active thumbnail counts only when no file is open. An open file that is missing from the
  // list gives -1, not the row of the active thumbnail.
  const QModelIndex index =
      current.isEmpty() ? thumbnailData->activeIndex() : thumbnailData->model->indexOfPath(current);
  return index.isValid() ? index.row() : -1;
}

bool KMO_MainWindow::writeRatingLabel(int rating, int label, int step) {
  // The commands pass -2 for the value they do not concern, because -1 is already the reject
  // rating and 0 means clear.
  return cullingParts().culling.writeRatingLabel(rating, label, step);
}

KMO_Undo_record KMO_MainWindow::rememberForUndo(bool isLabel) {
  return cullingParts().culling.rememberForUndo(isLabel);
}

void KMO_MainWindow::batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative,
                                      const QString& path) {
  cullingParts().culling.batchRatingLabel(files, rating, label, relative, path);
}

bool KMO_MainWindow::undoBatchLabelOrRating(const KMO_Undo_record& record) {
  return cullingParts().culling.undoBatchLabelOrRating(record);
}

// The feature bit is tested first, so the selection is not asked about when it is off. A
// featureSet of 6 has the bit, 3 does not.
bool KMO_MainWindow::cullingAsBatch() { return (featureSet & 4) && multipleFileAction(nullptr); }

void KMO_MainWindow::checkRatingActions(int rating) {
  // In batch mode no single rating or label applies, so nothing ends up checked and both step
  // actions are disabled.
  const bool single = !cullingAsBatch();
  for (const char* id : kRatingActions) setActionCheckedIfChanged(QLatin1String(id), false);
  // A rating of 0 leaves all seven unchecked, including "XMPNoRating". The range test keeps the
  // index within the table: -1 gives index 0 and 5 gives index 6.
  if (rating != 0 && rating >= -1 && rating <= 5)
    setActionCheckedIfChanged(QLatin1String(kRatingActions[rating + 1]), single);
  // Plus is open from reject up to 4, minus from 1 to 5, so minus cannot go from unrated to
  // reject.
  setActionEnabled(QStringLiteral("XmpRatingPlus"), single && rating >= -1 && rating <= 4);
  setActionEnabled(QStringLiteral("XmpRatingMinus"), single && rating >= 1 && rating <= 5);
}

void KMO_MainWindow::checkLabelActions(int label) {
  const bool single = !cullingAsBatch();
  // A label outside 1 to 5 matches no index and unchecks all five.
  for (int i = 0; i < 5; ++i) setActionCheckedIfChanged(QLatin1String(kLabelActions[i]), label == i + 1 && single);
}

bool KMO_MainWindow::ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds,
                                          bool dropFromList, const QStringList& paths) {
  // Done before any return below, so the lock is released whether or not a move follows.
  cullingParts().releaseLock(true);
  KMO_ThumbModel* model = thumbModel();
  QModelIndex moveTarget;
  // Removing files shifts the rows, so the target has to be the index the model hands back. It
  // stays invalid when nothing was to be dropped.
  if (dropFromList && !paths.isEmpty() && model) moveTarget = model->removeFilesFromList(path, paths);
  if (filterHost) {
    const auto& criteria = filterHost->pass.currentFilter.criteria;
    // One criterion with a key other than 1 is enough to wake the filter, and one request will do,
    // hence the break.
    for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
      if (it.key() != 1) {
        filterHost->pass.requestWork(FFW_WAKE);
        break;
      }
  }
  // The list and the filter are already up to date here; navigate decides only whether another
  // file is gone to.
  if (navigate == 0) return false;
  const bool ratingMove = (kinds & XMPF_RATING) && moveCovers(gui.xmpWindow, false);
  const bool labelMove = (kinds & XMPF_LABEL) && moveCovers(gui.xmpWindow, true);
  if (filterHost && filterHost->gridVisible() && model) {
    // The removal's target wins over the panel's move entries: after the drop, the row after the
    // old file would be counted from a file no longer listed.
    if (moveTarget.isValid()) {
      thumbnailData->moveToFileByIndex(true, moveTarget, true, false);
      return true;
    }
    // Only step 0 lets the panel's entries move on. This keeps a stepwise change on its file, so
    // that it can be repeated.
    if (step == 0 && (ratingMove || labelMove)) {
      const QModelIndex index = model->indexOfPath(path);
      // True also when there is nowhere to go: with 10 rows, row 9 stays selected, and a path
      // missing from the list moves nothing. The caller must not read true as proof of a move.
      if (!index.isValid() || index.row() == model->rowCount() - 1) return true;
      qDebug().noquote() << "ratingOrLabelChanged: move to next file on grid" << index.row() << "from" << path;
      thumbnailData->moveToFileByIndex(true, model->index(index.row() + 1, 0), true, false);
      return true;
    }
  }
  const QString current = openingRoad ? openingRoad->state().currentFile : QString();
  // Past the grid, only a change to the open file may move the view. Paths are compared without
  // regard to case.
  if (current.isEmpty() || path.toLower() != current.toLower()) return false;
  if (moveTarget.isValid()) {
    openingController_->goToFileByIndex(moveTarget.row(), 1);
    return true;
  }
  QAction* next = keyact.action_map.value(QStringLiteral("NextFile"));
  // The action's enabled state tells whether a next file can be gone to; a missing action counts
  // as no.
  const bool canMove = step == 0 && next && next->isEnabled();
  // When both kinds changed, this branch returns first, so the view moves one file and not two.
  if (canMove && ratingMove) {
    qDebug().noquote() << "ratingOrLabelChanged: file visible, moving to next old way due to rating changed";
    openingController_->nextFile();
    return true;
  }
  if (canMove && labelMove) {
    qDebug().noquote() << "ratingOrLabelChanged: file visible, moving to next old way due to label changed";
    openingController_->nextFile();
    return true;
  }
  return false;
}

// ---- the commands ----

void KMO_MainWindow::ratingChanged(int rating) {
  // Also drops -2, which would otherwise reach the writer as a rating that concerns nothing.
  if (rating < -1 || rating > 5) return;
  if (cullingAsBatch()) {
    batchRatingLabel(selectedFileSetAndList(), rating, -2, false, QString());
    return;
  }
  writeRatingLabel(rating, -2, 0);
}

void KMO_MainWindow::labelChanged(int label) {
  // The range belongs to the batch condition alone. A label outside 0 to 5 goes on to
  // writeRatingLabel even in batch mode, whereas ratingChanged drops such a rating.
  if (cullingAsBatch() && label >= 0 && label <= 5) {
    batchRatingLabel(selectedFileSetAndList(), -2, label, false, QString());
    return;
  }
  writeRatingLabel(-2, label, 0);
}

void KMO_MainWindow::ratingAction() {
  // Finds the id by searching the map for the action that sent the signal, so one slot serves all
  // rating entries.
  const QString id = keyact.action_map.key(qobject_cast<QAction*>(sender()));
  int rating = -2;
  // Index minus one is the rating: "XmpRating3" at index 4 gives 3. An id outside the table leaves
  // -2, and nothing is changed.
  for (int i = 0; i < 7; ++i)
    if (id == QLatin1String(kRatingActions[i])) rating = i - 1;
  if (rating != -2) ratingChanged(rating);
}

void KMO_MainWindow::labelAction() {
  const QString id = keyact.action_map.key(qobject_cast<QAction*>(sender()));
  // 0 is a real command here, to clear the label, so -2 marks an id that is not a label.
  int label = id == QLatin1String("XMPNoLabel") ? 0 : -2;
  for (int i = 0; i < 5; ++i)
    if (id == QLatin1String(kLabelActions[i])) label = i + 1;
  if (label != -2) labelChanged(label);
}

void KMO_MainWindow::ratingPlus() {
  if (cullingAsBatch()) {
    // With the relative flag set, the first number is a step to add, not a rating to set.
    batchRatingLabel(selectedFileSetAndList(), 1, -2, true, QString());
    return;
  }
  // Steps from the rating the panel shows, or from 0 when there is no panel. A result of -2 means
  // there is no step to take.
  const int next = singleRatingStep(gui.xmpWindow ? gui.xmpWindow->getRating() : 0, 1);
  // Passes step 1 where ratingChanged passes 0, marking the write as stepwise.
  if (next != -2) writeRatingLabel(next, -2, 1);
}

void KMO_MainWindow::ratingMinus() {
  if (cullingAsBatch()) {
    // The flag is vital here: -1 without it is the reject rating.
    batchRatingLabel(selectedFileSetAndList(), -1, -2, true, QString());
    return;
  }
  const int next = singleRatingStep(gui.xmpWindow ? gui.xmpWindow->getRating() : 0, -1);
  if (next != -2) writeRatingLabel(next, -2, 1);
}

// These commands skip the cullingAsBatch test and pass an empty list instead of the selection. In
// the absolute ones the number is the value itself, with -2 for the kind left alone.
void KMO_MainWindow::batchRatingReject() { batchRatingLabel(kmo_filelist_t(), -1, -2, false, QString()); }
void KMO_MainWindow::batchRatingClear() { batchRatingLabel(kmo_filelist_t(), 0, -2, false, QString()); }
void KMO_MainWindow::batchRating1() { batchRatingLabel(kmo_filelist_t(), 1, -2, false, QString()); }
void KMO_MainWindow::batchRating2() { batchRatingLabel(kmo_filelist_t(), 2, -2, false, QString()); }
void KMO_MainWindow::batchRating3() { batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString()); }
void KMO_MainWindow::batchRating4() { batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString()); }
void KMO_MainWindow::batchRating5() { batchRatingLabel(kmo_filelist_t(), 5, -2, false, QString()); }
// The same 1 and -1 as in batchRating1 and batchRatingReject, turned into steps by the relative
// flag.
void KMO_MainWindow::batchRatingPlus() { batchRatingLabel(kmo_filelist_t(), 1, -2, true, QString()); }
void KMO_MainWindow::batchRatingMinus() { batchRatingLabel(kmo_filelist_t(), -1, -2, true, QString()); }
void KMO_MainWindow::batchLabelClear() { batchRatingLabel(kmo_filelist_t(), -2, 0, false, QString()); }
void KMO_MainWindow::batchLabel1() { batchRatingLabel(kmo_filelist_t(), -2, 1, false, QString()); }
void KMO_MainWindow::batchLabel2() { batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString()); }
void KMO_MainWindow::batchLabel3() { batchRatingLabel(kmo_filelist_t(), -2, 3, false, QString()); }
void KMO_MainWindow::batchLabel4() { batchRatingLabel(kmo_filelist_t(), -2, 4, false, QString()); }
void KMO_MainWindow::batchLabel5() { batchRatingLabel(kmo_filelist_t(), -2, 5, false, QString()); }

// ---- orientation ----

bool KMO_MainWindow::rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld, bool noBatch) {
  // In batch mode only the step is passed on: writeToXMP, absolute, quiet and lockHeld have no
  // effect, and the result is true whatever becomes of the files. Pass noBatch to turn just the
  // current file.
  if (!noBatch && cullingAsBatch()) {
    batchRotate(selectedFileSetAndList(), step, QString());
    return true;
  }
  return cullingParts().culling.rotateView(step, writeToXMP, absolute, quiet, lockHeld);
}

bool KMO_MainWindow::rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute) {
  return cullingParts().culling.rotateXMP(step, quiet, path, previous, absolute);
}

void KMO_MainWindow::batchRotate(const kmo_filelist_t& files, int step, const QString& path) {
  cullingParts().culling.batchRotate(files, step, path);
}

bool KMO_MainWindow::undoBatchRotate(const KMO_Undo_record& record) {
  return cullingParts().culling.undoBatchRotate(record);
}

// The step is a code, not purely an angle: 90, -90 and 180 turn the image, while 1 flips it
// horizontally and -1 vertically.
void KMO_MainWindow::rotateLeft() { rotateView(-90, true, false, false, false, false); }
void KMO_MainWindow::rotateRight() { rotateView(90, true, false, false, false, false); }
void KMO_MainWindow::rotate180() { rotateView(180, true, false, false, false, false); }
void KMO_MainWindow::flipH() { rotateView(1, true, false, false, false, false); }
void KMO_MainWindow::flipV() { rotateView(-1, true, false, false, false, false); }
// Goes straight to batchRotate, past rotateView and its test for batch mode.
void KMO_MainWindow::batchRotateLeft() { batchRotate(kmo_filelist_t(), -90, QString()); }
void KMO_MainWindow::batchRotateRight() { batchRotate(kmo_filelist_t(), 90, QString()); }
void KMO_MainWindow::batchRotate180() { batchRotate(kmo_filelist_t(), 180, QString()); }
void KMO_MainWindow::batchFlipH() { batchRotate(kmo_filelist_t(), 1, QString()); }
void KMO_MainWindow::batchFlipV() { batchRotate(kmo_filelist_t(), -1, QString()); }

// ---- the opened file ----

// The rating and label panel and the actions show the values of a file
// just opened.
void KMO_WindowRoadHost::initXMPValues(int rating, int label, int rotation, const QString& title,
                                       const QString& description) {
  w.initXMPValues(rating, label, rotation, title, description);
}

bool KMO_WindowRoadHost::xmpWritable() const { return w.xmpWritable(); }

// The rating, label and rotation controls follow whether the shown file's
// XMP can be written.
void KMO_WindowRoadHost::enableXMPControls() { w.enableXMPControls(); }

// The flag changes sense on the way: the host is told whether XMP is enabled, the window gets the
// opposite.
void KMO_WindowRoadHost::disableXMPControls(bool xmpEnabled) { w.disableXMPControls(!xmpEnabled); }

void KMO_WindowRoadHost::enableRotationControls() { w.enableRotationControls(); }

void KMO_WindowRoadHost::disableRotationControls() { w.disableRotationControls(); }

// A shown file whose XMP is in use: its values can be set when XMP writing
// is on, whichever files the keys act on.
void KMO_WindowRoadHost::enableXMPPanel() {
  // When XMP cannot be written the controls keep their state; they are not disabled here.
  if (w.xmpWritable()) enableXMPControls();
}
