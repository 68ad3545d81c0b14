/*
 * Lays out a bar and wires its buttons: the constructor leaves an empty row, and one of the two
 * set-up methods fills it from left to right in the order of its calls. Bit 0 of the window order
 * turns the arrows but moves no button and changes no signal. Copying settings sends a mask,
 * either fixed by the modifier keys or chosen in a dialog that is built when first needed, kept
 * for later and dismissed when the bar is hidden. The lock button's checked state decides whether
 * the zoom buttons are enabled, and a signal then passes that state on.
 */
#include "views/kmo_view_title.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>

#include "views/kmo_copy_settings_mask_dialog.h"

namespace {
// The arrows of the title-bar buttons, glyphs the interface font has. Bit 0
// of the window order puts the primary window on the right, and the arrows
// turn with it.
const QChar kArrowRight(0x2192), kArrowLeft(0x2190);
const QChar kDoubleRight(0x21D2), kDoubleLeft(0x21D0);
const QChar kSwap(0x21C4), kUpLeft(0x21B0), kUpRight(0x21B1), kCross(0x2715);

// The other bits are ignored: orders 1 and 3 mirror the arrows, 0 and 2 do not.
bool mirrored(unsigned windowOrder) { return (windowOrder & 1u) != 0; }

// "→1" towards a window on the right, "1←" towards one on the left.
QString towards(QChar arrow, int number, bool arrowFirst) {
  return arrowFirst ? QString(arrow) + QString::number(number) : QString::number(number) + arrow;
}
}  // namespace

KMO_ViewTitle::KMO_ViewTitle(int index, QWidget* parent) : QLabel(parent), index(index) {
  setContentsMargins(10, 0, 10, 0);
  hlayout = new QHBoxLayout(this);
  hlayout->setContentsMargins(0, 0, 0, 0);
  hlayout->setSpacing(1);
}

QPushButton* KMO_ViewTitle::addButton(const QString& text, const QString& tip) {
  auto* button = new QPushButton(text, this);
  button->setToolTip(tip);
  // A click must not take the keyboard focus away from the image view.
  button->setFocusPolicy(Qt::NoFocus);
  hlayout->addWidget(button);
  return button;
}

void KMO_ViewTitle::addFileLabels() {
  fileNameLabel = new QLabel(this);
  hlayout->addWidget(fileNameLabel);
  fileTypeLabel = new QLabel(this);
  fileTypeLabel->hide();
  hlayout->addWidget(fileTypeLabel);
}

void KMO_ViewTitle::setupPrimaryButtons(unsigned windowOrder) {
  const bool left = mirrored(windowOrder);
  addFileLabels();
  hlayout->addStretch(5);
  for (int i = 0; i < 3; ++i) {
    copyButtons[i] = addButton(left ? towards(kArrowLeft, i + 1, false) : towards(kArrowRight, i + 1, true),
                               QStringLiteral("Copy to secondary window %1").arg(i + 1));
    // i is captured by value, since the click comes long after the loop variable is gone.
    connect(copyButtons[i], &QPushButton::clicked, this, [this, i] { emit copyButtonClicked(i, false); });
  }
  hlayout->addSpacing(10);
  for (int i = 0; i < 3; ++i) {
    copyNextButtons[i] =
        addButton(left ? towards(kDoubleLeft, i + 1, false) : towards(kDoubleRight, i + 1, true),
                  QStringLiteral("Copy to secondary window %1 then switch to next file").arg(i + 1));
    connect(copyNextButtons[i], &QPushButton::clicked, this, [this, i] { emit copyButtonClicked(i, true); });
  }
  hlayout->addSpacing(20);
}

void KMO_ViewTitle::setupSecondaryButtons(unsigned windowOrder) {
  const bool left = mirrored(windowOrder);
  // The index counts from 0 and goes into the signals unchanged; only this label adds 1, so index
  // 0 reads "#1".
  windowNumberLabel = new QLabel(QStringLiteral("#%1").arg(index + 1), this);
  hlayout->addWidget(windowNumberLabel);
  hlayout->addSpacing(5);

  copyBackButton = addButton(QStringLiteral(" %1 ").arg(left ? kArrowRight : kArrowLeft),
                             QStringLiteral("Copy to main window<br/>Shift-Click to pass RAW rendering "
                                            "parameters from secondary window"));
  // The path is read at the click, not at set-up, so the signal names the file the window holds at
  // that moment.
  connect(copyBackButton, &QPushButton::clicked, this, [this] { emit copyBackButtonClicked(index, fullPath()); });
  copyBackButton->setEnabled(false);

  swapButton = addButton(QStringLiteral(" %1 ").arg(kSwap),
                         QStringLiteral("Swap with main window<br/>Shift-Click to pass RAW rendering parameters "
                                        "from secondary window"));
  connect(swapButton, &QPushButton::clicked, this, [this] { emit swapButtonClicked(index, fullPath()); });
  swapButton->setEnabled(false);

  copySettingsButton = addButton(QStringLiteral(" %1 ").arg(left ? kUpRight : kUpLeft),
                                 QStringLiteral("Copy RAW settings to main window"));
  connect(copySettingsButton, &QPushButton::clicked, this, &KMO_ViewTitle::copySettingsButtonSlot);
  copySettingsButton->setEnabled(false);

  addFileLabels();

  clearButton = addButton(QStringLiteral(" %1 ").arg(kCross), QStringLiteral("Clear window contents"));
  connect(clearButton, &QPushButton::clicked, this, [this] { emit clearButtonClicked(index); });
  clearButton->hide();
  clearButton->setEnabled(false);

  hlayout->addStretch(200);

  lockButton = addButton(QString(), QStringLiteral("Lock/unlock zoom controls"));
  lockButton->setCheckable(true);
  connect(lockButton, &QPushButton::clicked, this, &KMO_ViewTitle::lockButtonClicked);

  // The zoom buttons are children of this box, not of the bar, so they can be handled as one unit.
  // That is why they are not made with addButton, which would put them straight into the bar's
  // row.
  zoomBox = new QLabel(this);
  zoomBox->setContentsMargins(0, 0, 0, 0);
  zoomBox->setMargin(0);
  auto* zoomLayout = new QHBoxLayout(zoomBox);
  zoomLayout->setSpacing(1);
  zoomLayout->setContentsMargins(0, 0, 0, 0);
  minusButton = new QPushButton(zoomBox);
  zoomButton = new QPushButton(QStringLiteral("100%"), zoomBox);
  // Checkable so that the grid's viewZoomUpdated can show it pressed while a fit mode is active.
  zoomButton->setCheckable(true);
  plusButton = new QPushButton(zoomBox);
  for (QPushButton* button : {minusButton, zoomButton, plusButton}) {
    button->setFocusPolicy(Qt::NoFocus);
    zoomLayout->addWidget(button);
  }
  connect(minusButton, &QPushButton::clicked, this, [this] { emit minusButtonClicked(index); });
  connect(plusButton, &QPushButton::clicked, this, [this] { emit plusButtonClicked(index); });
  connect(zoomButton, &QPushButton::clicked, this, [this] { emit zoomStringClicked(index); });
  hlayout->addWidget(zoomBox);
}

// A count of 2 shows the buttons for windows 1 and 2 and hides those for 3. On a secondary bar the
// pointers are null and nothing happens.
void KMO_ViewTitle::setPrimaryMultiwindowButtons(int count) {
  for (int i = 0; i < 3; ++i)
    for (QPushButton* button : {copyButtons[i], copyNextButtons[i]}) {
      if (!button) continue;
      button->setVisible(count > i);
      button->setEnabled(count > i);
    }
}

void KMO_ViewTitle::copySettingsButtonSlot() {
  // The clicked signal carries no modifiers, so they are asked for here. Alt is tested first and
  // therefore wins over Shift.
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  if (modifiers & Qt::AltModifier) {
    if (!copySettingsMaskDialog()) return;
    maskDialog->move(QCursor::pos());
    maskDialog->setFocus();
    // exec() blocks until the dialog closes. If it is cancelled, or rejected by hideEvent because
    // the bar disappears, no signal is sent.
    if (maskDialog->exec() == QDialog::Accepted) emit copySettingsClicked(index, maskDialog->bmask());
    return;
  }
  // A plain click sends 255, the low eight bits all set; Shift sends 2, bit 1 alone.
  emit copySettingsClicked(index, (modifiers & Qt::ShiftModifier) ? 2u : 255u);
}

KMO_CopySettingsMaskDialog* KMO_ViewTitle::copySettingsMaskDialog() {
  if (!maskDialog && copySettingsButton) {
    // The bar is the dialog's parent and deletes it with itself. A style applied before the dialog
    // existed was kept and is caught up on here.
    maskDialog = new KMO_CopySettingsMaskDialog(this);
    maskDialog->hide();
    if (maskDialogStyled) maskDialog->applyStyle(maskDialogStyles, maskDialogFontSize);
  }
  return maskDialog;
}

void KMO_ViewTitle::lockButtonClicked() {
  // A checkable button toggles before it emits clicked, so this is already the new state.
  const bool locked = lockButton->isChecked();
  for (QPushButton* button : {plusButton, minusButton, zoomButton})
    if (button) button->setEnabled(!locked);
  emit lockButtonChanged(index, locked);
}

void KMO_ViewTitle::hideEvent(QHideEvent* event) {
  // Rejecting makes a running exec() return, so the dialog doesn't stay open over a bar that is no
  // longer visible.
  if (maskDialog && maskDialog->isVisible()) {
    maskDialog->reject();
    maskDialog->hide();
  }
  QLabel::hideEvent(event);
}
