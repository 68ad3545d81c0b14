// Over- and under-exposure levels of the raw image and its automatic
// exposure: channel clipping limits from the histogram of codes built while
// slicing (or a camera table, or the settings), the estimate of the data
// maximum, the under-exposure threshold by ISO, the white point of the
// rendered histogram and the ISO limit of exposing to the right.
#include <algorithm>
#include <cmath>

#include "processing/exposure_levels.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

// Lies far above the 0..1 scale of the levels openedOELevels returns, so no scaled code reaches
// it.
constexpr float noOELimit = 100000.0f;
// Lies below every scaled code, so a channel with this level is never marked.
constexpr float noUEMark = -1.0f;

// A level truncated to an integer; out-of-range and not-a-number values
// give the nearest end of 0..65535 instead of an undefined conversion.
int truncLevel(float v) {
  if (!(v > 0.0f)) return 0;
  return v >= 65535.0f ? 65535 : static_cast<int>(v);
}

}  // namespace

// Walks each channel down from bin 8190 until more than `threshold` samples lie at or above a bin,
// and returns the highest of the three results. With a threshold of 100 and counts of 60 in bin
// 8190 and 50 in 8189, the sum 110 gives 8189. A channel that never passes the threshold counts as
// 32.
int hist2white(const level_histogram_t& hist, int threshold) {
  int white = 0;
  const int bins = hist.bins.size();
  for (int c = 0; c < 3; ++c) {
    int channelWhite = 32;
    qint64 above = 0;
    for (int b = std::min(8190, bins - 1); b >= 33; --b) {
      above += hist.bins[b].c[c];
      if (above > threshold) {
        channelWhite = b;
        break;
      }
    }
    white = std::max(white, channelWhite);
  }
  if (threshold == 0 && white < 8191) ++white;
  return white;
}

// Sets the four clipping limits and may lower the white level. A camera table entry decides alone:
// keepMax, the histogram and the preferences are then ignored.
void KMO_RawProcessor::calcOELevels(bool keepMax, const oedata_item_t* item, quint32 black) {
  oeLimits.resize(4);
  if (item) {
    const qint32 smallest = *std::min_element(item->levels, item->levels + 4);
    // The subtraction is done in 64 bits, so a black above the smallest level gives a negative
    // number and does not wrap.
    procData.whiteLevel = static_cast<float>(static_cast<qint64>(smallest) - static_cast<qint64>(black));
    for (int k = 0; k < 4; ++k) oeLimits[k] = static_cast<qint32>(item->levels[k]);
    return;
  }
  const int colours = std::clamp(identity.colors, 0, 4);
  const int method = kmo_prefInt(prefs, pref_key::OEDetectionMethod);
  int lim[4], strong[4], top[4] = {};
  std::fill(lim, lim + 4, 65535);
  std::fill(strong, strong + 4, 65535);
  const float dataMax = procData.whiteLevel;
  // The default limit is one above the data maximum: a white level of 16383 gives 16384.
  const int L = std::clamp(truncLevel(dataMax) + 1, 1, 65535);
  const QVector<hist_t<4>>& bins = images[0].histogram.bins;
  const auto count = [&](int channel, int bin) -> qint64 {
    return bin >= 0 && bin < bins.size() ? bins[bin].c[channel] : 0;
  };
  for (int i = 0; i < colours; ++i) {
    lim[i] = L;
    for (int b = 255; b >= 0; --b)
      if (count(i, b) > 0) {
        // Method 1 starts two codes above the highest filled one, then steps down over the empty
        // codes. With 200 as the highest, it starts at 202 and stops at 200.
        top[i] = method == 1 ? std::clamp(b + 2, 1, 255) : b;
        break;
      }
  }

  const int manualLimit = kmo_prefInt(prefs, pref_key::OEManualLimit);
  if (method == 1) {
    bool found = false;
    for (int i = 0; i < colours && !found; ++i) {
      int b = top[i];
      while (b > 0 && b > top[i] - 5 && count(i, b) == 0) --b;
      // A clipping peak needs over 100 samples and at least 51 more than the code below. The first
      // channel showing one ends the search; the others keep the default limit.
      if (count(i, b) > 100 && count(i, b) > count(i, b - 1) + 50) {
        lim[i] = strong[i] = valueOfCode[b];
        found = true;
      }
    }
  } else if (method == 2 && manualLimit > 100) {
    for (int i = 0; i < colours; ++i) lim[i] = strong[i] = std::clamp(manualLimit, 0, 999999);
  } else {
    for (int i = 0; i < colours; ++i)
      for (int l = top[i]; l > 37 && l > top[i] - 5; --l) {
        // Looks for a sharp step among the top five codes: 400 samples over a neighbour's 100
        // pass, 300 do not. Only a peak above 500 may also affect the white level, through
        // `strong`.
        const qint64 F = count(i, l);
        if (F > 50 && F > 3 * count(i, l - 1)) {
          lim[i] = valueOfCode[l];
          if (F > 500) strong[i] = valueOfCode[l];
          break;
        }
      }
  }

  int d = 65535;
  for (int i = 0; i < colours; ++i) d = std::min(d, strong[i]);
  // A peak far below the data maximum is not taken as clipping. With a maximum of 16000 the bound
  // is about 11347: a peak at 10000 resets all limits to 16000, while one at 15000 lowers the
  // white level to 15000 unless keepMax is set.
  if (static_cast<double>(dataMax) / 1.41 > d) {
    std::fill(lim, lim + 4, truncLevel(dataMax));
  } else if (dataMax > static_cast<float>(d) && !keepMax) {
    procData.whiteLevel = static_cast<float>(d);
  }

  const unsigned* linear = colorData.linear_maximum;
  // The decoder's linearity limit counts only if it is plausible: with black 512 and white level
  // 15000 it must exceed 5512. The white level used here may just have been lowered above.
  if (kmo_prefInt(prefs, pref_key::OEUseLinearityLimit) > 0 && linear[0] != 0 &&
      static_cast<double>(linear[0]) > static_cast<double>(black) + procData.whiteLevel / 3.0) {
    for (int k = 0; k < 4; ++k) oeLimits[k] = static_cast<qint32>(linear[k]) - static_cast<qint32>(black);
  } else {
    for (int k = 0; k < 4; ++k) oeLimits[k] = lim[k];
  }
}

// Estimates the data maximum as the value of the highest code with more than a small share of a
// channel's samples at or above it: 1/10000 for one colour, 1/50000 for several. With 1000000
// samples in a channel, the 21st from the top decides. Returns 1 when there is no usable
// histogram.
float KMO_RawProcessor::histogram2max() const {
  const int colours = std::clamp(identity.colors, 0, 4);
  const QVector<hist_t<4>>& bins = images[0].histogram.bins;
  if (colours == 0 || bins.size() < 256) return 1.0f;
  qint64 total[4] = {};
  for (int c = 0; c < colours; ++c)
    for (int b = 0; b < 256; ++b) total[c] += bins[b].c[c];
  if (colours == 1) {
    qint64 acc = 0;
    for (int b = 255; b >= 0; --b) {
      acc += bins[b].c[0];
      if (acc > total[0] / 10000) return static_cast<float>(valueOfCode[b]);
    }
    return 1.0f;
  }
  const bool spike = kmo_prefInt(prefs, pref_key::OEDetectionMethod) == 1;
  qint64 acc[4] = {};
  for (int b = 255; b >= 0; --b)
    for (int c = 0; c < colours; ++c) {
      acc[c] += bins[b].c[c];
      if (acc[c] > total[c] / 50000) {
        // Uses the same two-code margin as method 1 in calcOELevels, held at 255 so the table
        // index stays in range.
        if (spike) return static_cast<float>(valueOfCode[b < 254 ? b + 2 : 255]);
        return static_cast<float>(valueOfCode[b]);
      }
    }
  return 1.0f;
}

float KMO_RawProcessor::getFullBLE() const {
  if (kmo_prefInt(prefs, pref_key::UseAdobeBLE) <= 0) return 0.0f;
  if (kmo_prefInt(prefs, pref_key::AdobeBLEOverride) > 0)
    return kmo_prefFloat(prefs, pref_key::AdobeBLEOverrideValue13);
  // An unset baseline exposure falls back to 0.7 stops.
  return baselineExposure > BLE_notset ? baselineExposure + 0.05f : 0.7f;
}

std::array<float, 4> KMO_RawProcessor::openedOELevels(bool withExposure) const {
  std::array<float, 4> out = {noOELimit, noOELimit, noOELimit, noOELimit};
  if (!images[0].holdsData()) return out;
  float c = 0;
  if (withExposure) {
    if (exposureCorrection)
      c = manualExposure < -12 ? exposureShift : manualExposure;
    else if (useBaselineExposure)
      c = getFullBLE();
  }
  // A positive exposure brightens the picture, so the limit drops in unexposed data: at +1 stop,
  // 16000 becomes 8000. A negative exposure leaves it unchanged.
  const float divisor = c > 0 ? std::pow(2.0f, c) : 1.0f;
  float A[4] = {noOELimit, noOELimit, noOELimit, noOELimit};
  for (int i = 0; i < std::min(oeLimits.size(), 4); ++i) {
    const quint16 index =
        static_cast<quint16>(static_cast<qint64>(static_cast<float>(oeLimits[i]) / divisor));
    A[i] = static_cast<float>(codeOfValue[index] - 1) / 255.0f;
  }
  const quint32 filters = identity.filters;
  // Single-colour images carry their level in the last three places and nothing in the first,
  // unlike the colour layouts below.
  if (identity.colors == 1) return {noOELimit, A[0], A[0], A[0]};
  if ((filters != 0 && filters != 9) || identity.colors == 4) return {A[0], A[1], A[2], A[3]};
  return {A[0], A[1], A[2], noOELimit};
}

float KMO_RawProcessor::getUEShift3() const {
  if (!images[0].holdsData()) return -1.0f;
  if (kmo_prefInt(prefs, pref_key::dynamicUECalc) <= 0) return kmo_prefFloat(prefs, pref_key::UELevel);
  const float L200 = kmo_prefFloat(prefs, pref_key::UELevel200),
              L1600 = kmo_prefFloat(prefs, pref_key::UELevel1600);
  const float LH = kmo_prefFloat(prefs, pref_key::UELevelHigh);
  const float iso = static_cast<float>(isoSpeed);
  if (iso < 6) return L200;
  if (iso > 1600) return std::max({0.0f, LH, L1600 - std::log2(iso / 1600.0f)});
  // Interpolates in stops between the two preferences: ISO 200 is three stops below 1600 and gives
  // exactly L200, and ISO 1600 gives L1600.
  const float v = L1600 - ((L200 - L1600) / 3.0f) * std::log2(iso / 1600.0f);
  const qint64 range = static_cast<qint64>(colorData.maximum) - static_cast<qint64>(colorData.black);
  const float rangeEv = range > 0 ? std::log2(static_cast<float>(range)) : 0.0f;
  // The shift cannot exceed the data range in stops, so range / 2^shift in getUELevel3 does not
  // fall below 1 for a valid range.
  return std::min(v, rangeEv);
}

float KMO_RawProcessor::getUELevel3() const {
  const float s = getUEShift3();
  if (!(s > 0)) return 1.0f;
  const unsigned range = colorData.maximum - colorData.black;
  return static_cast<float>(range) / std::pow(2.0f, s);
}

std::array<float, 4> KMO_RawProcessor::openedUELevels() const {
  if (!images[0].holdsData()) return {noUEMark, noUEMark, noUEMark, noUEMark};
  const float s = getUEShift3();
  const unsigned range = colorData.maximum - colorData.black;
  const quint16 index =
      s > 0 ? static_cast<quint16>(static_cast<qint64>(static_cast<float>(range) / std::pow(2.0f, s))) : 1;
  const float level = static_cast<float>(codeOfValue[index]) / 255.0f;
  if (identity.colors < 2) return {noUEMark, noUEMark, level, noUEMark};
  const bool linearOrXTrans = identity.filters == 0 || identity.filters == 9;
  if (linearOrXTrans && identity.colors != 4) return {level, level, level, noUEMark};
  return {level, level, level, level};
}

int KMO_RawProcessor::calcMax() {
  if (!images[0].sliced.hasSlicedData()) return 1;
  level_histogram_t hist;
  const uint n = calcHistSliced(hist);
  // The preference is a percentage of the counted samples: 0.1 with 1000000 samples allows 1000
  // above white.
  const int threshold = static_cast<int>(
      std::trunc(kmo_prefFloat(prefs, pref_key::AutoExposureSensitivity) / 100.0f * static_cast<float>(n)));
  return hist2white(hist, threshold);
}

float KMO_RawProcessor::limitETTRExposure(float shift) const {
  if (!(shift > 0)) return shift;
  switch (kmo_prefInt(prefs, pref_key::ETTRLimitMode)) {
    case 1:
      return std::min(shift, kmo_prefFloat(prefs, pref_key::AutoExposureMaxShift));
    case 2: {
      const int iso = isoSpeed, m = aeMaxIso;
      // Without a usable ISO or limit the shift passes unchanged. Otherwise the room is the
      // distance in stops: ISO 400 with a limit of 3200 allows 3, and an ISO at or above the limit
      // allows none.
      if (iso > 0 && iso != 65535 && m > 0)
        return iso < m ? std::min(shift, std::log2(static_cast<float>(m) / static_cast<float>(iso))) : 0.0f;
      return shift;
    }
    default:
      return shift;
  }
}
