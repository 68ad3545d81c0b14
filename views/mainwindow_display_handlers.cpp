// The main window's display handlers that apply a display state to the
// image views: shown channel, focus peaking, overlay grid and on-screen sharpening.
#include "app/kmo_mainwindow.h"
#include "views/base/kmo_display_controls.h"

void KMO_MainWindow::setChannelMask(int mask, bool setActions) { displayControls().setChannelMask(mask, setActions); }

void KMO_MainWindow::setFP() { displayControls().setFP(); }

void KMO_MainWindow::setOverlayGridByIndex(int index) { displayControls().setOverlayGridByIndex(index); }

void KMO_MainWindow::turnUSMEX(int state) { displayControls().turnUSMEX(state); }
