/*
 * Turns pixel counts into a picture and shows it in a dock panel. updateHistogram stores the data
 * as bins and draws them; later changes of size, style, mask or opacity reuse the stored bins.
 * redraw picks drawHistogram when there are bins and the panel is not disabled, else
 * fillHistogram, which leaves the picture empty or writes a hint. Both paint an image sized from
 * the label and hand it over with setPicture. Apart from this, a height lock decides whether the
 * panel's height is fixed or limited by its width.
 */
#include "panels/kmo_histogram_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTimer>
#include <cmath>

#include "panels/base/histogram_bins.h"

namespace {

// The worst-case EXIF summary: the unit of the panel's size rules.
const QString kSampleText = QStringLiteral("1/1500 f/18 +2/3 ISO640 165mm AWB");

QFont histogramFont(int pointSize, int weight) {
  // QFont replaces a zero or negative size with a default one, so very small settings are held at
  // 1 point.
  return QFont(kmo_histogram_font_family(), std::max(pointSize, 1), weight);
}

QColor channelColor(const QMap<QChar, QColor>& map, QChar letter) { return map.value(letter, QColor(Qt::black)); }

}  // namespace

void KMO_HistogramPicture::setPicture(const QPixmap& picture) {
  // Only a repaint is requested. The size hint is constant, so a new picture does not make the
  // layout resize the label, which would in turn call for another picture.
  picture_ = picture;
  update();
}

// What the label showed as its first, empty picture before it drew its own.
QSize KMO_HistogramPicture::sizeHint() const { return {300, 200}; }

void KMO_HistogramPicture::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(contentsRect().topLeft(), picture_);
}

const QStringList KMO_HistogramWindow::hintLines = {QStringLiteral("Turn on stats reading"),
                                                     QStringLiteral("in panel top bar"),
                                                     QStringLiteral("to see histogram")};

KMO_HistogramWindow::KMO_HistogramWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font,
                                         QAction* action, const QMap<QChar, QColor>& colorMap, QWidget* parent,
                                         Qt::WindowFlags flags)
    : KMO_DockWidget(tr("Raw Histogram"), style, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true,
                     action, parent, flags),
      colorMap(colorMap),
      largeMetrics(histogramFont(12, QFont::Normal)),
      smallMetrics(histogramFont(10, QFont::Normal)) {
  titleLabel->setText(tr("Histogram"));
  // Replaces the provisional metrics of the initialiser list and sets sampleWidth and
  // baseFontSize, which the drawing started by dockMayChanged below relies on.
  setFontSizes(font);

  container = new QWidget(this);
  container->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QVBoxLayout(container);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  imageLabel = new KMO_HistogramPicture(container);
  imageLabel->setMargin(0);
  imageLabel->setStyleSheet(QStringLiteral("QLabel {margin: 0px;}"));
  layout->addWidget(imageLabel, 99);
  if (sizeGrip) layout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
  setWidget(container);

  statsButton = new QPushButton(titleBar);
  statsButton->setCheckable(true);
  statsButton->setCursor(Qt::ArrowCursor);
  statsButton->setFocusPolicy(Qt::NoFocus);
  statsButton->setToolTip(tr("Enable histogram/exposure statistics in grid mode"));
  statsButton->hide();
  if (titleBarHLayout) titleBarHLayout->insertWidget(1, statsButton);
  connect(statsButton, &QPushButton::toggled, this, &KMO_HistogramWindow::statsReadSwitch);

  alwaysShowOptions = true;
  optionsMenu->addSeparator();
  lockAction = optionsMenu->addAction(tr("Lock histogram height"), this, &KMO_HistogramWindow::toggleLock);
  lockAction->setCheckable(true);
  dockMayChanged();
}

KMO_HistogramWindow::~KMO_HistogramWindow() {
  if (binsMutex.tryLock(30)) binsMutex.unlock();
}

void KMO_HistogramWindow::setFontSizes(const kmo_fontinfo_t& font) {
  sampleWidth = font.sideBarMetrics.horizontalAdvance(kSampleText);
  // For a side-bar size of 10, the small text has 9 points and the large text 11.
  baseFontSize = font.sideBarFontSize - 1;
  largeMetrics = QFontMetrics(histogramFont(baseFontSize + 2, QFont::Normal));
  smallMetrics = QFontMetrics(histogramFont(baseFontSize, QFont::Normal));
}

void KMO_HistogramWindow::applyStyle(const QHash<QString, QString>& style, const QString& menuStyleSheet,
                                     const kmo_fontinfo_t& font, const QMap<QChar, QColor>& map, int tone) {
  KMO_DockWidget::applyStyle(style, menuStyleSheet, font, tone);
  setFontSizes(font);
  const QString histStyle = style.value(QStringLiteral("HistDockWidget"));
  imageLabel->setStyleSheet(histStyle);
  container->setStyleSheet(histStyle);
  statsButton->setStyleSheet(style.value(titleBarHLayout ? QStringLiteral("buttonStyleHz") : QStringLiteral("buttonStyle")));
  statsButton->setMinimumWidth(2 * font.sideBarCharWidth);
  const QColor background = map.value(QLatin1Char('F'));
  // Without an F colour the panel counts as dark and gets the white hint icon; otherwise a red
  // value below 118 decides.
  const bool dark = !map.contains(QLatin1Char('F')) || background.red() < 118;
  hintIcon = QIcon(QStringLiteral(":/svg/stats%1.svg").arg(dark ? QStringLiteral("-white") : QString()));
  colorMap = map;
  const QString suffix = style.value(QStringLiteral("DockSuffix"));
  QIcon buttonIcon;
  buttonIcon.addFile(QStringLiteral(":/svg/stats-checked%1.svg").arg(suffix), QSize(), QIcon::Normal, QIcon::On);
  buttonIcon.addFile(QStringLiteral(":/svg/stats%1.svg").arg(suffix), QSize(), QIcon::Normal, QIcon::Off);
  statsButton->setIcon(buttonIcon);
  imageLabel->show();
  imageLabel->setMaximumWidth(9 * sampleWidth);
  setMaximumWidth(9 * sampleWidth);
  imageLabel->setMinimumSize(sampleWidth / 2, sampleWidth / 3);
  dockMayChanged();
}

void KMO_HistogramWindow::updateHistogram(bool rendered, const hist_t<4>* data, int channels, bool bayer,
                                          const char* letters, int nominalRange, int saturation, int mask,
                                          const QVector<int>& levels, float newEvShift, float newUeShift) {
  // New data ends both the dimming of dimHistogram and the state set by disableHistogram.
  opacity = 1.0f;
  disabled = false;
  evShift = newEvShift;
  ueShift = newUeShift;
  channelMask = mask;
  if (rendered) {
    // Set before the update call, which takes the channel count from the member.
    channelCount = 3;
    channelLetters = QStringLiteral("RGB_");
    rawMode = false;
    updateHistogramJPEG(data);
    titleLabel->setText(tr("RGB Histogram"));
  } else {
    channelCount = channels;
    rawMode = true;
    channelLetters = QString::fromLatin1(letters ? letters : "").left(4);
    // Merging needs both the flag and letters that begin with RGB: "RGBG" qualifies, "GMCY" does
    // not. A null letters pointer has become an empty string and so rules it out.
    updateHistogramRAW(data, bayer && channelLetters.startsWith(QLatin1String("RGB")), nominalRange, saturation,
                       levels);
    titleLabel->setText(tr("Raw Histogram"));
  }
  drawHistogram();
}

void KMO_HistogramWindow::updateHistogramRAW(const hist_t<4>* data, bool merge, int nominalRange, int saturation,
                                             const QVector<int>& levels) {
  QMutexLocker lock(&binsMutex);
  histogram_bins_t result;
  // Without data, or with fewer than 256 levels, the default-constructed result is stored, so the
  // former bins do not linger.
  if (data && levels.size() >= 256)
    rebinRawHistogram(result, data, channelCount, merge, nominalRange, saturation, levels.constData(), binsPerStop);
  bins = std::move(result.bins);
  lastBin = result.lastBin;
  stopCount = result.stopCount;
  maxRoot = result.maxRoot;
}

void KMO_HistogramWindow::updateHistogramJPEG(const hist_t<4>* data) {
  QMutexLocker lock(&binsMutex);
  histogram_bins_t result;
  if (data) copyRenderedHistogram(result, data, channelCount);
  // stopCount keeps its old value here: drawHistogram uses it only in rawMode.
  bins = std::move(result.bins);
  lastBin = result.lastBin;
  maxRoot = result.maxRoot;
}

void KMO_HistogramWindow::drawHistogram() {
  if (disabled || bins.size() < 2) return;
  const int W = imageLabel->width();
  const int H = imageLabel->height();
  const int r = std::max(1, devicePixelRatio());
  const int lh = largeMetrics.height();
  // With a sample width of 200, the label is narrow under 240 pixels and low under 160. A low one
  // gets the smaller font, and either gets the thinner curve.
  const bool narrow = 1.2 * sampleWidth > W;
  const bool low = 0.8 * sampleWidth > H;
  const int th = low ? smallMetrics.height() : lh;
  const int fontSize = low ? baseFontSize : baseFontSize + 2;
  const int bottomOffset = low ? -3 : -8;
  const float curvePen = low || narrow ? 2.0f : 3.0f;

  // The image is sized in device pixels but painted in logical ones: at ratio 2, a label of 300 by
  // 200 gives 600 by 400. Sizes are raised to at least 1 because a painter cannot work on a null
  // image.
  QImage picture(r * std::max(W, 1), r * std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(r);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setOpacity(opacity);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(colorMap.value(QLatin1Char('A')), 1.0, Qt::SolidLine));
  const QFont font = histogramFont(fontSize, QFont::Bold);
  painter.setFont(font);
  const QFontMetrics metrics(font);

  const float M = narrow ? 5.0f : 6.0f;
  const float T = static_cast<float>(static_cast<int>(th * 1.1));
  const float B = static_cast<float>(H + bottomOffset);
  const float P = static_cast<float>(W) - 2.0f * M;
  const float X = static_cast<float>(W) - M;
  // Makes the last bin land on the right edge: for W 300 and M 6, P is 288 and X 294, so with
  // lastBin 96 each bin is 3 wide and 96 * 3 + 6 = 294.
  const float b = P / static_cast<float>(lastBin);
  painter.drawPolygon(QPolygonF({QPointF(M - 1, T), QPointF(X, T), QPointF(X, B + 2), QPointF(M - 1, B + 2)}));

  // Lets the marks functions measure text in the very font the labels are painted with.
  const text_width_fn width = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
  histogram_marks_t marks;
  if (rawMode) {
    histogram_plot_t plot;
    plot.left = M;
    plot.right = X;
    plot.binWidth = b;
    plot.binsPerStop = binsPerStop;
    plot.stopCount = stopCount;
    plot.evShift = evShift;
    plot.ueShift = ueShift;
    marks = rawHistogramMarks(plot, width);
  } else {
    marks = renderedHistogramMarks(M, X, width);
  }
  for (float x : marks.lines) painter.drawLine(QPointF(x, T), QPointF(x, B));
  for (const histogram_label_t& label : marks.labels) painter.drawText(QPointF(label.x, T - 2), label.text);

  painter.setRenderHint(QPainter::Antialiasing, true);
  // Also guards the division by maxRoot below when there is nothing to plot.
  if (maxRoot > 0.01f) {
    QPolygonF points;
    for (int c = 0; c < std::min(channelCount, 4); ++c) {
      // A mask of 0 draws every channel; 5 draws channels 0 and 2.
      if (channelMask != 0 && !(channelMask & (1 << c))) continue;
      points.clear();
      // Heights follow the square root of the count, which lifts small counts: with maxRoot 100, a
      // count of 2500 reaches half height, 10000 touches T and 0 lies on B.
      for (int j = 0; j <= lastBin && j < bins.size(); ++j)
        points << QPointF(j * b + M, (1.0f - std::sqrt(static_cast<float>(bins[j].c[c])) / maxRoot) * (B - T) + T);
      painter.setPen(QPen(channelColor(colorMap, c < channelLetters.size() ? channelLetters.at(c) : QChar()), curvePen, Qt::SolidLine));
      painter.drawPolyline(points);
    }
  }
  painter.end();
  imageLabel->setPicture(QPixmap::fromImage(picture));
}

void KMO_HistogramWindow::fillHistogram() {
  const int W = imageLabel->width();
  const int H = imageLabel->height();
  const qreal r = devicePixelRatioF();
  QImage picture(std::max(1, qRound(r * W)), std::max(1, qRound(r * H)), QImage::Format_ARGB32_Premultiplied);
  if (r >= 2) picture.setDevicePixelRatio(r);
  picture.fill(Qt::transparent);
  if (!showHint) {
    // Puts the neutral title back in place of the raw or RGB one; the picture stays transparent.
    titleLabel->setText(tr("Histogram"));
  } else {
    QPainter painter(&picture);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colorMap.value(QLatin1Char('A')), 1.0, Qt::SolidLine));
    const QFont font = kmo_interface_font(baseFontSize + 2, QFont::Normal);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int lh = metrics.height();
    const int w0 = metrics.horizontalAdvance(hintLines[0]);
    const int w1 = metrics.horizontalAdvance(hintLines[1]);
    const int w2 = metrics.horizontalAdvance(hintLines[2]);
    // The test covers the height and the first line with its icon: with lh 16 and w0 120, the
    // label must be higher than 96 and wider than 144. At W 300 the icon starts at 78 and its text
    // at 102.
    if (H - 6 * lh > 0 && W - (w0 + 3 * lh / 2) > 0) {
      const int x0 = (W - w0 - 3 * lh / 2) / 2;
      painter.drawPixmap(x0, lh, hintIcon.pixmap(lh, lh));
      painter.drawText(x0 + 3 * lh / 2, 2 * lh, hintLines[0]);
      painter.drawText((W - w1) / 2, 7 * lh / 2, hintLines[1]);
      painter.drawText((W - w2) / 2, 5 * lh, hintLines[2]);
    }
  }
  imageLabel->setPicture(QPixmap::fromImage(picture));
}

void KMO_HistogramWindow::redraw() {
  if (disabled || bins.size() < 2)
    fillHistogram();
  else
    drawHistogram();
}

void KMO_HistogramWindow::refreshHistorgram() { redraw(); }

void KMO_HistogramWindow::dimHistogram() {
  // Holds for every redraw until updateHistogram sets the opacity back to 1.
  opacity = 0.5f;
  redraw();
}

void KMO_HistogramWindow::disableHistogram(bool hint) {
  showHint = hint;
  // Called directly, since redraw could still draw the curves while disabled is false. The bins
  // are kept, but redraw passes them over until updateHistogram clears the flag.
  fillHistogram();
  disabled = true;
}

void KMO_HistogramWindow::updateChannelMask(int mask) {
  channelMask = mask;
  drawHistogram();
}

void KMO_HistogramWindow::dockMayChanged() {
  if (imageLabel) redraw();
  KMO_DockWidget::dockMayChanged();
}

void KMO_HistogramWindow::setLockedHeight(int height) {
  lockedHeight = height > 0 ? height : 0;
  // setChecked does not emit triggered, so toggleLock does not run and replace the given height
  // with the current one.
  lockAction->setChecked(lockedHeight > 0);
  applyHeightLimits();
}

void KMO_HistogramWindow::toggleLock() {
  // The click has already switched the check mark: checked takes the present height, unchecked
  // gives 0, which stands for free.
  lockedHeight = lockAction->isChecked() ? height() : 0;
  if (lockedHeight < 0) lockedHeight = 0;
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
  // Setting both limits also undoes an earlier setFixedHeight. A width of 300 allows heights from
  // 30 to 300.
  setMinimumHeight(width() / 10);
  setMaximumHeight(width());
}

void KMO_HistogramWindow::resizeEvent(QResizeEvent* event) {
  KMO_DockWidget::resizeEvent(event);
  // The free limits derive from the width, so each resize renews them before the picture is drawn
  // at the new size.
  applyHeightLimits();
  redraw();
}

void KMO_HistogramWindow::showEvent(QShowEvent* event) {
  KMO_DockWidget::showEvent(event);
  // Draws once more 100 ms after the panel is shown. With the panel as context object, the call is
  // dropped if it is destroyed first.
  QTimer::singleShot(100, this, &KMO_HistogramWindow::refreshHistorgram);
}
