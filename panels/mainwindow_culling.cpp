// The bottom bar's culling controls; the requests change nothing.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::bottomBarRatingAction() {}

void KMO_MainWindow::bottomBarLabelAction() {}
