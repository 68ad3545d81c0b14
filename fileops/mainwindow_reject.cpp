// The reject, move-to-selected and undelete commands: they find or make
// the reject folder or the selected folder, or the folder a rejected file
// came from, and hand the files to the copy and move engine.
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/batch_rule.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/reject_folders.h"
#include "fileops/window_reject.h"
#include "vocab/pref_values.h"

// Turns each command into a destination folder plus files and passes both to copyOrMoveFilesTo. A
// command for the current file first checks whether it should act on the whole selection, and if
// so goes over to its batch form. Reject and move-to-selected then check the folder name and find
// or make the folder, while undelete works out its destination from the working folder. An empty
// destination ends a command before any file is touched. The helper that shows the boxes is made
// on first use and reused.
KMO_WindowReject* KMO_MainWindow::rejectParts() {
  if (!rejectParts_) rejectParts_.reset(new KMO_WindowReject(*this));
  return rejectParts_.get();
}

void KMO_MainWindow::KMO_WindowRejectDeleter::operator()(KMO_WindowReject* parts) const {
  delete parts;
}

QString KMO_MainWindow::fileOpsWorkingFolder() {
  if (!openingRoad) return QString();
  const KMO_OpeningState& state = openingRoad->state();
  // The current folder wins, and the opened folder serves only while the current one is empty.
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

QString KMO_MainWindow::fileOpsSingleTarget() {
  return batchState().current;
}

namespace {

// Finds or makes the folder of the kind; shows the box when it cannot be
// used.
QString makeFixedFolderOf(KMO_MainWindow& w, kmo_fixed_folder kind) {
  kmo_fixed_folder_request_t request;
  request.kind = kind;
  request.workingFolder = w.fileOpsWorkingFolder();
  request.name = kind == kmo_fixed_folder::Reject ? trashFolderName(w.prefs) : selectedSubfolderName(w.prefs);
  // The global setting applies to the reject folder alone; the selected folder never uses it.
  request.global = kind == kmo_fixed_folder::Reject && useGlobalTrashFolder(w.prefs);
  const kmo_fixed_folder_result_t result = makeFixedFolder(request);
  if (!result.box.isEmpty()) {
    qDebug().noquote() << "makeFixedFolder:" << result.box.title << result.box.text;
    w.rejectParts()->showBox(result.box);
  }
  // The tree is refreshed only for a folder made just now; one that was already there needs no
  // refresh.
  if (result.created) w.refreshTreeToFolder(result.path);
  // The path is returned whether or not a box was shown, so callers judge success by the path
  // being non-empty.
  return result.path;
}

bool rejectActsAsBatch(KMO_MainWindow& w) {
  // Both must hold: the keys-as-batch feature bit is set and the window reports a multiple file
  // action.
  return (w.featureSet & FEATURE_KEYS_AS_BATCH) && w.multipleFileAction(nullptr);
}

// The name check of a command, shown before anything else.
bool nameSet(KMO_MainWindow& w, kmo_fixed_folder kind) {
  const QString name =
      kind == kmo_fixed_folder::Reject ? trashFolderName(w.prefs) : selectedSubfolderName(w.prefs);
  if (!name.isEmpty()) return true;
  // The box is shown here, so callers only have to return on false.
  w.rejectParts()->showBox(fixedFolderNotSetBox(kind));
  return false;
}

}  // namespace

QString KMO_MainWindow::makeTrashAndReturn() {
  return makeFixedFolderOf(*this, kmo_fixed_folder::Reject);
}

QString KMO_MainWindow::makeSelectedAndReturn() {
  // An unset name gives an empty path without a box; the commands below have already shown one
  // through nameSet.
  if (::selectedSubfolderName(prefs).isEmpty()) return QString();
  return makeFixedFolderOf(*this, kmo_fixed_folder::Selected);
}

// ---- reject ----

void KMO_MainWindow::deleteCurrentFile() {
  const QString target = fileOpsSingleTarget();
  // The batch test comes before the test for an empty target, so a selection is handled even when
  // there is no current file. The batch form repeats the name check itself.
  if (rejectActsAsBatch(*this)) return batchDeleteFiles(selectedFileSetAndList(), QString());
  // The name is tested first, so an unset folder name brings up its box even when no file is
  // current.
  if (!nameSet(*this, kmo_fixed_folder::Reject) || target.isEmpty()) return;
  qDebug() << "deleteCurrentFile called for" << target;
  const QString folder = makeTrashAndReturn();
  qDebug() << "deleteCurrentFile make trashdir" << folder;
  // The list is empty because the one file travels as the single file argument.
  if (!folder.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, target, kmo_cm_reject);
}

void KMO_MainWindow::batchDeleteFiles() {
  batchDeleteFiles(kmo_filelist_t(), QString());
}

void KMO_MainWindow::batchDeleteFiles(const kmo_filelist_t& files, const QString& singleFile) {
  if (!nameSet(*this, kmo_fixed_folder::Reject)) return;
  const QString folder = makeTrashAndReturn();
  // Only the reject commands pass the reject mode; move-to-selected and undelete both use the
  // plain move mode.
  if (!folder.isEmpty()) copyOrMoveFilesTo(files, folder, singleFile, kmo_cm_reject);
}

// ---- move to the selected folder ----

void KMO_MainWindow::moveCurrentToSelected() {
  const QString target = fileOpsSingleTarget();
  if (rejectActsAsBatch(*this)) return batchMoveCurrentToSelected(selectedFileSetAndList(), QString());
  if (!nameSet(*this, kmo_fixed_folder::Selected) || target.isEmpty()) return;
  qDebug() << "moveCurrentToSelected called for" << target;
  const QString folder = makeSelectedAndReturn();
  qDebug() << "moveCurrentToSelected make ddir" << folder;
  if (!folder.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, target, kmo_cm_move);
}

void KMO_MainWindow::batchMoveCurrentToSelected() {
  batchMoveCurrentToSelected(kmo_filelist_t(), QString());
}

void KMO_MainWindow::batchMoveCurrentToSelected(const kmo_filelist_t& files, const QString& singleFile) {
  if (!nameSet(*this, kmo_fixed_folder::Selected)) return;
  const QString folder = makeSelectedAndReturn();
  if (!folder.isEmpty()) copyOrMoveFilesTo(files, folder, singleFile, kmo_cm_move);
}

// ---- undelete ----

bool KMO_MainWindow::undeleteEnabled() {
  // The leading colons call the free function with the same name as this method. It gets the same
  // three inputs as undeleteFolderName below, so both answers rest on the same state.
  return ::undeleteEnabled(fileOpsWorkingFolder(), ::useGlobalTrashFolder(prefs),
                           prefText(prefs, "LocalTrashFolderName"));
}

QString KMO_MainWindow::undeleteFolderName() {
  return ::undeleteFolderName(fileOpsWorkingFolder(), ::useGlobalTrashFolder(prefs),
                              prefText(prefs, "LocalTrashFolderName"));
}

void KMO_MainWindow::unDeleteCurrentFile() {
  const QString target = fileOpsSingleTarget();
  if (rejectActsAsBatch(*this)) return batchUnDeleteFiles(selectedFileSetAndList(), QString());
  // No folder name check is made here, unlike in the reject and move commands; an empty
  // destination simply ends the command.
  if (target.isEmpty()) return;
  qDebug() << "unDeleteCurrentFile called for" << target;
  const QString folder = undeleteFolderName();
  qDebug() << "unDeleteCurrentFile: destDir" << folder;
  if (!folder.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, target, kmo_cm_move);
}

void KMO_MainWindow::batchUnDeleteFiles() {
  batchUnDeleteFiles(kmo_filelist_t(), QString());
}

void KMO_MainWindow::batchUnDeleteFiles(const kmo_filelist_t& files, const QString& singleFile) {
  const QString folder = undeleteFolderName();
  qDebug() << "batchUnDelete: destDir" << folder;
  // When no destination can be worked out nothing moves and no box appears; only the log line
  // above shows the empty folder.
  if (!folder.isEmpty()) copyOrMoveFilesTo(files, folder, singleFile, kmo_cm_move);
}
