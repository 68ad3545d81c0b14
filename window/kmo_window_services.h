#pragma once
// The services the composition root hands to the features: the settings
// read from the preferences store with the extension tables built from
// them, and the prompts shown over the main window.
#include "browse/opening/base/kmo_prefs_settings.h"
#include "window/kmo_prompts.h"

struct kmo_window_services_t {
  kmo_window_services_t(const KMO_Prefs& prefs, const kmo_interface_style_t& style, QWidget* window)
      : settings(prefs), prompts(window, prefs, style) {}

  KMO_PrefsSettings settings;
  KMO_Prompts prompts;
};
