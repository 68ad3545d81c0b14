#pragma once
// The composition root: makes the window-wide objects at their construction
// steps and hands them to the window, and makes each feature controller
// with the objects and services it works through, registering it under its
// id so that the action table's rows reach its slots.
#include "mainwindow/kmo_composition.h"

class KMO_MainWindow;

namespace composition {
// The root's calls, as the program hands them to the window.
kmo_composition_t calls();

// The preferences controller, made with the preferences dialog.
bool composePrefs(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
// What applying the preferences asks of the display, the layout and the
// thumbnails, once they exist.
void connectPrefs(kmo_controllers_t& c);
// The other controllers, once the window-wide objects exist.
bool composeFeatures(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);

bool makeOpeningController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeHelpController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeBrowseModesController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeThumbnailsController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
// What the thumbnails ask of the display, the side-by-side windows, the
// culling, the folders and the file operations, made after them.
void connectThumbnails(kmo_controllers_t& c);
bool makeFoldersController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeCullingController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeFileOpsController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeDisplayController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeWindowsController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
bool makeLifecycleController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_controllers_t& c);
// What starting and closing ask of the layout, which is made after the
// lifecycle controller.
void connectLifecycleToLayout(kmo_controllers_t& c);

// The window-wide objects (app/window_engines.cpp); each fills its members
// of `made`.
bool makeThreadController(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
bool makeRawCache(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
bool makeRawProcessor(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
bool makeTimelines(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
bool makeH265Engine(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
bool makeJpegCache(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
bool makeFileNameCache(KMO_MainWindow& w, const kmo_window_state_t& state, kmo_window_engines_t& made);
}  // namespace composition
