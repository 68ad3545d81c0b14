/*
 * Shows the start-up prompts as modal dialogs, each call blocking until the user closes its
 * window.
 */
#include "lifecycle/startup_prompts.h"

#include <QApplication>
#include <QMessageBox>

#include "widgets/kmo_scroll_dialog.h"

bool KMO_StartupMessageBoxes::askYesNo(const QString& title, const QString& text) {
  // Escape answers No, hence false.
  return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void KMO_StartupMessageBoxes::showShaderErrors(const QString& errors, const QString& title,
                                               const QString& message) {
  // Null when none of the program's windows is active.
  QWidget* parent = QApplication::activeWindow();
  KMO_ScrollDialog dialog(errors, title, message, parent, true, true, 500, 300);
  dialog.exec();
}
