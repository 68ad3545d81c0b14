/*
 * Turns a message box description into a QMessageBox, adding a Cancel button, a custom OK text or
 * a wider label only when asked for.
 */
#include "browse/opening/kmo_opening_prompt.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(KMO_MessageBox::Icon icon) {
  switch (icon) {
    case KMO_MessageBox::Warning:
      return QMessageBox::Warning;
    case KMO_MessageBox::Critical:
      return QMessageBox::Critical;
    case KMO_MessageBox::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

QMessageBox* buildPromptBox(const KMO_MessageBox& box, QWidget* parent, const QString& styleSheet) {
  auto* mb = new QMessageBox(iconOf(box.icon), box.title, box.text, QMessageBox::Ok, parent);
  mb->setTextFormat(Qt::RichText);
  if (box.withCancel) {
    QPushButton* cancel = mb->addButton(QMessageBox::Cancel);
    // As default and escape button, Cancel is what both Enter and Esc choose at first.
    mb->setDefaultButton(cancel);
    mb->setEscapeButton(cancel);
  }
  if (!box.okText.isEmpty()) mb->button(QMessageBox::Ok)->setText(box.okText);
  if (box.labelMinWidthW > 0) {
    // Qt's own object name for the text label; if none is found, the width stays as it is. A value
    // of 40 with a 12 pixel W gives 480 pixels.
    if (auto* label = mb->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      label->setMinimumWidth(box.labelMinWidthW * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W')));
  }
  if (!styleSheet.isEmpty()) mb->setStyleSheet(styleSheet);
  return mb;
}
