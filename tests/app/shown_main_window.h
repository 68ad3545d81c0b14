#pragma once
// The constructed main window started and shown at 1200x800, for tests
// that list empty raw files in it.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"

namespace kmo::test {

// Shows `window` as started and starts `boxCloser`: the listed raw files are
// empty, so when a slow run lets the filmstrip open one, the box that says
// it cannot be shown is closed instead of waiting for a click.
inline void showStartedWindow(KMO_MainWindow& window, QTimer& boxCloser) {
  window.root().startupState = 1;
  window.resize(1200, 800);
  window.show();
  boxCloser.setInterval(50);
  QObject::connect(&boxCloser, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
  });
  boxCloser.start();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

}  // namespace kmo::test
