// The main window's zoom steps and the bottom bar's zoom-ratio button. A
// step acts on the window under the pointer and keeps the image point under
// it in place; the "ZoomIn" and "ZoomOut" actions step as "ZoomStep" says,
// the bottom-bar buttons walk the zoom ladder.
#include <QAction>

#include "app/kmo_mainwindow.h"
#include "views/zoom_commands.h"

namespace {

// Whether `sender` is the window's action of that id.
bool isAction(const kmo_keyact_t& keyact, const QObject* sender, const char* id) {
  return sender && keyact.action_map.value(QLatin1String(id)) == sender;
}

}  // namespace

void KMO_MainWindow::zoomPlus() {
  if (zoomCommands) zoomCommands->zoomPlus_ex(true, isAction(keyact, sender(), "ZoomIn"));
}

void KMO_MainWindow::zoomMinus() {
  if (zoomCommands) zoomCommands->zoomMinus_ex(true, isAction(keyact, sender(), "ZoomOut"));
}

void KMO_MainWindow::fitScreenSize_toolbar() {
  if (zoomCommands) zoomCommands->fitScreenSize_ex(false);
}
