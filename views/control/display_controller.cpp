// The display controller's making, the parts it holds, the repaints of the
// primary view, and the answers other features reach through the display
// service, each handed to the part that owns it.
#include "views/control/display_controller.h"

#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/after_display_answers.h"
#include "views/control/channel_views.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_sidecars.h"
#include "views/control/exposure_commands.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/marks_commands.h"
#include "views/control/sharpening_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "widgets/kmo_gui.h"

KMO_DisplayController::KMO_DisplayController(const kmo_display_parts_t& parts, kmo_culling_service& culling,
                                             kmo_file_list_service& fileList, QObject* parent)
    : QObject(parent), kmo_display_parts_t(parts) {
  setObjectName(QStringLiteral("DisplayController"));
  // The objects that answer rows of the command tables are children of the
  // controller the rows name; each is deleted by its pointer, which takes it
  // out of the children first.
  zoom_ = std::make_unique<KMO_ZoomControl>(parts, this);
  whiteBalance_ = std::make_unique<KMO_WhiteBalanceCommands>(*this, parts, this);
  exposure_ = std::make_unique<KMO_ExposureCommands>(*this, this);
  channels_ = std::make_unique<KMO_ChannelViews>(*this, this);
  marks_ = std::make_unique<KMO_MarksCommands>(*this, this);
  sharpening_ = std::make_unique<KMO_SharpeningCommands>(*this, parts, this);
  colour_ = std::make_unique<KMO_ColourProfiles>(parts, *marks_, nullptr);
  sidecars_ = std::make_unique<KMO_DisplaySidecars>(*this, parts, culling);
  afterDisplay_ = std::make_unique<KMO_AfterDisplayAnswers>(*this, parts, culling, fileList, nullptr);
}

KMO_DisplayController::~KMO_DisplayController() = default;

KMO_DisplayControlsHost* KMO_DisplayController::displayHost() {
  if (!host_) {
    const kmo_display_parts_t& parts = *this;
    host_ = std::make_unique<KMO_DisplayControlsHost>(parts, *this);
  }
  return host_.get();
}

KMO_DisplayControls& KMO_DisplayController::controls() {
  if (!controls_) {
    controls_ = std::make_unique<KMO_DisplayControls>(prefs, displayHost()->ports());
  }
  return *controls_;
}

// Panels are hidden while the window closes: nothing is repainted then,
// and the controls are not made for it.
void KMO_DisplayController::panelVisibilityChanged() {
  if (initialised <= 0) return;
  controls().panelVisibilityChanged();
}

// ---- The primary view ----

bool KMO_DisplayController::repaintShownImage() {
  if (!rawProcessor || !rawProcessor->holdsAnyImage()) return false;
  if (gui.viewGrid && gui.viewGrid->scene(-1)) gui.viewGrid->scene(-1)->update();
  return true;
}

void KMO_DisplayController::showOrientation(int orientation) {
  KMO_ViewGrid* grid = gui.viewGrid;
  KMO_Scene* scene = grid ? grid->scene(-1) : nullptr;
  KMO_View* view = grid ? grid->view(-1) : nullptr;
  if (!scene || !view) return;
  scene->setOrientationAndFrame(orientation);
  view->fitImageToScreenSize(view->size(), false);
  zoom_->updateSBzoomAndCursor();
  view->viewport()->update();
}

// ---- The display service, answered by the parts ----

KMO_DisplayControls& KMO_DisplayController::displayControls() {
  return controls();
}

void KMO_DisplayController::writeRPPS(unsigned flags) {
  sidecars_->writeRPPS(flags);
}

void KMO_DisplayController::writeDisplayXMP(const kmo_display_xmp_t& record, unsigned flags) {
  sidecars_->writeDisplayXMP(record, flags);
}

void KMO_DisplayController::writeFullXMP(unsigned flags) {
  sidecars_->writeFullXMP(flags);
}

void KMO_DisplayController::setActionCheckedIfChanged(const QString& id, bool checked) {
  controls().setActionCheckedIfChanged(id, checked);
}

void KMO_DisplayController::updateSBzoomAndCursor() {
  zoom_->updateSBzoomAndCursor();
}

void KMO_DisplayController::setFPindicator() {
  marks_->setFPindicator();
}

void KMO_DisplayController::setupPrimarySharpener() {
  sharpening_->setupPrimarySharpener();
}

void KMO_DisplayController::enableContrast(bool on) {
  exposure_->enableContrast(on);
}

void KMO_DisplayController::enableExposureButtons() {
  exposure_->enableExposureButtons();
}

void KMO_DisplayController::disableExposureButtons(bool showNA) {
  exposure_->disableExposureButtons(showNA);
}

void KMO_DisplayController::contrastChange(int step) {
  exposure_->contrastChange(step);
}

void KMO_DisplayController::setWBSB(bool keepPanel) {
  whiteBalance_->setWBSB(keepPanel);
}

void KMO_DisplayController::manualWBCancel() {
  whiteBalance_->manualWBCancel();
}

void KMO_DisplayController::setSystemProfileName() {
  colour_->setSystemProfileName();
}

void KMO_DisplayController::preloadDisplayProfiles() {
  colour_->preloadDisplayProfiles();
}

void KMO_DisplayController::makeDisplayProfiles(bool regenerate, int changedProfile,
                                                QProgressDialog* progress) {
  colour_->makeDisplayProfiles(regenerate, changedProfile, progress);
}

void KMO_DisplayController::finishDisplayProfileSaves() {
  colour_->finishSaves();
}

const QByteArray& KMO_DisplayController::displayProfileData() const {
  return colour_->displayProfileData();
}

QByteArray KMO_DisplayController::profileFileData(const QString& path) const {
  return KMO_ColourProfiles::loadICMFile(path);
}

// The meta-object code of the controller is compiled here, with the window
// side, so that programs linking the views without the window never take it.
#include "moc_display_controller.cpp"
