// The main window's thumbnail-grid mode, context menus, mouse and key
// commands of the views, the panels as a group and the window modes.
#include <QAction>

#include "app/kmo_mainwindow.h"
#include "mainwindow/action_states.h"

void KMO_MainWindow::fileContextMenu(const QModelIndex&, const QPoint&) {}

void KMO_MainWindow::contextMenuActivated(const QString&, const QString&, const QString&) {}

void KMO_MainWindow::singleFileContextMenu(int, const QPoint&) {}

void KMO_MainWindow::selectionCountChanged(int, KMO_SELECTION_CHANGED_FLAGS, QSet<QString>, QSet<QString>) {}

void KMO_MainWindow::filmstripOnOff() {
  // The button stands for the panel's own show and hide command.
  if (QAction* toggle = keyact.action_map.value(QStringLiteral("Window_Filmstrip"))) toggle->trigger();
}

