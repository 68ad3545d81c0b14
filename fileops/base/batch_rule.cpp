/*
 * Decides by a fixed order of tests in which the first match wins, working only on the state
 * passed in.
 */
#include "fileops/base/batch_rule.h"

namespace {

bool checkedModeApplies(const kmo_batch_state_t& s) {
  return s.batchBit && (s.singleFileBatchMode == 1 || s.singleFileBatchMode == 2) && s.checkedCount > 0;
}

}  // namespace

kmo_batch_decision_t kmo_multiple_file_action(const kmo_batch_state_t& s) {
  const bool hasCurrent = !s.current.isEmpty();
  // Outside the grid every command acts on the current file only.
  if (!s.gridVisible) return {};
  if (s.checkedCount == 1 && hasCurrent && s.currentChecked) return {};
  if (checkedModeApplies(s)) {
    // An unchecked current file joins the batch in mode 2: 3 checked files give 4, but 3 when the
    // current one is among them.
    const int added = (s.singleFileBatchMode == 2 && hasCurrent && !s.currentChecked) ? 1 : 0;
    return {true, s.checkedCount + added};
  }
  if (s.checkedCount <= 0) return {};
  if (s.checkedCount >= 2 && hasCurrent && s.currentChecked) return {true, s.checkedCount};
  // An unchecked current file takes precedence over the checked ones; without a current file, even
  // one checked file forms a batch.
  if (hasCurrent) return {};
  return {true, s.checkedCount};
}

kmo_batch_source_t kmo_batch_source(const kmo_batch_state_t& s) {
  if (checkedModeApplies(s))
    return s.singleFileBatchMode == 2 ? kmo_batch_source_t::CheckedAndCurrent : kmo_batch_source_t::Checked;
  return kmo_multiple_file_action(s).batch ? kmo_batch_source_t::Checked : kmo_batch_source_t::None;
}
