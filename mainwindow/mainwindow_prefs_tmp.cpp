#include "app/kmo_mainwindow.h"
void KMO_MainWindow::showPreferences() {}
void KMO_MainWindow::editExifPrefs() {}
void KMO_MainWindow::changeInterface(const QList<int>&) {}
void KMO_MainWindow::makeSplash(bool, int, bool) {}
void KMO_MainWindow::createMainWindow() {}
void KMO_MainWindow::createSubWindows() {}
void KMO_MainWindow::initWBControls() {}
void KMO_MainWindow::connectInterfaceSignals() {}
void KMO_MainWindow::connectFolderPanelSignals() {}
void KMO_MainWindow::connectBottomBarSignals() {}
bool KMO_MainWindow::connectByName(const QObject*, const char*, const QObject*, const char*) { return false; }
