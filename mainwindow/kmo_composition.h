#pragma once
// The two calls through which the window has its feature controllers made:
// the preferences controller early, with the preferences dialog, and the
// others once the window-wide objects exist.
#include "window/kmo_controllers.h"

class KMO_MainWindow;

// Each call answers false when it could not make one of its controllers.
struct kmo_composition_t {
  bool (*makePrefs)(KMO_MainWindow& window, kmo_controllers_t& made) = nullptr;
  bool (*makeFeatures)(KMO_MainWindow& window, kmo_controllers_t& made) = nullptr;
};
