#pragma once
// The rows of the external-program dialogs: the mode word's bits, the kind
// and default decision of each row, the choices its drop-down list offers,
// and the slot changes the decisions of each flow make.
#include <QList>
#include <QString>
#include <QStringList>

#include "fileops/base/ext_existing_prog_info.h"

enum kmo_ext_mode_bits : unsigned {
  EXT_MODE_SAVE_AND_EDIT = 1,
  EXT_MODE_CANCEL_TEXT = 2,
  EXT_MODE_ALL_ROWS = 4,
  EXT_MODE_FOUND = 8,
};

// Sets kind and action of a row from its data.
void setExtRowKind(extExistingProgInfo_t& row);
// The choices offered for a kind in a mode, in value order.
QStringList extRowChoices(int kind, unsigned mode);
// The rows a dialog of this mode lists, with their slots, kinds and actions.
QList<extExistingProgInfo_t> extDialogRows(const QList<extExistingProgInfo_t>& list, unsigned mode);

// What a decision writes into one slot (1-based). batchSupport -1 leaves
// the batch setting; clearLabel empties the custom label and switches it
// off; reveal shows the slot's controls.
struct kmo_slot_change_t {
  int slot = 0;
  QString program;
  int batchSupport = -1;
  bool clearLabel = false;
  bool reveal = false;
};

// The found-programs flow's writes for the accepted rows.
QList<kmo_slot_change_t> foundProgramsChanges(const QList<extExistingProgInfo_t>& rows);
// The missing-programs flow's writes: "Upgrade" replaces the whole value.
QList<kmo_slot_change_t> missingProgramsChanges(const QList<extExistingProgInfo_t>& rows);
// The rescan's writes; `values` holds the slots' current values (slot 1
// first), whose "|" fields stay after an upgrade.
QList<kmo_slot_change_t> rescanChanges(const QList<extExistingProgInfo_t>& rows, const QStringList& values);
