// The display controller's answers to the end of a display: the interface
// that follows the shown image (actions, panels, the rating and label
// controls, the status bar, the filmstrip's centring) and the thumbnail row
// of a shown TIFF, PNG or HEIC file.
#include <QCoreApplication>
#include <QFileInfo>

#include "browse/opening/base/filmstrip_centring.h"
#include "context/kmo_context.h"
#include "services/layout_ports.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_stats_window.h"
#include "render/kmo_scene.h"
#include "services/kmo_file_list_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_fileinfoex.h"
#include "window/image_controls.h"
#include "window/kmo_window_filmstrip.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

namespace {

QVariant shownRowData(const KMO_Context& context, int row, int role) {
  const KMO_ThumbModel* model = context.listModel();
  return model && row >= 0 && row < model->rowCount() ? model->data(model->index(row, 0), role) : QVariant();
}

}  // namespace

void KMO_DisplayController::setZoomRatioButtonChecked(bool on) { setZoomRatioChecked(on); }

void KMO_DisplayController::enableSingleFileProcessingActions() {
  imageControls.enableSingleFileProcessingActions();
}

void KMO_DisplayController::updateHistogram() { late.infoPanels().updateHistogram(); }

void KMO_DisplayController::updateStatsWindow() { late.infoPanels().updateStatsWindow(); }

void KMO_DisplayController::clearStats() {
  if (gui.statsWindow) gui.statsWindow->clearStats();
}

void KMO_DisplayController::setCurrentFile(const QString& path, unsigned flags) {
  shownFile.setCurrentFile(path, flags);
}

void KMO_DisplayController::rememberCurrentFile(const QString& path) {
  if (recentFile) recentFile(path);
}

void KMO_DisplayController::setCurrentFileInFilmstrip() {
  if (late.filmstripParts()) late.filmstripParts()->centring().setCurrentFileInFilmstrip();
}

void KMO_DisplayController::setXMPFromGrid() {
  shownFile.setXMPFromGrid();
}

// A shown file whose XMP is in use: its values can be set when XMP writing
// is on, whichever files the keys act on.
void KMO_DisplayController::enableXMPPanel() {
  if (xmpWritable()) enableXMPControls();
}

void KMO_DisplayController::enableBottomBarRatingLabel() {
  if (ratingLabelOn) ratingLabelOn();
}

// The rating and label panel and the actions show the values of a file
// just opened.
void KMO_DisplayController::initXMPValues(int rating, int label, int rotation, const QString& title,
                                          const QString& description) {
  shownFile.initXMPValues(rating, label, rotation, title, description);
}

bool KMO_DisplayController::xmpWritable() const { return xmpWrites && xmpWrites(); }

bool KMO_DisplayController::singleFileControls() const {
  return (late.featureSet() & 0x1) != 0;
}

// The rating, label and rotation controls follow whether the shown file's
// XMP can be written.
void KMO_DisplayController::enableXMPControls() { late.enableXMPControls(); }

void KMO_DisplayController::disableXMPControls(bool xmpEnabled) { late.disableXMPControls(!xmpEnabled); }

void KMO_DisplayController::enableRotationControls() {
  imageControls.enableRotationControls();
}

void KMO_DisplayController::disableRotationControls() {
  imageControls.disableRotationControls();
}

void KMO_DisplayController::restoreViewPosition() {
  shownFile.restoreViewPosition();
}

void KMO_DisplayController::forceImageRefresh() { late.forceImageRefresh(false); }

void KMO_DisplayController::unsupportedImage(const QString& text) {
  shownFile.unsupportedImage(text, QString());
}

void KMO_DisplayController::changeChannelControls() {
  imageControls.changeChannelControls();
}

void KMO_DisplayController::setJPEGRAWActions() {
  imageControls.setJPEGRAWACtions();
}

void KMO_DisplayController::contrastChange0() { contrastChange(0); }

bool KMO_DisplayController::gridVisible() const {
  return fileList_.gridShown();
}

void KMO_DisplayController::setGridControls() {
  imageControls.setGridControls();
}

// The primary image window is repainted: its scene over the whole scene
// rectangle, the view and its GL viewport. Nothing once closing has begun.
void KMO_DisplayController::updateAll() {
  if (initialised < 0 || !gui.viewGrid) return;
  if (KMO_Scene* scene = gui.viewGrid->scene(-1)) scene->update(scene->sceneRect());
  if (KMO_View* view = gui.viewGrid->view(-1)) {
    view->update();
    view->viewport()->update();
  }
}

// Paging with "WindowRefreshMode" below 1 holds the bar's repaints back
// while the interface follows the new file.
void KMO_DisplayController::setStatusBarUpdates(bool on) {
  late.setStatusBarUpdates(on);
}

void KMO_DisplayController::updateStatusBar(float ms, int orientation) {
  statusTexts.updateStatusBar(ms, orientation);
}

int KMO_DisplayController::infoLabelLength() const {
  return gui.bottomBar.exifData ? gui.bottomBar.exifData->text().size() : 0;
}

void KMO_DisplayController::updateExif(const QString& path) {
  shownFile.updateExif(path, QString());
}

void KMO_DisplayController::processEventsBriefly() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
}

bool KMO_DisplayController::fileSelected(const QString& path) const {
  return selectionStates.fileSelected(path);
}

void KMO_DisplayController::updateStatusBarSelectionStatus(bool selected) {
  statusTexts.updateStatusBarSelectionStatus(selected);
}

void KMO_DisplayController::updateStatusBarFilename() {
  statusTexts.updateStatusBarFilename(false, QString());
}

void KMO_DisplayController::setStatusBarVisibility() { late.barLayout().setStatusBarVisibility(); }

bool KMO_DisplayController::isTiffPngOrHeic(const QString& path) const {
  const QFileInfo file(path);
  return file_type_detector::isTIForTIFF(file) || file_type_detector::isPNG(file) ||
         file_type_detector::isHEIC(file);
}

int KMO_DisplayController::thumbnailRow(const QString& path) const {
  const KMO_ThumbModel* model = context.listModel();
  const QModelIndex index = model ? model->indexOfPath(path) : QModelIndex();
  return index.isValid() ? index.row() : -1;
}

bool KMO_DisplayController::rowHasThumbnail(int row) const { return shownRowData(context, row, TMR_HAS_THUMBNAIL).toBool(); }

bool KMO_DisplayController::rowMetadataFlag1000(int row) const {
  return shownRowData(context, row, TMR_THUMB_TOOBIG).toBool();
}

void KMO_DisplayController::requestThumbnail(const QString& path, unsigned mask, unsigned queueFlags) {
  KMO_MetadataDecoder* decoder = thumbnailData ? thumbnailData->decoder : nullptr;
  if (decoder) decoder->decodeFiles({DualFileInfo(KMO_FileInfoEx(QFileInfo(path), false))}, mask, queueFlags);
}
