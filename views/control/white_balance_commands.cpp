// The white-balance commands: presets, the custom pick, the manual panel
// with its preview timer, and the tune button.
#include <QStatusBar>
#include <QWidget>

#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "views/base/display_rules.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/white_balance_commands.h"
#include "widgets/kmo_gui.h"

// Passes the white-balance commands on to the display controls, which hold the state, and places
// the manual panel on the screen. The two text and number helpers are static and work from their
// arguments through display_rules. Only the placing of the panel is worked out here, from the
// positions of the window, the bottom bar and the tune button.
KMO_WhiteBalanceCommands::KMO_WhiteBalanceCommands(KMO_DisplayController& display,
                                                   const kmo_display_parts_t& parts, QObject* parent)
    : QObject(parent), display_(display), parts_(parts) {}

void KMO_WhiteBalanceCommands::setAnimatedWB() {
  display_.controls().setAnimatedWB();
}

void KMO_WhiteBalanceCommands::setWB(int index) {
  display_.controls().setWB(index);
}

void KMO_WhiteBalanceCommands::turnWB() {
  display_.controls().turnWB();
}

void KMO_WhiteBalanceCommands::setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP) {
  display_.controls().setWBModeLogic(index, wrap, keepPanel, writeXMP);
}

void KMO_WhiteBalanceCommands::setCustomWB(const QPointF& point) {
  display_.controls().setCustomWB(point);
}

void KMO_WhiteBalanceCommands::runManualWB() {
  display_.controls().runManualWB();
}

void KMO_WhiteBalanceCommands::manualWBOK() {
  display_.controls().manualWBOK();
}

void KMO_WhiteBalanceCommands::manualWBCancel() {
  display_.controls().manualWBCancel();
}

void KMO_WhiteBalanceCommands::rememberWBByCCTandTint(int temperature, int tint, int mode,
                                                      QVector<float>& multipliers) {
  display_.controls().rememberWBByCCTandTint(temperature, tint, mode, multipliers);
}

void KMO_WhiteBalanceCommands::setWBSB(bool keepPanel) {
  display_.controls().setWBSB(keepPanel);
}

void KMO_WhiteBalanceCommands::updateWBControls() {
  display_.controls().updateWBControls();
}

QVector<float> KMO_WhiteBalanceCommands::normalized_wb_coeffs(KMO_RawProcessor& processor) {
  return display_rules::normalizedWbCoeffs(processor.procData.wb, processor.identity.colors,
                                           processor.images[0].holdsData());
}

QString KMO_WhiteBalanceCommands::wbMultiplierEVText(float multiplier) {
  return display_rules::wbMultiplierEVText(multiplier);
}

void KMO_WhiteBalanceCommands::setManualWBpos() {
  KMO_SetManualWB* panel = parts_.gui.manualWBDialog;
  const kmo_bottom_bar_t& bb = parts_.gui.bottomBar;
  // A hidden panel is left where it is, so it has to be shown before this call can place it.
  if (!panel || !panel->isVisible() || !bb.bar || !bb.wbTune || !bb.wbTuneButton) return;
  // QWidget::pos() is relative to the parent widget, so the offsets of the nested widgets are
  // added to the window's own position.
  const QPoint origin = bb.bar->pos() + parts_.window.pos() + bb.wbTune->pos() + bb.wbTuneButton->pos();
  int x = origin.x();
  // The panel's lower edge meets the button's top: a button at y 900 and a panel 300 high give
  // 600.
  const int y = origin.y() - panel->height();
  const int right = parts_.window.pos().x() + parts_.window.width();
  // A panel reaching past the window's right edge is shifted left. With the window at x 100 and
  // 1000 wide, right is 1100; a panel 400 wide at x 800 would end at 1200, so x becomes 701.
  if (x + panel->width() > right) x = right + 1 - panel->width();
  panel->move(x, y);
}

#include "moc_white_balance_commands.cpp"
