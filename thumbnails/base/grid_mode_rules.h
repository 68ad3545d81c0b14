#pragma once
// Rules of switching between the thumbnail grid and the single image.

// Whether the filmstrip panel is hidden in grid mode: "GridHideFilmstripPanel"
// 1 hides it when docked at the bottom, 2 when docked anywhere.
bool kmo_gridHidesFilmstrip(int preference, bool floating, bool dockedAtBottom);

// Which mode the grid/single toggle goes to.
enum kmo_grid_toggle_t { KMO_ToggleAny, KMO_ToggleToGrid, KMO_ToggleToSingle };
// The target: true for the grid. `gridVisible` is the current mode.
// Answers false in `change` when nothing is to be done.
bool kmo_gridToggleTarget(kmo_grid_toggle_t sender, bool gridVisible, bool& change);
