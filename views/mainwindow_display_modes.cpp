// The main window's display-mode controls: boost, highlight inspection and
// linear mode, on-screen sharpening, focus peaking, exposure marks,
// channels, overlay grids and the shown sub-image. Each slot forwards to
// the display controls with the sender of the signal it handles.
#include "app/kmo_mainwindow.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_display_controls_host.h"

void KMO_MainWindow::KMO_DisplayHostDeleter::operator()(KMO_DisplayControlsHost* host) const { delete host; }

void KMO_MainWindow::KMO_DisplayControlsDeleter::operator()(KMO_DisplayControls* controls) const {
  delete controls;
}

KMO_DisplayControlsHost* KMO_MainWindow::displayHost() {
  if (!displayHost_) displayHost_.reset(new KMO_DisplayControlsHost(*this));
  return displayHost_.get();
}

KMO_DisplayControls& KMO_MainWindow::displayControls() {
  if (!displayControls_) {
    KMO_DisplayControlsHost& h = *displayHost();
    displayControls_.reset(new KMO_DisplayControls(prefs, {h, h, h, h, h, h}));
  }
  return *displayControls_;
}

void KMO_MainWindow::setActionCheckedIfChanged(const QString& id, bool checked) {
  displayControls().setActionCheckedIfChanged(id, checked);
}

void KMO_MainWindow::boostShadows() { displayControls().boostShadows(); }

void KMO_MainWindow::boostHighlights() { displayControls().boostHighlights(); }

void KMO_MainWindow::linearMode() { displayControls().linearMode(); }

void KMO_MainWindow::boostShadowsButton() { displayControls().boostShadowsButton(); }

void KMO_MainWindow::boostHighlightsButton() { displayControls().boostHighlightsButton(); }

void KMO_MainWindow::linearModeButton() { displayControls().linearModeButton(); }

void KMO_MainWindow::setFPindicator() { displayControls().setFPindicator(); }

int KMO_MainWindow::minUSMState() { return displayControls().minUSMState(); }

int KMO_MainWindow::maxUSMState() { return displayControls().maxUSMState(); }

void KMO_MainWindow::turnUSM() { displayControls().turnUSMEX(-2); }

void KMO_MainWindow::turnFP() { displayControls().turnFP(displayHost()->senderOf(sender())); }

void KMO_MainWindow::turnOE() { displayControls().turnOE(); }

void KMO_MainWindow::turnUE() { displayControls().turnUE(); }

void KMO_MainWindow::turnOEButton() { displayControls().turnOEButton(); }

void KMO_MainWindow::turnUEButton() { displayControls().turnUEButton(); }

std::array<float, 4> KMO_MainWindow::currentOELevels() { return displayControls().currentOELevels(); }

std::array<float, 4> KMO_MainWindow::currentUELevels() { return displayControls().currentUELevels(); }

void KMO_MainWindow::switchRGB() { displayControls().switchRGB(); }

void KMO_MainWindow::switchRGBButtons() { displayControls().switchRGBButtons(displayHost()->senderOf(sender())); }

void KMO_MainWindow::switchBWRotate() { displayControls().switchBWRotate(); }

void KMO_MainWindow::switchRGBRotate() { displayControls().switchRGBRotate(); }

void KMO_MainWindow::switchOverlayGrid() {
  displayControls().switchOverlayGrid(displayHost()->senderOf(sender()));
}

void KMO_MainWindow::rotateJPEG() { displayControls().rotateJPEG(displayHost()->senderOf(sender())); }

// Panels are hidden while the window closes (and by Qt after the window's
// own destructor has run, when the signals are already cut): nothing is
// repainted then, and the controls are not made for it.
void KMO_MainWindow::panelVisibilityChanged() {
  if (initialised <= 0) return;
  displayControls().panelVisibilityChanged();
}
