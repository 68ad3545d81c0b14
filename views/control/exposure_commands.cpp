// The exposure correction, contrast, boost, linear-display and default
// rendering commands, and the bottom-bar buttons that drive them.
#include "views/control/exposure_commands.h"

#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"

// Forwards the exposure and tone commands to the display controls, which the controller gives out
// on each call, so no state is cached here. Menu actions and bar buttons have separate slots for
// the boosts, the linear mode and the exposure correction, because the controls treat them through
// separate methods. The two exposure steps differ: one slot serves every source, and the source is
// passed along as a value.
KMO_ExposureCommands::KMO_ExposureCommands(KMO_DisplayController& display, QObject* parent)
    : QObject(parent), display_(display) {}

// ---- Boosts and linear mode ----

void KMO_ExposureCommands::boostShadows() {
  display_.controls().boostShadows();
}

void KMO_ExposureCommands::boostHighlights() {
  display_.controls().boostHighlights();
}

void KMO_ExposureCommands::linearMode() {
  display_.controls().linearMode();
}

void KMO_ExposureCommands::boostShadowsButton() {
  display_.controls().boostShadowsButton();
}

void KMO_ExposureCommands::boostHighlightsButton() {
  display_.controls().boostHighlightsButton();
}

void KMO_ExposureCommands::linearModeButton() {
  display_.controls().linearModeButton();
}

// ---- Exposure correction and contrast ----

void KMO_ExposureCommands::exposurePlus() {
  // sender() is only meaningful inside a slot run by a signal, so it is read here and turned by
  // the host into an action id or a bar control. Called directly, the slot has a null sender and
  // the controls get an empty one.
  display_.controls().exposurePlus(display_.displayHost()->senderOf(sender()));
}

// Needs the display host to exist, like the plus step, since the sender is resolved through it
// before the controls are called.
void KMO_ExposureCommands::exposureMinus() {
  display_.controls().exposureMinus(display_.displayHost()->senderOf(sender()));
}

void KMO_ExposureCommands::setExposureShift(float ev) {
  display_.controls().setExposureShift(ev);
}

void KMO_ExposureCommands::turnExposureCorrection() {
  display_.controls().turnExposureCorrection();
}

void KMO_ExposureCommands::turnExposureCorrectionButton() {
  display_.controls().turnExposureCorrectionButton();
}

void KMO_ExposureCommands::turnExposureCorrectionAuto() {
  display_.controls().turnExposureCorrectionAuto();
}

void KMO_ExposureCommands::enableExposureButtons() {
  display_.controls().enableExposureButtons();
}

void KMO_ExposureCommands::disableExposureButtons(bool showNA) {
  display_.controls().disableExposureButtons(showNA);
}

void KMO_ExposureCommands::displayExposureValue() {
  display_.controls().displayExposureValue();
}

void KMO_ExposureCommands::displayImageExposureChanged(bool store) {
  display_.controls().displayImageExposureChanged(store);
}

void KMO_ExposureCommands::saveExposureToXMP(bool zero) {
  display_.controls().saveExposureToXMP(zero);
}

void KMO_ExposureCommands::saveContrastToXMP() {
  display_.controls().saveContrastToXMP();
}

void KMO_ExposureCommands::enableContrast(bool on) {
  display_.controls().enableContrast(on);
}

// The step is signed; the up and down slots below pass 1 and -1 through here, so a change to
// stepping reaches both.
void KMO_ExposureCommands::contrastChange(int step) {
  display_.controls().contrastChange(step);
}

void KMO_ExposureCommands::contrastUp() {
  contrastChange(1);
}

void KMO_ExposureCommands::contrastDown() {
  contrastChange(-1);
}

void KMO_ExposureCommands::turnDefaultRendering() {
  display_.controls().turnDefaultRendering();
}

#include "moc_exposure_commands.cpp"
