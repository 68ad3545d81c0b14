#pragma once
// Action ids and settings keys of the ten external-program slots. The slot
// number is clamped to 1..10.
#include <QString>

#include "vocab/pref_key_t.h"

// The program path and the custom label text are stored keys without a
// built-in default; the two switches are the numbered preference keys.
pref_key_t external_program_key(int slot);
pref_key_t external_program_batch_support_key(int slot);
pref_key_t external_program_custom_label_enabled_key(int slot);
pref_key_t external_program_custom_label_string_key(int slot);

// "ExternalProg%1", or "Batch_ExternalProg%1" for the batch twin.
QString external_program_action_name(int slot, bool batch);
