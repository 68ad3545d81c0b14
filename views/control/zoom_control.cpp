// The zoom commands of the display menus and the bottom bar's zoom items.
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
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"

namespace {

// Whether `sender` is the window's action of that id.
bool isAction(const kmo_keyact_t& keyact, const QObject* sender, const char* id) {
  return sender && keyact.action_map.value(QLatin1String(id)) == sender;
}

}  // namespace

KMO_ZoomControl::KMO_ZoomControl(const kmo_display_parts_t& parts, QObject* parent)
    : QObject(parent), parts_(parts) {}

KMO_ZoomCommands* KMO_ZoomControl::commands() const {
  return parts_.late.zoomCommands();
}

void KMO_ZoomControl::zoomPlus() {
  if (KMO_ZoomCommands* zoom = commands())
    zoom->zoomPlus_ex(true, isAction(parts_.keyact, sender(), "ZoomIn"));
}

void KMO_ZoomControl::zoomMinus() {
  if (KMO_ZoomCommands* zoom = commands())
    zoom->zoomMinus_ex(true, isAction(parts_.keyact, sender(), "ZoomOut"));
}

void KMO_ZoomControl::fitScreenSize_toolbar() {
  if (KMO_ZoomCommands* zoom = commands()) zoom->fitScreenSize_ex(false);
}

void KMO_ZoomControl::actualPixels() {
  if (KMO_ZoomCommands* zoom = commands()) zoom->actualPixels_ex(true);
}

void KMO_ZoomControl::fitScreenSize() {
  if (KMO_ZoomCommands* zoom = commands()) zoom->fitScreenSize_ex(true);
}

void KMO_ZoomControl::fitScreenWidth() {
  if (KMO_ZoomCommands* zoom = commands()) zoom->fitScreenWidth();
}

// Switches the window under the pointer between the toggle preset zoom and
// the zoom it had before.
void KMO_ZoomControl::toggleZoom() {
  if (KMO_ZoomCommands* zoom = commands()) zoom->toggleZoom();
}

void KMO_ZoomControl::updateSBzoomAndCursor() {
  if (KMO_ZoomCommands* zoom = commands()) zoom->updateSBzoomAndCursor();
}

// ---- what the zoom commands see ----

bool KMO_ZoomControl::shownImageScale(float* scale) const {
  *scale = parts_.gui.viewGrid->view(-1)->imageScaleFactor;
  return parts_.gui.viewGrid->scene(-1)->imageShown;
}

bool KMO_ZoomControl::anyImageHeld() const {
  return parts_.gui.viewGrid->scene(-1)->imageShown;
}

float KMO_ZoomControl::pixelRatio() const {
  return parts_.late.zoomPixelScale();
}

QPoint KMO_ZoomControl::cursorPosition() const {
  return QCursor::pos();
}

void KMO_ZoomControl::setActionChecked(const QString& name, bool on) {
  QAction* action = parts_.keyact.action_map.value(name);
  if (action && action->isChecked() != on) action->setChecked(on);
}

void KMO_ZoomControl::setZoomRatioChecked(bool on) {
  if (KMO_BB_VariableTextButton* ratio = parts_.gui.bottomBar.zoomRatio) ratio->setChecked(on);
}

void KMO_ZoomControl::setZoomRatioText(const QString& text) {
  KMO_BB_VariableTextButton* ratio = parts_.gui.bottomBar.zoomRatio;
  if (!ratio || ratio->text() == text) return;
  ratio->setText(text);
  qDebug().noquote() << "Zoom ratio:" << text;
}

void KMO_ZoomControl::enableZoomButtons() {
  const kmo_bottom_bar_t& bb = parts_.gui.bottomBar;
  for (QWidget* button : {static_cast<QWidget*>(bb.zoomRatio), static_cast<QWidget*>(bb.zoomIn),
                          static_cast<QWidget*>(bb.zoomOut)})
    if (button && !button->isEnabled()) button->setEnabled(true);
}

void KMO_ZoomControl::restoreCursor(bool force, Qt::CursorShape shape) {
  if (parts_.late.openingRoad()) parts_.late.openingRoad()->busyCursor().restoreCursor(force, shape);
}

#include "moc_zoom_control.cpp"
