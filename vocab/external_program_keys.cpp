/*
 * Builds the setting keys and action names of the external-program slots by putting a clamped slot
 * number into a fixed pattern.
 */
#include "vocab/external_program_keys.h"

#include <algorithm>

#include "vocab/pref_keys.h"

namespace {
// Slot 0 yields the name of slot 1, and slot 14 that of slot 10.
QString slotKey(const char* pattern, int slot) {
  return QString::fromLatin1(pattern).arg(std::clamp(slot, 1, 10));
}
}  // namespace

pref_key_t external_program_key(int slot) {
  return pref_key_t::fromStored(slotKey("ExternalProg%1", slot));
}
pref_key_t external_program_batch_support_key(int slot) {
  return pref_key::numbered::ExternalProgBatchSupport(std::clamp(slot, 1, 10));
}
pref_key_t external_program_custom_label_enabled_key(int slot) {
  return pref_key::numbered::ExternalProgCustomLabelEnabled(std::clamp(slot, 1, 10));
}
pref_key_t external_program_custom_label_string_key(int slot) {
  return pref_key_t::fromStored(slotKey("ExternalProgCustomLabelString%1", slot));
}
// Without `batch`, the result equals the text of the slot's program-path key.
QString external_program_action_name(int slot, bool batch) {
  return slotKey(batch ? "Batch_ExternalProg%1" : "ExternalProg%1", slot);
}
