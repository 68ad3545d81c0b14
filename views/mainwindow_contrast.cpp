// The contrast controls of the bottom bar and their actions, and the zoom
// display that follows the main view.
#include "app/base/pref_values.h"
#include "app/kmo_mainwindow.h"
#include "mainwindow/action_states.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "processing/raw_processor.h"
#include "views/zoom_commands.h"

void KMO_MainWindow::enableContrast(bool on) {
  kmo_bottom_bar_t& bb = gui.bottomBar;
  // Only the extra tone curves above the fourth can be stepped.
  const bool stepped = prefInt(prefs, "ToneCurveType") > 3;
  const bool enable = stepped && on;
  for (QWidget* button : {static_cast<QWidget*>(bb.contrastDown), static_cast<QWidget*>(bb.contrastUp)}) {
    if (!button) continue;
    button->setVisible(stepped);
    button->setEnabled(enable);
  }
  if (bb.contrastValue && bb.contrastValue->isEnabled() != enable) bb.contrastValue->setEnabled(enable);
  main_actions::setActionEnabled(keyact, QStringLiteral("IncreaseContrast"), enable);
  main_actions::setActionEnabled(keyact, QStringLiteral("DecreaseContrast"), enable);
}

void KMO_MainWindow::contrastChange(int step) {
  // Stepping the curve of a shown image belongs to the display of a file;
  // without one the button only names the curve in force.
  Q_UNUSED(step);
  if (rawProcessor && gui.bottomBar.contrastValue) gui.bottomBar.contrastValue->setText(rawProcessor->toneCurveName());
}

void KMO_MainWindow::updateSBzoomAndCursor() {
  if (zoomCommands) zoomCommands->updateSBzoomAndCursor();
}
