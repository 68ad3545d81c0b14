#include "panels/kmo_histogram_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSizeGrip>

KMO_HistogramWindow::KMO_HistogramWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font,
                                         QAction* action, const QMap<QChar, QColor>& colorMap, QWidget* parent,
                                         Qt::WindowFlags flags)
    : KMO_DockWidget(tr("Raw Histogram"), style, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true,
                     action, parent, flags),
      colorMap(colorMap) {
  titleLabel->setText(tr("Histogram"));

  auto* content = new QWidget(this);
  content->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QVBoxLayout(content);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  imageLabel = new QLabel(content);
  imageLabel->setMargin(0);
  imageLabel->setStyleSheet(QStringLiteral("QLabel {margin: 0px;}"));
  QPixmap empty(300, 200);
  empty.fill(Qt::transparent);
  imageLabel->setPixmap(empty);
  layout->addWidget(imageLabel, 99);
  if (sizeGrip)
    layout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
  setWidget(content);

  statsButton = new QPushButton(titleBar);
  statsButton->setCheckable(true);
  statsButton->setCursor(Qt::ArrowCursor);
  statsButton->setFocusPolicy(Qt::NoFocus);
  statsButton->setToolTip(tr("Enable histogram/exposure statistics in grid mode"));
  statsButton->hide();
  if (titleBarHLayout)
    titleBarHLayout->insertWidget(1, statsButton);
  connect(statsButton, &QPushButton::toggled, this, &KMO_HistogramWindow::statsReadSwitch);

  alwaysShowOptions = true;
  optionsMenu->addSeparator();
  lockAction = optionsMenu->addAction(tr("Lock histogram height"), this, &KMO_HistogramWindow::toggleLock);
  lockAction->setCheckable(true);
  dockMayChanged();
}

KMO_HistogramWindow::~KMO_HistogramWindow() = default;

void KMO_HistogramWindow::setLockedHeight(int height) {
  lockedHeight = height > 0 ? height : 0;
  lockAction->setChecked(lockedHeight > 0);
  applyHeightLimits();
}

void KMO_HistogramWindow::toggleLock() {
  lockedHeight = lockAction->isChecked() ? height() : 0;
  if (lockedHeight < 0)
    lockedHeight = 0;
  lockAction->setChecked(lockedHeight > 0);
  applyHeightLimits();
}

// Locked: the panel keeps its height; free: it follows the width, between
// a tenth of the width and the width.
void KMO_HistogramWindow::applyHeightLimits() {
  if (lockedHeight > 0) {
    setFixedHeight(lockedHeight);
    return;
  }
  setMinimumHeight(width() / 10);
  setMaximumHeight(width());
}

void KMO_HistogramWindow::resizeEvent(QResizeEvent* event) {
  KMO_DockWidget::resizeEvent(event);
  applyHeightLimits();
  fillHistogram();
}

void KMO_HistogramWindow::disableHistogram(bool hint) {
  showHint = hint;
  fillHistogram();
  disabled = true;
}

// The empty picture: the panel background at the label's size.
void KMO_HistogramWindow::fillHistogram() {
  const QSize size = imageLabel->size().expandedTo(QSize(1, 1));
  QPixmap picture(size);
  picture.fill(colorMap.value(QLatin1Char('F'), QColor(Qt::transparent)));
  imageLabel->setPixmap(picture);
}

void KMO_HistogramWindow::dockMayChanged() {
  if (imageLabel)
    fillHistogram();
  KMO_DockWidget::dockMayChanged();
}
