/*
 * Works out which multi-window menu entries and buttons are enabled or checked, and applies that
 * through the port. The namespace functions are pure: they turn a window count, a file mask or
 * presets into lists of ids and states. The class methods read those inputs from the port, call
 * the functions and write the lists back. A layout switch changes the window count first, since
 * setupMultiwindowMenus reads the count back from the port.
 */
#include "views/base/multiwindow_layouts.h"

#include <algorithm>

namespace multiwindow {

unsigned countForLayout(int layoutType) {
  // Clamping makes -1 act as 0 and 7 as 3; type 2 folds onto one window, so the result is never 2.
  const int type = std::clamp(layoutType, 0, 3);
  return type == 2 ? 1u : unsigned(type);
}

QVector<enable_step_t> layoutEnableSteps(unsigned count) {
  struct group_t {
    int place;
    const char* prefix;
  };
  static const group_t groups[] = {
      {523, "Window_Copy"}, {524, "Window_CopyGoNext"}, {525, "Window_CopyFrom"}, {526, "Window_Swap"}};
  QVector<enable_step_t> steps;
  for (const group_t& group : groups) {
    steps.append({group.place, {}, count != 0});
    // A count of 1 enables the entries of window 0 only, a count of 3 those of windows 0, 1 and 2.
    for (unsigned window = 0; window < 3; ++window)
      steps.append({0, QStringLiteral("%1%2").arg(QLatin1String(group.prefix)).arg(window), count > window});
  }
  steps.append({527, {}, count != 0});
  return steps;
}

// Window_Copy0 and Window_CopyGoNext0 are not listed, so they keep the state the layout switch
// gave them. With count 3 and mask 5 (binary 101), the loop over the windows enables the entries
// of windows 0 and 2 and disables those of window 1.
QVector<action_state_t> menuStates(unsigned count, unsigned presentMask) {
  QVector<action_state_t> states;
  for (const char* id : {"Window_Copy1", "Window_Copy2", "Window_CopyGoNext1", "Window_CopyGoNext2"})
    states.append({QLatin1String(id), count == 3});
  for (unsigned window = 0; window < 3; ++window) {
    const bool shown = window == 0 ? count > 0 : count == 3;
    const bool enabled = shown && (presentMask & (1u << window));
    for (const char* prefix : {"Window_CopyFrom", "Window_Swap", "Window_CopySettings", "Window_ClearWindow"})
      states.append({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(window), enabled});
  }
  return states;
}

QVector<action_state_t> copySettingsStates(bool showsRaw, const multiwindow_preset_t& primary, unsigned count,
                                           const multiwindow_preset_t windows[3]) {
  const bool possible = showsRaw && primary.valid && count > 0;
  QVector<action_state_t> states;
  for (unsigned window = 0; window < 3; ++window) {
    const multiwindow_preset_t& preset = windows[window];
    const bool enabled = possible && window < std::min(count, 3u) && preset.valid && preset.make == primary.make &&
                         preset.model == primary.model;
    states.append({QStringLiteral("Window_CopySettings%1").arg(window), enabled});
  }
  return states;
}

}  // namespace multiwindow

void KMO_MultiwindowLayouts::setMultiwindowMode(int layoutType, bool copy) {
  // Read before the window count changes, so the refit below uses the mode in force before the
  // switch.
  const int fitMode = port_.primaryFitMode();
  const unsigned count = multiwindow::countForLayout(layoutType);
  if (count != port_.windowCount()) port_.setWindowCount(count, port_.clearOnClose());
  port_.setLayoutButtons(count == 1, count == 3);
  port_.setActionChecked(QStringLiteral("Window_Layout1"), count == 0);
  port_.setActionChecked(QStringLiteral("Window_Layout2"), count == 1);
  port_.setActionChecked(QStringLiteral("Window_Layout4"), count == 3);
  port_.setActionChecked(QStringLiteral("Window_Layout2Copy"), false);
  port_.setActionChecked(QStringLiteral("Window_Layout4Copy"), false);
  for (const multiwindow::enable_step_t& step : multiwindow::layoutEnableSteps(count)) {
    if (step.place)
      port_.setSubmenuEnabled(step.place, step.enabled);
    else
      port_.setActionEnabled(step.action, step.enabled);
  }
  // Mode 0 is an explicit scale, so nothing has to be fitted again.
  if (fitMode != 0) port_.refitPrimary(fitMode);
  if (count != 0 && copy)
    port_.copyPrimaryToWindow(0);
  else
    setupMultiwindowMenus();
}

// The count doubles as the layout type, which works for 1 and 3 because countForLayout maps each
// to itself.
void KMO_MultiwindowLayouts::genericButton(unsigned count) {
  setMultiwindowMode(port_.windowCount() == count ? 0 : int(count), false);
}

void KMO_MultiwindowLayouts::setupMultiwindowMenus() {
  for (const multiwindow::action_state_t& state : multiwindow::menuStates(port_.windowCount(), port_.filePresentMask()))
    port_.setActionEnabled(state.action, state.enabled);
}

void KMO_MultiwindowLayouts::enableCopySettingsButtons() {
  const bool showsRaw = port_.primaryShowsRaw();
  port_.updatePresetButtons(showsRaw);
  // All three presets are read whatever the count; copySettingsStates disables the entries of
  // windows not shown.
  const multiwindow_preset_t windows[3] = {port_.windowPreset(0), port_.windowPreset(1), port_.windowPreset(2)};
  for (const multiwindow::action_state_t& state :
       multiwindow::copySettingsStates(showsRaw, port_.primaryPreset(), port_.windowCount(), windows))
    writeEnabled(state.action, state.enabled);
}

void KMO_MultiwindowLayouts::enableMultiWindowControls(bool enabled) {
  port_.setMultiwindowMenuEnabled(enabled);
  port_.setSubmenuEnabled(522, enabled);
}

void KMO_MultiwindowLayouts::writeEnabled(const QString& id, bool enabled) {
  if (port_.actionEnabled(id) != enabled) port_.setActionEnabled(id, enabled);
}
