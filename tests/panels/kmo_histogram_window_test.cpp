#include "panels/kmo_histogram_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QLayout>
#include <QPixmap>
#include <QSignalSpy>
#include <QPushButton>
#include <QResizeEvent>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <tuple>

#include "panels/base/histogram_bins.h"
#include "tests/panels/panel_test_fixture.h"

namespace {

// 256 code levels: code i stands for `levels[i]`; codes past the given
// list stand far above every tested top, so re-binning stops there.
QVector<int> codeLevels(std::initializer_list<int> first) {
  QVector<int> levels(first);
  while (levels.size() < 256) levels << 1000000 + levels.size();
  return levels;
}

// Counts the events of one type that reach a widget.
struct EventCount : QObject {
  EventCount(QObject* watched, QEvent::Type wanted) : type(wanted) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == type;
    return false;
  }
  QEvent::Type type;
  int count = 0;
};

class HistogramWindowTest : public PanelTest {
 protected:
  // Each level of widgets passes a layout request on through the event queue.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // A docked panel in the shown window, with one rendered picture drawn.
  KMO_HistogramWindow* shownWithAPicture() {
    auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
    window.addDockWidget(Qt::RightDockWidgetArea, histogram);
    window.resize(800, 600);
    window.show();
    QVector<hist_t<4>> data(256);
    data[100].c[0] = 1000;
    histogram->updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, 0, codeLevels({}), 0, 8);
    settle();
    return histogram;
  }
};

TEST_F(HistogramWindowTest, HeightLocksAndFrees) {
  auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.resize(800, 600);
  window.show();
  histogram->setLockedHeight(140);
  EXPECT_EQ(histogram->lockedHeight, 140);
  EXPECT_TRUE(histogram->lockAction->isChecked());
  EXPECT_EQ(histogram->minimumHeight(), 140);
  EXPECT_EQ(histogram->maximumHeight(), 140);

  histogram->lockAction->trigger();  // unchecks: the height follows the width again
  EXPECT_EQ(histogram->lockedHeight, 0);
  EXPECT_FALSE(histogram->lockAction->isChecked());
  EXPECT_EQ(histogram->maximumHeight(), histogram->width());

  histogram->lockAction->trigger();  // locks at the present height
  EXPECT_EQ(histogram->lockedHeight, histogram->height());
  EXPECT_TRUE(histogram->lockAction->isChecked());
}

// Shown again after being hidden, the panel checks its menu entry and says
// so, as every dock panel does.
TEST_F(HistogramWindowTest, ShowingThePanelChecksItsEntryAndReportsIt) {
  QAction toggle;
  toggle.setCheckable(true);
  auto* histogram = new KMO_HistogramWindow(style, fonts, &toggle, colors, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.resize(800, 600);
  window.show();
  histogram->hide();
  EXPECT_FALSE(toggle.isChecked());
  QSignalSpy reports(histogram, &KMO_DockWidget::visibilityChanged);
  histogram->show();
  EXPECT_TRUE(toggle.isChecked());
  EXPECT_GE(reports.count(), 1);
}

// A height handed back from the stored layout locks the panel at it; none
// (0 or less) frees it again, between a tenth of the width and the width,
// whatever height was locked before.
TEST_F(HistogramWindowTest, AStoredHeightLocksThePanelAndNoneFreesIt) {
  auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.resize(800, 600);
  window.show();
  const struct {
    int stored;
    bool locked;
  } cases[] = {{140, true}, {0, false}, {1, true}, {-5, false}, {230, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    histogram->setLockedHeight(c.stored);
    EXPECT_EQ(histogram->lockAction->isChecked(), c.locked);
    EXPECT_EQ(histogram->lockedHeight, c.locked ? c.stored : 0);
    if (c.locked) {
      EXPECT_EQ(histogram->minimumHeight(), c.stored);
      EXPECT_EQ(histogram->maximumHeight(), c.stored);
    } else {
      EXPECT_EQ(histogram->minimumHeight(), histogram->width() / 10);
      EXPECT_EQ(histogram->maximumHeight(), histogram->width());
    }
  }
  // A resize of the freed panel keeps the limits following its width.
  histogram->resize(300, histogram->height());
  EXPECT_EQ(histogram->minimumHeight(), histogram->width() / 10);
  EXPECT_EQ(histogram->maximumHeight(), histogram->width());
}

// A new style sizes the picture and the panel by the width of a worst-case
// EXIF summary in the panel font, and the title-bar button by two character
// widths; the hint's picture follows the background's brightness.
TEST_F(HistogramWindowTest, AStyleSizesThePictureByThePanelFont) {
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  kmo_fontinfo_t larger;
  larger.update(14, 20, 64);
  larger.sideBarCharWidth = 13;
  const int sample = larger.sideBarMetrics.horizontalAdvance(QStringLiteral("1/1500 f/18 +2/3 ISO640 165mm AWB"));
  ASSERT_GT(sample, fonts.sideBarMetrics.horizontalAdvance(QStringLiteral("1/1500 f/18 +2/3 ISO640 165mm AWB")));
  QMap<QChar, QColor> light = colors;
  light['F'] = QColor(200, 200, 200);
  histogram.applyStyle(style, QString(), larger, light, 200);
  EXPECT_EQ(histogram.sampleWidth, sample);
  EXPECT_EQ(histogram.baseFontSize, 19);
  EXPECT_EQ(histogram.imageLabel->maximumWidth(), 9 * sample);
  EXPECT_EQ(histogram.maximumWidth(), 9 * sample);
  EXPECT_EQ(histogram.imageLabel->minimumSize(), QSize(sample / 2, sample / 3));
  EXPECT_EQ(histogram.imageLabel->minimumSizeHint(), QSize(sample / 2, sample / 3));
  EXPECT_EQ(histogram.statsButton->minimumWidth(), 26);
  EXPECT_EQ(histogram.colorMap.value('F'), QColor(200, 200, 200));
  EXPECT_FALSE(histogram.imageLabel->isHidden());
  // The picture sits in the panel's layout and takes its room.
  ASSERT_NE(histogram.container->layout(), nullptr);
  EXPECT_GE(histogram.container->layout()->indexOf(histogram.imageLabel), 0);
  EXPECT_EQ(histogram.widget(), histogram.container);
}

// A redraw, which every resize of the panel brings, only repaints: a new
// layout of the main window each time lets its animated docks hand the
// panel another height, which redraws again, for ever.
TEST_F(HistogramWindowTest, ARedrawAsksNoNewLayoutOfTheWindow) {
  KMO_HistogramWindow* histogram = shownWithAPicture();
  EventCount requests(&window, QEvent::LayoutRequest);
  const QSize before = histogram->imageLabel->sizeHint();
  histogram->refreshHistorgram();
  histogram->dimHistogram();
  histogram->updateChannelMask(1);
  settle();
  EXPECT_EQ(requests.count, 0);
  EXPECT_EQ(histogram->imageLabel->sizeHint(), before);
  EXPECT_EQ(histogram->imageLabel->picture().size(), histogram->imageLabel->size());
}

// A resize of the panel draws the picture again at the size its label has
// then, with the data it shows.
TEST_F(HistogramWindowTest, AResizeDrawsThePictureAtTheNewSize) {
  KMO_HistogramWindow* histogram = shownWithAPicture();
  ASSERT_EQ(histogram->imageLabel->picture().size(), histogram->imageLabel->size());
  const QSize before = histogram->imageLabel->size();
  for (const QSize& size : {QSize(before.width() + 37, before.height() + 11), QSize(211, 97)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    histogram->imageLabel->resize(size);
    QResizeEvent resized(histogram->size(), histogram->size());
    QCoreApplication::sendEvent(histogram, &resized);
    EXPECT_EQ(histogram->imageLabel->picture().size(), size);
  }
}

// Each new picture the panel draws is painted: its label asks to be
// repainted, with no change of size to make it.
TEST_F(HistogramWindowTest, EveryNewPictureIsPainted) {
  KMO_HistogramWindow* histogram = shownWithAPicture();
  EventCount paints(histogram->imageLabel, QEvent::Paint);
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"dimmed", [&] { histogram->dimHistogram(); }},
      {"one channel", [&] { histogram->updateChannelMask(1); }},
      {"a picture set", [&] { histogram->imageLabel->setPicture(QPixmap(histogram->imageLabel->size())); }},
  };
  for (const auto& [name, run] : steps) {
    SCOPED_TRACE(name);
    settle();
    paints.count = 0;
    const QSize size = histogram->imageLabel->size();
    run();
    settle();
    EXPECT_EQ(histogram->imageLabel->size(), size);
    EXPECT_GE(paints.count, 1);
  }
}

// Level 0 falls into bin 0, level 1 into bin 10, each doubling ten bins
// further, and the top of the range into the last bin; the axis spans one
// stop more than the top's power of two, except where the single-precision
// logarithm of the top falls just short of a whole number.
TEST(HistogramBins, RawLevelsLandOnTheExposureAxis) {
  const struct {
    int nominalRange, saturation, stopCount;
  } tops[] = {{16383, 16000, 15},  // 14-bit: top 16384
              {16383, 5000, 15},   // saturation below 3/4 of the range: the range's top
              {8191, 8000, 13},    // top 8192: the logarithm falls short of 13
              {32767, 32000, 15},  // top 32768: short of 15 as well
              {1000, 2000, 12}};   // saturation above the range: top 2048
  for (const auto& c : tops) {
    SCOPED_TRACE(c.nominalRange);
    QVector<hist_t<4>> data(256);
    histogram_bins_t out;
    rebinRawHistogram(out, data.constData(), 3, false, c.nominalRange, c.saturation, codeLevels({}).constData(), 10);
    EXPECT_EQ(out.stopCount, c.stopCount);
    EXPECT_EQ(out.lastBin, c.stopCount * 10);
    EXPECT_EQ(out.bins.size(), out.lastBin + 1);
  }

  QVector<hist_t<4>> data(256);
  const int counts[] = {5, 7, 11, 13};
  for (int code = 0; code < 4; ++code) data[code].c[0] = counts[code];
  data[3].c[1] = 100;
  data[3].c[3] = 51;  // merged: (100 + 51) / 2 into counter 1
  histogram_bins_t out;
  rebinRawHistogram(out, data.constData(), 3, true, 16383, 16000, codeLevels({0, 1, 2, 16384}).constData(), 10);
  EXPECT_EQ(out.bins[0].c[0], 5u);
  EXPECT_EQ(out.bins[10].c[0], 7u);
  EXPECT_EQ(out.bins[20].c[0], 11u);
  EXPECT_EQ(out.bins[150].c[0], 13u);
  EXPECT_EQ(out.bins[150].c[1], 75u);
  EXPECT_FLOAT_EQ(out.maxRoot, std::sqrt(75.0f));
}

TEST(HistogramBins, RebinningEndsAtTheFirstLevelPastTheAxis) {
  QVector<hist_t<4>> data(256, hist_t<4>());
  for (hist_t<4>& h : data) h.c[0] = 1;
  // A level past the top ends the loop: the lower level after it is not counted.
  QVector<int> levels = codeLevels({0, 1, 40000, 2});
  histogram_bins_t out;
  rebinRawHistogram(out, data.constData(), 1, false, 16383, 16000, levels.constData(), 10);
  quint32 total = 0;
  for (const hist_t<4>& bin : out.bins) total += bin.c[0];
  EXPECT_EQ(total, 2u);

  // No white level and no saturation: top 2, and the first code already ends it.
  rebinRawHistogram(out, data.constData(), 1, false, -1, 0, levels.constData(), 10);
  EXPECT_EQ(out.stopCount, 2);
  total = 0;
  for (const hist_t<4>& bin : out.bins) total += bin.c[0];
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(out.maxRoot, 0.0f);
}

TEST(HistogramBins, UnderExposureLabels) {
  const struct {
    float d;
    const char* text;
  } cases[] = {{-5.02f, "UE-5"}, {0.5f, "UE+0.5"}, {3.1f, "UE3"},  {-0.3f, "UE-0.3"},
               {2.0f, "UE2"},    {0.15f, "UE0"},   {0.16f, "UE+0.2"}, {-0.16f, "UE-0.2"}};
  for (const auto& c : cases) EXPECT_EQ(underExposureLabel(c.d), QString::fromLatin1(c.text)) << c.d;
}

// A fixed test font: every character 6 pixels wide.
int sixPerChar(const QString& text) { return 6 * text.size(); }

bool hasLabel(const histogram_marks_t& marks, const QString& text) {
  for (const histogram_label_t& label : marks.labels)
    if (label.text == text) return true;
  return false;
}

TEST(HistogramBins, MinusMarkFromEightStops) {
  histogram_plot_t plot;
  plot.left = 6;
  plot.right = 306;
  plot.binsPerStop = 10;
  plot.ueShift = 8;
  const struct {
    int stopCount;
    float evShift;
    const char* minus;  // nullptr: no minus mark
  } cases[] = {{15, 0.0f, "-11"}, {15, 0.3f, "-10"}, {13, 0.0f, "-9"}, {12, 0.0f, "-8"}, {11, 0.0f, nullptr},
               {13, 1.5f, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopCount);
    plot.stopCount = c.stopCount;
    plot.evShift = c.evShift;
    plot.binWidth = 300.0f / float(c.stopCount * 10);
    const histogram_marks_t marks = rawHistogramMarks(plot, sixPerChar);
    bool anyMinus = false;
    for (const histogram_label_t& label : marks.labels)
      anyMinus |= QRegularExpression(QStringLiteral("^-\\d+$")).match(label.text).hasMatch();
    if (c.minus)
      EXPECT_TRUE(hasLabel(marks, QString::fromLatin1(c.minus)));
    else
      EXPECT_FALSE(anyMinus);
    EXPECT_TRUE(hasLabel(marks, c.evShift > 0 ? "+3" : "+2"));
  }
}

// The UE mark far outside the plot is not drawn, and the other marks still
// measure their distance from its computed place.
TEST(HistogramBins, MarksKeepClearOfTheUnderExposureMark) {
  histogram_plot_t plot;
  plot.left = 6;
  plot.right = 306;
  plot.binsPerStop = 10;
  plot.stopCount = 15;
  plot.binWidth = 2;
  plot.evShift = 0;
  plot.ueShift = 3;  // exactly at EV0: "EV0" yields to the UE mark
  histogram_marks_t marks = rawHistogramMarks(plot, sixPerChar);
  EXPECT_TRUE(hasLabel(marks, "UE0"));
  EXPECT_FALSE(hasLabel(marks, "EV0"));

  plot.ueShift = 40;  // far left of the plot
  marks = rawHistogramMarks(plot, sixPerChar);
  for (const histogram_label_t& label : marks.labels) EXPECT_FALSE(label.text.startsWith(QLatin1String("UE")));
  EXPECT_TRUE(hasLabel(marks, "EV0"));
  EXPECT_TRUE(hasLabel(marks, "+2"));
}

// Pixels of the picture with a strong colour of one channel.
int pixelsOf(const QImage& image, QRgb wanted) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = QColor::fromRgba(image.pixel(x, y));
      if (c.alpha() < 200) continue;
      const bool r = c.red() > 180, g = c.green() > 180, b = c.blue() > 180;
      if ((wanted == qRgb(255, 0, 0) && r && !g && !b) || (wanted == qRgb(0, 255, 0) && g && !r && !b) ||
          (wanted == qRgb(0, 0, 255) && b && !r && !g))
        ++n;
    }
  return n;
}

TEST_F(HistogramWindowTest, CurvesFollowTheChannelMask) {
  colors.insert('A', Qt::black);
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  histogram.imageLabel->setFixedSize(400, 200);
  QVector<hist_t<4>> data(256);
  for (int i = 0; i < 256; ++i) {
    data[i].c[0] = 1000;  // flat red curve near the top
    data[i].c[1] = 250;   // flat green curve at half height
  }
  const QVector<int> levels = codeLevels({});
  const struct {
    int mask;
    bool red, green;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {4, false, false}, {7, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    histogram.updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, c.mask, levels, 0, 8);
    const QImage picture = histogram.imageLabel->picture().toImage();
    EXPECT_EQ(pixelsOf(picture, qRgb(255, 0, 0)) > 50, c.red);
    EXPECT_EQ(pixelsOf(picture, qRgb(0, 255, 0)) > 50, c.green);
  }
  EXPECT_EQ(histogram.titleLabel->text(), "RGB Histogram");

  // An all-black histogram draws the frame and marks without curves.
  histogram.updateHistogram(true, QVector<hist_t<4>>(256).constData(), 3, false, "RGB", 255, 255, 0, levels, 0, 8);
  EXPECT_LE(histogram.maxRoot, 0.01f);
  const QImage empty = histogram.imageLabel->picture().toImage();
  EXPECT_EQ(pixelsOf(empty, qRgb(255, 0, 0)), 0);
  EXPECT_EQ(pixelsOf(empty, qRgb(0, 255, 0)), 0);

  // Disabled: channel changes no longer draw the curves it had.
  histogram.updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, 2, levels, 0, 8);
  histogram.disableHistogram(false);
  EXPECT_EQ(histogram.titleLabel->text(), "Histogram");
  histogram.updateChannelMask(1);
  EXPECT_EQ(pixelsOf(histogram.imageLabel->picture().toImage(), qRgb(255, 0, 0)), 0);
  EXPECT_EQ(pixelsOf(histogram.imageLabel->picture().toImage(), qRgb(0, 255, 0)), 0);
}

TEST_F(HistogramWindowTest, RawDataTakesTheCameraLettersAndDims) {
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  QVector<hist_t<4>> data(256);
  data[1].c[0] = 9;
  histogram.updateHistogram(false, data.constData(), 3, true, "RGBG", 16383, 16000, 0, codeLevels({0, 1}), 0.5f, 7);
  EXPECT_TRUE(histogram.rawMode);
  EXPECT_EQ(histogram.channelLetters, "RGBG");
  EXPECT_EQ(histogram.stopCount, 15);
  EXPECT_EQ(histogram.bins[10].c[0], 9u);
  EXPECT_EQ(histogram.titleLabel->text(), "Raw Histogram");
  histogram.dimHistogram();
  EXPECT_EQ(histogram.opacity, 0.5f);
  histogram.updateHistogram(false, data.constData(), 3, true, "RGBG", 16383, 16000, 0, codeLevels({0, 1}), 0, 7);
  EXPECT_EQ(histogram.opacity, 1.0f);
}


// The panel keeps the whole re-binning of the data it is given: the bins,
// the last bin, the stops of the axis and the largest root, for raw data
// (merged greens or not) and for rendered data after it.
TEST_F(HistogramWindowTest, ThePanelKeepsTheWholeRebinning) {
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  QVector<hist_t<4>> data(256);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 4; ++c) data[i].c[c] = (i * 7 + c * 13) % 50;
  QVector<int> levels;
  for (int i = 0; i < 256; ++i) levels << i * 16;
  const auto same = [](const histogram_bins_t& expected, const KMO_HistogramWindow& panel, bool raw) {
    EXPECT_EQ(panel.lastBin, expected.lastBin);
    if (raw) {
      EXPECT_EQ(panel.stopCount, expected.stopCount);
    }
    EXPECT_FLOAT_EQ(panel.maxRoot, expected.maxRoot);
    ASSERT_EQ(panel.bins.size(), expected.bins.size());
    for (int i = 0; i < panel.bins.size(); ++i)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(panel.bins[i].c[c], expected.bins[i].c[c]) << i << " " << c;
  };
  for (const auto& [channels, letters, bayer] :
       {std::tuple<int, const char*, bool>{3, "RGBG", true}, {4, "CMYG", true}, {3, "RGB", false}}) {
    SCOPED_TRACE(letters);
    histogram.updateHistogram(false, data.constData(), channels, bayer, letters, 4095, 4000, 0, levels, 0, 7);
    histogram_bins_t expected;
    const bool merged = bayer && QString::fromLatin1(letters).startsWith(QLatin1String("RGB"));
    rebinRawHistogram(expected, data.constData(), channels, merged, 4095, 4000, levels.constData(), 10);
    ASSERT_GT(expected.lastBin, 1);
    same(expected, histogram, true);
  }
  histogram.updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, 0, levels, 0, 8);
  histogram_bins_t rendered;
  copyRenderedHistogram(rendered, data.constData(), 3);
  same(rendered, histogram, false);
}

// Rendered data after raw data: the panel turns back to the RGB histogram
// and draws exactly what a panel that only ever had the rendered data draws.
TEST_F(HistogramWindowTest, RenderedDataAfterRawDataDrawsTheRgbHistogram) {
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  KMO_HistogramWindow twin(style, fonts, &action, colors, &window);
  QVector<hist_t<4>> raw(256), rendered(256);
  raw[1].c[0] = 9;
  rendered[100].c[0] = 1000;
  histogram.updateHistogram(false, raw.constData(), 4, true, "RGBG", 16383, 16000, 0, codeLevels({0, 1}), 0, 7);
  ASSERT_TRUE(histogram.rawMode);
  histogram.updateHistogram(true, rendered.constData(), 3, false, "RGB", 255, 255, 0, codeLevels({}), 0, 8);
  twin.updateHistogram(true, rendered.constData(), 3, false, "RGB", 255, 255, 0, codeLevels({}), 0, 8);
  EXPECT_FALSE(histogram.rawMode);
  EXPECT_EQ(histogram.channelCount, 3);
  EXPECT_EQ(histogram.channelLetters, "RGB_");
  EXPECT_EQ(histogram.titleLabel->text(), "RGB Histogram");
  EXPECT_EQ(histogram.imageLabel->picture().toImage(), twin.imageLabel->picture().toImage());
}

// Where the frame and the curves land in the picture: the frame one pixel
// left of the six-pixel margin, at the right margin and two pixels below the
// plot, which ends eight pixels above the bottom; the curves' heights follow
// the square root of the counts, the largest at the top.
TEST_F(HistogramWindowTest, FrameAndCurvesLandWhereTheScaleSays) {
  colors.insert('A', QColor(255, 0, 255));
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  // Wide and high enough for the full-size marks (both follow the fonts).
  const int W = std::max(400, int(1.3 * histogram.sampleWidth)), H = std::max(200, histogram.sampleWidth);
  histogram.imageLabel->setFixedSize(W, H);
  ASSERT_EQ(histogram.imageLabel->width(), W);
  // Red at nine sixteenths of the largest count (three quarters of the
  // height), green at a quarter (half the height); the largest count is
  // green's in the first bin alone.
  QVector<hist_t<4>> data(256);
  for (int i = 0; i < 256; ++i) {
    data[i].c[0] = 900;
    data[i].c[1] = i == 0 ? 1600 : 400;
  }
  histogram.updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, 3, codeLevels({}), 0, 8);
  const QImage picture = histogram.imageLabel->picture().toImage();
  ASSERT_EQ(picture.width(), W);
  const auto is = [&picture](int x, int y, QRgb wanted) {
    const QColor c = QColor::fromRgba(picture.pixel(x, y));
    const QColor w = QColor::fromRgb(wanted);
    return c.alpha() > 200 && std::abs(c.red() - w.red()) < 60 && std::abs(c.green() - w.green()) < 60 &&
           std::abs(c.blue() - w.blue()) < 60;
  };
  const QRgb frame = qRgb(255, 0, 255);
  // The frame's top and foot: the rows drawn across the whole width.
  QVector<int> across;
  for (int y = 0; y < H; ++y) {
    int n = 0;
    for (int x = 0; x < W; ++x) n += is(x, y, frame);
    if (n > W * 9 / 10) across << y;
  }
  const int bottom = H - 8;
  ASSERT_EQ(across.size(), 2);
  EXPECT_EQ(across.at(1), bottom + 2);
  const int top = across.at(0);
  const int middle = (top + bottom) / 2;
  EXPECT_TRUE(is(5, middle + 10, frame));
  EXPECT_FALSE(is(4, middle + 10, frame));
  EXPECT_TRUE(is(W - 6, middle + 10, frame));
  EXPECT_FALSE(is(W - 5, middle + 10, frame));
  for (int x : {W / 4, W / 2, 3 * W / 4}) {
    SCOPED_TRACE(x);
    bool red = false, green = false;
    for (int dy = -2; dy <= 2; ++dy) {
      red = red || is(x, top + (bottom - top) / 4 + dy, qRgb(255, 0, 0));
      green = green || is(x, top + (bottom - top) / 2 + dy, qRgb(0, 255, 0));
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
  }
}

// A dock change draws the picture again at the size its label has then,
// and a new theme draws the curves in the theme's channel colours.
TEST_F(HistogramWindowTest, ADockChangeOrANewThemeDrawsThePictureAgain) {
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  histogram.imageLabel->setFixedSize(400, 300);
  QVector<hist_t<4>> data(256);
  for (int i = 0; i < 256; ++i) data[i].c[0] = 500;
  histogram.updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, 0, codeLevels({}), 0, 8);
  ASSERT_EQ(histogram.imageLabel->picture().size(), QSize(400, 300));
  ASSERT_GT(pixelsOf(histogram.imageLabel->picture().toImage(), qRgb(255, 0, 0)), 50);

  histogram.imageLabel->setFixedSize(250, 150);
  ASSERT_EQ(histogram.imageLabel->picture().size(), QSize(400, 300));
  emit histogram.dockLocationChanged(Qt::LeftDockWidgetArea);
  EXPECT_EQ(histogram.imageLabel->picture().size(), QSize(250, 150));

  QMap<QChar, QColor> theme = colors;
  theme['R'] = Qt::blue;
  histogram.applyStyle(style, QString(), fonts, theme, 40);
  const QImage picture = histogram.imageLabel->picture().toImage();
  EXPECT_EQ(pixelsOf(picture, qRgb(255, 0, 0)), 0);
  EXPECT_GT(pixelsOf(picture, qRgb(0, 0, 255)), 50);

  // Without a histogram to show, the empty picture or the hint is drawn
  // again at the new size.
  histogram.disableHistogram(true);
  histogram.imageLabel->setFixedSize(320, 260);
  emit histogram.dockLocationChanged(Qt::RightDockWidgetArea);
  EXPECT_EQ(histogram.imageLabel->picture().size(), QSize(320, 260));
}

// The hint's icon is the white one on a background darker than grey 118,
// and on a theme without a background; the dark one from 118 up. The
// statistics button takes the theme's own pictures.
TEST_F(HistogramWindowTest, TheHintIconFollowsTheBackgroundsBrightness) {
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  const auto picture = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
  const QImage white = picture(QIcon(QStringLiteral(":/svg/stats-white.svg")));
  const QImage dark = picture(QIcon(QStringLiteral(":/svg/stats.svg")));
  ASSERT_FALSE(white.isNull());
  ASSERT_NE(white, dark);
  const struct {
    int grey;  // -1: the theme has no background entry
    bool white;
  } cases[] = {{117, true}, {118, false}, {0, true}, {255, false}, {-1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grey);
    QMap<QChar, QColor> theme = colors;
    if (c.grey < 0)
      theme.remove('F');
    else
      theme['F'] = QColor(c.grey, c.grey, c.grey);
    histogram.applyStyle(style, QString(), fonts, theme, 40);
    EXPECT_EQ(picture(histogram.hintIcon), c.white ? white : dark);
  }

  // The statistics button shows the theme's pictures, checked and not.
  for (const QString suffix : {QStringLiteral("-white"), QString()}) {
    SCOPED_TRACE(suffix.toStdString());
    QHash<QString, QString> themed = style;
    themed["DockSuffix"] = suffix;
    histogram.applyStyle(themed, QString(), fonts, colors, 40);
    const QIcon icon = histogram.statsButton->icon();
    EXPECT_EQ(icon.pixmap(24, 24, QIcon::Normal, QIcon::Off).toImage(),
              picture(QIcon(QStringLiteral(":/svg/stats%1.svg").arg(suffix))));
    EXPECT_EQ(icon.pixmap(24, 24, QIcon::Normal, QIcon::On).toImage(),
              picture(QIcon(QStringLiteral(":/svg/stats-checked%1.svg").arg(suffix))));
  }
}

// Without data, the picture shows the hint to turn statistics on, or
// nothing at all.
TEST_F(HistogramWindowTest, TheHintIsDrawnOnlyWhenAsked) {
  colors.insert('A', Qt::blue);
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  histogram.imageLabel->setFixedSize(400, 300);
  const auto drawn = [&histogram] {
    const QImage picture = histogram.imageLabel->picture().toImage();
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += qAlpha(picture.pixel(x, y)) > 0;
    return n;
  };
  histogram.disableHistogram(true);
  EXPECT_GT(drawn(), 100);
  histogram.disableHistogram(false);
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(histogram.titleLabel->text(), "Histogram");

  // Disabled after a histogram was drawn, the panel draws the old data no
  // more: a dim, a channel change or a refresh keeps the empty picture or
  // the hint, until new data comes.
  QVector<hist_t<4>> data(256);
  for (int i = 0; i < 256; ++i) data[i].c[0] = data[i].c[1] = data[i].c[2] = 500;
  for (bool hint : {false, true}) {
    SCOPED_TRACE(hint);
    histogram.updateHistogram(true, data.constData(), 3, false, "RGB", 255, 255, 0, codeLevels({}), 0, 8);
    ASSERT_GT(drawn(), 100);
    histogram.disableHistogram(hint);
    const int shown = drawn();
    EXPECT_EQ(shown > 0, hint);
    histogram.dimHistogram();
    histogram.updateChannelMask(1);
    histogram.refreshHistorgram();
    EXPECT_EQ(drawn() > 0, hint);
    if (!hint) {
      EXPECT_EQ(histogram.titleLabel->text(), "Histogram");
    }
  }
}

// The hint needs more than six of its lines in height and more than its
// first line with the icon in width; at either limit the picture stays
// empty. A new picture asks for 300 by 200 in the layout.
TEST_F(HistogramWindowTest, TheHintIsDrawnOnlyWhereItFits) {
  colors.insert('A', Qt::blue);
  KMO_HistogramWindow histogram(style, fonts, &action, colors, &window);
  EXPECT_EQ(histogram.imageLabel->sizeHint(), QSize(300, 200));
  const QFontMetrics metrics(kmo_interface_font(histogram.baseFontSize + 2, QFont::Normal));
  const int lh = metrics.height();
  const int wide = metrics.horizontalAdvance(KMO_HistogramWindow::hintLines[0]) + 3 * lh / 2;
  const struct {
    int width, height;
    bool drawn;
  } cases[] = {{wide + 1, 6 * lh + 1, true}, {wide, 6 * lh + 1, false}, {wide + 1, 6 * lh, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    histogram.imageLabel->setFixedSize(c.width, c.height);
    histogram.disableHistogram(true);
    const QImage picture = histogram.imageLabel->picture().toImage();
    ASSERT_EQ(picture.size(), QSize(c.width, c.height));
    bool any = false;
    for (int y = 0; y < picture.height() && !any; ++y)
      for (int x = 0; x < picture.width() && !any; ++x) any = qAlpha(picture.pixel(x, y)) > 0;
    EXPECT_EQ(any, c.drawn);
  }
}

// A docked panel's picture fills the panel to its edges; the options menu
// ends with a line and then the height lock.
TEST_F(HistogramWindowTest, ThePictureFillsThePanelAndTheMenuEndsWithTheLock) {
  KMO_HistogramWindow* histogram = shownWithAPicture();
  ASSERT_FALSE(histogram->isFloating());
  EXPECT_EQ(histogram->imageLabel->geometry(), histogram->container->rect());

  const QList<QAction*> entries = histogram->optionsMenu->actions();
  ASSERT_GE(entries.size(), 2);
  EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
  EXPECT_EQ(entries.back(), histogram->lockAction);
  EXPECT_EQ(histogram->lockAction->text(), QStringLiteral("Lock histogram height"));
  EXPECT_TRUE(histogram->lockAction->isCheckable());
}

}  // namespace
