#pragma once
// The composition root: makes each feature controller with the objects and
// services it works through, and registers it under its id so that the
// action table's rows reach its slots.
#include "mainwindow/kmo_composition.h"

class KMO_MainWindow;

namespace composition {
// The preferences controller, made with the preferences dialog.
bool composePrefs(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
// The other controllers, once the window-wide objects exist.
bool composeFeatures(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);

bool makeOpeningController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeHelpController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeBrowseModesController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeThumbnailsController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeFoldersController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeCullingController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeFileOpsController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeDisplayController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeWindowsController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeLifecycleController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
}  // namespace composition
