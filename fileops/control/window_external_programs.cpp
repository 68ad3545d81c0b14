#include "fileops/control/window_external_programs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMessageBox>

#include "fileops/control/fileops_boxes.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

bool batchProgramActionRunnable(const QMap<QString, QAction*>& actions, int slot, bool keysAsBatch) {
  if (slot < 1 || slot > 10) return false;
  const QAction* batch = actions.value(external_program_action_name(slot, true));
  if (batch && batch->isEnabled()) return true;
  if (!keysAsBatch) return false;
  const QAction* single = actions.value(external_program_action_name(slot, false));
  return single && single->isVisible() && single->isEnabled();
}

KMO_WindowExternalPrograms::KMO_WindowExternalPrograms(const kmo_fileops_parts_t& window) : window_(window) {}

bool KMO_WindowExternalPrograms::askEditMissingProgram(int slot) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Cannot run external program"),
                  QStringLiteral("No program is set for %1 or executable not exists")
                      .arg(QStringLiteral("External Program %1").arg(slot)),
                  QMessageBox::Ok | QMessageBox::Cancel, &window_.window);
  box.setInformativeText(QStringLiteral("Press OK to edit external program list, Cancel to not edit"));
  box.setDefaultButton(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setFocusPolicy(Qt::StrongFocus);
  box.button(QMessageBox::Cancel)->setFocusPolicy(Qt::StrongFocus);
  styleFileOpsBox(window_, &box);
  return box.exec() == QMessageBox::Ok;
}

void KMO_WindowExternalPrograms::warnNotAllFilesPassed() {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Not all files are passed to external program"),
                  QStringLiteral("Not all files are passed to external program due to OS limits.<br/> Try to "
                                 "narrow your selection"),
                  QMessageBox::Ok, &window_.window);
  styleFileOpsBox(window_, &box);
  box.exec();
}

void KMO_WindowExternalPrograms::warnNotRevealed(const QString& path) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Cannot show in file manager"),
                  QStringLiteral("No file manager answered: <b>%1</b> cannot be shown.")
                      .arg(QDir::toNativeSeparators(path).toHtmlEscaped()),
                  QMessageBox::Ok, &window_.window);
  styleFileOpsBox(window_, &box);
  box.exec();
}

int KMO_WindowExternalPrograms::runDialog(KMO_ExternalProgsDialog& dialog) {
  return dialog.exec();
}
