// The completion of the start-up and the restore slots it schedules.
#include <QDir>

#include "app/kmo_mainwindow.h"

QString KMO_MainWindow::pdfsAndScriptsDirOverride;

void KMO_MainWindow::afterProgramInit(bool startupsHistory, qint64 startTime) {
  Q_UNUSED(startupsHistory);
  Q_UNUSED(startTime);
}

void KMO_MainWindow::restoreStateSlot() {}

void KMO_MainWindow::restorePanelsSlot() {}

void KMO_MainWindow::restorePanelsSlot2() {}

bool KMO_MainWindow::GPURenderingPossible() { return false; }

QDir KMO_MainWindow::PDFsAndScriptsDir() {
  if (!pdfsAndScriptsDirOverride.isEmpty()) return QDir(pdfsAndScriptsDirOverride);
  return QDir(QString());
}
