// The main window's display controls reached from the bottom bar, the
// image views and the manual white-balance dialog: exposure, white
// balance, shown image and channels, zoom, focus peaking, exposure marks,
// the boost and linear modes, and the multi-window copy commands.
#include <QMutexLocker>

#include "app/kmo_mainwindow.h"
#include "views/zoom_commands.h"

void KMO_MainWindow::exposureMinus() {}

void KMO_MainWindow::exposurePlus() {}

void KMO_MainWindow::runManualWB() {}

void KMO_MainWindow::rotateJPEG() {}

void KMO_MainWindow::switchRGBButtons() {}

void KMO_MainWindow::zoomPlus() {
  if (zoomCommands) zoomCommands->zoomPlus_ex(false);
}

void KMO_MainWindow::zoomMinus() {
  if (zoomCommands) zoomCommands->zoomMinus_ex(false);
}

void KMO_MainWindow::fitScreenSize_toolbar() {
  if (zoomCommands) zoomCommands->fitScreenSize_ex(false);
}

void KMO_MainWindow::turnFP() {}

void KMO_MainWindow::turnExposureCorrectionButton() {}

void KMO_MainWindow::turnOEButton() {}

void KMO_MainWindow::turnUEButton() {}

void KMO_MainWindow::boostShadowsButton() {}

void KMO_MainWindow::boostHighlightsButton() {}

void KMO_MainWindow::linearModeButton() {}

void KMO_MainWindow::rememberWBByCCTandTint(int temperature, int tint, int mode, QVector<float>& multipliers) {
  // The animated white-balance timeline applies the request.
  QMutexLocker lock(&manualWB.mutex);
  manualWB.temperature = temperature;
  manualWB.tint = tint;
  manualWB.mode = mode;
  manualWB.multipliers = multipliers;
  manualWB.pending = true;
}

void KMO_MainWindow::manualWBOK() {}

void KMO_MainWindow::manualWBCancel() {}

void KMO_MainWindow::setWB(int) {}

void KMO_MainWindow::setCustomWB(const QPointF&) {}

void KMO_MainWindow::panelVisibilityChanged() {}

void KMO_MainWindow::copyToWindow(int, bool) {}

void KMO_MainWindow::copySettingsFromWindow(int, unsigned) {}

void KMO_MainWindow::copyFromOrSwapWithWindow(int, const QString&, bool) {}

void KMO_MainWindow::setupMultiwindowMenus() {}

void KMO_MainWindow::setMultiwindowMode(int, bool) {}

void KMO_MainWindow::checkUSMPossible() {}
