// The filmstrip button of the bottom bar.
#include <QAction>

#include "app/kmo_mainwindow.h"

void KMO_MainWindow::filmstripOnOff() {
  // The button stands for the panel's own show and hide command.
  if (QAction* toggle = keyact.action_map.value(QStringLiteral("Window_Filmstrip"))) toggle->trigger();
}

