#pragma once
// The histogram side panel. For raw data it draws every colour channel on
// a logarithmic exposure axis (a tenth of a stop per bin) with the exposure
// scale ("EV0", "+N", "-N") and the under-exposure mark; for a rendered
// image the three RGB channels on the plain 0..255 axis. The vertical scale
// is the square root of the pixel count. Every redraw is one off-screen
// picture, sized to the panel, that a label shows.
#include <QChar>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include "panels/kmo_dock_widget.h"
#include "processing/histogram.h"

class QPaintEvent;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QWidget;

// The label that shows the histogram's picture. The picture is drawn to the
// label's own size at every resize; a label showing it as its pixmap would
// ask for a new layout of the main window each time, and the animated dock
// layout may answer with another size, for ever. This one only repaints,
// and asks for the same size whatever it shows.
class KMO_HistogramPicture : public QLabel {
 public:
  using QLabel::QLabel;
  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return minimumSize(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

class KMO_HistogramWindow : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_HistogramWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                      const QMap<QChar, QColor>& colorMap, QWidget* parent,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_HistogramWindow() override;

  using KMO_DockWidget::applyStyle;
  // Restyles the panel and its picture; `colorMap` replaces the channel colours.
  void applyStyle(const QHash<QString, QString>& style, const QString& menuStyleSheet, const kmo_fontinfo_t& font,
                  const QMap<QChar, QColor>& colorMap, int tone);
  // New data: 256 records of the displayed image. `rendered` for a preview
  // or non-raw image; `levels[i]` is the raw level above black of code i.
  void updateHistogram(bool rendered, const hist_t<4>* data, int channels, bool bayer, const char* letters,
                       int nominalRange, int saturation, int channelMask, const QVector<int>& levels, float evShift,
                       float ueShift);
  void updateHistogramRAW(const hist_t<4>* data, bool merge, int nominalRange, int saturation,
                          const QVector<int>& levels);
  void updateHistogramJPEG(const hist_t<4>* data);
  void drawHistogram();
  // Redraws the same data at half opacity until the next update.
  void dimHistogram();
  // The empty picture titled "Histogram", or the hint to turn statistics
  // reading on; later exposure or channel changes draw nothing.
  void disableHistogram(bool hint);
  void updateChannelMask(int mask);
  void dockMayChanged() override;
  // Locks the panel at `height` pixels with the lock item checked; 0 or
  // less frees the height and unchecks it.
  void setLockedHeight(int height);

  // Process-wide texts of the hint picture.
  static const QStringList hintLines;

  QVector<hist_t<4>> bins;
  int lastBin = 1;
  const int binsPerStop = 10;
  int stopCount = 0;
  float maxRoot = 1.0f;
  int channelMask = 255;  // 0 draws every channel, else bit i selects channel i
  QMap<QChar, QColor> colorMap;  // 'A' frame and labels, 'F' background, channel letters
  int channelCount = 3;
  QString channelLetters = QStringLiteral("RGB_");
  bool rawMode = false;
  float evShift = 0.0f;  // exposure correction in stops; places "EV0"
  float ueShift = 8.0f;  // under-exposure threshold in stops below the top
  float opacity = 1.0f;
  bool disabled = false;
  bool showHint = false;
  int lockedHeight = 0;  // 0: the height is free
  int sampleWidth = 0;   // width of a worst-case EXIF summary in the side-bar font
  int baseFontSize = 13;
  QFontMetrics largeMetrics;
  QFontMetrics smallMetrics;
  QWidget* container = nullptr;
  KMO_HistogramPicture* imageLabel = nullptr;
  QPushButton* statsButton = nullptr;  // in the title bar, shown only in grid mode
  QIcon hintIcon;
  QAction* lockAction = nullptr;  // "Lock histogram height"
  QMutex binsMutex;

 signals:
  // The title-bar statistics button was toggled.
  void statsReadSwitch();

 public slots:
  void refreshHistorgram();
  void toggleLock();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void setFontSizes(const kmo_fontinfo_t& font);
  void applyHeightLimits();
  void redraw();
  void fillHistogram();
};
