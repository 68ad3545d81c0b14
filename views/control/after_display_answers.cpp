// The answers to the end of a display: the interface
// that follows the shown image (actions, panels, the rating and label
// controls, the status bar, the filmstrip's centring) and the thumbnail row
// of a shown TIFF, PNG or HEIC file.
#include <QCoreApplication>
#include <QFileInfo>

#include "browse/opening/base/filmstrip_centring.h"
#include "context/kmo_context.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_stats_window.h"
#include "render/kmo_scene.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_file_list_service.h"
#include "services/layout_ports.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_sidecars.h"
#include "views/control/exposure_commands.h"
#include "views/control/marks_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_fileinfoex.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_window_filmstrip.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

namespace {

// Reads one role of one row of the file list. With no model, or a row outside 0 to rowCount() - 1,
// the result is an invalid QVariant, whose toBool() is false. The -1 that thumbnailRow() returns
// for an unlisted path can therefore be passed in unchecked: with 10 rows, row 9 is read, while 10
// and -1 come back empty.
QVariant shownRowData(const KMO_Context& context, int row, int role) {
  const KMO_ThumbModel* model = context.listModel();
  return model && row >= 0 && row < model->rowCount() ? model->data(model->index(row, 0), role) : QVariant();
}

}  // namespace

// The display controller and both services are kept by reference and must outlive this object,
// while `parts` is copied into a const member. A later change to the caller's structure itself is
// not seen here.
KMO_AfterDisplayAnswers::KMO_AfterDisplayAnswers(KMO_DisplayController& display,
                                                 const kmo_display_parts_t& parts,
                                                 kmo_culling_service& culling,
                                                 kmo_file_list_service& fileList, QObject* parent)
    : QObject(parent), display_(display), parts_(parts), culling_(culling), fileList_(fileList) {}

void KMO_AfterDisplayAnswers::setActionChecked(const QString& action, bool checked) {
  // Checked states travel through the status port that the zoom control holds; no copy of them is
  // kept in this class.
  display_.zoom().statusPort().setActionChecked(action, checked);
}

void KMO_AfterDisplayAnswers::setZoomRatioButtonChecked(bool on) {
  display_.zoom().statusPort().setZoomRatioChecked(on);
}

void KMO_AfterDisplayAnswers::turnOE() {
  display_.marks().turnOE();
}

void KMO_AfterDisplayAnswers::turnUE() {
  display_.marks().turnUE();
}

void KMO_AfterDisplayAnswers::writeRPPS(unsigned flags) {
  display_.sidecars().writeRPPS(flags);
}

void KMO_AfterDisplayAnswers::writeFullXMP(unsigned mask) {
  display_.sidecars().writeFullXMP(mask);
}

void KMO_AfterDisplayAnswers::setWBSB(bool keep) {
  display_.whiteBalance().setWBSB(keep);
}

void KMO_AfterDisplayAnswers::enableSingleFileProcessingActions() {
  parts_.imageControls.enableSingleFileProcessingActions();
}

void KMO_AfterDisplayAnswers::updateHistogram() {
  parts_.late.infoPanels().updateHistogram();
}

void KMO_AfterDisplayAnswers::updateStatsWindow() {
  parts_.late.infoPanels().updateStatsWindow();
}

void KMO_AfterDisplayAnswers::clearStats() {
  // The statistics window may not exist, in which case there is nothing to clear.
  if (parts_.gui.statsWindow) parts_.gui.statsWindow->clearStats();
}

void KMO_AfterDisplayAnswers::setCurrentFile(const QString& path, unsigned flags) {
  parts_.shownFile.setCurrentFile(path, flags);
}

void KMO_AfterDisplayAnswers::rememberCurrentFile(const QString& path) {
  emit wantRememberCurrentFile(path);
}

void KMO_AfterDisplayAnswers::setCurrentFileInFilmstrip() {
  // The filmstrip's parts are asked for at each call and may be null; the centring is then
  // skipped.
  if (parts_.late.filmstripParts()) parts_.late.filmstripParts()->centring().setCurrentFileInFilmstrip();
}

void KMO_AfterDisplayAnswers::setXMPFromGrid() {
  parts_.shownFile.setXMPFromGrid();
}

// A shown file whose XMP is in use: its values can be set when XMP writing
// is on, whichever files the keys act on.
void KMO_AfterDisplayAnswers::enableXMPPanel() {
  // The writability test is made here and not in enableXMPControls(), which passes the call
  // straight on. A caller that uses enableXMPControls() directly has to ask xmpWritable() first if
  // the answer matters to it.
  if (xmpWritable()) enableXMPControls();
}

void KMO_AfterDisplayAnswers::enableBottomBarRatingLabel() {
  culling_.bottomBarRatingLabelEnable(true, false);
}

// The rating and label panel and the actions show the values of a file
// just opened.
void KMO_AfterDisplayAnswers::initXMPValues(int rating, int label, int rotation, const QString& title,
                                            const QString& description) {
  parts_.shownFile.initXMPValues(rating, label, rotation, title, description);
}

bool KMO_AfterDisplayAnswers::xmpWritable() const {
  return culling_.xmpWritable();
}

bool KMO_AfterDisplayAnswers::singleFileControls() const {
  // Only the lowest bit of the feature set counts: a set of 3 gives true, a set of 2 gives false.
  return (parts_.late.featureSet() & 0x1) != 0;
}

// The rating, label and rotation controls follow whether the shown file's
// XMP can be written.
void KMO_AfterDisplayAnswers::enableXMPControls() {
  parts_.late.enableXMPControls();
}

void KMO_AfterDisplayAnswers::disableXMPControls(bool xmpEnabled) {
  // The flag is inverted on the way: the port passes whether XMP is enabled, the receiver takes
  // the opposite. A true from the opening road arrives as false, so keep the negation when
  // changing either signature.
  parts_.late.disableXMPControls(!xmpEnabled);
}

void KMO_AfterDisplayAnswers::enableRotationControls() {
  parts_.imageControls.enableRotationControls();
}

void KMO_AfterDisplayAnswers::disableRotationControls() {
  parts_.imageControls.disableRotationControls();
}

void KMO_AfterDisplayAnswers::restoreViewPosition() {
  parts_.shownFile.restoreViewPosition();
}

void KMO_AfterDisplayAnswers::forceImageRefresh() {
  parts_.late.forceImageRefresh(false);
}

void KMO_AfterDisplayAnswers::unsupportedImage(const QString& text) {
  parts_.shownFile.unsupportedImage(text, QString());
}

void KMO_AfterDisplayAnswers::changeChannelControls() {
  parts_.imageControls.changeChannelControls();
}

void KMO_AfterDisplayAnswers::setJPEGRAWActions() {
  parts_.imageControls.setJPEGRAWACtions();
}

void KMO_AfterDisplayAnswers::contrastChange0() {
  display_.exposure().contrastChange(0);
}

bool KMO_AfterDisplayAnswers::gridVisible() const {
  return fileList_.gridShown();
}

void KMO_AfterDisplayAnswers::setGridControls() {
  parts_.imageControls.setGridControls();
}

// The primary image window is repainted: its scene over the whole scene
// rectangle, the view and its GL viewport. Nothing once closing has begun.
void KMO_AfterDisplayAnswers::updateAll() {
  // A negative `initialised` marks the closing state. The grid is tested as well, because both
  // lookups below go through it.
  if (parts_.initialised < 0 || !parts_.gui.viewGrid) return;
  // Index -1 selects the primary scene and view. Each may be null independently of the other,
  // hence the two separate tests.
  if (KMO_Scene* scene = parts_.gui.viewGrid->scene(-1)) scene->update(scene->sceneRect());
  if (KMO_View* view = parts_.gui.viewGrid->view(-1)) {
    view->update();
    // The view's own update() does not cover its viewport, a separate widget where the scene is
    // painted, so both are asked. These calls only schedule a repaint, which happens when events
    // are next processed.
    view->viewport()->update();
  }
}

// Paging with "WindowRefreshMode" below 1 holds the bar's repaints back
// while the interface follows the new file.
void KMO_AfterDisplayAnswers::setStatusBarUpdates(bool on) {
  parts_.late.setStatusBarUpdates(on);
}

void KMO_AfterDisplayAnswers::updateStatusBar(float ms, int orientation) {
  parts_.statusTexts.updateStatusBar(ms, orientation);
}

int KMO_AfterDisplayAnswers::infoLabelLength() const {
  // The length is in characters of the label's whole text, any markup included, and 0 when the
  // label does not exist.
  return parts_.gui.bottomBar.exifData ? parts_.gui.bottomBar.exifData->text().size() : 0;
}

void KMO_AfterDisplayAnswers::updateExif(const QString& path) {
  parts_.shownFile.updateExif(path, QString());
}

void KMO_AfterDisplayAnswers::processEventsBriefly() {
  // Lets pending repaints, timers and queued signals run for at most about a millisecond. Key
  // presses and clicks stay queued, so no user command starts in the middle of the end of a
  // display. Other handlers do run, so a caller should not assume that the state it read before
  // this call still holds.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
}

bool KMO_AfterDisplayAnswers::fileSelected(const QString& path) const {
  return parts_.selectionStates.fileSelected(path);
}

void KMO_AfterDisplayAnswers::updateStatusBarSelectionStatus(bool selected) {
  parts_.statusTexts.updateStatusBarSelectionStatus(selected);
}

void KMO_AfterDisplayAnswers::updateStatusBarFilename() {
  parts_.statusTexts.updateStatusBarFilename(false, QString());
}

void KMO_AfterDisplayAnswers::setStatusBarVisibility() {
  parts_.late.barLayout().setStatusBarVisibility();
}

bool KMO_AfterDisplayAnswers::isTiffPngOrHeic(const QString& path) const {
  const QFileInfo file(path);
  // One matching test is enough, and a path of another type gives false.
  return file_type_detector::isTIForTIFF(file) || file_type_detector::isPNG(file) ||
         file_type_detector::isHEIC(file);
}

int KMO_AfterDisplayAnswers::thumbnailRow(const QString& path) const {
  // The row is a position in the list as it stands now, or -1 without a model or for an unlisted
  // path. It is good only until the model's rows change, so look it up again after events have
  // been processed.
  const KMO_ThumbModel* model = parts_.context.listModel();
  const QModelIndex index = model ? model->indexOfPath(path) : QModelIndex();
  return index.isValid() ? index.row() : -1;
}

bool KMO_AfterDisplayAnswers::rowHasThumbnail(int row) const {
  // False covers both a listed row without a thumbnail and a row that does not exist; a caller
  // that must tell them apart checks the row for -1 first.
  return shownRowData(parts_.context, row, TMR_HAS_THUMBNAIL).toBool();
}

bool KMO_AfterDisplayAnswers::rowMetadataFlag1000(int row) const {
  // The flag is the model's TMR_THUMB_TOOBIG role. As above, a missing row reads as false.
  return shownRowData(parts_.context, row, TMR_THUMB_TOOBIG).toBool();
}

void KMO_AfterDisplayAnswers::requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) {
  // The decoder is reached through two pointers, either of which may be null. The request is then
  // dropped without a word to the caller, so the row may simply stay without a thumbnail.
  KMO_MetadataDecoder* decoder = parts_.thumbnailData ? parts_.thumbnailData->decoder : nullptr;
  // The decoder takes a list, so the one file is wrapped in a list of a single entry; the mask and
  // the queue flags go through unchanged.
  if (decoder) decoder->decodeFiles({DualFileInfo(KMO_FileInfoEx(QFileInfo(path), false))}, mask, queueFlags);
}

#include "moc_after_display_answers.cpp"
