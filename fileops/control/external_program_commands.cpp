// Passing files to the external programs, showing paths in the file
// manager, and the search for external programs with the check that they
// still exist.
#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>

#include "app/base/action_features.h"
#include "context/kmo_context.h"
#include "fileops/base/exe_path_expander.h"
#include "fileops/base/external_program_launch.h"
#include "fileops/control/external_program_commands.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/window_external_programs.h"
#include "fileops/external_program_flows.h"
#include "fileops/kmo_launcher.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/prefs_dialog_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

// Passes files to external programs and shows paths in the file manager. A triggered run action is
// matched to one of ten slots, the slot's preference string and the chosen files are planned by
// planProgramRun, and the launcher starts the result. The action slots and the call by action id
// all end in the runExternalProgramGeneric that takes a QAction. Questions and warnings go through
// boxes(), so a replacement set there takes over all of them. The program searches run as flows
// that get this object as their `answers`, to call back for the dialog run, the preferences and
// the saving.
constexpr int kSlots = 10;
// The preferences dialog's external editors section.
constexpr int kExternalEditorsSection = 20;

float refreshPeriod(const KMO_Prefs& prefs) {
  return prefs.floats.value(pref_key::DirectoryRefreshPeriod, 1.0f);
}

// The slot (1..10) whose run action is `sender`, or 0. A single-file action
// takes part while visible or enabled, a batch action while it may run.
int programSlotOf(const kmo_fileops_parts_t& w, const QAction* sender, bool batchActions) {
  // This bit only affects batch actions, where batchProgramActionRunnable weighs it; single-file
  // actions are judged by their own state.
  const bool keysAsBatch = (w.late.featureSet() & FEATURE_KEYS_AS_BATCH) != 0;
  for (int n = 1; n <= kSlots; ++n) {
    const QAction* action = w.keyact.action_map.value(external_program_action_name(n, batchActions));
    if (!action) continue;
    // A single-file action that is disabled but still visible keeps its slot; it drops out only
    // when it is both disabled and hidden.
    const bool takesPart = batchActions ? batchProgramActionRunnable(w.keyact.action_map, n, keysAsBatch)
                                        : action->isEnabled() || action->isVisible();
    if (takesPart && action == sender) return n;
  }
  return 0;
}

void editExternalPrograms(const kmo_fileops_parts_t& w) {
  KMO_PrefsDialogService* preferences = w.late.prefsService();
  preferences->selectPreferencesSection(kExternalEditorsSection);
  preferences->showPreferencesSection(-1);
}

// The host borrows pointers to the preferences, the shortcuts, the window and the command object,
// so it must not outlive them. It is built anew for each flow, which keeps `today` current; the
// date is a Julian day number, 2451545 for 1 January 2000.
kmo_ext_flow_host_t flowHost(const kmo_fileops_parts_t& w, KMO_ExternalProgramCommands& c) {
  kmo_ext_flow_host_t host;
  host.prefs = &w.prefs;
  host.shortcuts = &w.keyact.shortcuts;
  host.parent = &w.window;
  host.styleSheet = programDialogStyle(w.style.styleTable);
  host.answers = &c;
  host.today = QDate::currentDate().toJulianDay();
  return host;
}

}  // namespace

KMO_ExternalProgramCommands::KMO_ExternalProgramCommands(const kmo_fileops_parts_t& parts,
                                                         KMO_FileOpsTargets& targets)
    : QObject(nullptr), w_(parts), targets_(targets) {}

KMO_ExternalProgramCommands::~KMO_ExternalProgramCommands() = default;

KMO_WindowExternalPrograms* KMO_ExternalProgramCommands::externalProgramParts() {
  if (!parts_) parts_.reset(new KMO_WindowExternalPrograms(w_));
  return parts_.get();
}

// A replacement is borrowed, never deleted here, and while one is set the window's own boxes are
// not even built by this call.
KMO_ExternalProgramBoxes& KMO_ExternalProgramCommands::boxes() {
  if (boxes_) return *boxes_;
  return *externalProgramParts();
}

void KMO_ExternalProgramCommands::setBoxes(KMO_ExternalProgramBoxes* boxes) {
  boxes_ = boxes;
}

int KMO_ExternalProgramCommands::runDialog(KMO_ExternalProgsDialog& dialog) {
  return boxes().runDialog(dialog);
}

void KMO_ExternalProgramCommands::editPreferences() {
  editExternalPrograms(w_);
}

void KMO_ExternalProgramCommands::saveAndRelabel() {
  w_.prefs.savePrefs();
  w_.actions.updateLabels();
}

void KMO_ExternalProgramCommands::runExternalProgram() {
  // sender() is set only while a signal is calling this slot. After a direct call the action is
  // null and the run ends without a message.
  auto* action = qobject_cast<QAction*>(sender());
  // Several files need both the feature bit and a multiple-file target. The action is still the
  // single-file one, so batchActions stays false while multipleFiles is true.
  if ((w_.late.featureSet() & FEATURE_KEYS_AS_BATCH) && targets_.multipleFileAction())
    runExternalProgramGeneric(targets_.selectedFileSetAndList(), false, true, action, QString());
  else
    runExternalProgramGeneric(kmo_filelist_t(), false, false, action, QString());
}

void KMO_ExternalProgramCommands::runBatchExternalProgram() {
  runExternalProgramGeneric(kmo_filelist_t(), true, true, qobject_cast<QAction*>(sender()), QString());
}

void KMO_ExternalProgramCommands::runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions,
                                                            bool multipleFiles, QAction* senderAction,
                                                            const QString& fileName) {
  if (!senderAction) return;
  const QString single = fileName.isEmpty() ? targets_.singleTarget() : fileName;
  // Only a one-file run needs a current or named file; a batch run goes on without one.
  if (!multipleFiles && single.isEmpty()) return;
  const int slot = programSlotOf(w_, senderAction, batchActions);
  if (slot == 0) return;
  const QString value = w_.prefs.strings.value(external_program_key(slot));

  QStringList files;
  if (!multipleFiles) {
    files.append(single);
  } else if (!fileList.pathSet.isEmpty()) {
    files = fileList.pathList;
  } else if (w_.context.listModel()) {
    KMO_ThumbModel* model = w_.context.listModel();
    // The lock is held just while the checked files are read. A return placed between setting and
    // clearing it would leave the selection locked.
    model->selectionLocked = true;
    files = model->checkedFilesSetAndList(QString()).pathList;
    model->selectionLocked = false;
  }
  const kmo_program_run_t run = planProgramRun(value, files, exePathExpander);
  if (run.missing) {
    // A missing program ends the run whatever the answer is; agreeing only opens the preferences.
    if (boxes().askEditMissingProgram(slot)) editExternalPrograms(w_);
    return;
  }
  // The postponement has to be in place before the start, since the program may change the folder
  // as soon as it runs.
  if (programRunRefresh(prefInt(w_.prefs, pref_key::RefreshFolderAfterProgramRun)).postpone)
    w_.caches.supressFolderRefresh();
  KMO_Launcher::instance().startDetached(run.program, run.arguments);
  // The program is already running at this point, with the files that fitted; the box only reports
  // that some were left out.
  if (run.budgetReached) boxes().warnNotAllFilesPassed();
  // The timer, not the end of the program, sets off the reread. With `this` as context the call is
  // dropped if this object is destroyed first.
  if (programRunRefresh(prefInt(w_.prefs, pref_key::RefreshFolderAfterProgramRun)).reread)
    QTimer::singleShot(programRunRereadDelayMs(refreshPeriod(w_.prefs)), this,
                       &KMO_ExternalProgramCommands::forceRefreshCurrentFolder);
}

void KMO_ExternalProgramCommands::runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions,
                                                            bool multipleFiles, const QString& actionId,
                                                            const QString& fileName) {
  // An id that is not in the map gives a null action, which the other form ignores.
  runExternalProgramGeneric(fileList, batchActions, multipleFiles, w_.keyact.action_map.value(actionId),
                            fileName);
}

void KMO_ExternalProgramCommands::forceRefreshCurrentFolder() {
  w_.late.softRefresh();
}

void KMO_ExternalProgramCommands::openFileInFileManager(const QString& path) {
  if (!KMO_Launcher::instance().reveal(path)) boxes().warnNotRevealed(path);
}

void KMO_ExternalProgramCommands::openInFileManager() {
  openFileInFileManager(targets_.singleTarget());
}

void KMO_ExternalProgramCommands::openScriptsFolder() {
  const auto* action = qobject_cast<QAction*>(sender());
  if (!action) return;
  // The folder travels in the action's data; an action without a string there opens nothing.
  const QString folder = action->data().toString();
  if (!folder.isEmpty()) openFileInFileManager(folder);
}

void KMO_ExternalProgramCommands::checkForExternalPrograms() {
  // Without a grid and its scene the search is skipped, not queued for later.
  if (!w_.gui.viewGrid || !w_.gui.viewGrid->scene(-1)) return;
  runFoundProgramsFlow(flowHost(w_, *this));
}

void KMO_ExternalProgramCommands::checkExternalProgramsPresence() {
  checkExternalProgramsPresenceEx(false);
}

void KMO_ExternalProgramCommands::checkExternalProgramsPresenceEx(bool fromPreferences) {
  runMissingProgramsFlow(flowHost(w_, *this), fromPreferences);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the folder's other meta-object code
// that programs without the window link.
#include "moc_external_program_commands.cpp"
