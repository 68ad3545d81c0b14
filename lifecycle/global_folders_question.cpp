/*
 * Asks the user about the global folders and turns the clicked button into an answer: ask builds
 * the box, runs it modally and reads the result, while build and answerOf also work without the
 * modal loop.
 */
#include "lifecycle/global_folders_question.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

QMessageBox* KMO_GlobalFoldersMessageBox::build(const KMO_GlobalFoldersBox& box, QWidget* parent) {
  auto* mb = new QMessageBox(QMessageBox::Warning, box.title, box.text,
                             QMessageBox::Open | QMessageBox::Ignore | QMessageBox::Discard, parent);
  mb->setTextFormat(Qt::RichText);
  // Only the texts change; the buttons keep their standard ids, by which answerOf finds them
  // again.
  mb->button(QMessageBox::Open)->setText(QStringLiteral("Edit"));
  mb->button(QMessageBox::Discard)->setText(QStringLiteral("Disable"));
  mb->setDefaultButton(QMessageBox::Open);
  if (!box.styleSheet.isEmpty()) mb->setStyleSheet(box.styleSheet);
  if (auto* label = mb->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(box.labelWidthW * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W')));
  return mb;
}

KMO_GlobalFoldersQuestion::Answer KMO_GlobalFoldersMessageBox::answerOf(const QMessageBox& box) {
  const QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == box.button(QMessageBox::Open)) return Edit;
  if (clicked && clicked == box.button(QMessageBox::Discard)) return Disable;
  // A box with no clicked button also counts as Ignore, the answer that changes nothing.
  return Ignore;
}

KMO_GlobalFoldersQuestion::Answer KMO_GlobalFoldersMessageBox::ask(const KMO_GlobalFoldersBox& box) {
  std::unique_ptr<QMessageBox> mb(build(box, parent_));
  mb->exec();
  return answerOf(*mb);
}
