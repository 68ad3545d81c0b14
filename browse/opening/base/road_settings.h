#pragma once
// The settings the dispatch, receiver and display stages of the opening
// road read, each with the program's default, read at the moment of use.
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_key_t.h"

// The setting of `key` (one of the road's keys), or its default.
int kmo_roadSetting(KMO_SettingsPort& settings, const pref_key_t& key);
// The same clamped to 0..999999 (a negative value counts as 0), as limits
// and sizes are used.
int kmo_roadSettingClamped(KMO_SettingsPort& settings, const pref_key_t& key);
