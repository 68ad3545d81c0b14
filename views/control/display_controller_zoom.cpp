// The display controller's zoom commands and the bottom bar's zoom items.
// A step acts on the window under the pointer and keeps the image point
// under it in place; the "ZoomIn" and "ZoomOut" actions step as "ZoomStep"
// says, the bottom-bar buttons walk the zoom ladder. Actual pixels and the
// fit to the window act on the window under the pointer in a layout of
// several windows; the fit to the width on the primary window.
#include <QAction>
#include <QCursor>
#include <QDebug>

#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/kmo_opening_road.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"

namespace {

// Whether `sender` is the window's action of that id.
bool isAction(const kmo_keyact_t& keyact, const QObject* sender, const char* id) {
  return sender && keyact.action_map.value(QLatin1String(id)) == sender;
}

}  // namespace

void KMO_DisplayController::zoomPlus() {
  if (KMO_ZoomCommands* zoom = zoomCommands())
    zoom->zoomPlus_ex(true, isAction(keyact, sender(), "ZoomIn"));
}

void KMO_DisplayController::zoomMinus() {
  if (KMO_ZoomCommands* zoom = zoomCommands())
    zoom->zoomMinus_ex(true, isAction(keyact, sender(), "ZoomOut"));
}

void KMO_DisplayController::fitScreenSize_toolbar() {
  if (KMO_ZoomCommands* zoom = zoomCommands()) zoom->fitScreenSize_ex(false);
}

void KMO_DisplayController::actualPixels() {
  if (KMO_ZoomCommands* zoom = zoomCommands()) zoom->actualPixels_ex(true);
}

void KMO_DisplayController::fitScreenSize() {
  if (KMO_ZoomCommands* zoom = zoomCommands()) zoom->fitScreenSize_ex(true);
}

void KMO_DisplayController::fitScreenWidth() {
  if (KMO_ZoomCommands* zoom = zoomCommands()) zoom->fitScreenWidth();
}

// Switches the window under the pointer between the toggle preset zoom and
// the zoom it had before.
void KMO_DisplayController::toggleZoom() {
  if (KMO_ZoomCommands* zoom = zoomCommands()) zoom->toggleZoom();
}

void KMO_DisplayController::updateSBzoomAndCursor() {
  if (KMO_ZoomCommands* zoom = zoomCommands()) zoom->updateSBzoomAndCursor();
}

// ---- what the zoom commands see ----

bool KMO_DisplayController::shownImageScale(float* scale) const {
  *scale = gui.viewGrid->view(-1)->imageScaleFactor;
  return gui.viewGrid->scene(-1)->imageShown;
}

bool KMO_DisplayController::anyImageHeld() const {
  return gui.viewGrid->scene(-1)->imageShown;
}

float KMO_DisplayController::pixelRatio() const {
  return late.zoomPixelScale();
}

QPoint KMO_DisplayController::cursorPosition() const { return QCursor::pos(); }

void KMO_DisplayController::setActionChecked(const QString& name, bool on) {
  QAction* action = keyact.action_map.value(name);
  if (action && action->isChecked() != on) action->setChecked(on);
}

void KMO_DisplayController::setZoomRatioChecked(bool on) {
  if (KMO_BB_VariableTextButton* ratio = gui.bottomBar.zoomRatio) ratio->setChecked(on);
}

void KMO_DisplayController::setZoomRatioText(const QString& text) {
  KMO_BB_VariableTextButton* ratio = gui.bottomBar.zoomRatio;
  if (!ratio || ratio->text() == text) return;
  ratio->setText(text);
  qDebug().noquote() << "Zoom ratio:" << text;
}

void KMO_DisplayController::enableZoomButtons() {
  const kmo_bottom_bar_t& bb = gui.bottomBar;
  for (QWidget* button : {static_cast<QWidget*>(bb.zoomRatio), static_cast<QWidget*>(bb.zoomIn),
                          static_cast<QWidget*>(bb.zoomOut)})
    if (button && !button->isEnabled()) button->setEnabled(true);
}

void KMO_DisplayController::restoreCursor(bool force, Qt::CursorShape shape) {
  if (late.openingRoad()) late.openingRoad()->busyCursor().restoreCursor(force, shape);
}
