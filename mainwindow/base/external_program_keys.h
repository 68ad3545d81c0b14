#pragma once
// Settings keys of the ten external-program slots. The slot number is
// clamped to 1..10.
#include <QString>

QString external_program_key(int slot);
QString external_program_batch_support_key(int slot);
QString external_program_custom_label_enabled_key(int slot);
QString external_program_custom_label_string_key(int slot);
