/*
 * Turns raw exposure levels into histogram codes through the code table, then sums the histogram
 * per channel against those codes. For a merged image the second green first borrows the first
 * green's codes, is counted in slot 3 and is then added to slot 1, so these steps must keep their
 * order. The text and column helpers are independent of the counting and only serve the table's
 * layout.
 */
#include "panels/base/exposure_stats.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxLevel = 65535;

// Levels outside the table read its first or last entry.
int codeAt(const qint32* table, qint64 level) { return table[std::clamp<qint64>(level, 0, kMaxLevel)]; }
}  // namespace

exposure_counts_t countExposure(const exposure_input_t& in) {
  exposure_counts_t out;
  out.channelCount = in.channels;
  out.letters = in.letters.left(4);
  const float gain = std::pow(2.0f, in.evShift);
  const int sat = static_cast<int>(in.saturation);
  out.oeCodes = QVector<int>(4, sat);
  out.oeShiftedCodes = QVector<int>(4, sat);
  out.ueCodes = QVector<int>(4, 0);
  // A shift of +1 gives divisor 2, so level 12000 is looked up as 6000; a negative shift leaves
  // the divisor at 1 and both over-exposure codes equal.
  const float divisor = std::max(1.0f, gain);
  const int limited = std::min({int(in.oeLevels.size()), in.channels, 4});
  for (int i = 0; i < limited; ++i) {
    const int level = std::min(in.oeLevels[i], sat);
    out.ueCodes[i] = codeAt(in.codeTable, in.ueLevel);
    out.oeCodes[i] = codeAt(in.codeTable, level);
    out.oeShiftedCodes[i] = codeAt(in.codeTable, static_cast<qint64>(static_cast<float>(level) / divisor));
  }

  out.ueCounts = out.oeCounts = out.oeCorrCounts = out.totalCounts = QVector<int>(4, 0);
  // An unknown nominal range of -1 loses to saturation + 1, so the loop below still gets a usable
  // last code.
  const int topCode = codeAt(in.codeTable, std::max<qint64>(in.nominalRange, static_cast<qint64>(in.saturation + 1.0f)));
  const bool merged = in.channels == 3 && in.letters.startsWith(QLatin1String("RGB")) && in.bayer;
  if (merged) {
    out.ueCodes[3] = out.ueCodes[1];
    out.oeCodes[3] = out.oeCodes[1];
    out.oeShiftedCodes[3] = out.oeShiftedCodes[1];
  }
  // Bayer data is counted in four slots even when it has three channels, which is how the second
  // green is reached; oeLevels must then hold four entries too.
  const int counted = std::min({int(in.oeLevels.size()), in.bayer ? 4 : in.channels, 4});
  for (int j = 0; j < counted; ++j)
    for (int k = 0; k <= std::min(topCode, 255); ++k) {
      const int n = static_cast<int>(in.histogram[k].c[j]);
      if (k < out.ueCodes[j]) out.ueCounts[j] += n;
      out.totalCounts[j] += n;
      if (k >= out.oeCodes[j]) out.oeCounts[j] += n;
      if (k >= out.oeShiftedCodes[j]) out.oeCorrCounts[j] += n;
    }
  if (merged) {
    out.ueCounts[1] += out.ueCounts[3];
    out.oeCounts[1] += out.oeCounts[3];
    out.oeCorrCounts[1] += out.oeCorrCounts[3];
    out.totalCounts[1] += out.totalCounts[3];
  }
  return out;
}

QString statsCountText(float x) {
  // The limits are exclusive: 1000 stays "1000", 1500 becomes "1.5k", 12345 "12k" and 2500000
  // "2.5m".
  if (x > 10000000.0f) return QStringLiteral("%1m").arg(double(x / 1000000.0f), 0, 'f', 0);
  if (x > 1000000.0f) return QStringLiteral("%1m").arg(double(x / 1000000.0f), 0, 'f', 1);
  if (x > 10000.0f) return QStringLiteral("%1k").arg(double(x / 1000.0f), 0, 'f', 0);
  if (x > 1000.0f) return QStringLiteral("%1k").arg(double(x / 1000.0f), 0, 'f', 1);
  return QStringLiteral("%1").arg(double(x), 0, 'f', 0);
}

QString statsPercentText(int precision, float x) {
  const float a = std::fabs(x);
  // With precision 1, 12.34 shows as 12.3%, 1.234 as 1.23% and 0.1234 as 0.123%.
  int decimals = precision + 2;
  if (a >= 10.0f)
    decimals = precision;
  else if (a >= 1.0f)
    decimals = precision + 1;
  else if ((precision == 0 && a < 0.01f) || (precision != 0 && a < 0.001f))
    decimals = 0;
  return QStringLiteral("%1%").arg(double(x), 0, 'f', decimals);
}

int statsExtraColumns(int columns, bool showCounts, int charWidth, int viewWidth) {
  const int W = (charWidth + 1) * (showCounts ? 11 : 8);
  if (viewWidth < W * columns) return 0;
  const int e = (viewWidth - W * columns) / (W + 1);
  // From three spare columns on, a third is given up: charWidth 7 without counts makes W 64, so 3
  // columns in 400 pixels leave 208 / 65 = 3, and 2 are returned.
  return e < 3 ? e : 2 * e / 3;
}
