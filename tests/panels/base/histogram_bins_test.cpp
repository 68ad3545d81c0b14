// The histogram panel's arithmetic: counters copied and re-binned for the
// channels asked, the records' start values, the rounding helpers and the
// exact places of the scale marks.
#include "panels/base/histogram_bins.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 256 code records, counter c of code i holding (c + 1) * 1000 + i.
QVector<hist_t<4>> distinctCounters() {
  QVector<hist_t<4>> data(256);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 4; ++c) data[i].c[c] = static_cast<quint32>((c + 1) * 1000 + i);
  return data;
}

// Code i stands for raw level i * 64: every code lands on the axis of a
// 14-bit range.
QVector<int> spreadLevels() {
  QVector<int> levels(256);
  for (int i = 0; i < 256; ++i) levels[i] = i * 64;
  return levels;
}

// The sum of each counter over all bins.
std::array<quint64, 4> totals(const histogram_bins_t& out) {
  std::array<quint64, 4> sum{};
  for (const hist_t<4>& bin : out.bins)
    for (int c = 0; c < 4; ++c) sum[c] += bin.c[c];
  return sum;
}

TEST(HistogramBinsRecords, StartValues) {
  const histogram_bins_t bins;
  EXPECT_TRUE(bins.bins.isEmpty());
  EXPECT_EQ(bins.lastBin, 1);
  EXPECT_EQ(bins.stopCount, 0);
  EXPECT_EQ(bins.maxRoot, 1.0f);

  const histogram_plot_t plot;
  EXPECT_EQ(plot.left, 0.0f);
  EXPECT_EQ(plot.right, 0.0f);
  EXPECT_EQ(plot.binWidth, 0.0f);
  EXPECT_EQ(plot.binsPerStop, 10);
  EXPECT_EQ(plot.stopCount, 0);
  EXPECT_EQ(plot.evShift, 0.0f);
  EXPECT_EQ(plot.ueShift, 0.0f);
}

// Only the counters below the channel count are taken, the count held
// between none and four; the largest root follows the counters taken.
TEST(HistogramBinsChannels, CountersBelowTheClampedChannelCount) {
  const QVector<hist_t<4>> data = distinctCounters();
  const QVector<int> levels = spreadLevels();
  // Sum over the codes of counter c: 256 * (c + 1) * 1000 + 0 + ... + 255.
  const auto sumOf = [](int c) { return quint64(256) * quint64(c + 1) * 1000u + 255u * 256u / 2u; };
  const struct {
    int channelCount;
    int taken;
  } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 4}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channelCount);
    histogram_bins_t rendered;
    copyRenderedHistogram(rendered, data.constData(), c.channelCount);
    EXPECT_EQ(rendered.lastBin, 255);
    ASSERT_EQ(rendered.bins.size(), 256);
    for (int ch = 0; ch < 4; ++ch) {
      EXPECT_EQ(rendered.bins[17].c[ch], ch < c.taken ? data[17].c[ch] : 0u) << ch;
      EXPECT_EQ(totals(rendered)[ch], ch < c.taken ? sumOf(ch) : 0u) << ch;
    }
    const float rootRendered = c.taken == 0 ? 0.0f : std::sqrt(float(c.taken * 1000 + 255));
    EXPECT_FLOAT_EQ(rendered.maxRoot, rootRendered);

    histogram_bins_t raw;
    rebinRawHistogram(raw, data.constData(), c.channelCount, false, 16383, 16000, levels.constData(), 10);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(totals(raw)[ch], ch < c.taken ? sumOf(ch) : 0u) << ch;
    if (c.taken == 0) EXPECT_EQ(raw.maxRoot, 0.0f);
  }
}

TEST(HistogramBinsChannels, MergeFoldsTheSecondGreenWhateverTheCount) {
  QVector<hist_t<4>> data(256);
  data[200].c[0] = 9;
  data[200].c[1] = 30;
  data[200].c[2] = 5;
  data[200].c[3] = 11;
  const QVector<int> levels = spreadLevels();
  for (int count : {0, 4}) {
    SCOPED_TRACE(count);
    histogram_bins_t out;
    rebinRawHistogram(out, data.constData(), count, true, 16383, 16000, levels.constData(), 10);
    EXPECT_EQ(totals(out), (std::array<quint64, 4>{9, 20, 5, 0}));
    // The root is taken over the channels asked only.
    EXPECT_FLOAT_EQ(out.maxRoot, count == 0 ? 0.0f : std::sqrt(20.0f));
  }
}

TEST(HistogramBinsArithmetic, RoundingAndLogarithm) {
  const struct {
    float x, rounded;
  } rounds[] = {{0.5f, 1.0f}, {-0.5f, -1.0f}, {0.49f, 0.0f}, {-0.49f, 0.0f}, {2.5f, 3.0f}, {-2.5f, -3.0f}, {0.0f, 0.0f}};
  for (const auto& r : rounds) EXPECT_EQ(roundHalfAway(r.x), r.rounded) << r.x;
  EXPECT_EQ(locallog2(0.0f), -100.0f);
  EXPECT_EQ(locallog2(-4.0f), -100.0f);
  EXPECT_NEAR(locallog2(8.0f), 3.0f, 1e-5f);
  EXPECT_NEAR(locallog2(0.25f), -2.0f, 1e-5f);
}

// The re-binned axis of a range whose top is a power of two: bins per stop
// other than ten, and the lowest level of each stop at its bin.
TEST(HistogramBinsArithmetic, BinsPerStopSpreadTheStops) {
  QVector<hist_t<4>> data(256);
  QVector<int> levels(256, 0);
  // Codes 1..14 at levels 1, 2, 4, ... 8192: each a stop above the last.
  for (int i = 1; i <= 14; ++i) {
    levels[i] = 1 << (i - 1);
    data[i].c[0] = static_cast<quint32>(i);
  }
  for (int i = 15; i < 256; ++i) levels[i] = 1 << 14;
  for (int perStop : {1, 4, 10}) {
    SCOPED_TRACE(perStop);
    histogram_bins_t out;
    rebinRawHistogram(out, data.constData(), 1, false, 16383, 16000, levels.constData(), perStop);
    EXPECT_EQ(out.stopCount, 15);
    EXPECT_EQ(out.lastBin, 15 * perStop);
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(out.bins[i * perStop].c[0], quint32(i)) << i;
  }
}

// The axis covers the saturation level when it lies above three quarters
// of the nominal range, else the nominal range; it ends at the first power
// of two above that, at least 4 and at most 131072 (2 below a range of 2).
TEST(HistogramBinsArithmetic, AxisEndsAtThePowerOfTwoAboveTheRange) {
  const QVector<hist_t<4>> data(256);
  const QVector<int> levels(256, 0);
  struct Case {
    int nominal, saturation, stops;
  } cases[] = {
      {2048, 1536, 13}, {2048, 1537, 12},   {2048, 3000, 13},   {1024, 1024, 12},
      {1023, 1023, 11}, {2, 2, 3},          {1, 1, 2},          {0, 0, 2},
      {65535, 65535, 17}, {65536, 65536, 18}, {200000, 200000, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nominal) + " " + std::to_string(c.saturation));
    histogram_bins_t out;
    rebinRawHistogram(out, data.constData(), 1, false, c.nominal, c.saturation, levels.constData(), 2);
    EXPECT_EQ(out.stopCount, c.stops);
    EXPECT_EQ(out.lastBin, 2 * c.stops);
    EXPECT_EQ(out.bins.size(), 2 * c.stops + 1);
  }
}

int sixPerChar(const QString& text) { return 6 * text.size(); }

// Every mark and label of the rendered axis and of a raw axis, placed to
// the pixel.
TEST(HistogramBinsMarks, ExactPlaces) {
  const histogram_marks_t rendered = renderedHistogramMarks(6, 261, sixPerChar);
  ASSERT_EQ(rendered.lines.size(), 1);
  EXPECT_FLOAT_EQ(rendered.lines[0], 6.0f + 255.0f * 117.0f / 255.0f);
  ASSERT_EQ(rendered.labels.size(), 3);
  EXPECT_EQ(rendered.labels[0].text, QStringLiteral("117"));
  EXPECT_EQ(rendered.labels[0].x, 123 - 9);
  EXPECT_EQ(rendered.labels[1].text, QStringLiteral("255"));
  EXPECT_EQ(rendered.labels[1].x, 261 - 18 + 2);
  EXPECT_EQ(rendered.labels[2].text, QStringLiteral("0"));
  EXPECT_EQ(rendered.labels[2].x, 4);

  histogram_plot_t plot;
  plot.left = 6;
  plot.right = 306;
  plot.binWidth = 2;
  plot.binsPerStop = 10;
  plot.stopCount = 15;
  plot.evShift = 0;
  plot.ueShift = 6;
  const histogram_marks_t raw = rawHistogramMarks(plot, sixPerChar);
  // UE at 306 - 20 * 6 = 186, EV0 at 306 - 20 * 3 = 246, +2 at 286, -11 at 26.
  EXPECT_EQ(raw.lines, (QVector<float>{186, 246, 286, 26}));
  ASSERT_EQ(raw.labels.size(), 4);
  const struct {
    int x;
    const char* text;
  } labels[] = {{186 - 12, "UE-3"}, {246 - 9, "EV0"}, {286 - 6, "+2"}, {26 - 9, "-11"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(raw.labels[i].x, labels[i].x) << i;
    EXPECT_EQ(raw.labels[i].text, QString::fromLatin1(labels[i].text)) << i;
  }
}

}  // namespace
