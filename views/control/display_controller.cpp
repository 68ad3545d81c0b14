// The display controller's making, its display-mode, exposure and contrast
// commands, and the bottom-bar buttons that drive them. Each slot hands the
// display controls the sender of the signal it handles.
#include "views/control/display_controller.h"

#include "processing/raw_processor.h"
#include "render/grading_map_saves.h"
#include "render/grading_maps.h"
#include "render/kmo_scene.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "widgets/kmo_gui.h"

KMO_DisplayController::KMO_DisplayController(const kmo_display_parts_t& parts,
                                             std::function<KMO_ZoomCommands*()> zoomCommands,
                                             kmo_culling_service& culling, kmo_file_list_service& fileList,
                                             QObject* parent)
    : QObject(parent),
      kmo_display_parts_t(parts),
      zoomCommands_(std::move(zoomCommands)),
      culling_(culling),
      fileList_(fileList) {
  setObjectName(QStringLiteral("DisplayController"));
  colourMessage = [this](int icon, const QString& title, const QString& text) {
    showColourMessage(icon, title, text);
  };
}

KMO_DisplayController::~KMO_DisplayController() = default;

KMO_DisplayControlsHost* KMO_DisplayController::displayHost() {
  if (!host_) {
    const kmo_display_parts_t& parts = *this;
    host_ = std::make_unique<KMO_DisplayControlsHost>(parts, *this);
  }
  return host_.get();
}

KMO_DisplayControls& KMO_DisplayController::displayControls() {
  if (!controls_) {
    KMO_DisplayControlsHost& h = *displayHost();
    controls_ = std::make_unique<KMO_DisplayControls>(prefs, KMO_DisplayControls::Ports{h, h, h, h, h, h});
  }
  return *controls_;
}

// ---- Handlers that apply a display state to the image views ----

void KMO_DisplayController::setChannelMask(int mask, bool setActions) {
  displayControls().setChannelMask(mask, setActions);
}

void KMO_DisplayController::setFP() { displayControls().setFP(); }

void KMO_DisplayController::setOverlayGridByIndex(int index) { displayControls().setOverlayGridByIndex(index); }

void KMO_DisplayController::turnUSMEX(int state) { displayControls().turnUSMEX(state); }

void KMO_DisplayController::setActionCheckedIfChanged(const QString& id, bool checked) {
  displayControls().setActionCheckedIfChanged(id, checked);
}

void KMO_DisplayController::setFPindicator() { displayControls().setFPindicator(); }

int KMO_DisplayController::minUSMState() { return displayControls().minUSMState(); }

int KMO_DisplayController::maxUSMState() { return displayControls().maxUSMState(); }

std::array<float, 4> KMO_DisplayController::currentOELevels() { return displayControls().currentOELevels(); }

std::array<float, 4> KMO_DisplayController::currentUELevels() { return displayControls().currentUELevels(); }

// ---- Display modes: boost, linear mode, sharpening, focus peaking, exposure marks, channels, overlays ----

void KMO_DisplayController::boostShadows() { displayControls().boostShadows(); }

void KMO_DisplayController::boostHighlights() { displayControls().boostHighlights(); }

void KMO_DisplayController::linearMode() { displayControls().linearMode(); }

void KMO_DisplayController::boostShadowsButton() { displayControls().boostShadowsButton(); }

void KMO_DisplayController::boostHighlightsButton() { displayControls().boostHighlightsButton(); }

void KMO_DisplayController::linearModeButton() { displayControls().linearModeButton(); }

void KMO_DisplayController::turnUSM() { displayControls().turnUSMEX(-2); }

void KMO_DisplayController::turnFP() { displayControls().turnFP(displayHost()->senderOf(sender())); }

void KMO_DisplayController::turnOE() { displayControls().turnOE(); }

void KMO_DisplayController::turnUE() { displayControls().turnUE(); }

void KMO_DisplayController::turnOEButton() { displayControls().turnOEButton(); }

void KMO_DisplayController::turnUEButton() { displayControls().turnUEButton(); }

void KMO_DisplayController::switchRGB() { displayControls().switchRGB(); }

void KMO_DisplayController::switchRGBButtons() {
  displayControls().switchRGBButtons(displayHost()->senderOf(sender()));
}

void KMO_DisplayController::switchBWRotate() { displayControls().switchBWRotate(); }

void KMO_DisplayController::switchRGBRotate() { displayControls().switchRGBRotate(); }

void KMO_DisplayController::switchOverlayGrid() {
  displayControls().switchOverlayGrid(displayHost()->senderOf(sender()));
}

void KMO_DisplayController::rotateJPEG() { displayControls().rotateJPEG(displayHost()->senderOf(sender())); }

// Panels are hidden while the window closes: nothing is repainted then,
// and the controls are not made for it.
void KMO_DisplayController::panelVisibilityChanged() {
  if (initialised <= 0) return;
  displayControls().panelVisibilityChanged();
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
  updateSBzoomAndCursor();
  view->viewport()->update();
}

// ---- Exposure correction and contrast ----

void KMO_DisplayController::exposurePlus() { displayControls().exposurePlus(displayHost()->senderOf(sender())); }

void KMO_DisplayController::exposureMinus() { displayControls().exposureMinus(displayHost()->senderOf(sender())); }

void KMO_DisplayController::setExposureShift(float ev) { displayControls().setExposureShift(ev); }

void KMO_DisplayController::turnExposureCorrection() { displayControls().turnExposureCorrection(); }

void KMO_DisplayController::turnExposureCorrectionButton() { displayControls().turnExposureCorrectionButton(); }

void KMO_DisplayController::turnExposureCorrectionAuto() { displayControls().turnExposureCorrectionAuto(); }

void KMO_DisplayController::enableExposureButtons() { displayControls().enableExposureButtons(); }

void KMO_DisplayController::disableExposureButtons(bool showNA) { displayControls().disableExposureButtons(showNA); }

void KMO_DisplayController::displayExposureValue() { displayControls().displayExposureValue(); }

void KMO_DisplayController::displayImageExposureChanged(bool store) {
  displayControls().displayImageExposureChanged(store);
}

void KMO_DisplayController::saveExposureToXMP(bool zero) { displayControls().saveExposureToXMP(zero); }

void KMO_DisplayController::saveContrastToXMP() { displayControls().saveContrastToXMP(); }

void KMO_DisplayController::enableContrast(bool on) { displayControls().enableContrast(on); }

void KMO_DisplayController::contrastChange(int step) { displayControls().contrastChange(step); }

void KMO_DisplayController::contrastUp() { contrastChange(1); }

void KMO_DisplayController::contrastDown() { contrastChange(-1); }

void KMO_DisplayController::turnDefaultRendering() { displayControls().turnDefaultRendering(); }

// The meta-object code of the controller is compiled here, with the window
// side, so that programs linking the views without the window never take it.
#include "moc_display_controller.cpp"
