/*
 * Prepares the histogram panel's data and marks for two kinds of axis. For raw data,
 * rebinRawHistogram fixes the number of stops and fills the bins, and rawHistogramMarks places its
 * marks by the stop count and bins per stop in the plot, which must therefore match those of the
 * bins. Rendered data is copied code by code and gets fixed marks. Both fill routines finish by
 * computing maxRoot from the bins they have just written.
 */
#include "panels/base/histogram_bins.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kLn2 = 0.6931472f;
constexpr int kCodes = 256;

// Only counters below channelCount take part, so a folded second green cannot raise the maximum of
// a three-channel plot. Empty bins give 0, not the struct's initial 1.
float maxRootOf(const QVector<hist_t<4>>& bins, int channelCount) {
  float best = 0;
  const int channels = std::clamp(channelCount, 0, 4);
  for (const hist_t<4>& bin : bins)
    for (int c = 0; c < channels; ++c) best = std::max(best, std::sqrt(static_cast<float>(bin.c[c])));
  return best;
}

// The smallest power of two above `range`, from 4 up to 131072; 2 below 2.
int topOfRange(int range) {
  if (range < 2) return 2;
  int top = 4;
  // The top lies strictly above the range: 4000 gives 4096, but 4096 gives 8192. Fifteen doublings
  // of 4 end at 131072.
  for (int i = 0; i < 15 && top <= range; ++i) top *= 2;
  return top;
}
}  // namespace

float roundHalfAway(float x) { return x < 0 ? std::ceil(x - 0.5f) : std::floor(x + 0.5f); }

float locallog2(float x) { return x > 0 ? std::log(x) / kLn2 : -100.0f; }

void rebinRawHistogram(histogram_bins_t& out, const hist_t<4>* data, int channelCount, bool merge, int nominalRange,
                       int saturation, const int* levels, int binsPerStop) {
  // A saturation above three quarters of the nominal range sets the axis: with 16000, a saturation
  // of 15000 is used, while 10000 leaves 16000 in force.
  const int range = double(saturation) > 0.75 * double(nominalRange) ? saturation : nominalRange;
  const int top = topOfRange(range);
  out.stopCount = static_cast<int>(std::log(static_cast<float>(top)) / kLn2 + 1.0f);
  out.lastBin = out.stopCount * binsPerStop;
  out.bins = QVector<hist_t<4>>(out.lastBin + 1);
  const int eighth = top / 8;
  // The zero of the exposure scale is an eighth of the top, three stops below it. For top 16384
  // there are 15 stops, eighth is 2048 and the axis starts at -12; with 10 bins per stop, level
  // 2048 lands in bin 120 and 16384 in bin 150, the last one.
  const float floorStops = static_cast<float>(3 - out.stopCount);
  const int channels = std::clamp(channelCount, 0, 4);
  for (int i = 0; i < kCodes; ++i) {
    const unsigned level = static_cast<unsigned>(levels[i]);
    // Level 0 has no logarithm and is put one stop below level 1, which is exactly the start of
    // the axis.
    const float e = level > 0 ? locallog2(static_cast<float>(level) / static_cast<float>(eighth))
                              : -locallog2(static_cast<float>(eighth)) - 1.0f;
    if (e < floorStops) continue;
    const float position = (e - floorStops) * static_cast<float>(binsPerStop);
    // The negated test also catches infinity and NaN, whose cast to int would be undefined. Ending
    // the loop instead of skipping one code relies on the levels ascending.
    if (!(position < static_cast<float>(out.lastBin + 1))) break;  // past the axis, or infinite
    const int t = static_cast<int>(position);
    if (t > out.lastBin) break;
    hist_t<4>& bin = out.bins[t];
    const hist_t<4>& record = data[i];
    if (merge) {
      bin.c[0] += record.c[0];
      // The shift drops the half of an odd sum: 5 and 8 give 6.
      bin.c[1] += (record.c[1] + record.c[3]) >> 1;
      bin.c[2] += record.c[2];
    } else {
      for (int c = 0; c < channels; ++c) bin.c[c] += record.c[c];
    }
  }
  out.maxRoot = maxRootOf(out.bins, channelCount);
}

void copyRenderedHistogram(histogram_bins_t& out, const hist_t<4>* data, int channelCount) {
  out.lastBin = kCodes - 1;
  out.bins = QVector<hist_t<4>>(kCodes);
  const int channels = std::clamp(channelCount, 0, 4);
  for (int i = 0; i < kCodes; ++i)
    for (int c = 0; c < channels; ++c) out.bins[i].c[c] = data[i].c[c];
  out.maxRoot = maxRootOf(out.bins, channelCount);
}

QString underExposureLabel(float d) {
  // 2.9 becomes "UE3", 1.5 "UE+1.5" and -1.5 "UE-1.5".
  const bool whole = std::fabs(d - roundHalfAway(d)) < 0.16f;
  const QString sign = d > 0 && !whole ? QStringLiteral("+") : QString();
  return QStringLiteral("UE%1%2").arg(sign, QString::number(d, 'f', whole ? 0 : 1));
}

histogram_marks_t rawHistogramMarks(const histogram_plot_t& p, const text_width_fn& width) {
  histogram_marks_t marks;
  const float M = p.left, X = p.right, b = p.binWidth;
  const float stop = b * static_cast<float>(p.binsPerStop);
  const auto label = [&marks](float x, const QString& text) { marks.labels.append({static_cast<int>(x), text}); };
  // Marks are measured in stops leftwards from the right edge. The under-exposure mark goes first
  // because the others are tested against xUE and its text width uw; when it is off the plot, uw
  // stays 0 but xUE is still compared.
  const float xUE = X - stop * p.ueShift;
  const float xEV0 = X - stop * (p.evShift + 3.0f);
  int uw = 0;

  if (M <= xUE && xUE <= X) {
    const QString text = underExposureLabel(p.evShift + 3.0f - p.ueShift);
    const int w = width(text);
    label(xUE - static_cast<float>(w / 2), text);
    marks.lines.append(xUE);
    uw = w;
  }

  if (M <= xEV0 && xEV0 <= X) {
    const QString text = QStringLiteral("EV0");
    const int w = width(text);
    const float dist = std::fabs(xEV0 - xUE);
    // The line needs less room than its text: with widths 20 and 30, a distance of 12 draws the
    // line alone, and the label appears only above 25.
    if (dist > static_cast<float>(w / 2)) {
      marks.lines.append(xEV0);
      if (dist > static_cast<float>((w + uw) / 2)) label(xEV0 - static_cast<float>(w / 2), text);
    }
  }

  // A positive shift moves EV0 left and makes room for a third stop: at shift 1, EV0 is 4 stops
  // from the right edge and +3 is 1 stop from it.
  const int plus = p.evShift > 0 ? 3 : 2;
  const float xP = xEV0 + static_cast<float>(plus) * stop;
  if (M <= xP && xP <= X) {
    const QString text = QStringLiteral("+%1").arg(plus);
    const int w = width(text);
    const bool roomy = X - static_cast<float>((w + 2) / 2) >= xP;
    // Close to the right edge the label moves one pixel further left and its overlap test widens
    // by two.
    const int half = roomy ? w / 2 : (w + 2) / 2;
    const int overlap = roomy ? w : w + 2;
    const float dist = std::fabs(xP - xUE);
    if (dist > static_cast<float>(half)) {
      marks.lines.append(xP);
      if (dist > static_cast<float>((overlap + uw) / 2)) label(xP - static_cast<float>(half), text);
    }
  }

  // With 15 stops and a shift of 0.5 this is 11 - 1 = 10, so "-10" is marked 13.5 stops from the
  // right edge.
  const int minus = static_cast<int>(static_cast<float>(p.stopCount - 4) - std::ceil(p.evShift));
  if (minus >= 8) {
    const QString text = QStringLiteral("-%1").arg(minus);
    const int w = width(text);
    const float xM = xEV0 - static_cast<float>(minus) * stop;
    // Unlike the marks above, this line and its label are drawn together or not at all.
    if (xM > M && xM < xUE - b && std::fabs(xM - xUE) > static_cast<float>((w + uw) / 2)) {
      marks.lines.append(xM);
      label(xM - static_cast<float>(w / 2), text);
    }
  }
  return marks;
}

histogram_marks_t renderedHistogramMarks(float left, float right, const text_width_fn& width) {
  histogram_marks_t marks;
  const float x117 = left + (right - left) * 117.0f / 255.0f;
  marks.lines.append(x117);
  const QString mid = QStringLiteral("117");
  marks.labels.append({static_cast<int>(x117 - static_cast<float>(width(mid) / 2)), mid});
  const QString high = QStringLiteral("255");
  // The outer labels reach two pixels past the ends of the axis.
  marks.labels.append({static_cast<int>(right - static_cast<float>(width(high)) + 2.0f), high});
  marks.labels.append({static_cast<int>(left - 2.0f), QStringLiteral("0")});
  return marks;
}
