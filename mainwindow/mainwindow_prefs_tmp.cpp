/*
 * Gives six window methods empty bodies, so a call to any of them does nothing.
 */
#include "app/kmo_mainwindow.h"
void KMO_MainWindow::showPreferences() {}
void KMO_MainWindow::editExifPrefs() {}
void KMO_MainWindow::changeInterface(const QList<int>&) {}
void KMO_MainWindow::connectFolderPanelSignals() {}
void KMO_MainWindow::createFoldersPanel(KMO_Settings&) {}
void KMO_MainWindow::restoreFavorites(KMO_Settings&) {}
