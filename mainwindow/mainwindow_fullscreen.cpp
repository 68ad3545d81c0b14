// Full screen, minimising and the return command, which undoes the last
// step into full screen or into a single image opened from the grid.
#include <QAction>
#include <QDebug>
#include <QIcon>

#include "app/kmo_mainwindow.h"
#include "thumbnails/thumbnails_controller.h"
#include "mainwindow/base/return_stack.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_set_manual_wb.h"
#include "vocab/pref_values.h"
#include "views/display_controller.h"
#include "vocab/pref_keys.h"

namespace {

// Keeps iconFile and the icon on display in step. A null button is skipped, so fullScreen can pass
// the bottom bar's pointer untested.
void setFullScreenButton(KMO_BB_SVGIconButton* button, const char* file) {
  if (!button) return;
  button->iconFile = QLatin1String(file);
  button->setIcon(QIcon(button->iconFile));
}

}  // namespace

void KMO_MainWindow::fullScreen() {
  QAction* check = keyact.action_map.value(QStringLiteral("Fullscreen"));
  // The window's own state picks the direction, not the action's check mark, so the key, the menu
  // and returnFromSomething can all call this as a plain toggle. The mark is then set to match.
  if (isFullScreen()) {
    showNormal();
    if (check) check->setChecked(false);
    // Takes out the full-screen step wherever it lies and keeps the others in order: full screen
    // followed by single image leaves single image. When returnFromSomething has already taken the
    // step, this finds nothing to remove. It must run before the return command is worked out from
    // the remaining steps.
    returnModes.removeAll(KMO_ReturnFullScreen);
    const kmo_return_command_t back =
        kmo_returnAfterLeavingFullScreen(returnModes, thumbnailsController_->gridShown());
    setReturnCommand(back.enabled, back.text);
    setFullScreenButton(gui.bottomBar.fullScreen, ":/svg/fullscreen-on.svg");
  } else {
    showFullScreen();
    kmo_pushReturnStep(returnModes, KMO_ReturnFullScreen);
    if (check) check->setChecked(true);
    const kmo_return_command_t back = kmo_returnAfterEnteringFullScreen();
    setReturnCommand(back.enabled, back.text);
    setFullScreenButton(gui.bottomBar.fullScreen, ":/svg/fullscreen-off.svg");
  }
  updateAll();
  displayController_->updateSBzoomAndCursor();
  if (prefInt(prefs, pref_key::ExtraDebug) > 0) qDebug() << "Forcing statusbar visibility for fullscreen change";
  setStatusBarVisibility();
  // The next resize refits the bottom bar whatever its size.
  lastHandledSize = QSize(-1, -1);
}

void KMO_MainWindow::fullScreen_startup() {
  fullScreen();
  restoreStateSlot();
}

void KMO_MainWindow::returnFromSomething() {
  // An open manual white balance dialog takes the command first: it is cancelled and hidden, and
  // the return steps stay untouched for the next call.
  if (gui.manualWBDialog && gui.manualWBDialog->isVisible()) {
    displayController_->manualWBCancel();
    gui.manualWBDialog->hide();
    setActionEnabled(QStringLiteral("HideAll"), true);
    return;
  }
  if (returnModes.isEmpty()) return;
  // The step leaves the list before it is undone, so fullScreen() works out the next return
  // command from the steps that remain.
  const int step = returnModes.takeLast();
  if (step == KMO_ReturnSingleImage)
    thumbnailsController_->turnGrid();
  else if (step == KMO_ReturnFullScreen)
    fullScreen();
}

void KMO_MainWindow::minimize() {
  QAction* check = keyact.action_map.value(QStringLiteral("Minimize"));
  if (isMinimized()) {
    showNormal();
    if (check) check->setChecked(false);
  } else {
    showMinimized();
    if (check) check->setChecked(true);
  }
}
