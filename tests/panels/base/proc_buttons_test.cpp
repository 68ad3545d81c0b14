#include "panels/base/proc_buttons.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The bottom bar's plan over the sharpening preferences, the focus-peaking
// mode against the shaders' capabilities, and the scene's level held to
// the levels the preferences allow.
TEST(ProcButtonsPlan, ButtonsAndLevelFollowPreferencesAndScene) {
  const struct {
    int enable, second, mode, fpMode;
    bool supported;
    int caps, level, bound;
    bool sharpening, usmShown, fpMenu, edge, detail;
    int planLevel;
    bool changed;
    int sceneLevel;
  } cases[] = {
      {0, 0, 0, 14, true, 0, -1, 1, false, false, false, false, false, -1, false, -1},
      {1, 1, 0, 14, true, 14, 1, 0, true, true, true, true, true, 1, false, 1},
      {1, 0, 1, 2, false, 15, -1, 0, false, false, true, true, false, 0, true, 0},
      {1, 1, 1, 4, true, 4, 3, 0, true, true, true, false, true, 1, true, 0},
      {1, 0, 0, 8, true, 2, 0, 5, true, true, false, false, false, 0, false, 0},
      {0, 1, 1, 1, true, 1, 2, 1, false, false, false, false, false, -1, true, -1},
      {1, 1, 0, 8, true, 8, -1, 1, true, true, true, true, true, -1, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enable << c.second << c.mode << " fp " << c.fpMode << " caps " << c.caps
                                    << " level " << c.level << " bound " << c.bound);
    KMO_Prefs prefs;
    prefs.ints[pref_key::OnScreenUSMEnable] = c.enable;
    prefs.ints[pref_key::OnScreenUSM2Enable] = c.second;
    prefs.ints[pref_key::OnScreenUSMMode] = c.mode;
    prefs.ints[pref_key::FPMode] = c.fpMode;
    kmo_proc_scene_t scene;
    scene.sharpeningSupported = c.supported;
    scene.shaderCaps = c.caps;
    scene.level = c.level;
    scene.levelBound = c.bound;
    const kmo_proc_buttons_t plan = procButtonsPlan(prefs, scene);
    EXPECT_EQ(plan.sharpening, c.sharpening);
    EXPECT_EQ(plan.usmShown, c.usmShown);
    EXPECT_EQ(plan.focusPeakingMenu, c.fpMenu);
    EXPECT_EQ(plan.edgeMarking, c.edge);
    EXPECT_EQ(plan.detailMarking, c.detail);
    EXPECT_EQ(plan.level, c.planLevel);
    EXPECT_EQ(plan.levelChanged, c.changed);
    EXPECT_EQ(plan.sceneLevel, c.sceneLevel);
  }
  EXPECT_EQ(procSceneLevel(-5, 3), -1);
  EXPECT_EQ(procSceneLevel(2, 1), 1);
  EXPECT_EQ(procSceneLevel(0, 3), 0);
}

// A scene as made has no sharpener, no shader capability and sharpening
// off: with every preference on, nothing is set up or shown and the level
// stays off; a level above the plan is held to a bound of 0 until the
// scene tells its own.
TEST(ProcButtonsPlan, SceneAsMadeSetsUpNothing) {
  KMO_Prefs prefs;
  prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  prefs.ints[pref_key::OnScreenUSM2Enable] = 1;
  prefs.ints[pref_key::OnScreenUSMMode] = 0;
  prefs.ints[pref_key::FPMode] = 14;
  kmo_proc_scene_t scene;
  kmo_proc_buttons_t plan = procButtonsPlan(prefs, scene);
  EXPECT_FALSE(plan.sharpening);
  EXPECT_TRUE(plan.usmShown);
  EXPECT_FALSE(plan.focusPeakingMenu);
  EXPECT_FALSE(plan.edgeMarking);
  EXPECT_FALSE(plan.detailMarking);
  EXPECT_EQ(plan.level, -1);
  EXPECT_FALSE(plan.levelChanged);
  EXPECT_EQ(plan.sceneLevel, -1);

  scene.level = 3;
  plan = procButtonsPlan(prefs, scene);
  EXPECT_EQ(plan.level, 1);
  EXPECT_TRUE(plan.levelChanged);
  EXPECT_EQ(plan.sceneLevel, 0);
}

}  // namespace
