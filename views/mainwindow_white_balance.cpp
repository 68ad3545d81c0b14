// The main window's white-balance controls: presets, the custom pick, the
// manual panel with its preview timer, and the tune button.
#include <QStatusBar>
#include <cmath>

#include "app/kmo_mainwindow.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "views/base/display_rules.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_display_controls_host.h"

// Passes the white-balance slots on to the display controls, made on first use, and the
// coefficient and text helpers on to display_rules. Only setManualWBpos does work of its own: it
// places the manual panel above the tune button.
void KMO_MainWindow::setAnimatedWB() { displayControls().setAnimatedWB(); }

void KMO_MainWindow::setWB(int index) { displayControls().setWB(index); }

void KMO_MainWindow::turnWB() { displayControls().turnWB(); }

void KMO_MainWindow::setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP) {
  displayControls().setWBModeLogic(index, wrap, keepPanel, writeXMP);
}

void KMO_MainWindow::setCustomWB(const QPointF& point) { displayControls().setCustomWB(point); }

void KMO_MainWindow::runManualWB() { displayControls().runManualWB(); }

void KMO_MainWindow::manualWBOK() { displayControls().manualWBOK(); }

void KMO_MainWindow::manualWBCancel() { displayControls().manualWBCancel(); }

void KMO_MainWindow::rememberWBByCCTandTint(int temperature, int tint, int mode, QVector<float>& multipliers) {
  displayControls().rememberWBByCCTandTint(temperature, tint, mode, multipliers);
}

void KMO_MainWindow::setWBSB(bool keepPanel) { displayControls().setWBSB(keepPanel); }

void KMO_MainWindow::updateWBControls() { displayControls().updateWBControls(); }

// Takes a reference, so the caller checks for a missing processor first, as writeFullXMP does.
QVector<float> KMO_MainWindow::normalized_wb_coeffs(KMO_RawProcessor& processor) {
  return display_rules::normalizedWbCoeffs(processor.procData.wb, processor.identity.colors,
                                           processor.images[0].holdsData());
}

QString KMO_MainWindow::wbMultiplierEVText(float multiplier) { return display_rules::wbMultiplierEVText(multiplier); }

void KMO_MainWindow::setManualWBpos() {
  KMO_SetManualWB* panel = gui.manualWBDialog;
  const kmo_bottom_bar_t& bb = gui.bottomBar;
  // A hidden panel is not moved, so the call has an effect only once the panel is shown.
  if (!panel || !panel->isVisible() || !bb.bar || !bb.wbTune || !bb.wbTuneButton) return;
  // Each pos() is relative to the widget's parent, so the offsets are added up from the window
  // down to the button.
  const QPoint origin = bb.bar->pos() + pos() + bb.wbTune->pos() + bb.wbTuneButton->pos();
  int x = origin.x();
  const int y = origin.y() - panel->height();
  const int right = pos().x() + width();
  // With the window at x 100 and 1000 wide, right is 1100; a panel 300 wide at x 900 would reach
  // 1200 and is moved to 801.
  if (x + panel->width() > right) x = right + 1 - panel->width();
  panel->move(x, y);
}
