#pragma once
// The decisions of the display controls that need no window: focus-peaking
// steps, the on-screen sharpening cycle, boost indicators, channel steps,
// overlay grids, exposure steps, contrast rows and the white-balance texts.
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace display_rules {

// ---- Focus peaking: 0 off, 2 contrast edges, 4 fine details, 8 both ----
enum class FocusRule { Edge, Detail, Cycle };
// The display after one request of `rule` from display `d`; `allowed` is a
// bit mask of the offered displays 2, 4 and 8.
int nextFocusPeaking(int d, int allowed, FocusRule rule);

// ---- On-screen sharpening: -1 off, 0 first setting, 1 second setting ----
int minUSMState(int enable, int mode);
int maxUSMState(int enable, int secondEnable);
// The requested state: `state` itself, or the next one of the cycle when
// `state` is -2 or less.
int requestedUSMState(int current, int state, int lo, int hi, int top);
// What a scene whose last setting is `top` shows for a requested state.
int sceneUSMState(int requested, int top);

// ---- Boost: > 0 shadow boost, < 0 highlight inspection, -100 linear ----
struct boost_indicators_t {
  bool shadows, highlights, linear;
};
boost_indicators_t boostIndicators(float boost);

// ---- Channels: 0 full colour, 1 red, 2 green, 4 blue, 7 black and white ----
// The channel actions in the order the rotations use.
extern const char* const channelActions[5];
extern const int channelMasks[5];
// The channel of the first checked action (black and white first), else 0.
int channelOfChecked(const std::array<bool, 5>& checked);
// The position the colour rotation goes to from the first checked one.
int nextRGBPosition(const std::array<bool, 5>& checked);

// ---- Overlay grids ----
// The grid shown for a requested index: -1 for none.
int overlayShown(int index, int offeredMask);
struct overlay_params_t {
  int index;
  unsigned flag;
  int divX, divY;
};
// The scene parameters of a shown grid; `custom` is "OverlayGridCustom%1"
// of that row (read only for custom rows).
overlay_params_t overlayParams(int shown, int custom);
// The index "TurnOverlay" goes to from the current one: the next offered
// grid, or -2 (none) past the last.
int nextOverlay(int current, int offeredMask);

// ---- Exposure ----
// The new manual correction one step up or down from `current`, on the grid
// of `small` steps counted from `base`; nothing when it would not move the
// value by more than 0.01 EV or would go below -12 EV.
std::optional<float> exposureStep(float current, float base, float small, float step, bool up, float minShift,
                                  float maxShift);
// The value shown for a correction: "%1 EV" with two decimals.
QString exposureText(float correction, float base);

// ---- Contrast: rows 4 to 20 of the tone-curve table ----
int contrastRow(int current, int delta);
// The row the reset goes to for "defaultsContrast".
int defaultContrastRow(int preference);

// ---- White balance ----
// The multipliers divided by the smallest; empty without raw data or for a
// colour count other than 3 and 4.
QVector<float> normalizedWbCoeffs(const std::array<float, 4>& m, int colours, bool rawPresent);
// A multiplier as an offset in EV: "?", "0", or a signed value.
QString wbMultiplierEVText(float multiplier);
// Multipliers joined by single spaces, as values or as EV offsets.
QString wbMultipliersText(const QVector<float>& m, int count, bool ev);
QString kelvinText(int temperature, int tint);
QString miredText(int temperature, int tint);
// The side of the square sampled for a custom white balance: 1 shifted by
// "WBSamplerSize", the shift kept to 0..kMaxWBSamplerShift.
constexpr int kMaxWBSamplerShift = 8;
int wbSampleSize(int preference);

}  // namespace display_rules
