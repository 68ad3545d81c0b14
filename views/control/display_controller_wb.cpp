// The display controller's white-balance controls: presets, the custom
// pick, the manual panel with its preview timer, and the tune button.
#include <QStatusBar>
#include <QWidget>

#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "views/base/display_rules.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "widgets/kmo_gui.h"

// Hands the white-balance commands to the display controls unchanged, so their logic and state are
// to be looked for there. Normalising the multipliers and wording one as an EV text go to the
// display rules instead. The one piece of work done here is placing the manual panel just above
// the tune button, from the positions of the window and the bar.
void KMO_DisplayController::setAnimatedWB() { displayControls().setAnimatedWB(); }

void KMO_DisplayController::setWB(int index) { displayControls().setWB(index); }

void KMO_DisplayController::turnWB() { displayControls().turnWB(); }

void KMO_DisplayController::setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP) {
  displayControls().setWBModeLogic(index, wrap, keepPanel, writeXMP);
}

void KMO_DisplayController::setCustomWB(const QPointF& point) { displayControls().setCustomWB(point); }

void KMO_DisplayController::runManualWB() { displayControls().runManualWB(); }

void KMO_DisplayController::manualWBOK() { displayControls().manualWBOK(); }

void KMO_DisplayController::manualWBCancel() { displayControls().manualWBCancel(); }

void KMO_DisplayController::rememberWBByCCTandTint(int temperature, int tint, int mode,
                                                   QVector<float>& multipliers) {
  displayControls().rememberWBByCCTandTint(temperature, tint, mode, multipliers);
}

void KMO_DisplayController::setWBSB(bool keepPanel) { displayControls().setWBSB(keepPanel); }

void KMO_DisplayController::updateWBControls() { displayControls().updateWBControls(); }

// Works on the processor handed in, not on the controller's own, and tells the rules whether image
// slot 0 holds data. The XMP writers ask for it only when there are two or more colours.
QVector<float> KMO_DisplayController::normalized_wb_coeffs(KMO_RawProcessor& processor) {
  return display_rules::normalizedWbCoeffs(processor.procData.wb, processor.identity.colors,
                                           processor.images[0].holdsData());
}

QString KMO_DisplayController::wbMultiplierEVText(float multiplier) {
  return display_rules::wbMultiplierEVText(multiplier);
}

void KMO_DisplayController::setManualWBpos() {
  KMO_SetManualWB* panel = gui.manualWBDialog;
  const kmo_bottom_bar_t& bb = gui.bottomBar;
  // A hidden panel is not moved, so the call has to come after the panel is shown.
  if (!panel || !panel->isVisible() || !bb.bar || !bb.wbTune || !bb.wbTuneButton) return;
  // Each position is relative to the widget's parent; the sum is a screen position only while
  // every widget here sits directly in the one before it.
  const QPoint origin = bb.bar->pos() + window.pos() + bb.wbTune->pos() + bb.wbTuneButton->pos();
  int x = origin.x();
  const int y = origin.y() - panel->height();
  const int right = window.pos().x() + window.width();
  // Pulls the panel left when it would pass the window's right side: with right at 1100, a 300
  // wide panel starting at 900 would end at 1200, so x becomes 1100 + 1 - 300 = 801.
  if (x + panel->width() > right) x = right + 1 - panel->width();
  panel->move(x, y);
}
