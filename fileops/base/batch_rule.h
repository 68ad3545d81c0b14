#pragma once
// Whether a command meant for the current file acts on the checked files of
// the thumbnail list instead, and which files that batch holds.
#include <QString>

// What the rule looks at, read from the window and the preferences.
struct kmo_batch_state_t {
  bool gridVisible = false;    // the thumbnail grid is shown
  int checkedCount = 0;        // number of checked files
  QString current;             // the current file, empty for none
  bool currentChecked = false; // the current file is checked
  bool batchBit = false;       // feature bit 4 ("SingleFileKeysAsBatch" > 0)
  int singleFileBatchMode = 0; // "SingleFileBatchMode"
};

// The decision of multipleFileAction; `count` is the number of files the
// batch will hold, 0 when the answer is false.
struct kmo_batch_decision_t {
  bool batch = false;
  int count = 0;
};
kmo_batch_decision_t kmo_multiple_file_action(const kmo_batch_state_t& state);

// Where the batch's files come from.
enum class kmo_batch_source_t {
  None,               // no batch: an empty list
  Checked,            // the checked files
  CheckedAndCurrent,  // the checked files with the current file added
};
kmo_batch_source_t kmo_batch_source(const kmo_batch_state_t& state);
