// The deferred start-up: the part of start-up that needs a running event
// loop and a shown window.
#include <QMessageBox>

#include "app/kmo_mainwindow.h"
#include "mainwindow/kmo_scroll_dialog.h"

KMO_MainWindow::startup_prompts_t KMO_MainWindow::defaultStartupPrompts() {
  startup_prompts_t prompts;
  prompts.askYesNo = [](const QString& title, const QString& text) {
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  prompts.showShaderErrors = [](const QString& errors, const QString& title, const QString& message) {
    QMessageBox::critical(nullptr, title, message + QStringLiteral("<p>") + errors.toHtmlEscaped());
  };
  return prompts;
}

void KMO_MainWindow::programInit(qint64 startTime) {
  checkCPU();
  initialised = 1;
  QMetaObject::invokeMethod(this, "afterProgramInit", Qt::QueuedConnection, Q_ARG(bool, false),
                            Q_ARG(qint64, startTime));
}
