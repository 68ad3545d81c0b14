// The display controller's zoom commands and the bottom bar's zoom items.
// A step acts on the window under the pointer and keeps the image point
// under it in place; the "ZoomIn" and "ZoomOut" actions step as "ZoomStep"
// says, the bottom-bar buttons walk the zoom ladder. Actual pixels and the
// fit to the window act on the window under the pointer in a layout of
// several windows; the fit to the width on the primary window.
#include <QAction>

#include "shortcuts/base/kmo_keyact.h"
#include "views/display_controller.h"
#include "views/zoom_commands.h"

namespace {

// Whether `sender` is the window's action of that id.
bool isAction(const kmo_keyact_t& keyact, const QObject* sender, const char* id) {
  return sender && keyact.action_map.value(QLatin1String(id)) == sender;
}

}  // namespace

void KMO_DisplayController::zoomPlus() {
  if (zoomCommands_) zoomCommands_->zoomPlus_ex(true, isAction(keyact_, sender(), "ZoomIn"));
}

void KMO_DisplayController::zoomMinus() {
  if (zoomCommands_) zoomCommands_->zoomMinus_ex(true, isAction(keyact_, sender(), "ZoomOut"));
}

void KMO_DisplayController::fitScreenSize_toolbar() {
  if (zoomCommands_) zoomCommands_->fitScreenSize_ex(false);
}

void KMO_DisplayController::actualPixels() {
  if (zoomCommands_) zoomCommands_->actualPixels_ex(true);
}

void KMO_DisplayController::fitScreenSize() {
  if (zoomCommands_) zoomCommands_->fitScreenSize_ex(true);
}

void KMO_DisplayController::fitScreenWidth() {
  if (zoomCommands_) zoomCommands_->fitScreenWidth();
}

// Switches the window under the pointer between the toggle preset zoom and
// the zoom it had before.
void KMO_DisplayController::toggleZoom() {
  if (zoomCommands_) zoomCommands_->toggleZoom();
}

void KMO_DisplayController::updateSBzoomAndCursor() {
  if (zoomCommands_) zoomCommands_->updateSBzoomAndCursor();
}
