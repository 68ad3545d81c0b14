// The main window's thumbnail-grid mode, context menus, mouse and key
// commands of the views, the panels as a group and the window modes.
#include <QAction>

#include "app/kmo_mainwindow.h"
#include "mainwindow/action_states.h"

void KMO_MainWindow::switchGridRawRead() {}

void KMO_MainWindow::filmsripVisibilityChanged(bool) {}

void KMO_MainWindow::thumbActivated(const QString&) {}

void KMO_MainWindow::refreshCurrentGridFile() {}

void KMO_MainWindow::mouseEventFromView(const QString&, const QPoint&) {}

void KMO_MainWindow::doubleClickOnView() {}

void KMO_MainWindow::navigationKeysProcessing(int) {}

void KMO_MainWindow::thumbnailSizeChangedManual() {}

void KMO_MainWindow::filmstripSizeChanged() {}

void KMO_MainWindow::thumbCacheRefresh_ex(unsigned) {}

void KMO_MainWindow::tipsClosed() {}

void KMO_MainWindow::turnGrid() {}

void KMO_MainWindow::fullScreen() {}

void KMO_MainWindow::hideAllWindows() {}

void KMO_MainWindow::filmstripOnOff() {
  // The button stands for the panel's own show and hide command.
  if (QAction* toggle = keyact.action_map.value(QStringLiteral("Window_Filmstrip"))) toggle->trigger();
}

void KMO_MainWindow::switchGrid(bool, bool) {}

void KMO_MainWindow::fullScreen_startup() {}

void KMO_MainWindow::showWhatsNew() {}

void KMO_MainWindow::disableSingleFileProcessingActions() { main_actions::disableSingleFileProcessingActions(keyact); }
