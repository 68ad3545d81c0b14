/*
 * Each flow builds a list of program rows, merges in what the search found, adds the shortcuts,
 * runs the dialog and, once accepted, writes the edited rows back as slot changes to the
 * preferences. The flows differ in their start and their end. The found flow ignores the
 * configured slots and stores the search date even after a refusal, the missing flow stores it
 * only after acceptance, and the rescan saves nothing and hands its changes to the caller. The
 * host's preferences, shortcuts and answers must be set before a flow runs.
 */
#include "fileops/external_program_flows.h"

#include <QApplication>
#include <QColor>
#include <QDialogButtonBox>
#include <QPalette>

#include "fileops/base/external_program_catalogue.h"
#include "fileops/kmo_ext_existing_prog_data_model.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// Setting keys number the slots 1 to 10 while list rows start at 0, so row 0 belongs to slot 1 and
// row 9 to slot 10.
constexpr int kSlots = 10;

const char kFoundFooter[] =
    "<ul><li><b>Use this app</b> - add application to list of external editors<li><b>Skip</b> - do not "
    "add</ul>(you can always change your decision via <b>Preferences - External Editors</b>).<p>Use "
    "<b>Save/Save and Edit</b> to use/edit this list, <b>Discard</b> to not use external programs.";
const char kMissingFooter[] =
    "Select actions in 1st column:<ul><li><b>Ignore</b> - ignore the warning and continue.<li><b>Disable</b> - "
    "disable given application.<li><b>Upgrade</b> - use a newer version (if KMO has found it).</ul>(you can always "
    "change your decision via <b>Preferences - External Editors</b>).<p>";
const char kMissingFooterFromPreferences[] = "Use <b>Save</b> to use this list, <b>Cancel</b> to return w/o changes.";
const char kMissingFooterAtStart[] =
    "Use <b>Save/Save and Edit</b> to use/edit this list, <b>Cancel</b> to not change the list.<p>Uncheck "
    "<i>Check external program presence on startup</i> in Preferences to disable this warning dialog.";
const char kRescanFooter[] =
    "Use actions in 1st column:<ul><li><b>Keep empty/Keep current</b> - do not change this program "
    "slot<li><b>Disable</b> - disable given application.<li><b>Install</b> - use a found Application in this "
    "slot.<li><b>Upgrade</b> - use a newer version (if KMO has found it).</ul>(you can always change your decision "
    "via <b>Preferences - External Editors</b>).<p>Use <b>Save</b> to use this list, <b>Cancel</b> to return w/o "
    "changes.";

// Gives ten values in slot order. Empty slots keep their place, so the value at position 2 belongs
// to slot 3 whatever the others hold.
QStringList slotValues(const KMO_Prefs& prefs) {
  QStringList values;
  for (int n = 1; n <= kSlots; ++n) values.append(prefs_string_value(prefs, external_program_key(n)));
  return values;
}

// The date is set before the save, or it would be missing from what is saved. This is also the
// only save in the flows, so slot changes must be applied before it. A Julian day such as 2451545
// (1 January 2000) fits easily into 32 bits.
void recordSearchDate(const kmo_ext_flow_host_t& host) {
  host.prefs->setInt(pref_key::ProgramsSearchDate, qint32(host.today));
  host.answers->saveAndRelabel();
}

}  // namespace

QList<extExistingProgInfo_t> getCurrentProgramList(const KMO_Prefs& prefs) {
  return programListFromValues(slotValues(prefs));
}

// Relies on the rows standing in slot order, since the action is looked up by position. A row
// without an action or trigger keeps the shortcut it had.
void fillProgramShortcuts(QList<extExistingProgInfo_t>& list, const KMO_Shortcuts& shortcuts) {
  for (int i = 0; i < list.size() && i < kSlots; ++i) {
    const auto it = shortcuts.items.constFind(external_program_action_name(i + 1, false));
    if (it == shortcuts.items.constEnd() || it->events.isEmpty()) continue;
    list[i].shortcut = it->events.first().toString(QKeySequence::NativeText);
  }
}

// Changes are applied in list order, so a later one for the same slot wins. An empty program
// empties its slot, and a negative batchSupport leaves that setting untouched.
void applySlotChanges(KMO_Prefs& prefs, const QList<kmo_slot_change_t>& changes) {
  for (const kmo_slot_change_t& c : changes) {
    prefs.strings[external_program_key(c.slot)] = c.program;
    if (c.batchSupport >= 0) prefs.setInt(external_program_batch_support_key(c.slot), c.batchSupport);
    // Text and switch are reset together; clearing the text alone could leave an empty custom
    // label enabled.
    if (c.clearLabel) {
      prefs.strings[external_program_custom_label_string_key(c.slot)] = QString();
      prefs.setInt(external_program_custom_label_enabled_key(c.slot), 0);
    }
  }
}

// The window colour is compared with Qt's gray, whose lightness is 162: a window of 240 takes the
// light sheet, one of 48 the dark. A style missing from the table gives an empty string and so no
// special styling.
QString programDialogStyle(const QHash<QString, QString>& styleTable) {
  const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Window);
  const bool light = window.lightness() > QColor(Qt::gray).lightness();
  return styleTable.value(light ? QStringLiteral("stf_programFoundDialogLight")
                                : QStringLiteral("stf_programFoundDialogDark"));
}

bool runFoundProgramsFlow(const kmo_ext_flow_host_t& host) {
  const QList<extFoundProgInfo_t> found = findPrograms();
  if (found.isEmpty()) return false;
  QList<extExistingProgInfo_t> list;
  mergeFoundPrograms(list, found, true);
  fillProgramShortcuts(list, *host.shortcuts);
  // Counted after the merge, because the wording has to fit the rows the user sees.
  const bool many = list.size() > 1;
  const QString header = QStringLiteral("<h3>Program%1 capable of RAW-processing detected</h3>")
                             .arg(many ? QStringLiteral("s") : QString());
  const QString footer =
      QStringLiteral("Select desired actions %1").arg(many ? QStringLiteral("for each application:") : QString()) +
      QLatin1String(kFoundFooter);
  KMO_ExternalProgsDialog dialog(QStringLiteral("External programs found"), header, footer, list,
                                 EXT_MODE_FOUND | EXT_MODE_ALL_ROWS | EXT_MODE_SAVE_AND_EDIT, host.parent);
  dialog.setStyles(host.styleSheet);
  if (host.answers->runDialog(dialog) == QDialog::Accepted) {
    applySlotChanges(*host.prefs, foundProgramsChanges(dialog.model->rows));
    if (dialog.clickedRole == QDialogButtonBox::YesRole) host.answers->editPreferences();
  }
  // Reached after a refusal too, so the date of the search is kept either way. The same call saves
  // the slot changes applied above.
  recordSearchDate(host);
  return true;
}

bool runMissingProgramsFlow(const kmo_ext_flow_host_t& host, bool fromPreferences) {
  QList<extExistingProgInfo_t> list = getCurrentProgramList(*host.prefs);
  int missing = 0;
  // A row with a negative version is not counted, even when its program does not exist.
  for (const extExistingProgInfo_t& row : list)
    if (row.version >= 0 && !row.exists) ++missing;
  // Leaves before the search for programs, which is needed only when something is missing.
  if (missing == 0) return false;
  mergeFoundPrograms(list, findPrograms(), false);
  fillProgramShortcuts(list, *host.shortcuts);
  const QString header =
      missing == 1 ? QStringLiteral("<h3>This Application (configured in Preferences) is missing from your system:</h3>")
                   : QStringLiteral(
                         "<h3>These Applications (configured in Preferences) are missing from your system:</h3>");
  const QString footer = QLatin1String(kMissingFooter) +
                         QLatin1String(fromPreferences ? kMissingFooterFromPreferences : kMissingFooterAtStart);
  // The extra button goes with the footer chosen above: the text used from the preferences names
  // only Save and Cancel.
  const unsigned mode = fromPreferences ? EXT_MODE_CANCEL_TEXT : EXT_MODE_CANCEL_TEXT | EXT_MODE_SAVE_AND_EDIT;
  KMO_ExternalProgsDialog dialog(QStringLiteral("Some external programs are missing"), header, footer, list, mode,
                                 host.parent);
  dialog.setStyles(host.styleSheet);
  // True says that the dialog was shown, not that anything changed. After a cancel neither slots
  // nor date are written.
  if (host.answers->runDialog(dialog) != QDialog::Accepted) return true;
  applySlotChanges(*host.prefs, missingProgramsChanges(dialog.model->rows));
  recordSearchDate(host);
  if (dialog.clickedRole == QDialogButtonBox::YesRole && !fromPreferences) host.answers->editPreferences();
  return true;
}

QList<kmo_slot_change_t> runRescanFlow(const kmo_ext_flow_host_t& host) {
  QList<extExistingProgInfo_t> list = getCurrentProgramList(*host.prefs);
  mergeFoundPrograms(list, findPrograms(), true);
  fillProgramShortcuts(list, *host.shortcuts);
  KMO_ExternalProgsDialog dialog(QStringLiteral("Configured/found external programs"),
                                 QStringLiteral("<h3>Configured/Found applications:</h3>"),
                                 QLatin1String(kRescanFooter), list, EXT_MODE_ALL_ROWS | EXT_MODE_CANCEL_TEXT,
                                 host.parent);
  dialog.setStyles(host.styleSheet);
  // A cancel gives the same empty list as an acceptance without changes, so the caller cannot tell
  // them apart.
  if (host.answers->runDialog(dialog) != QDialog::Accepted) return {};
  // The slot values are read again before the changes are applied, so that rescanChanges gets the
  // slots as they stood before the edit.
  const QList<kmo_slot_change_t> changes = rescanChanges(dialog.model->rows, slotValues(*host.prefs));
  applySlotChanges(*host.prefs, changes);
  return changes;
}
