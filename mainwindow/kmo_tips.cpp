/*
 * Builds a non-modal window around a list of tips whose current index drives everything. The arrow
 * buttons only move that index, and the resulting signal brings indexChanged to update their
 * enabled state. The style sheet is stored first and put on the controls when the window is shown,
 * or at once if it is already visible. Hiding the window by any route ends in hideEvent, which
 * emits closing.
 */
#include "mainwindow/kmo_tips.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

KMO_Tips::KMO_Tips(bool showAtStartup, int startTip, int dialogsFont, const QString& dialogStyle, QWidget* parent)
    : QDialog(parent), startTip(startTip) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(false);

  mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);
  pageArea = new QScrollArea(this);
  pageArea->setContentsMargins(0, 0, 0, 0);
  pageLabel = new QLabel(pageArea);
  pageLabel->setFixedSize(800, 600);
  pageLabel->setWordWrap(true);
  pageArea->setWidget(pageLabel);
  mainLayout->addWidget(pageArea);
  // The list, check box and close button are still null here. That works because the window is not
  // visible yet, so the call only stores the style; moving this after a show would not be
  // equivalent.
  applyDialogStyle(dialogsFont, dialogStyle);
  // Leaves ten text lines for the rows below the 600-pixel page: with a line height of 16 the
  // limit is 760.
  setMaximumHeight(10 * fontMetrics().height() + 600);
  setMaximumWidth(800);

  navigationRow = new QWidget(this);
  navigationLayout = new QHBoxLayout(navigationRow);
  navigationLayout->setAlignment(Qt::AlignCenter);
  prevButton = new QPushButton(QIcon(QStringLiteral(":/svg/file-prev.svg")), QString(), navigationRow);
  prevButton->setToolTip(tr("Previous tip"));
  tipList = new QComboBox(navigationRow);
  nextButton = new QPushButton(QIcon(QStringLiteral(":/svg/file-next.svg")), QString(), navigationRow);
  nextButton->setToolTip(tr("Next tip"));
  nextButton->setDefault(true);
  // Scales with the font and drops the fraction: a height of 16 gives 19 pixels.
  const int buttonWidth = int(fontMetrics().height() * 1.2);
  prevButton->setFixedWidth(buttonWidth);
  nextButton->setFixedWidth(buttonWidth);
  navigationLayout->addWidget(prevButton);
  navigationLayout->addWidget(tipList);
  navigationLayout->addWidget(nextButton);
  mainLayout->addWidget(navigationRow);

  bottomRow = new QWidget(this);
  bottomLayout = new QHBoxLayout(bottomRow);
  bottomLayout->setAlignment(Qt::AlignRight);
  startupBox = new QCheckBox(tr("Open tips at startup"), bottomRow);
  startupBox->setChecked(showAtStartup);
  closeButton = new QPushButton(tr("Close"), bottomRow);
  bottomLayout->addWidget(startupBox);
  bottomLayout->addWidget(closeButton);
  mainLayout->addWidget(bottomRow);

  // The overload is named because Qt 5 has currentIndexChanged for both int and QString.
  connect(tipList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KMO_Tips::indexChanged);
  connect(prevButton, &QPushButton::clicked, this, &KMO_Tips::prevTip);
  connect(nextButton, &QPushButton::clicked, this, &KMO_Tips::nextTip);
  connect(closeButton, &QPushButton::clicked, this, &KMO_Tips::closeDialog);
}

KMO_Tips::~KMO_Tips() = default;

void KMO_Tips::applyDialogStyle(int dialogsFont, const QString& style) {
  // A font size below 1 stores an empty style, which also removes one set earlier.
  dialogStyle = dialogsFont >= 1 ? style : QString();
  if (isVisible()) {
    for (QWidget* control : {static_cast<QWidget*>(tipList), static_cast<QWidget*>(closeButton),
                             static_cast<QWidget*>(startupBox)})
      control->setStyleSheet(dialogStyle);
  }
}

// The arrow buttons are enabled while there is a tip before or after the
// current one.
void KMO_Tips::indexChanged(int index) {
  prevButton->setEnabled(index > 0);
  // Index -1 means no current tip. Without the first test, -1 + 1 would pass as smaller than the
  // count of a filled list and enable the button.
  nextButton->setEnabled(index >= 0 && index + 1 < tipList->count());
}

void KMO_Tips::prevTip() {
  // At index 0 a further step would give -1 and deselect the tip.
  if (tipList->currentIndex() > 0)
    tipList->setCurrentIndex(tipList->currentIndex() - 1);
}

void KMO_Tips::nextTip() {
  // With no current tip in a filled list, -1 + 1 leads to the first tip.
  if (tipList->currentIndex() + 1 < tipList->count())
    tipList->setCurrentIndex(tipList->currentIndex() + 1);
}

void KMO_Tips::closeDialog() { hide(); }

void KMO_Tips::showEvent(QShowEvent* event) {
  // Applies what applyDialogStyle stored while the window was hidden.
  for (QWidget* control :
       {static_cast<QWidget*>(tipList), static_cast<QWidget*>(closeButton), static_cast<QWidget*>(startupBox)})
    control->setStyleSheet(dialogStyle);
  QDialog::showEvent(event);
}

void KMO_Tips::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit closing();
}
