#include "fileops/control/window_reject.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "fileops/clear_rejected_warn.h"
#include "prefs/base/kmo_interface_style.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// Gives a box the dialog style sheet when the preferences ask for it.
void styleRejectBox(const kmo_fileops_parts_t& w, QWidget* box) {
  if (prefInt(w.prefs, pref_key::DialogsFont) > 0) box->setStyleSheet(w.style.dialogStyle);
}

}  // namespace

KMO_WindowReject::KMO_WindowReject(const kmo_fileops_parts_t& window) : window_(window) {}

void KMO_WindowReject::showBox(const kmo_folder_box_t& b) {
  QMessageBox box(b.critical ? QMessageBox::Critical : QMessageBox::Warning, b.title, b.text, QMessageBox::Ok,
                  &window_.window);
  styleRejectBox(window_, &box);
  box.exec();
}

int KMO_WindowReject::runConfirmation(ClearRejectedWarn& box) {
  styleRejectBox(window_, &box);
  return box.exec();
}

kmo_drop_choice KMO_WindowReject::askDrop(const kmo_drop_question_t& q) {
  QMessageBox box(QMessageBox::Question, q.title, q.text, QMessageBox::NoButton, &window_.window);
  QPushButton* copy = box.addButton(q.copyButton, QMessageBox::AcceptRole);
  QPushButton* move = box.addButton(q.moveButton, QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  styleRejectBox(window_, &box);
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(q.labelWidthChars * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  box.exec();
  if (box.clickedButton() == copy) return kmo_drop_choice::Copy;
  if (box.clickedButton() == move) return kmo_drop_choice::Move;
  return kmo_drop_choice::Cancel;
}
