#include "app/kmo_mainwindow.h"

#include <algorithm>

KMO_MainWindow::KMO_MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Kelmora"));
  prefsLoadReport = prefs.loadPrefs();
  setAVX2Switch(std::clamp(prefs.ints.value(QStringLiteral("UseAVX2")), 0, 999999));
  resize(1280, 800);
}

KMO_MainWindow::~KMO_MainWindow() = default;
