#pragma once
// The main window's side of the external programs: the boxes and the table
// dialog's run, over function objects that tests replace.
#include <functional>

#include <QMap>
#include <QString>

#include "fileops/control/fileops_parts.h"

class KMO_ExternalProgsDialog;
class QAction;

// Whether the batch run action of program slot `slot` (1 to 10) may run:
// while it is enabled, or, while the single-file keys act as batch (the
// batch actions are hidden then, and so disabled), while the slot's
// single-file run action is shown and enabled. The context menu offers a
// batch entry and the run takes it by this one rule.
bool batchProgramActionRunnable(const QMap<QString, QAction*>& actions, int slot, bool keysAsBatch);

class KMO_WindowExternalPrograms {
 public:
  explicit KMO_WindowExternalPrograms(const kmo_fileops_parts_t& window);

  // The box for a slot without a usable program; true to edit the list.
  std::function<bool(int slot)> askEditMissingProgram;
  // The warning that not every file could be passed.
  std::function<void()> warnNotAllFilesPassed;
  // The box saying that no file manager showed `path`.
  std::function<void(const QString& path)> warnNotRevealed;
  // Runs a table dialog modally; its result.
  std::function<int(KMO_ExternalProgsDialog& dialog)> runDialog;

 private:
  const kmo_fileops_parts_t window_;
};
