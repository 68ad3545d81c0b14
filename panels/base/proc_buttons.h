#pragma once
// What the bottom bar's sharpening and focus-peaking buttons show for the
// preferences and the main view's scene: which buttons and actions exist,
// whether the sharpener is to be set up, and the sharpening level the
// scene is held to.
#include "panels/base/usm_levels.h"

class KMO_Prefs;

// Bits of the scene's display-shader capabilities the buttons test.
constexpr int kFocusPeakingMask = 14;  // edge, detail, or both
constexpr int kEdgeMarkingMask = 10;   // edge, or both

// The main view's scene as the buttons see it.
struct kmo_proc_scene_t {
  bool sharpeningSupported = false;  // the context can run the sharpener
  int shaderCaps = 0;                // OR of the display shaders' capabilities
  int level = -1;                    // the current sharpening level, -1 off
  int levelBound = 0;                // the highest level the scene has settings for
};

struct kmo_proc_buttons_t {
  kmo_usm_levels_t levels;
  bool sharpening = false;         // the sharpener is to be set up
  bool usmShown = false;           // the sharpening button and action
  bool focusPeakingMenu = false;   // the focus-peaking submenu is enabled
  bool edgeMarking = false;        // the "E" button and its action
  bool detailMarking = false;      // the "D" button and its action
  int level = -1;                  // the level the button shows
  bool levelChanged = false;       // the scene's level must become sceneLevel
  int sceneLevel = -1;
};

// The plan for a scene that exists and is initialised.
kmo_proc_buttons_t procButtonsPlan(const KMO_Prefs& prefs, const kmo_proc_scene_t& scene);
// The scene's level for the plan's level once the sharpener is set up and
// its bound is known: `level` limited by the bound, never below -1.
int procSceneLevel(int level, int levelBound);
