#pragma once
// The found-programs, missing-programs and rescan flows over the slots of a
// preferences copy, with the dialog run, the preferences editing and the
// saving left to the caller's answers.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "fileops/base/ext_existing_prog_info.h"
#include "fileops/base/external_program_rows.h"

class KMO_ExternalProgsDialog;
class KMO_Prefs;
class KMO_Shortcuts;
class QWidget;

// One row per configured slot of `prefs`, trailing empty slots removed.
QList<extExistingProgInfo_t> getCurrentProgramList(const KMO_Prefs& prefs);
// The readable first trigger of each slot's run action, rows 0..9.
void fillProgramShortcuts(QList<extExistingProgInfo_t>& list, const KMO_Shortcuts& shortcuts);
// Writes slot changes; an integer setting only when its key exists.
void applySlotChanges(KMO_Prefs& prefs, const QList<kmo_slot_change_t>& changes);
// The dialogs' style sheet from the style table, light or dark by palette.
QString programDialogStyle(const QHash<QString, QString>& styleTable);

// What the flows leave to the caller. The external-program commands answer
// it; tests answer it from a script.
class KMO_ProgramFlowAnswers {
 public:
  virtual ~KMO_ProgramFlowAnswers() = default;
  // Runs the dialog modally; its result (1 accepted, 0 rejected).
  virtual int runDialog(KMO_ExternalProgsDialog& dialog) = 0;
  // Opens the preferences at the external editors section.
  virtual void editPreferences() = 0;
  // Saves the preferences and refreshes the program actions.
  virtual void saveAndRelabel() = 0;
};

struct kmo_ext_flow_host_t {
  KMO_Prefs* prefs = nullptr;                 // the slots read and written
  const KMO_Shortcuts* shortcuts = nullptr;
  QWidget* parent = nullptr;
  QString styleSheet;
  KMO_ProgramFlowAnswers* answers = nullptr;  // the dialog run, the editing and the saving
  qint64 today = 0;  // Julian day recorded as "ProgramsSearchDate"
};

// The found-programs flow; false when nothing was found (nothing recorded).
bool runFoundProgramsFlow(const kmo_ext_flow_host_t& host);
// The missing-programs flow; false when no program is missing.
bool runMissingProgramsFlow(const kmo_ext_flow_host_t& host, bool fromPreferences);
// The rescan over a working copy; the slot changes made (nothing saved).
QList<kmo_slot_change_t> runRescanFlow(const kmo_ext_flow_host_t& host);
