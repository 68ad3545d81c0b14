/*
 * Builds a modal message box on the stack, adapts its buttons and check box, and hands back the
 * answer and the check box state as two separate results.
 */
#include "browse/filelist/browse_mode_notice.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The label's least width, in widths of "W".
constexpr int kLabelWidthInW = 50;

}  // namespace

bool browseModeNotice(QWidget* parent, const QString& title, const QString& text, const QString& styleSheet,
                      bool& dontShowAgain) {
  dontShowAgain = false;
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok | QMessageBox::Cancel, parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  box.setTextFormat(Qt::RichText);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("Got it"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral(" No, I do not want it"));
  if (!styleSheet.isEmpty()) box.setStyleSheet(styleSheet);
  auto* check = new QCheckBox(QStringLiteral("Do not show this message again"), &box);
  // The button row is found by the object name Qt gives it internally, which is no documented
  // contract. If the name or the layout type does not match, row stays null and the check box goes
  // in through setCheckBox instead, so the box still works.
  QWidget* buttons = box.findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
  auto* row = buttons ? qobject_cast<QBoxLayout*>(buttons->layout()) : nullptr;
  if (row)
    row->insertWidget(1, check, 0, Qt::AlignRight | Qt::AlignVCenter);
  else
    box.setCheckBox(check);
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(kLabelWidthInW * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W')));
  const int answer = box.exec();
  // Read while the box lives, since the check box is its child. The state is passed on whatever
  // the answer, so a caller can receive true here together with a refusal.
  dontShowAgain = check->isChecked();
  return answer == QMessageBox::Ok;
}
