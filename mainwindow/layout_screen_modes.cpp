// Full screen, minimising and the return command, which undoes the last
// step into full screen or into a single image opened from the grid.
#include <QAction>
#include <QDebug>
#include <QIcon>
#include <QMainWindow>

#include "thumbnails/base/return_stack.h"
#include "widgets/kmo_gui.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_set_manual_wb.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// Builds the icon from the name just stored, so the two cannot differ; a null button is skipped.
void setFullScreenButton(KMO_BB_SVGIconButton* button, const char* file) {
  if (!button) return;
  button->iconFile = QLatin1String(file);
  button->setIcon(QIcon(button->iconFile));
}

}  // namespace

// Toggles by the window's real state and not by the action's check mark, so it works alike from
// the action, the button and the return command. The mark is corrected afterwards.
void KMO_LayoutController::fullScreen() {
  QMainWindow* window = s_.window;
  QList<int>& returnModes = returnSteps_;
  QAction* check = action("Fullscreen");
  if (window->isFullScreen()) {
    window->showNormal();
    if (check) check->setChecked(false);
    // Full screen can be left without the return command, and its step must then go too, or a
    // later return would enter full screen again. When returnFromSomething() calls this the step
    // is already taken, and the removal finds nothing.
    returnModes.removeAll(KMO_ReturnFullScreen);
    const kmo_return_command_t back = kmo_returnAfterLeavingFullScreen(returnModes, s_.gridShown());
    s_.setReturnCommand(back.enabled, back.text);
    setFullScreenButton(s_.gui->bottomBar.fullScreen, ":/svg/fullscreen-on.svg");
  } else {
    window->showFullScreen();
    kmo_pushReturnStep(returnModes, KMO_ReturnFullScreen);
    if (check) check->setChecked(true);
    const kmo_return_command_t back = kmo_returnAfterEnteringFullScreen();
    s_.setReturnCommand(back.enabled, back.text);
    setFullScreenButton(s_.gui->bottomBar.fullScreen, ":/svg/fullscreen-off.svg");
  }
  // From here on both directions share the work, since the image area and the bar's width have
  // changed either way.
  s_.repaintImage();
  s_.updateZoomTexts();
  if (prefInt(*s_.prefs, pref_key::ExtraDebug) > 0) qDebug() << "Forcing statusbar visibility for fullscreen change";
  setStatusBarVisibility();
  // The window's new size may arrive only with a later resize event, so the bar's fit is asked for
  // again at that point.
  s_.refitBarOnNextResize();
}

// An open white-balance panel is closed first and uses up no step, so it takes another call to
// undo full screen or a single image.
void KMO_LayoutController::returnFromSomething() {
  if (s_.gui->manualWBDialog && s_.gui->manualWBDialog->isVisible()) {
    s_.cancelManualWB();
    s_.gui->manualWBDialog->hide();
    if (QAction* hideAll = action("HideAll"); hideAll && !hideAll->isEnabled()) hideAll->setEnabled(true);
    return;
  }
  QList<int>& returnModes = returnSteps_;
  if (returnModes.isEmpty()) return;
  // The step is taken off before it is undone, because fullScreen() edits the same list. With a
  // single-image step followed by a full-screen step, the first call leaves full screen and the
  // second turns back to the grid.
  const int step = returnModes.takeLast();
  if (step == KMO_ReturnSingleImage)
    s_.turnGrid();
  else if (step == KMO_ReturnFullScreen)
    fullScreen();
}

// Coming back to the grid by any way settles all single-image steps; a full-screen step stays in
// the list and can still be undone.
void KMO_LayoutController::gridEntered() {
  returnSteps_.removeAll(KMO_ReturnSingleImage);
  const kmo_return_command_t back = kmo_returnAfterEnteringGrid(returnSteps_);
  s_.setReturnCommand(back.enabled, back.text);
}

// Leaving the grid is now the newest step, so the command's text is chosen without looking at the
// older ones.
void KMO_LayoutController::gridLeft() {
  kmo_pushReturnStep(returnSteps_, KMO_ReturnSingleImage);
  const kmo_return_command_t back = kmo_returnAfterLeavingGrid();
  s_.setReturnCommand(back.enabled, back.text);
}

// Also goes by the window's state and lets the check mark follow. Minimising is no step of the
// return command, so the list is untouched.
void KMO_LayoutController::minimize() {
  QMainWindow* window = s_.window;
  QAction* check = action("Minimize");
  if (window->isMinimized()) {
    window->showNormal();
    if (check) check->setChecked(false);
  } else {
    window->showMinimized();
    if (check) check->setChecked(true);
  }
}
