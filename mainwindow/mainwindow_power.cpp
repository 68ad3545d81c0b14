// The main window's reactions to the system's sleep and wake events and to
// application state changes.
#include <QDebug>

#include "app/kmo_mainwindow.h"

void KMO_MainWindow::asleep() {
  if (prefs.ints.value(QStringLiteral("ExitOnSleep")) > 0) {
    close();
    return;
  }
  qDebug() << "Received sleep signal";
}

void KMO_MainWindow::awake() {}

void KMO_MainWindow::aStateChanged(Qt::ApplicationState state) { Q_UNUSED(state); }
