// The main window's answers about the processor.
#include <QApplication>
#include <QMessageBox>

#include "mainwindow/kmo_mainwindow.h"
#include "vocab/cpu_features.h"
#include "vocab/feature_detector.h"

// Passes most of the window's processor questions straight to the kmo_ functions. The exception is
// checkCPU, which reads the feature flags itself and returns silently when SSE3 is present.
void KMO_MainWindow::initCPU() { kmo_detect_cpu(); }

void KMO_MainWindow::checkCPU() {
  if (_features.HW_SSE3) return;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Unsupported CPU"),
                  QStringLiteral("<p><font color=red size=+1>The processor of your computer does not support "
                                 "SSE2 and SSE3 instruction sets</font><p>You can not use Kelmora on this "
                                 "computer.<p>The program will now be terminated"),
                  QMessageBox::Ok, this);
  box.setDefaultButton(static_cast<QPushButton*>(nullptr));
  // exec() blocks until the user dismisses the box, so the exit request with code 1 comes after
  // the message has been read.
  box.exec();
  QCoreApplication::exit(1);
}

bool KMO_MainWindow::isFC16() { return kmo_isFC16(); }

bool KMO_MainWindow::isAVX2() { return kmo_isAVX2(); }

void KMO_MainWindow::setAVX2Switch(int value) { kmo_setAVX2Switch(value); }
