// The main window's exposure-correction and contrast controls.
#include "app/kmo_mainwindow.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_display_controls_host.h"

// Hands the exposure and contrast slots on to the display controls, which displayControls()
// creates on first use, so any of these calls may be the one that builds them. The two exposure
// step slots also pass on which object sent the signal, translated by the display host.
void KMO_MainWindow::exposurePlus() { displayControls().exposurePlus(displayHost()->senderOf(sender())); }

// sender() has to be read here, inside the running slot: Qt gives null when the slot is called
// directly rather than by a signal.
void KMO_MainWindow::exposureMinus() { displayControls().exposureMinus(displayHost()->senderOf(sender())); }

void KMO_MainWindow::setExposureShift(float ev) { displayControls().setExposureShift(ev); }

void KMO_MainWindow::turnExposureCorrection() { displayControls().turnExposureCorrection(); }

void KMO_MainWindow::turnExposureCorrectionButton() { displayControls().turnExposureCorrectionButton(); }

void KMO_MainWindow::turnExposureCorrectionAuto() { displayControls().turnExposureCorrectionAuto(); }

void KMO_MainWindow::enableExposureButtons() { displayControls().enableExposureButtons(); }

void KMO_MainWindow::disableExposureButtons(bool showNA) { displayControls().disableExposureButtons(showNA); }

void KMO_MainWindow::displayExposureValue() { displayControls().displayExposureValue(); }

void KMO_MainWindow::displayImageExposureChanged(bool store) { displayControls().displayImageExposureChanged(store); }

void KMO_MainWindow::saveExposureToXMP(bool zero) { displayControls().saveExposureToXMP(zero); }

void KMO_MainWindow::saveContrastToXMP() { displayControls().saveContrastToXMP(); }

void KMO_MainWindow::enableContrast(bool on) { displayControls().enableContrast(on); }

void KMO_MainWindow::contrastChange(int step) { displayControls().contrastChange(step); }

// Both contrast slots share contrastChange and differ only in the sign of the step.
void KMO_MainWindow::contrastUp() { contrastChange(1); }

void KMO_MainWindow::contrastDown() { contrastChange(-1); }

void KMO_MainWindow::turnDefaultRendering() { displayControls().turnDefaultRendering(); }
