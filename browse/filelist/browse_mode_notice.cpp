#include "browse/filelist/browse_mode_notice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

// The check box goes beside the buttons, inside the box's button row; a
// box without that row gets it as its own check box.
void placeCheckBox(QMessageBox* box, QCheckBox* check) {
  auto* buttons = box->findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
  auto* row = buttons ? qobject_cast<QBoxLayout*>(buttons->layout()) : nullptr;
  if (row) {
    row->insertWidget(1, check, 0, Qt::AlignRight | Qt::AlignVCenter);
    return;
  }
  box->setCheckBox(check);
}

}  // namespace

QMessageBox* makeBrowseModeNotice(QWidget* parent, const QString& title, const QString& text,
                                  const QString& okText, const QString& cancelText, const QString& styleSheet,
                                  QCheckBox** checkBox) {
  auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok | QMessageBox::Cancel, parent,
                              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  box->setTextFormat(Qt::RichText);
  if (!okText.isEmpty()) box->button(QMessageBox::Ok)->setText(okText);
  if (!cancelText.isEmpty()) box->button(QMessageBox::Cancel)->setText(cancelText);
  if (!styleSheet.isEmpty()) box->setStyleSheet(styleSheet);
  auto* check = new QCheckBox(QStringLiteral("Do not show this message again"), box);
  placeCheckBox(box, check);
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(50 * QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('W')));
  if (checkBox) *checkBox = check;
  return box;
}

bool runBrowseModeNotice(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                         const QString& cancelText, const QString& styleSheet, bool& dontShowAgain) {
  dontShowAgain = false;
  QCheckBox* check = nullptr;
  std::unique_ptr<QMessageBox> box(makeBrowseModeNotice(parent, title, text, okText, cancelText, styleSheet, &check));
  box->exec();
  dontShowAgain = check->isChecked();
  return box->clickedButton() == box->button(QMessageBox::Ok);
}

QString fixedFileListNoticeTitle() { return QStringLiteral("Subfolder/fixed file list mode information"); }

QString fixedFileListNoticeText(bool fixedList) {
  return QStringLiteral(
             "You're switching to %1 browsing mode.<p>While in this mode, displayed file list does not change (to "
             "not rescan deep folder structure on each change), so these restrictions are in effect:<ul><li>Folder "
             "changes are not reflected in Kelmora file list, new file arrivals will not appear in KMO window."
             "<li>Folder tree editing (subfolder creation, rename, or remove) is disabled.<li>File move is disabled "
             "(including <i>Move to rejected</i>).<li>File copy is restricted to folders outside of viewed folder "
             "tree.</ul>")
      .arg(fixedList ? QStringLiteral("filelist") : QStringLiteral("subfolder"));
}
