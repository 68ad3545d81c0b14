#include "panels/kmo_set_manual_wb.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

KMO_SetManualWB::KMO_SetManualWB(const QHash<QString, QString>& style, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), multipliers(4, 0.0f) {
  Q_UNUSED(style);
  mainLayout = new QGridLayout(this);
  mainLayout->addWidget(new QLabel(tr("<b>White Balance</b>"), this), 0, 0, 1, 4, Qt::AlignCenter);
  pages = new QStackedWidget(this);
  for (int page = 0; page < 2; ++page) {
    auto* widget = new QWidget(pages);
    new QGridLayout(widget);
    pages->addWidget(widget);
  }
  mainLayout->addWidget(pages, 1, 0, 3, 4);
  pages->setCurrentIndex(1);

  okButton = new QPushButton(tr("OK"), this);
  cancelButton = new QPushButton(tr("Cancel"), this);
  mainLayout->addWidget(okButton, 5, 1);
  mainLayout->addWidget(cancelButton, 5, 2);
  connect(okButton, &QPushButton::clicked, this, &KMO_SetManualWB::OKForward);
  connect(cancelButton, &QPushButton::clicked, this, &KMO_SetManualWB::CancelForward);
  mainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

KMO_SetManualWB::~KMO_SetManualWB() = default;

void KMO_SetManualWB::setEditMode(int mode) { pages->setCurrentIndex(mode > 0 ? 1 : 0); }

void KMO_SetManualWB::OKForward() {
  accepted = true;
  emit OKPressed();
}

void KMO_SetManualWB::CancelForward() { emit CancelPressed(); }

void KMO_SetManualWB::setStartValues(int newTemperature, int newTint, QVector<float> newMultipliers,
                                     int tableIndex) {
  accepted = false;
  restoreMultipliers = std::move(newMultipliers);
  savedTableIndex = tableIndex;
  const bool blocked = blockSignals(true);
  temperature = newTemperature;
  tint = newTint;
  blockSignals(blocked);
}

void KMO_SetManualWB::setChannelData(const char* description, int colours, const QVector<float>& newMultipliers,
                                     int tableIndex) {
  if (newMultipliers.size() < colours) return;
  savedTableIndex = tableIndex;
  channelMultipliers = newMultipliers;
  multipliers = newMultipliers;
  channelLetters = QString::fromLatin1(description ? description : "").left(4);
}
