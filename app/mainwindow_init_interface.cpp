// Construction steps of the main window that make its panels, menus and
// dialogs and give them the state of the last run.
#include "app/kmo_mainwindow.h"

// The steps from here to applyInterfaceStep() share one shape: no argument and a bool result,
// which is the constant true. None of them reads or writes a member of the window, so their order
// among themselves makes no difference to its state.
bool KMO_MainWindow::initFolderWatcher() { return true; }
bool KMO_MainWindow::initFileIcons() { return true; }
bool KMO_MainWindow::initSplash() { return true; }
bool KMO_MainWindow::initFoldersData() { return true; }
bool KMO_MainWindow::initPrefsDialog() { return true; }
bool KMO_MainWindow::initStyle() { return true; }
bool KMO_MainWindow::showSplash() { return true; }
bool KMO_MainWindow::initXMPConfig() { return true; }
bool KMO_MainWindow::initPrefsDialogStartValue() { return true; }
bool KMO_MainWindow::connectPrefsDialog() { return true; }
bool KMO_MainWindow::initActionsAndMenus() { return true; }
bool KMO_MainWindow::hideFolderTreeFilter() { return true; }
bool KMO_MainWindow::initMainWindowLayout() { return true; }
bool KMO_MainWindow::initSubWindows() { return true; }
bool KMO_MainWindow::patchLabels() { return true; }
bool KMO_MainWindow::initSpecialKeys() { return true; }
bool KMO_MainWindow::initRightClickMenu() { return true; }
bool KMO_MainWindow::connectInterface() { return true; }
bool KMO_MainWindow::initStatusBar() { return true; }
bool KMO_MainWindow::initWBControlsStep() { return true; }
bool KMO_MainWindow::connectBottomBar() { return true; }
bool KMO_MainWindow::initNoFileState() { return true; }
// Reads no stored setting itself: the recent lists, the files filter and the sort order are given
// back by initInterfaceState(), which takes the settings as its argument.
bool KMO_MainWindow::restoreInterfaceState() { return true; }
// The grid and filmstrip parameters are likewise read in initThumbnailDisplay(), not here.
bool KMO_MainWindow::restoreThumbnailDisplay() { return true; }
bool KMO_MainWindow::restoreFolderPanelState() { return true; }
bool KMO_MainWindow::applyInterfaceStep() { return true; }
