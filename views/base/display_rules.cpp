/*
 * Works out the next state or the shown text of each display control from plain numbers, so that
 * the control code reads its inputs, asks here and applies the answer. Nothing is kept between
 * calls; the callers pass the current state and the preference values each time. The overlay
 * functions chain: the index from nextOverlay goes through overlayShown, which turns its -2 into
 * -1, and then to overlayParams.
 */
#include "views/base/display_rules.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "vocab/kmo_prefs.h"

namespace display_rules {

namespace {
bool has(int allowed, int bit) { return (allowed & bit) != 0; }

// The first display of `choices` that `allowed` offers, else `otherwise`.
int firstAllowed(int allowed, std::initializer_list<int> choices, int otherwise) {
  // The order of `choices` is the order of preference, so a caller lists the display it wants most
  // first.
  for (int c : choices)
    if (has(allowed, c)) return c;
  return otherwise;
}
}  // namespace

// Display 8 holds both components, so taking one away leaves the other if it is offered. With
// `allowed` 10 the cycle runs 0, 2, 8, 0, and Edge takes 8 to 0 because 4 is not offered.
int nextFocusPeaking(int d, int allowed, FocusRule rule) {
  switch (rule) {
    case FocusRule::Edge:
      // The edge control adds or removes the edge component.
      switch (d) {
        case 0: return firstAllowed(allowed, {2, 8}, d);
        case 2: return 0;
        case 4: return firstAllowed(allowed, {8, 2}, d);
        case 8: return firstAllowed(allowed, {4}, 0);
        default: return d;
      }
    case FocusRule::Detail:
      switch (d) {
        case 0: return firstAllowed(allowed, {4, 8}, d);
        case 2: return firstAllowed(allowed, {8, 4}, d);
        case 4: return 0;
        case 8: return firstAllowed(allowed, {2}, 0);
        default: return d;
      }
    case FocusRule::Cycle:
      switch (d) {
        case 0: return firstAllowed(allowed, {2, 4, 8}, 0);
        case 2: return firstAllowed(allowed, {4, 8}, 0);
        case 4: return firstAllowed(allowed, {8}, 0);
        default: return 0;
      }
  }
  return d;
}

// The lower end is 0 when both preferences are on, so the cycle then never passes through off.
int minUSMState(int enable, int mode) { return enable <= 0 || mode <= 0 ? -1 : 0; }

int maxUSMState(int enable, int secondEnable) {
  if (enable <= 0) return -1;
  return secondEnable > 0 ? 1 : 0;
}

// The cycle also stops at `top`: with lo -1 and hi 1 it runs -1, 0, 1, -1 for top 1, but -1, 0, -1
// for top 0.
int requestedUSMState(int current, int state, int lo, int hi, int top) {
  if (state > -2) return state;
  return current < std::min(hi, top) ? current + 1 : lo;
}

int sceneUSMState(int requested, int top) {
  const int s = std::min(requested, top);
  return s <= -2 ? -1 : s;
}

boost_indicators_t boostIndicators(float b) {
  return {b > 0.01f, b > -100.0f && b < -0.01f, b < -99.01f};
}

const char* const channelActions[5] = {"Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel",
                                       "Show_BW"};
const int channelMasks[5] = {0, 1, 2, 4, 7};

int channelOfChecked(const std::array<bool, 5>& checked) {
  if (checked[4]) return 7;
  for (int i = 0; i < 4; ++i)
    if (checked[i]) return channelMasks[i];
  return 0;
}

// Blue, black and white, and no tick at all (where find ends at 5) go back to position 0.
int nextRGBPosition(const std::array<bool, 5>& checked) {
  const auto first = std::find(checked.begin(), checked.end(), true);
  const int j = static_cast<int>(first - checked.begin());
  return j <= 2 ? j + 1 : 0;
}

// The negative test must come before the shift, as a negative shift count is undefined. An index
// past the table counts as its last row.
int overlayShown(int index, int offeredMask) {
  const int i = std::min(index, KMO_Prefs::overlay_table_size - 1);
  if (i < 0) return -1;
  return (offeredMask >> i) & 1 ? i : -1;
}

// A custom row packs its divisions into two bytes, divX in the low one: 1027 gives divX 3 and divY
// 4.
overlay_params_t overlayParams(int shown, int custom) {
  if (shown < 0 || shown >= KMO_Prefs::overlay_table_size) return {-1, 0, 1, 1};
  const KMO_Prefs::overlay_item_t& row = KMO_Prefs::overlay_table[shown];
  if (row.flags & 2) return {shown, 0, custom & 255, (custom >> 8) & 255};
  return {shown, static_cast<unsigned>(row.flags & 1), row.divisions, row.divisions};
}

int nextOverlay(int current, int offeredMask) {
  const int last = KMO_Prefs::overlay_table_size - 1;
  for (int i = std::clamp(current, -1, last) + 1; i <= last; ++i)
    if ((offeredMask >> i) & 1) return i;
  return -2;
}

std::optional<float> exposureStep(float current, float base, float small, float step, bool up, float minShift,
                                  float maxShift) {
  if (small <= 0) return std::nullopt;
  const float q = up ? std::min(maxShift, current + step - base) / small
                     : std::max(minShift, current - step - base) / small;
  const float n = std::floor(q + 0.5f);
  const float value = base + small * n;
  const bool moves = up ? value > current + 0.01f : value < current - 0.01f;
  if (!moves || value < -12.0f) return std::nullopt;
  return value;
}

QString exposureText(float correction, float base) {
  return QStringLiteral("%1 EV").arg(QString::number(correction - base, 'f', 2));
}

int contrastRow(int current, int delta) { return std::max(std::min(current + delta, 20), 4); }

// Clamping before the addition keeps a huge preference from overflowing. 0 gives row 4, and 16 or
// more gives row 20.
int defaultContrastRow(int preference) {
  return std::max(std::min(std::clamp(preference, 0, 999999) + 4, 20), 4);
}

// With three colours a fourth multiplier below 0.001 is dropped and a larger one is kept: {3, 1.5,
// 2.25, 0} becomes {2, 1, 1.5}. A divisor below 0.001 is replaced by 1.
QVector<float> normalizedWbCoeffs(const std::array<float, 4>& m, int colours, bool rawPresent) {
  if (!rawPresent || (colours != 3 && colours != 4)) return {};
  if (colours == 3 && std::isnan(m[3])) return {};
  const int n = colours == 3 && m[3] < 0.001f ? 3 : 4;
  float d = *std::min_element(m.begin(), m.begin() + n);
  if (d < 0.001f) d = 1.0f;
  QVector<float> out;
  for (int i = 0; i < n; ++i) out << m[i] / d;
  return out;
}

// The sign is written apart from the size: 0.5 gives "-1.00" and 2 gives "+1.00".
QString wbMultiplierEVText(float x) {
  if (x < 0.001f) return QStringLiteral("?");
  if (x > 0.9999f && x < 1.001f) return QStringLiteral("0");
  return QString(x < 1 ? QLatin1Char('-') : QLatin1Char('+')) + QString::number(std::fabs(std::log2(x)), 'f', 2);
}

QString wbMultipliersText(const QVector<float>& m, int count, bool ev) {
  QStringList parts;
  for (int i = 0; i < std::min(m.size(), count); ++i)
    parts << (ev ? wbMultiplierEVText(m[i]) : QString::number(m[i], 'f', 2));
  return parts.join(QLatin1Char(' '));
}

QString kelvinText(int temperature, int tint) { return QStringLiteral("%1K/%2").arg(temperature).arg(tint); }

// Rounds to steps of 5: 5500 K is 181.8 mired, or 36.4 fives, and is shown as 180.
QString miredText(int temperature, int tint) {
  const int mired = temperature > 0 ? 5 * static_cast<int>(std::floor(1000000.0 / temperature / 5 + 0.5)) : 0;
  return QStringLiteral("%1mrD/%2").arg(mired).arg(tint);
}

int wbSampleSize(int preference) { return 1 << std::clamp(preference, 0, kMaxWBSamplerShift); }

}  // namespace display_rules
