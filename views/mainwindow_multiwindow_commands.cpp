// The main window's multi-window commands of the menus: the copies, swaps
// and clearing of the secondary windows.
#include "app/kmo_mainwindow.h"
#include "views/kmo_view_grid.h"

// Gives each multi-window command a slot without arguments by binding a window index from 0 to 2
// and a mode flag to a shared call. Copies, swaps and settings go through methods of the main
// window, while clearing goes straight to the view grid.
void KMO_MainWindow::copyToWindow0() { copyToWindow(0, false); }

void KMO_MainWindow::copyToWindow1() { copyToWindow(1, false); }

void KMO_MainWindow::copyToWindow2() { copyToWindow(2, false); }

void KMO_MainWindow::copyToWindow0Next() { copyToWindow(0, true); }

void KMO_MainWindow::copyToWindow1Next() { copyToWindow(1, true); }

void KMO_MainWindow::copyToWindow2Next() { copyToWindow(2, true); }

// Copying from a window and swapping with it are one call; the last argument decides, false for
// the copy and true for the swap.
void KMO_MainWindow::copyFromWindow0() { copyFromOrSwapWithWindow(0, QString(), false); }

void KMO_MainWindow::copyFromWindow1() { copyFromOrSwapWithWindow(1, QString(), false); }

void KMO_MainWindow::copyFromWindow2() { copyFromOrSwapWithWindow(2, QString(), false); }

void KMO_MainWindow::swapWithWindow0() { copyFromOrSwapWithWindow(0, QString(), true); }

void KMO_MainWindow::swapWithWindow1() { copyFromOrSwapWithWindow(1, QString(), true); }

void KMO_MainWindow::swapWithWindow2() { copyFromOrSwapWithWindow(2, QString(), true); }

void KMO_MainWindow::copySettingsWindow0() { copySettingsFromWindow(0, 255); }

void KMO_MainWindow::copySettingsWindow1() { copySettingsFromWindow(1, 255); }

void KMO_MainWindow::copySettingsWindow2() { copySettingsFromWindow(2, 255); }

// Does nothing while there is no view grid, as do the two slots after it.
void KMO_MainWindow::clearSubwindow0() {
  if (gui.viewGrid) gui.viewGrid->clearSubwindow(0);
}

void KMO_MainWindow::clearSubwindow1() {
  if (gui.viewGrid) gui.viewGrid->clearSubwindow(1);
}

void KMO_MainWindow::clearSubwindow2() {
  if (gui.viewGrid) gui.viewGrid->clearSubwindow(2);
}
