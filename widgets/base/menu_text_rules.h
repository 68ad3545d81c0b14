#pragma once
// The texts of menu entries that follow the preferences: top-menu titles
// without a mnemonic the user's keys take, large-jump steps, exposure steps,
// external-program names and the destination names of the file commands.
#include <QSet>
#include <QString>

// One manual exposure step: its menu label and its size in EV.
struct manual_ev_step_t {
  const char* label;
  float step;
};
extern const manual_ev_step_t kManualEvSteps[];
extern const int kManualEvStepCount;  // 7

namespace menu_rules {

// A preference limited to 0..999999.
int clamped(int value);

// The row of kManualEvSteps a step preference selects (clamped, then
// limited to the table).
int manualEvStepIndex(int preference);

// `title` ("&File") without its "&"s when `keySet` holds "Key:Alt+<letter>"
// for its mnemonic letter; unchanged otherwise.
QString topMenuTitle(const QString& title, const QSet<QString>& keySet);

// "+%2 files" (forward) or "-%2 files" with the clamped step.
QString largeJumpText(bool forward, int step);

// "Select/Batch" while the single-file keys act on the current file only,
// "Select" otherwise.
QString selectMenuTitle(int singleFileKeysAsBatch);

// The shown name of an external program: the custom label when it is
// switched on and not empty, else the complete base name of the path before
// its first "|".
QString externalProgramName(const QString& path, bool customLabelEnabled, const QString& customLabel);

// "Clear %1 subfolder" with "_Rejected" for the global trash folder, else
// with the trash folder's name.
QString clearRejectedText(bool useGlobalTrashFolder, const QString& trashFolderName);

// True when every bit of `mask` is in `features` (a mask of 0 always is).
bool featureMaskSatisfied(quint32 mask, quint32 features);

}  // namespace menu_rules
