/*
 * Decides the enabled states of the image controls from the index of the shown image, and holds
 * the fixed lists of what the grid turns off. Apart from focus peaking, the controls need index 0,
 * and linear mode, white balance and contrast add conditions of their own. Results are keyed by
 * action id, menu place or button text.
 */
#include "window/base/image_kind_controls.h"

namespace {

constexpr int kFocusPeakingMenu = 205;
constexpr int kExposureCorrectionMenu = 313;

void setAll(QMap<QString, bool>& map, std::initializer_list<const char*> ids, bool on) {
  for (const char* id : ids) map.insert(QString::fromLatin1(id), on);
}

}  // namespace

kmo_image_kind_controls_t kmo_imageKindControls(const kmo_image_kind_inputs_t& in) {
  kmo_image_kind_controls_t out;
  const bool raw = in.shownIndex == 0;
  setAll(out.actions, {"FocusPeakEdge", "FocusPeakDetails", "FocusPeak"}, true);
  out.submenus.insert(kFocusPeakingMenu, true);
  setAll(out.buttons, {"D", "E"}, true);

  setAll(out.actions, {"OverExposure", "UnderExposure", "BoostShadows", "BoostHighlights"}, raw);
  setAll(out.buttons, {"OE", "UE", "S", "H"}, raw);
  // On raw data a toneCurveType of 4 turns the button and the action on, and 3 turns both off.
  const bool linear = raw && in.toneCurveType >= 4;
  out.buttons.insert(QStringLiteral("L"), linear);
  // The linear display is switched only for raw data; otherwise it keeps
  // its state.
  if (raw) out.actions.insert(QStringLiteral("LinearModeDisplay"), linear);
  setAll(out.actions, {"ExposureCorrection", "ExposureCorrectionAuto", "defaultRendering"}, raw);
  out.submenus.insert(kExposureCorrectionMenu, raw);
  out.exposureButtons = raw;
  out.exposureOnChecked = raw && in.exposureCorrectionOn;
  // The actions and the button below share one limit, since >= 2 and > 1 agree for integers;
  // single-colour raw data gets neither.
  setAll(out.actions, {"WhiteBalance", "WBDialog"}, raw && in.colours >= 2);
  out.buttons.insert(QStringLiteral("WB"), raw && in.colours > 1);
  out.contrast = raw && !in.boostHighlightsChecked && in.anyImagePresent && !in.dngFromRgb;
  return out;
}

const QStringList& kmo_gridDisabledActions() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const QStringList ids = {
      "OverExposure",     "UnderExposure", "BoostShadows",     "BoostHighlights", "ExposureCorrection",
      "ExposureCorrectionAuto", "defaultRendering", "FocusPeakEdge", "FocusPeakDetails", "FocusPeak",
      "WhiteBalance",     "WBDialog"};
  return ids;
}

const QList<int>& kmo_gridDisabledSubmenus() {
  static const QList<int> places = {kExposureCorrectionMenu, kFocusPeakingMenu};
  return places;
}

const QStringList& kmo_gridDisabledButtons() {
  static const QStringList buttons = {"OE", "UE", "S", "H", "L", "D", "E", "WB"};
  return buttons;
}

const QStringList& kmo_rotationActions() {
  static const QStringList ids = {"Rotate_90_CCW", "Rotate_90_CW", "Rotate_180", "FlipHorizontal", "FlipVertical"};
  return ids;
}

kmo_usm_state_t kmo_usmState(bool sharpenerReady, QSize viewPixels, int largestSide, bool imageReady,
                             int currentImageIndex, int sharpenRawOnly) {
  kmo_usm_state_t state;
  // Each side is tested alone and may equal the limit: a 4000 x 3000 view fits a largestSide of
  // 4000.
  state.possible = sharpenerReady && viewPixels.width() <= largestSide && viewPixels.height() <= largestSide;
  // An index of -1 counts as other than raw data here, so it blocks sharpening when imageReady is
  // set and sharpenRawOnly is above 0.
  state.allowed = !(imageReady && currentImageIndex != 0 && sharpenRawOnly > 0);
  return state;
}
