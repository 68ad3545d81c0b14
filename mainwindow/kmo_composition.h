#pragma once
// The two calls through which the window has its feature controllers made:
// the preferences controller early, with the preferences dialog, and the
// others once the window-wide objects exist.
#include "window/kmo_controllers.h"
#include "window/kmo_window_state.h"

class KMO_MainWindow;

// Each call is handed the window's state the controllers change (valid
// for the call only: the references in it outlive it) and answers false
// when it could not make one of its controllers.
struct kmo_composition_t {
  bool (*makePrefs)(KMO_MainWindow& window, const kmo_window_state_t& state,
                    kmo_controllers_t& made) = nullptr;
  bool (*makeFeatures)(KMO_MainWindow& window, const kmo_window_state_t& state,
                       kmo_controllers_t& made) = nullptr;
};
