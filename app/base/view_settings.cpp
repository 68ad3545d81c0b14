/*
 * Replays stored view settings onto a target through its setters and handlers. applyViewSettings
 * goes through the map in a fixed order, and a key that is absent causes no call, so the target
 * keeps its own state for it. Tables pair the stored keys with actions and member functions, which
 * lets one loop serve several switches.
 */
#include "app/base/view_settings.h"

namespace {

// A stored switch: its key, the action it checks and the handler it runs.
// The three boost modes share one value: the first one stored on wins.
struct checked_mode_t {
  const char* key;
  const char* action;
  void (KMO_ViewSettingsTarget::*apply)();
};
// The order is the priority: restoreBoost stops at the first entry that is on.
const checked_mode_t kBoostModes[] = {
    {"BoostShadows", "BoostShadows", &KMO_ViewSettingsTarget::boostShadows},
    {"BoostHighlights", "BoostHighlights", &KMO_ViewSettingsTarget::boostHighlights},
    {"LinearMode", "LinearModeDisplay", &KMO_ViewSettingsTarget::linearMode},
};

// Switches restored as their action's checked state, then their handler.
const checked_mode_t kSwitches[] = {
    {"ExposureCorrection", "ExposureCorrection", &KMO_ViewSettingsTarget::turnExposureCorrection},
    {"OEShow", "OverExposure", &KMO_ViewSettingsTarget::turnOE},
    {"UEShow", "UnderExposure", &KMO_ViewSettingsTarget::turnUE},
};

// Sharpening states below this are not states ("next state" requests).
constexpr int kSharpeningOff = -1;

QString key(const char* name) { return QString::fromLatin1(name); }

void restoreBoost(const QVariantMap& stored, KMO_ViewSettingsTarget& target) {
  bool anyStored = false;
  for (const checked_mode_t& mode : kBoostModes) anyStored = anyStored || stored.contains(key(mode.key));
  if (!anyStored) return;
  for (const checked_mode_t& mode : kBoostModes) {
    // A missing key reads as off. With shadows off and both highlights and linear mode on, only
    // highlights are applied.
    if (!stored.value(key(mode.key), false).toBool()) continue;
    // The action is checked before the handler runs, because the handler gets no argument that
    // tells it the state.
    target.setActionChecked(key(mode.action), true);
    (target.*mode.apply)();
    return;
  }
}

}  // namespace

// Lists each key that applyViewSettings reads, the table entries included; a key added there
// belongs here too.
const char* const viewSettingsKeys[] = {"ChannelMask",        "FocusPeakMode", "OverlayGrid",    "BoostShadows",
                                        "BoostHighlights",    "LinearMode",    "ScreenSharpening2",
                                        "ExposureCorrection", "OEShow",        "UEShow",         "GridRawRead"};
const int viewSettingsKeyCount = int(sizeof(viewSettingsKeys) / sizeof(viewSettingsKeys[0]));

void applyViewSettings(const QVariantMap& stored, KMO_ViewSettingsTarget& target) {
  if (stored.contains(key("ChannelMask"))) target.setChannelMask(stored.value(key("ChannelMask")).toInt());
  if (stored.contains(key("FocusPeakMode"))) target.setFocusPeakMode(stored.value(key("FocusPeakMode")).toInt());
  if (stored.contains(key("OverlayGrid"))) target.setOverlayGridByIndex(stored.value(key("OverlayGrid")).toInt());
  restoreBoost(stored, target);
  if (stored.contains(key("ScreenSharpening2"))) {
    const int state = stored.value(key("ScreenSharpening2")).toInt();
    // A state of -1 unchecks the action and is still passed on, 0 and above check it, and -2 or
    // less changes nothing.
    if (state >= kSharpeningOff) {
      target.setActionChecked(key("ScreenSharpening"), state >= 0);
      target.turnUSMEX(state);
    }
  }
  for (const checked_mode_t& toggle : kSwitches) {
    if (!stored.contains(key(toggle.key))) continue;
    // Unlike the boost modes, a switch stored as off also runs its handler, so that off is
    // restored as well as on.
    target.setActionChecked(key(toggle.action), stored.value(key(toggle.key)).toBool());
    (target.*toggle.apply)();
  }
  if (stored.contains(key("GridRawRead"))) {
    // The button is set first, as the handler that follows takes no state.
    target.setGridRawReadButton(stored.value(key("GridRawRead")).toBool());
    target.switchGridRawRead();
  }
}
