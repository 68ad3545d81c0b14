/*
 * Puts the file commands' boxes on screen: the stylesheet goes on once the buttons are set and
 * before the box blocks, and the button pressed becomes the answer that steers the rest of an
 * undo.
 */
#include "fileops/control/fileops_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "fileops/control/fileops_parts.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

void styleFileOpsBox(const kmo_fileops_parts_t& parts, QWidget* box) {
  if (prefInt(parts.prefs, pref_key::DialogsFont) > 0) box->setStyleSheet(parts.style.dialogStyle);
}

kmo_undo_failure_answer askUndoFailure(const kmo_fileops_parts_t& parts, const QString& title,
                                       const QString& text, const QString& stopText) {
  QMessageBox box(QMessageBox::Warning, title, text,
                  QMessageBox::YesToAll | QMessageBox::Ignore | QMessageBox::Cancel, &parts.window);
  box.button(QMessageBox::YesToAll)->setText(QStringLiteral("Ignore all"));
  box.button(QMessageBox::Cancel)->setText(stopText);
  styleFileOpsBox(parts, &box);
  switch (box.exec()) {
    case QMessageBox::YesToAll:
      return kmo_undo_failure_answer::IgnoreAll;
    case QMessageBox::Cancel:
      return kmo_undo_failure_answer::Stop;
    // Ignore lands here. Closing the box or pressing Escape counts as its Cancel button, so that
    // stops the undo instead of skipping one file.
    default:
      return kmo_undo_failure_answer::Ignore;
  }
}
