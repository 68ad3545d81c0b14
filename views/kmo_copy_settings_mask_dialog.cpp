/*
 * Builds one check box per entry of the name list and turns the ticked boxes into a bit mask. A
 * name's place in the list, its box's index and its mask bit are the same number, so reordering
 * the list changes what each bit means. Styling stores the corner radius that the next resize uses
 * to cut the window's outline.
 */
#include "views/kmo_copy_settings_mask_dialog.h"

#include <QBitmap>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

const QStringList copy_settings_names = {QStringLiteral("Exposure"), QStringLiteral("White Balance"),
                                         QStringLiteral("Contrast")};

KMO_CopySettingsMaskDialog::KMO_CopySettingsMaskDialog(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint) {
  vlayout = new QVBoxLayout(this);
  for (const QString& name : copy_settings_names) {
    auto* box = new QCheckBox(name, this);
    vlayout->addWidget(box);
    boxes.append(box);
    // Each group starts ticked, so accepting the untouched dialog yields mask 7.
    box->setChecked(true);
  }
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
  vlayout->addWidget(buttonBox, 0, Qt::AlignHCenter | Qt::AlignVCenter);
}

unsigned KMO_CopySettingsMaskDialog::bmask() const {
  unsigned mask = 0;
  // With boxes 0 and 2 ticked the result is 1 | 4 = 5; with none ticked it is 0.
  for (int i = 0; i < boxes.size(); ++i)
    if (boxes[i]->isChecked()) mask |= 1u << i;
  return mask;
}

int KMO_CopySettingsMaskDialog::exec() {
  setModal(true);
  return QDialog::exec();
}

void KMO_CopySettingsMaskDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  QBitmap shape(size());
  // Pixels left at color0 are cut away by the mask; those drawn in color1 stay visible.
  shape.fill(Qt::color0);
  QPainter painter(&shape);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawRoundedRect(QRect(QPoint(0, 0), size()), cornerRadius, cornerRadius, Qt::AbsoluteSize);
  painter.end();
  setMask(shape);
}

void KMO_CopySettingsMaskDialog::applyStyle(const QHash<QString, QString>& dialogStyles, int fontSize) {
  // The placeholders are replaced as text: a style without them, or a
  // missing one (an empty style), takes the values without complaint.
  const QString size = QString::number(fontSize);
  QString dialogStyle = dialogStyles.value(QStringLiteral("IPTCDialogdialogStyle"));
  setStyleSheet(dialogStyle.replace(QLatin1String("%1"), size).replace(QLatin1String("%2"), QLatin1String("6")));
  vlayout->setSpacing(fontSize / 2);
  QString buttonStyle = dialogStyles.value(QStringLiteral("DialogbuttonStyle"));
  buttonStyle.replace(QLatin1String("%1"), size);
  buttonBox->button(QDialogButtonBox::Ok)->setStyleSheet(buttonStyle);
  buttonBox->button(QDialogButtonBox::Cancel)->setStyleSheet(buttonStyle);
  // Used from the next resizeEvent on; a font size of 13 gives a radius of 13 pixels and a spacing
  // of 6.
  cornerRadius = fontSize;
}
