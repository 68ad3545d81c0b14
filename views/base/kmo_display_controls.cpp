// Display modes: boost, highlight inspection and linear mode, on-screen
// sharpening, focus peaking, exposure marks, channels, overlay grids, the
// shown sub-image and the repaint after a panel change.
#include "views/base/kmo_display_controls.h"

#include <QStringList>
#include <algorithm>

#include "views/base/display_rules.h"
#include "views/base/picture_zoom_info.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

using namespace display_rules;

namespace {
// The first three actions exclude one another: the handlers below untick the other two when one
// takes effect. The exposure marks are independent of them and of each other.
const QString kBoostShadows = QStringLiteral("BoostShadows");
const QString kBoostHighlights = QStringLiteral("BoostHighlights");
const QString kLinear = QStringLiteral("LinearModeDisplay");
const QString kOverExposure = QStringLiteral("OverExposure");
const QString kUnderExposure = QStringLiteral("UnderExposure");

QString channelAction(int i) { return QString::fromLatin1(channelActions[i]); }
}  // namespace

KMO_DisplayControls::KMO_DisplayControls(const KMO_Prefs& prefs, const Ports& ports)
    : prefs_(prefs),
      actions_(ports.actions),
      bar_(ports.bar),
      scenes_(ports.scenes),
      processor_(ports.processor),
      panel_(ports.panel),
      window_(ports.window) {}

int KMO_DisplayControls::pref(const pref_key_t& key) const {
  return prefInt(prefs_, key);
}

int KMO_DisplayControls::prefClamped(const pref_key_t& key) const {
  // The leading :: reaches the free function. Without it the name would find this member, which
  // takes one argument, and the call would not compile.
  return ::prefClamped(prefs_, key);
}

float KMO_DisplayControls::prefFloat(const pref_key_t& key, float missing) const {
  return prefs_.floats.value(key, missing);
}

// An id the window does not have is passed over, so callers need no check of their own.
void KMO_DisplayControls::setActionCheckedIfChanged(const QString& id, bool checked) {
  if (actions_.exists(id) && actions_.checked(id) != checked) actions_.setChecked(id, checked);
}

// ---- Boost, highlight inspection, linear mode ----

void KMO_DisplayControls::redisplayBoost() {
  // Runs after setBoost, because setFPindicator reads the boost back from the processor. Without
  // an image only the indicators are renewed.
  if (processor_.holdsImage()) {
    processor_.reprocessFile();
    window_.displayImage(false);
    window_.forceImageRefresh(false);
  }
  setFPindicator();
}

// Contrast is enabled only when the boost comes on, since that is when the two modes that block it
// are unticked. Turning shadow boost off leaves the contrast controls as they were. A coefficient
// of 0.01 or less does not untick the other modes.
void KMO_DisplayControls::boostShadows() {
  const float v = actions_.checked(kBoostShadows) ? prefFloat(pref_key::BoostShadowsCoeff, 1.0f) : 0.0f;
  if (v > 0.01f) {
    setActionCheckedIfChanged(kBoostHighlights, false);
    setActionCheckedIfChanged(kLinear, false);
    enableContrast(!actions_.checked(kBoostHighlights) && !actions_.checked(kLinear));
  }
  processor_.setBoost(v);
  redisplayBoost();
}

// Highlight inspection shares the processor's one boost value with shadow boost and uses its
// negative side: a coefficient of 1.0 is sent as -1.0.
void KMO_DisplayControls::boostHighlights() {
  const float v =
      actions_.checked(kBoostHighlights) ? -prefFloat(pref_key::BoostHighlightsCoeff, 1.0f) : 0.0f;
  if (v < -0.01f) {
    setActionCheckedIfChanged(kBoostShadows, false);
    setActionCheckedIfChanged(kLinear, false);
  }
  processor_.setBoost(v);
  redisplayBoost();
  // Asked after the other modes were unticked, so the contrast controls follow the final state of
  // the ticks: they stay disabled while highlight inspection or linear mode is on.
  enableContrast(!actions_.checked(kBoostHighlights) && !actions_.checked(kLinear));
}

void KMO_DisplayControls::linearMode() {
  const bool on = actions_.checked(kLinear);
  if (on) {
    setActionCheckedIfChanged(kBoostShadows, false);
    setActionCheckedIfChanged(kBoostHighlights, false);
  }
  // -100 is the mark for linear mode rather than an amount. boostIndicators lights the linear
  // button alone for it, as its highlight range ends just above -100.
  processor_.setBoost(on ? -100.0f : 0.0f);
  redisplayBoost();
  enableContrast(!actions_.checked(kBoostHighlights) && !actions_.checked(kLinear));
}

// The buttons flip the action's tick first and then call the handler themselves, because
// setChecked does not run the action's slot and the handler takes its new state from the tick. The
// four button methods below work the same way.
void KMO_DisplayControls::boostShadowsButton() {
  setActionCheckedIfChanged(kBoostShadows, !actions_.checked(kBoostShadows));
  boostShadows();
}

void KMO_DisplayControls::boostHighlightsButton() {
  setActionCheckedIfChanged(kBoostHighlights, !actions_.checked(kBoostHighlights));
  boostHighlights();
}

void KMO_DisplayControls::linearModeButton() {
  setActionCheckedIfChanged(kLinear, !actions_.checked(kLinear));
  linearMode();
}

void KMO_DisplayControls::turnOEButton() {
  setActionCheckedIfChanged(kOverExposure, !actions_.checked(kOverExposure));
  turnOE();
}

void KMO_DisplayControls::turnUEButton() {
  setActionCheckedIfChanged(kUnderExposure, !actions_.checked(kUnderExposure));
  turnUE();
}

void KMO_DisplayControls::setFPindicator() {
  const int d = focusPeaking_;
  // The masks are 2 + 8 and 4 + 8, so display 8 lights both buttons, 2 only the edges and 4 only
  // the details.
  const bool edges = d & 10, details = d & 12;
  bar_.setChecked(KMO_BarControl::FocusEdges, edges);
  bar_.setChecked(KMO_BarControl::FocusDetails, details);
  if (actions_.exists(QStringLiteral("FocusPeakEdge"))) actions_.setChecked(QStringLiteral("FocusPeakEdge"), edges);
  if (actions_.exists(QStringLiteral("FocusPeakDetails")))
    actions_.setChecked(QStringLiteral("FocusPeakDetails"), details);
  // The boost buttons are set from the processor's value and not from the action ticks, so they
  // show what was really applied.
  const boost_indicators_t lit = boostIndicators(processor_.boost());
  bar_.setChecked(KMO_BarControl::ShadowBoost, lit.shadows);
  bar_.setChecked(KMO_BarControl::HighlightBoost, lit.highlights);
  bar_.setChecked(KMO_BarControl::LinearMode, lit.linear);
}

// ---- On-screen sharpening ----

int KMO_DisplayControls::minUSMState() const {
  // The namespace must be named here: inside the class a plain minUSMState means this member. The
  // same holds for maxUSMState.
  return display_rules::minUSMState(pref(pref_key::OnScreenUSMEnable), pref(pref_key::OnScreenUSMMode));
}

int KMO_DisplayControls::maxUSMState() const {
  return display_rules::maxUSMState(pref(pref_key::OnScreenUSMEnable), pref(pref_key::OnScreenUSM2Enable));
}

// The primary scene alone decides the next state; the secondary windows are then given the same
// request, each limited by its own last setting. For a request of 1, a window whose last setting
// is 0 shows 0. Passing -2 or less steps the cycle, any higher value is taken as it is.
void KMO_DisplayControls::turnUSMEX(int state) {
  if (!scenes_.hasPrimary()) return;
  const int top = scenes_.lastSharpeningSetting(-1);
  const int next = requestedUSMState(scenes_.sharpeningState(-1), state, minUSMState(), maxUSMState(), top);
  scenes_.setSharpeningState(-1, sceneUSMState(next, top));
  for (int w = 0; w < scenes_.shownSecondaryCount(); ++w) {
    // Read before the new state overwrites it, as it decides below whether the window is
    // repainted.
    const int previous = scenes_.sharpeningState(w);
    scenes_.setSharpeningState(w, sceneUSMState(next, scenes_.lastSharpeningSetting(w)));
    if (previous != next) scenes_.repaint(w);
  }
  // The style follows the requested state, not what the scene could take.
  bar_.setBold(KMO_BarControl::USM, next > 0);
  // Checked for both the first and the second setting, while bold marks the second alone.
  bar_.setChecked(KMO_BarControl::USM, next >= 0);
  if (actions_.exists(QStringLiteral("ScreenSharpening")))
    actions_.setChecked(QStringLiteral("ScreenSharpening"), next >= 0);
  if (processor_.holdsImage()) window_.updateAll();
}

// ---- Focus peaking ----

void KMO_DisplayControls::turnFP(const KMO_DisplaySender& sender) {
  const int allowed = prefClamped(pref_key::FPMode);
  // With no display offered the request is dropped, and focusPeaking_ keeps its value.
  if (allowed <= 0) return;
  // A sender that is neither the edge nor the detail control, from the bar or by action id, steps
  // through all offered displays.
  FocusRule rule = FocusRule::Cycle;
  if ((sender.fromBar && sender.bar == KMO_BarControl::FocusEdges) || sender.action == QLatin1String("FocusPeakEdge"))
    rule = FocusRule::Edge;
  else if ((sender.fromBar && sender.bar == KMO_BarControl::FocusDetails) ||
           sender.action == QLatin1String("FocusPeakDetails"))
    rule = FocusRule::Detail;
  focusPeaking_ = nextFocusPeaking(focusPeaking_, allowed, rule);
  setFP();
}

// Passes focusPeaking_ on to the shader, the scenes and the indicators. The preferences are read
// afresh on each call, so calling it without a step applies changed resampling or opacity
// settings.
void KMO_DisplayControls::setFP() {
  scenes_.selectShader(prefClamped(pref_key::ResampleMode), prefClamped(pref_key::DownsampleMode),
                       focusPeaking_, prefClamped(pref_key::FPMode));
  scenes_.setFocus(prefFloat(pref_key::FocusPeakOpacity, 1.0f), focusPeaking_);
  for (int w = 0; w < scenes_.shownSecondaryCount(); ++w) scenes_.repaint(w);
  if (processor_.holdsImage()) window_.updateAll();
  setFPindicator();
}

// ---- Exposure marks ----

std::array<float, 4> KMO_DisplayControls::currentOELevels() const {
  return processor_.openedOELevels(pref(pref_key::ExposureShiftsOE) > 0);
}

std::array<float, 4> KMO_DisplayControls::currentUELevels() const { return processor_.openedUELevels(); }

// Serves both kinds of marks and takes the wanted state from the action's tick, so the tick must
// be set before the call.
void KMO_DisplayControls::applyOE(bool over) {
  const QString& id = over ? kOverExposure : kUnderExposure;
  const KMO_BarControl button = over ? KMO_BarControl::OverExposure : KMO_BarControl::UnderExposure;
  // The primary scene's marks are turned off through their thresholds, four values of 100000 for
  // over-exposure or -1 for under-exposure.
  const float off = over ? 100000.0f : -1.0f;
  const bool on = actions_.checked(id);
  if (on) {
    // The thresholds are loaded only when sub-image 0, the raw one, is present. Without it the
    // button still shows the mode as on.
    if (processor_.imagePresent(0)) {
      const std::array<float, 4> levels = over ? currentOELevels() : currentUELevels();
      over ? scenes_.setActiveOE(levels) : scenes_.setActiveUE(levels);
    }
    bar_.setChecked(button, true);
    setActionCheckedIfChanged(id, true);
  } else {
    const std::array<float, 4> levels = {off, off, off, off};
    over ? scenes_.setActiveOE(levels) : scenes_.setActiveUE(levels);
    if (bar_.checked(button)) bar_.setChecked(button, false);
    setActionCheckedIfChanged(id, false);
  }
  // No repaint is asked for while a new file is being opened, though the thresholds and the button
  // are already set by then.
  if (processor_.holdsImage() && !window_.openingInProgress()) window_.updateAll();
  // Secondary windows are told only on or off; the threshold values go to the primary scene alone.
  for (int w = 0; w < scenes_.shownSecondaryCount(); ++w)
    over ? scenes_.showOESecondary(w, on) : scenes_.showUESecondary(w, on);
}

void KMO_DisplayControls::turnOE() { applyOE(true); }

void KMO_DisplayControls::turnUE() { applyOE(false); }

// ---- Channels ----

void KMO_DisplayControls::switchRGB() {
  // Derives the channel from the ticks and passes false, so that setChannelMask does not write the
  // same ticks back.
  std::array<bool, 5> checked{};
  for (int i = 0; i < 5; ++i) checked[i] = actions_.checked(channelAction(i));
  setChannelMask(channelOfChecked(checked), false);
}

// A channel button works as a toggle: pressing red while the red action is ticked ticks full
// colour instead. The previous tick is not cleared here, so this relies on the five actions being
// exclusive; if black and white stayed ticked, channelOfChecked would return it first.
void KMO_DisplayControls::switchRGBButtons(const KMO_DisplaySender& sender) {
  if (!sender.fromBar) return;
  static const struct {
    KMO_BarControl button;
    int action;
  } pairs[] = {{KMO_BarControl::ChannelR, 1},
               {KMO_BarControl::ChannelG, 2},
               {KMO_BarControl::ChannelB, 3},
               {KMO_BarControl::ChannelBW, 4}};
  for (const auto& p : pairs) {
    if (p.button != sender.bar) continue;
    const QString id = channelAction(p.action);
    actions_.setChecked(actions_.checked(id) ? channelAction(0) : id, true);
  }
  switchRGB();
}

void KMO_DisplayControls::switchBWRotate() {
  // Read before the loop, which overwrites this very tick. Black and white goes to full colour,
  // and any colour state goes to black and white.
  const bool toColour = actions_.checked(channelAction(4));
  for (int i = 0; i < 5; ++i) actions_.setChecked(channelAction(i), toColour ? i == 0 : i == 4);
  switchRGB();
}

void KMO_DisplayControls::switchRGBRotate() {
  std::array<bool, 5> checked{};
  for (int i = 0; i < 5; ++i) checked[i] = actions_.checked(channelAction(i));
  const int next = nextRGBPosition(checked);
  // Rewrites all five ticks so that just one is set when switchRGB reads them back.
  for (int i = 0; i < 5; ++i) actions_.setChecked(channelAction(i), i == next);
  switchRGB();
}

// Pass true for `setActions` when the mask does not come from the ticks, so that the actions are
// brought in line with it.
void KMO_DisplayControls::setChannelMask(int mask, bool setActions) {
  if (setActions)
    for (int i = 0; i < 5; ++i) actions_.setChecked(channelAction(i), mask == channelMasks[i]);
  setActionCheckedIfChanged(QStringLiteral("Show_BW_Rotate"), mask == 7);
  bar_.setChecked(KMO_BarControl::ChannelR, mask == 1);
  bar_.setChecked(KMO_BarControl::ChannelG, mask == 2);
  bar_.setChecked(KMO_BarControl::ChannelB, mask == 4);
  bar_.setChecked(KMO_BarControl::ChannelBW, mask == 7);
  // The buttons are set before this return on purpose: a click may have changed a button's own
  // state even though the channel stays the same. The secondary windows change only together with
  // the primary one.
  if (!scenes_.hasPrimary() || mask == scenes_.channel(-1)) return;
  scenes_.setChannelMask(-1, mask);
  window_.setHistogramChannel(mask);
  for (int w = 0; w < scenes_.shownSecondaryCount(); ++w) {
    scenes_.setChannelMask(w, mask);
    scenes_.repaint(w);
  }
  window_.updateAll();
}

// ---- Overlay grids ----

void KMO_DisplayControls::setOverlayGridByIndex(int index) {
  // A grid the preference mask does not offer becomes -1, which ticks "OverlayOff" and clears the
  // grid in the scene.
  const int shown = overlayShown(index, prefClamped(pref_key::OverlayGridBitMask));
  if (actions_.exists(QStringLiteral("OverlayOff"))) actions_.setChecked(QStringLiteral("OverlayOff"), shown == -1);
  for (int k = 0; k < KMO_Prefs::overlay_table_size; ++k) {
    const QString id = QStringLiteral("Overlay%1").arg(k);
    if (actions_.exists(id)) actions_.setChecked(id, k == shown);
  }
  // The custom setting is looked up only for a shown grid, because its key is numbered by the row
  // and -1 has none.
  const overlay_params_t p =
      overlayParams(shown, shown >= 0 ? prefClamped(pref_key::numbered::OverlayGridCustom(shown)) : 0);
  if (scenes_.hasPrimary()) scenes_.setOverlayParams(p.index, p.flag, p.divX, p.divY);
}

// Sends the scene's current index through the offered mask again, so a grid no longer offered is
// turned off and changed custom divisions take effect.
void KMO_DisplayControls::reapplyOverlayGrid() {
  setOverlayGridByIndex(scenes_.hasPrimary() ? scenes_.overlayIndex() : -1);
}

void KMO_DisplayControls::switchOverlayGrid(const KMO_DisplaySender& sender) {
  if (sender.action == QLatin1String("OverlayOff")) {
    setOverlayGridByIndex(-1);
    return;
  }
  for (int k = 0; k < KMO_Prefs::overlay_table_size; ++k) {
    if (sender.action == QStringLiteral("Overlay%1").arg(k) && actions_.enabled(sender.action)) {
      setOverlayGridByIndex(k);
      return;
    }
  }
  // Reached by a sender that names no enabled grid. Past the last offered grid the index is -2,
  // which setOverlayGridByIndex shows as off, so repeated calls go round through off.
  setOverlayGridByIndex(nextOverlay(scenes_.overlayIndex(), prefClamped(pref_key::OverlayGridBitMask)));
}

// ---- The shown sub-image ----

namespace {
// The sub-image a selector button asks for when it is checked and its
// image is there; -1 otherwise.
int buttonTarget(const KMO_DisplaySender& s, const KMO_ControlsProcessorPort& p) {
  // A button that was just unchecked asks for nothing, and rotateJPEG then moves on to the next
  // sub-image.
  if (!s.fromBar || !s.barChecked) return -1;
  const int t = s.bar == KMO_BarControl::ViewRaw        ? 0
                : s.bar == KMO_BarControl::ViewInternal ? 1
                : s.bar == KMO_BarControl::ViewExternal ? 2
                                                        : -1;
  return t >= 0 && p.imagePresent(t) ? t : -1;
}
}  // namespace

void KMO_DisplayControls::rotateJPEG(const KMO_DisplaySender& sender) {
  if (!processor_.holdsImage()) return;
  const int shown = window_.shownIndex();
  // Kept as a lambda because it runs a second time when unpacking fails. With nothing shown yet,
  // the search starts from the preferred sub-image.
  auto choose = [&] {
    const int t = buttonTarget(sender, processor_);
    if (t >= 0) return t;
    const int preferred = window_.preferredIndex();
    const int from = shown < 0 && preferred >= 0 ? preferred : shown;
    return processor_.getNextImageIndex(from, pref(pref_key::DisableIntJpegIfExtJpeg) > 0);
  };
  int t = choose();
  // An on-demand image must be unpacked before it becomes the shown index. A failure leads to one
  // new choice, which may be the image already shown.
  if (t >= 0 && processor_.onDemand(t) && !processor_.unpackOnDemandImage(t)) {
    window_.log(QStringLiteral("rotateJPEG: unpack on demand failed for image= %1 reselecting image to display").arg(t));
    t = choose();
    window_.log(QStringLiteral("rotateJPEG: reselected index = %1").arg(t));
  }
  // Nothing needs redrawing, but the selector buttons are set again because the click may have
  // changed them.
  if (t == shown) {
    window_.updateImageSelectionButtons();
    return;
  }
  pictureZoomInfo info;
  info.imageWidth = info.imageHeight = info.shownWidth = info.shownHeight = -1;
  info.zoom = -1;
  // Zoom and position are captured before setShownIndex, while the window still refers to the old
  // image.
  window_.fillPictureZoomInfo(info);
  // Dividing by the decode scale makes the remembered zoom independent of the size the image was
  // decoded at: a zoom of 1.0 at scale 0.5 is kept as 2.0. Indexes above 2 use a scale of 1.
  if (shown >= 0) window_.rememberZoom(shown, info.zoom / (shown > 2 ? 1.0f : processor_.decodeScale(shown)));
  window_.setShownIndex(t);
  const bool grid = window_.gridMode();
  // In grid mode the index changes without drawing a picture; only the controls and texts below
  // are renewed. Otherwise the image is displayed first, and the captured zoom is then applied to
  // it.
  if (!grid) {
    window_.displayImage(false);
    window_.enableCopySettingsButtons();
    window_.showAtZoom(info);
  }
  window_.updateSBzoomAndCursor();
  window_.updateStatusBarFilename();
  if (grid) {
    window_.setGridControls();
  } else {
    window_.setJPEGRAWActions();
    setWBSB(true);
  }
  window_.updateHistogram();
}

void KMO_DisplayControls::panelVisibilityChanged() {
  // There is no single picture to repaint during startup, without an image or in grid mode, so the
  // preference is not even read.
  if (!window_.startupFinished() || !processor_.holdsImage() || window_.gridMode()) return;
  window_.refreshAfterPanelChange(pref(pref_key::WindowRefreshMode));
}
