// The main window's answers about the processor.
#include <QApplication>
#include <QMessageBox>
#include <atomic>

#include "app/feature_detector.h"
#include "app/kmo_mainwindow.h"

namespace {
// One switch for the whole process, on at start. Relaxed order is enough because no other data is
// published through it.
std::atomic<int> avx2Switch{1};
}

void KMO_MainWindow::initCPU() { _features.detect_host(); }

void KMO_MainWindow::checkCPU() {
  // Relies on initCPU() having run the detection first. SSE3 alone is tested, since a processor
  // that has it also has SSE2.
  if (_features.HW_SSE3) return;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Unsupported CPU"),
                  QStringLiteral("<p><font color=red size=+1>The processor of your computer does not support "
                                 "SSE2 and SSE3 instruction sets</font><p>You can not use Kelmora on this "
                                 "computer.<p>The program will now be terminated"),
                  QMessageBox::Ok, this);
  box.setDefaultButton(static_cast<QPushButton*>(nullptr));
  box.exec();
  QCoreApplication::exit(1);
}

bool KMO_MainWindow::isFC16() { return _features.HW_FC16; }

bool KMO_MainWindow::isAVX2() {
  // The processor's AVX2 is not enough by itself: unless the operating system saves the wide
  // registers, the instructions fault.
  return avx2Switch.load(std::memory_order_relaxed) != 0 && _features.HW_AVX2 && _features.OS_AVX;
}

// Zero turns AVX2 off; other values only permit it, as isAVX2() still needs both detected
// features.
void KMO_MainWindow::setAVX2Switch(int value) { avx2Switch.store(value, std::memory_order_relaxed); }
