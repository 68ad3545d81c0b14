/*
 * Combines preferences with what the scene supports into one plan for the buttons. The level is
 * first held to the preference range and only then, if that changed it, to the scene's bound.
 */
#include "panels/base/proc_buttons.h"

#include <algorithm>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

kmo_proc_buttons_t procButtonsPlan(const KMO_Prefs& prefs, const kmo_proc_scene_t& scene) {
  kmo_proc_buttons_t plan;
  plan.levels = usmLevels(prefs);
  plan.sharpening = scene.sharpeningSupported && prefInt(prefs, pref_key::OnScreenUSMEnable) > 0;
  plan.usmShown = plan.levels.start < plan.levels.highest;
  // A marking needs both the preference bit and the shader capability; a result of 4 enables the
  // menu and "D" but not "E".
  const int marking = prefClamped(prefs, pref_key::FPMode) & scene.shaderCaps;
  plan.focusPeakingMenu = (marking & kFocusPeakingMask) != 0;
  plan.edgeMarking = (marking & kEdgeMarkingMask) != 0;
  plan.detailMarking = ((marking >> 2) & 3) != 0;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow.
  plan.level = std::clamp(scene.level, plan.levels.start, std::max(plan.levels.start, plan.levels.highest));
  plan.levelChanged = plan.level != scene.level;
  plan.sceneLevel = plan.levelChanged ? procSceneLevel(plan.level, scene.levelBound) : scene.level;
  return plan;
}

int procSceneLevel(int level, int levelBound) { return std::max(-1, std::min(level, levelBound)); }
