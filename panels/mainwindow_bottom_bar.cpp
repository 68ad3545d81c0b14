// The main window's bottom bar: its layout settings and its items.
#include <QStatusBar>

#include "app/kmo_mainwindow.h"
#include "panels/kmo_bottom_bar.h"

void KMO_MainWindow::initStatusBarSettings() { statusBarSettings = ::initStatusBarSettings(); }

void KMO_MainWindow::makeStatusBar() {
  const kmo_bottom_bar_env_t env{prefs, style.styleTable, style.menuStyle, fonts, statusBarSettings};
  ::makeStatusBar(gui.bottomBar, statusBar(), this, env);
}

void KMO_MainWindow::setupProcButtons() {
  const kmo_bottom_bar_env_t env{prefs, style.styleTable, style.menuStyle, fonts, statusBarSettings};
  ::setupProcButtons(gui.bottomBar, env, keyact.action_map.value(QStringLiteral("ScreenSharpening")));
  setupPrimarySharpener();
}

void KMO_MainWindow::setBottomBarRejectButton() {}

void KMO_MainWindow::runStatusBarEdit() {}

void KMO_MainWindow::setStatusBarVisibility() {}

void KMO_MainWindow::setStatusBarVisibility_slot() { setStatusBarVisibility(); }

void KMO_MainWindow::clearStatusBar() { ::clearStatusBar(gui.bottomBar); }
