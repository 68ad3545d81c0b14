#pragma once
// The boxes and the table dialog's run of the external-program commands:
// the window answers them, tests answer them from a script.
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

class KMO_ExternalProgramBoxes {
 public:
  virtual ~KMO_ExternalProgramBoxes() = default;
  // The box for a slot without a usable program; true to edit the list.
  virtual bool askEditMissingProgram(int slot) = 0;
  // The warning that not every file could be passed.
  virtual void warnNotAllFilesPassed() = 0;
  // The box saying that no file manager showed `path`.
  virtual void warnNotRevealed(const QString& path) = 0;
  // Runs a table dialog modally; its result.
  virtual int runDialog(KMO_ExternalProgsDialog& dialog) = 0;
};

// The window's boxes, over the window and styled as the preferences ask.
class KMO_WindowExternalPrograms : public KMO_ExternalProgramBoxes {
 public:
  explicit KMO_WindowExternalPrograms(const kmo_fileops_parts_t& window);

  bool askEditMissingProgram(int slot) override;
  void warnNotAllFilesPassed() override;
  void warnNotRevealed(const QString& path) override;
  int runDialog(KMO_ExternalProgsDialog& dialog) override;

 private:
  const kmo_fileops_parts_t window_;
};
