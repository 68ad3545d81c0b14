// The culling controller's XMP writes: the one writer of every single-file
// write, the rating and label commands on the current file and on the
// checked files, orientation, their undo, and the warnings and progress
// dialog they share.
#include "culling/control/culling_controller.h"
#include "context/kmo_context.h"
#include "services/kmo_image_service.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProgressDialog>

#include <algorithm>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "culling/control/window_culling.h"
#include "panels/kmo_gi_xmp_window.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_ops_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "app/base/kmo_fontinfo.h"
#include "prefs/base/kmo_interface_style.h"
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/kmo_prefs.h"
#include "widgets/kmo_gui.h"
#include "xmp/kmo_xmpw_config.h"
#include "window/kmo_window_filter_host.h"
#include "xmp/xmp_read.h"

namespace {

// The rating actions for the ratings -1 to 5, and the label actions for
// the labels 1 to 5.
const char* const kRatingActions[] = {"XMPRReject", "XMPNoRating", "XmpRating1", "XmpRating2",
                                      "XmpRating3", "XmpRating4",  "XmpRating5"};
// The order matters: label k stands at index k - 1, which checkLabelActions relies on.
const char* const kLabelActions[] = {"XMPLabelSelect", "XMPLabelSecond", "XMPLabelApproved", "XMPLabelReview",
                                     "XMPLabelToDo"};

// Which of the panel's "Move to next file after" entries covers a kind of
// value: ratings the second and fourth, labels the third and fourth.
bool moveCovers(const KMO_GI_XMPWindow* panel, bool label) {
  // The entries are read by fixed index below, so a panel whose list does not hold exactly four
  // counts as covering nothing.
  if (!panel || panel->moveAfterActions.size() != 4) return false;
  const auto& a = panel->moveAfterActions;
  return a[3]->isChecked() || (label ? a[2]->isChecked() : a[1]->isChecked());
}

}  // namespace

// KMO_WindowCulling receives *this before this constructor has finished and before connectServices
// has run, so its own constructor must not start a command through that reference.
KMO_CullingController::KMO_CullingController(const kmo_culling_parts_t& parts, kmo_image_service& images,
                                             kmo_folders_service& folders, kmo_file_list_service& fileList)
    : QObject(&parts.window),
      w_(parts),
      images_(images),
      folders_(folders),
      fileList_(fileList),
      parts_(new KMO_WindowCulling(parts, *this)) {}

// Defaulted here and not in the header, because the unique_ptr needs the full type of
// KMO_WindowCulling to delete it and the header only declares that class.
KMO_CullingController::~KMO_CullingController() = default;

// Only the addresses are kept, so both services must live as long as commands can run. The batch
// test and the action updates go through these pointers.
void KMO_CullingController::connectServices(kmo_file_ops_service& fileOps, kmo_display_service& display) {
  fileOps_ = &fileOps;
  display_ = &display;
}

// To be called once: Qt would keep a second set of connections beside the first, and one change in
// the panel would then run its command twice.
void KMO_CullingController::connectSignals() {
  KMO_GI_XMPWindow* panel = w_.gui.xmpWindow;
  if (!panel) return;
  connect(panel, &KMO_GI_XMPWindow::ratingChanged, this, &KMO_CullingController::ratingChanged);
  connect(panel, &KMO_GI_XMPWindow::labelChanged, this, &KMO_CullingController::labelChanged);
  connect(panel, &KMO_GI_XMPWindow::iptcEditRequestTitle, this, &KMO_CullingController::editIPTCTitle);
  connect(panel, &KMO_GI_XMPWindow::iptcEditRequestDesc, this, &KMO_CullingController::editIPTCDesc);
}

KMO_WindowCulling& KMO_CullingController::cullingParts() { return *parts_; }

bool KMO_CullingController::xmpWritable() { return cullingParts().culling.xmpWritable(); }

int KMO_CullingController::setCFXMPData(const QString& path, XMPData& record, unsigned flags) {
  return cullingParts().culling.setCFXMPData(path, record, flags);
}

bool KMO_CullingController::checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed) {
  return cullingParts().culling.checkXMPBeforeWrite(path, otherFile, intoJpegAllowed);
}

bool KMO_CullingController::getXMPData_uc(const QString& path, const QByteArray& embeddedPacket, XMPData& data,
                                   unsigned mask) {
  return readXmpData(path, embeddedPacket, data, mask, w_.xmpConfig, nullptr, nullptr);
}

// Data up to version 10299 loses a quarter of a stop: an exposure of 1.00 becomes 0.75, while
// version 10300 keeps its 1.00. The version is not raised here, so a second call on the same data
// would subtract again.
void KMO_CullingController::patchOldExposure(XMPData& data) {
  if (data.version <= 10299) data.exposure -= 0.25f;
}

bool KMO_CullingController::checkExistentFile(const QString& title, const QString& text, const QString& path,
                                       bool& warnAgain) {
  if (QFileInfo::exists(path)) return true;
  // warnAgain is both read and written, so a caller going through several files passes the same
  // variable each time. Once the box returns true it turns false, and later absent files return
  // false without a box. The text needs a place marker for the path.
  if (warnAgain)
    warnAgain = !cullingParts().box(kmo_culling_box::XMPWarning, title, text.arg(QDir::toNativeSeparators(path)));
  return false;
}

void KMO_CullingController::warnXMPWrite(const QString& path, bool& warnAgain) {
  cullingParts().culling.warnXMPWrite(path, warnAgain);
}

// The parent owns the dialog; with a null parent the caller has to delete it. The minimum width is
// measured in the window's font, so it grows with the font size.
QProgressDialog* KMO_CullingController::makeBatchProgressDialog2(const QString& label, int maximum, QWidget* parent) {
  auto* dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, parent);
  dialog->setMinimumWidth(40 * QFontMetrics(w_.window.font()).horizontalAdvance(QLatin1Char('W')));
  // Changing the window flags hides a widget that is already visible, so show() has to come after
  // this line.
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  dialog->show();
  return dialog;
}

// Gives -1 when there is no thumbnail data, no model or no matching row, so callers must test the
// result before using it as a row.
int KMO_CullingController::currentRowInData() {
  thumbnail_data_t* thumbs = w_.late.thumbnailData();
  if (!thumbs || !thumbs->model) return -1;
  const QString current = w_.context.currentFile();
  // The active thumbnail counts only while no file is open. An open file that is not in the list
  // gives -1 and does not fall back to the active thumbnail.
  const QModelIndex index = current.isEmpty() ? thumbs->activeIndex() : thumbs->model->indexOfPath(current);
  return index.isValid() ? index.row() : -1;
}

bool KMO_CullingController::writeRatingLabel(int rating, int label, int step) {
  return cullingParts().culling.writeRatingLabel(rating, label, step);
}

KMO_Undo_record KMO_CullingController::rememberForUndo(bool isLabel) {
  return cullingParts().culling.rememberForUndo(isLabel);
}

// A rating or label of -2 means that this value is not being set. With relative true the rating is
// a step: 1 then means one up, and not one star.
void KMO_CullingController::batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative,
                                      const QString& path) {
  cullingParts().culling.batchRatingLabel(files, rating, label, relative, path);
}

bool KMO_CullingController::undoBatchLabelOrRating(const KMO_Undo_record& record) {
  return cullingParts().culling.undoBatchLabelOrRating(record);
}

// The feature bit is tested first, so the file operations are asked only when it is set. The
// commands and the action updates share this test, which keeps the checked actions in line with
// what a command will act on.
bool KMO_CullingController::cullingAsBatch() {
  return (w_.late.featureSet() & 4) && fileOps_->multipleFileAction(nullptr);
}

// With several files as the target there is no single rating to show, so single is false, every
// rating action ends unchecked and plus and minus are disabled.
void KMO_CullingController::checkRatingActions(int rating) {
  const bool single = !cullingAsBatch();
  for (const char* id : kRatingActions) display_->setActionCheckedIfChanged(QLatin1String(id), false);
  // The array starts at reject, hence the shift by one: -1 takes index 0 and 3 takes index 4,
  // "XmpRating3". A rating of 0 leaves all of them unchecked, and the range test keeps the index
  // inside the array.
  if (rating != 0 && rating >= -1 && rating <= 5)
    display_->setActionCheckedIfChanged(QLatin1String(kRatingActions[rating + 1]), single);
  // Plus is open from reject to four stars and minus from one star to five, so neither is offered
  // at its end of the scale. A rating outside -1 to 5 disables both.
  w_.late.setActionEnabled(QStringLiteral("XmpRatingPlus"), single && rating >= -1 && rating <= 4);
  w_.late.setActionEnabled(QStringLiteral("XmpRatingMinus"), single && rating >= 1 && rating <= 5);
}

void KMO_CullingController::checkLabelActions(int label) {
  const bool single = !cullingAsBatch();
  // Label 3 checks the entry at index 2; label 0 matches no entry and unchecks all five.
  for (int i = 0; i < 5; ++i) display_->setActionCheckedIfChanged(QLatin1String(kLabelActions[i]), label == i + 1 && single);
}

// Follows up a change of rating or label: drops files from the list if asked, wakes the filter,
// then may move to another file. The result tells whether navigation was dealt with here, which
// includes staying put on the last row of the grid.
bool KMO_CullingController::ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds,
                                          bool dropFromList, const QStringList& paths) {
  cullingParts().releaseLock(true);
  KMO_ThumbModel* model = w_.context.listModel();
  QModelIndex moveTarget;
  // The removal returns the index to go to next. It stays invalid when nothing is dropped, and the
  // tests below then use the panel's move setting.
  if (dropFromList && !paths.isEmpty() && model) moveTarget = model->removeFilesFromList(path, paths);
  if (KMO_WindowFilterHost* filterHost = w_.late.filterHost()) {
    const auto& criteria = filterHost->pass.currentFilter.criteria;
    // One criterion under a key other than 1 is enough to have the filter run again, and the break
    // keeps it to one request. A filter with criteria under key 1 alone is not woken.
    for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
      if (it.key() != 1) {
        filterHost->pass.requestWork(FFW_WAKE);
        break;
      }
  }
  // Leaves only after the list and the filter have been brought up to date, so a caller that wants
  // no navigation still gets both.
  if (navigate == 0) return false;
  const bool ratingMove = (kinds & XMPF_RATING) && moveCovers(w_.gui.xmpWindow, false);
  const bool labelMove = (kinds & XMPF_LABEL) && moveCovers(w_.gui.xmpWindow, true);
  if (w_.late.filterHost() && w_.late.filterHost()->gridVisible() && model) {
    if (moveTarget.isValid()) {
      // A drop takes precedence over the move setting: the model has already chosen the target,
      // and going one row further would skip a file.
      w_.late.thumbnailData()->moveToFileByIndex(true, moveTarget, true, false);
      return true;
    }
    if (step == 0 && (ratingMove || labelMove)) {
      const QModelIndex index = model->indexOfPath(path);
      // On the last row, or when the path is no longer in the list, there is no next row.
      // Returning true still ends the navigation here and keeps the code below from paging the
      // open file.
      if (!index.isValid() || index.row() == model->rowCount() - 1) return true;
      qDebug().noquote() << "ratingOrLabelChanged: move to next file on grid" << index.row() << "from" << path;
      w_.late.thumbnailData()->moveToFileByIndex(true, model->index(index.row() + 1, 0), true, false);
      return true;
    }
  }
  const QString current = w_.context.currentFile();
  // Outside the grid a move is made only when the changed file is the open one, compared without
  // regard to case; a change to some other file must not page the view.
  if (current.isEmpty() || path.toLower() != current.toLower()) return false;
  if (moveTarget.isValid()) {
    images_.goToFileByIndex(moveTarget.row(), 1);
    return true;
  }
  QAction* next = w_.keyact.action_map.value(QStringLiteral("NextFile"));
  // A non-zero step, as ratingPlus and ratingMinus pass to writeRatingLabel, rules out this move,
  // so the same file can be stepped several times. A disabled "NextFile" action rules it out too.
  const bool canMove = step == 0 && next && next->isEnabled();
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

// ---- the commands ----

void KMO_CullingController::ratingChanged(int rating) {
  // This also stops -2, which further down means that no rating is being set.
  if (rating < -1 || rating > 5) return;
  if (cullingAsBatch()) {
    batchRatingLabel(fileOps_->selectedFileSetAndList(), rating, -2, false, QString());
    return;
  }
  writeRatingLabel(rating, -2, 0);
}

// The counterpart of ratingChanged, with -2 now in the rating's place so that the rating is left
// out of the write.
void KMO_CullingController::labelChanged(int label) {
  if (cullingAsBatch() && label >= 0 && label <= 5) {
    batchRatingLabel(fileOps_->selectedFileSetAndList(), -2, label, false, QString());
    return;
  }
  writeRatingLabel(-2, label, 0);
}

void KMO_CullingController::ratingPlus() {
  if (cullingAsBatch()) {
    // The 1 is a step here because relative is true; batchRating1 passes the same 1 with false and
    // sets one star.
    batchRatingLabel(fileOps_->selectedFileSetAndList(), 1, -2, true, QString());
    return;
  }
  const int next = singleRatingStep(cullingParts().culling.targetRating(), 1);
  // A result of -2 means there is no step to write. Passed on, it would give writeRatingLabel -2
  // for both values.
  if (next != -2) writeRatingLabel(next, -2, 1);
}

void KMO_CullingController::ratingMinus() {
  if (cullingAsBatch()) {
    batchRatingLabel(fileOps_->selectedFileSetAndList(), -1, -2, true, QString());
    return;
  }
  const int next = singleRatingStep(cullingParts().culling.targetRating(), -1);
  if (next != -2) writeRatingLabel(next, -2, 1);
}

// Unlike ratingChanged, this and the batch commands below do not ask cullingAsBatch: they go to
// the batch writer directly, with an empty file list and path. Reject and batchRatingMinus both
// pass -1 and differ only in the relative flag.
void KMO_CullingController::batchRatingReject() { batchRatingLabel(kmo_filelist_t(), -1, -2, false, QString()); }
void KMO_CullingController::batchRatingClear() { batchRatingLabel(kmo_filelist_t(), 0, -2, false, QString()); }
void KMO_CullingController::batchRating1() { batchRatingLabel(kmo_filelist_t(), 1, -2, false, QString()); }
void KMO_CullingController::batchRating2() { batchRatingLabel(kmo_filelist_t(), 2, -2, false, QString()); }
void KMO_CullingController::batchRating3() { batchRatingLabel(kmo_filelist_t(), 3, -2, false, QString()); }
void KMO_CullingController::batchRating4() { batchRatingLabel(kmo_filelist_t(), 4, -2, false, QString()); }
void KMO_CullingController::batchRating5() { batchRatingLabel(kmo_filelist_t(), 5, -2, false, QString()); }
void KMO_CullingController::batchRatingPlus() { batchRatingLabel(kmo_filelist_t(), 1, -2, true, QString()); }
void KMO_CullingController::batchRatingMinus() { batchRatingLabel(kmo_filelist_t(), -1, -2, true, QString()); }
// For labels the rating is -2 and the label carries the value, where 0 clears it. Swapping the two
// arguments would still compile and would write ratings.
void KMO_CullingController::batchLabelClear() { batchRatingLabel(kmo_filelist_t(), -2, 0, false, QString()); }
void KMO_CullingController::batchLabel1() { batchRatingLabel(kmo_filelist_t(), -2, 1, false, QString()); }
void KMO_CullingController::batchLabel2() { batchRatingLabel(kmo_filelist_t(), -2, 2, false, QString()); }
void KMO_CullingController::batchLabel3() { batchRatingLabel(kmo_filelist_t(), -2, 3, false, QString()); }
void KMO_CullingController::batchLabel4() { batchRatingLabel(kmo_filelist_t(), -2, 4, false, QString()); }
void KMO_CullingController::batchLabel5() { batchRatingLabel(kmo_filelist_t(), -2, 5, false, QString()); }

// ---- orientation ----

bool KMO_CullingController::rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld,
                                       bool noBatch) {
  // The batch takes only the step; writeToXMP, absolute, quiet and lockHeld have no effect on this
  // path. It returns true once batchRotate has returned, whatever happened to the single files.
  // Passing noBatch keeps the call to the single view.
  if (!noBatch && cullingAsBatch()) {
    batchRotate(fileOps_->selectedFileSetAndList(), step, QString());
    return true;
  }
  return cullingParts().culling.rotateView(step, writeToXMP, absolute, quiet, lockHeld);
}

bool KMO_CullingController::rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute) {
  return cullingParts().culling.rotateXMP(step, quiet, path, previous, absolute);
}

void KMO_CullingController::batchRotate(const kmo_filelist_t& files, int step, const QString& path) {
  cullingParts().culling.batchRotate(files, step, path);
}

bool KMO_CullingController::undoBatchRotate(const KMO_Undo_record& record) {
  return cullingParts().culling.undoBatchRotate(record);
}

// One step number carries two kinds of change: -90, 90 and 180 are turns in degrees, while 1 and
// -1 are the horizontal and vertical flips. Code that handles a step must tell them apart before
// doing arithmetic with angles.
void KMO_CullingController::rotateLeft() { rotateView(-90, true, false, false, false, false); }
void KMO_CullingController::rotateRight() { rotateView(90, true, false, false, false, false); }
void KMO_CullingController::rotate180() { rotateView(180, true, false, false, false, false); }
void KMO_CullingController::flipH() { rotateView(1, true, false, false, false, false); }
void KMO_CullingController::flipV() { rotateView(-1, true, false, false, false, false); }
// The same step numbers as above, but sent straight to the batch without the test in rotateView.
void KMO_CullingController::batchRotateLeft() { batchRotate(kmo_filelist_t(), -90, QString()); }
void KMO_CullingController::batchRotateRight() { batchRotate(kmo_filelist_t(), 90, QString()); }
void KMO_CullingController::batchRotate180() { batchRotate(kmo_filelist_t(), 180, QString()); }
void KMO_CullingController::batchFlipH() { batchRotate(kmo_filelist_t(), 1, QString()); }
void KMO_CullingController::batchFlipV() { batchRotate(kmo_filelist_t(), -1, QString()); }


// The controller's meta-object is compiled here, with its window-side code,
// and not with the library's other meta-objects: programs that link this
// library without the application take those, and this one would need the
// whole window.
#include "moc_culling_controller.cpp"
