/*
 * Decides from plain values whether grid mode hides the filmstrip and which mode a toggle leads
 * to, leaving the switching to the caller.
 */
#include "thumbnails/base/grid_mode_rules.h"

bool kmo_gridHidesFilmstrip(int preference, bool floating, bool dockedAtBottom) {
  if (floating) return false;
  return (preference == 1 && dockedAtBottom) || preference == 2;
}

bool kmo_gridToggleTarget(kmo_grid_toggle_t sender, bool gridVisible, bool& change) {
  switch (sender) {
    case KMO_ToggleToGrid:
      // Asking for the mode already shown still returns that mode, with change false.
      change = !gridVisible;
      return true;
    case KMO_ToggleToSingle:
      change = gridVisible;
      return false;
    case KMO_ToggleAny:
      break;
  }
  change = true;
  return !gridVisible;
}
