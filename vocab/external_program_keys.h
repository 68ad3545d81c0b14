#pragma once
// Action ids and settings keys of the ten external-program slots. The slot
// number is clamped to 1..10.
#include <QString>

QString external_program_key(int slot);
QString external_program_batch_support_key(int slot);
QString external_program_custom_label_enabled_key(int slot);
QString external_program_custom_label_string_key(int slot);

// "ExternalProg%1", or "Batch_ExternalProg%1" for the batch twin.
QString external_program_action_name(int slot, bool batch);
