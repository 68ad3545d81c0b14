// Values the main window derives from its preferences for other components.
#include "app/base/corvid_flags.h"
#include "mainwindow/kmo_mainwindow.h"

quint32 KMO_MainWindow::corvidFlags() const {
  return ::corvidFlags(prefs(), root().disableRawAllowed);
}
