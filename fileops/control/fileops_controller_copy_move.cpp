// The copy and move commands: to the recent target folder, to a folder
// chosen in the folder dialog, and to a subfolder of the current folder;
// the copy and move engine, its summary box, and the undo of copies and
// moves.
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/copy_move_engine.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/file_op_summary_rules.h"
#include "fileops/base/undo_copy_move.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_copy_move.h"
#include "services/kmo_folders_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/kmo_window_filter_host.h"
#include "window/window_caches.h"

namespace {

// Subfolder and fixed-list browsing show files of many folders: nothing is
// moved out of them.
bool movesForbidden(kmo_image_service& images) {
  // One mask covers both modes. Without an opening road there is no mode to test, and moves are
  // allowed.
  return images.road() && (images.road()->browsing().browsingMode & (BrowseSubfolders | BrowseFixedList));
}

// The current file: the shown one, or in the grid without raw reading the
// active thumbnail.
QString currentFileOf(const kmo_fileops_parts_t& w) {
  // Callers take an empty name as "no current file" and do nothing, so a filter host that does not
  // exist yet ends the command quietly.
  if (!w.late.filterHost()) return QString();
  const QString shown = w.late.filterHost()->currentFile();
  if (!shown.isEmpty() || !w.late.filterHost()->gridWithoutRawRead()) return shown;
  return w.thumbnailData->selectedFileName(false);
}

// Falls back to the opened folder while no current folder is set. The result may still be empty,
// which makeSubfolderForCopyMove covers with its folder hint.
QString currentFolderOf(kmo_image_service& images) {
  if (!images.road()) return QString();
  const KMO_OpeningState& state = images.road()->state();
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

// An unknown id yields a null action and so an empty text. The folder dialogs use this to read the
// last target from the same-folder action, the same data senderFolder reads when such an action is
// triggered.
QString actionData(const kmo_fileops_parts_t& w, const char* id) {
  QAction* action = w.keyact.action_map.value(QString::fromLatin1(id));
  return action ? action->data().toString() : QString();
}

// An empty path fails the first test, so the batch commands treat "no folder" like an unusable one
// and need no check of their own.
bool isWritableFolder(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isDir() && info.isWritable();
}

// The folder of the action that triggered the command; false (with a beep)
// when the command was not started by an action.
bool senderFolder(QObject* sender, QString& folder) {
  // sender() is null when the slot is called directly, and the cast keeps null as null, so a
  // direct call ends in the beep. True promises no usable folder: an action without data gives an
  // empty text, which the callers must test.
  auto* action = qobject_cast<QAction*>(sender);
  if (!action) {
    QApplication::beep();
    return false;
  }
  folder = action->data().toString();
  return true;
}

// Whether a single-file command acts on the checked files instead.
bool actsAsBatch(KMO_FileOpsController& c, const kmo_fileops_parts_t& w) {
  // Both must hold: the feature bit of value 4 (a set of 5 passes, a set of 3 does not) and a
  // multiple-file answer from the targets. The bit is tested first, so without it the targets are
  // not asked. The count is not needed here, hence the null pointer.
  return (w.late.featureSet() & 4) && c.multipleFileAction(nullptr);
}

}  // namespace

// ---- to the recent target ----

void KMO_FileOpsController::copyFileSameFolder() {
  QString folder;
  if (!senderFolder(sender(), folder)) return;
  // An action without a folder, or whose folder is gone, leads to the folder dialog. This may come
  // before the batch test because copyFileSelectFolder makes that test itself, so the checked
  // files are not lost on the way.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return copyFileSelectFolder();
  if (actsAsBatch(*this, w_)) return copyFilesBatchSameFolder(selectedFileSetAndList(), folder, QString());
  const QString current = currentFileOf(w_);
  // An empty list with a file name means just that file; mode 0 copies, and kmo_cm_move turns the
  // same call into a move.
  if (!current.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, current, 0);
}

void KMO_FileOpsController::moveFileSameFolder() {
  // Tested before the sender, so a forbidden move returns without a beep and without opening the
  // folder dialog.
  if (movesForbidden(images_)) return;
  QString folder;
  if (!senderFolder(sender(), folder)) return;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return moveFileSelectFolder();
  if (actsAsBatch(*this, w_)) return moveFilesBatchSameFolder(selectedFileSetAndList(), folder, QString());
  const QString current = currentFileOf(w_);
  if (!current.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, current, kmo_cm_move);
}

void KMO_FileOpsController::copyFilesBatchSameFolder() {
  QString folder;
  // Passes neither a list nor a file, which leaves the checked files as the target. An empty
  // folder needs no test here: the overload finds it not writable and opens the folder dialog.
  if (senderFolder(sender(), folder)) copyFilesBatchSameFolder(kmo_filelist_t(), folder, QString());
}

void KMO_FileOpsController::moveFilesBatchSameFolder() {
  if (movesForbidden(images_)) return;
  QString folder;
  if (senderFolder(sender(), folder)) moveFilesBatchSameFolder(kmo_filelist_t(), folder, QString());
}

void KMO_FileOpsController::copyFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                              const QString& singleFile) {
  // Must come before the lock is taken. The dialog path sets and clears the same flag itself, and
  // the flag is no counter, so nested use would unlock too early.
  if (!isWritableFolder(destination)) return copyFilesBatchSelectFolder(files, singleFile);
  KMO_ThumbModel* model = w_.context.listModel();
  // The selection must not change while the files are being copied. Any return added between here
  // and the reset below would leave the list locked.
  if (model) model->selectionLocked = true;
  qDebug() << "copyFilesBatchSameFolder: locking selection; dest:" << destination << "files count:"
           << files.pathSet.size();
  copyOrMoveFilesTo(files, destination, singleFile, 0);
  if (model) model->selectionLocked = false;
}

void KMO_FileOpsController::moveFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                              const QString& singleFile) {
  // Repeated although the slot without arguments tests it too: the file context menu's port and
  // moveFileSameFolder reach this overload directly.
  if (movesForbidden(images_)) return;
  if (!isWritableFolder(destination)) return moveFilesBatchSelectFolder(files, singleFile);
  KMO_ThumbModel* model = w_.context.listModel();
  if (model) model->selectionLocked = true;
  qDebug() << "moveFilesBatchSameFolder: locking selection; dest:" << destination << "files count:"
           << files.pathSet.size();
  copyOrMoveFilesTo(files, destination, singleFile, kmo_cm_move);
  if (model) model->selectionLocked = false;
}

// ---- to a folder chosen in the folder dialog ----

QString KMO_FileOpsController::selectFolderForCopyMove(const QString& title, const QString& lastTarget,
                                                const QString& currentFolder) {
  // The start folder is worked out by selectorStartFolder from plain values and three lookups
  // handed in as functions, so the file system is reached through these. An empty return means
  // that no folder was chosen.
  selector_start_inputs_t in;
  in.selectorStart = prefInt(w_.prefs, pref_key::CopyMoveSelectorStart);
  in.lastTarget = lastTarget;
  in.currentFolder = currentFolder;
  in.fixedFolder = prefText(w_.prefs, pref_key::CopyMoveFixedFolder);
  in.existsFolder = [](const QString& p) { return QFileInfo::exists(p); };
  in.isFolder = [](const QString& p) { return QFileInfo(p).isDir(); };
  // The parent with symbolic links resolved: "/photos/day1" gives "/photos", or the folder that
  // "/photos" links to. A parent that does not exist gives an empty text.
  in.canonicalParent = [](const QString& p) { return QFileInfo(QFileInfo(p).absolutePath()).canonicalFilePath(); };
  return copyMoveParts()->askFolder(title, selectorStartFolder(in));
}

namespace {

// The single-file select-folder commands, copy and move alike.
void selectFolderSingle(KMO_FileOpsController& c, const kmo_fileops_parts_t& w, bool move) {
  // Read once, before the dialog opens, so that the file named in the title is the file
  // transferred, even if the shown file changes meanwhile.
  const QString current = currentFileOf(w);
  if (current.isEmpty()) return;
  // Happens before the dialog, so a copy cancelled there has cleared the pager as well.
  if (!move) w.caches.clearPager();
  const QString title = move ? QStringLiteral("Select folder to move %1 to") : QStringLiteral("Select folder to copy %1 to");
  const QString folder = c.selectFolderForCopyMove(
      title.arg(QFileInfo(current).fileName()), actionData(w, move ? "MoveToSameFolder" : "CopyToSameFolder"),
      currentFolderOf(c.images()));
  if (folder.isEmpty()) return;
  if (!QFileInfo(folder).isDir()) {
    if (!move) QApplication::beep();
    return;
  }
  // The recent lists are updated before the transfer, which reports no result here; the chosen
  // folder is remembered however the transfer ends.
  if (move)
    c.folders().updateRecentMoveToFolders(folder);
  else
    c.folders().updateRecentCopyToFolders(folder);
  c.folders().rememberFolder(folder, 1);
  c.copyOrMoveFilesTo(kmo_filelist_t(), folder, current, move ? (kmo_cm_move | kmo_cm_no_confirm) : 0);
  // Comes after the transfer so that the tree shows the folder as the transfer left it.
  c.refreshTreeToFolder(folder);
}

// The batch select-folder commands.
void selectFolderBatch(KMO_FileOpsController& c, const kmo_fileops_parts_t& w, bool move,
                       const kmo_filelist_t& files, const QString& singleFile) {
  KMO_ThumbModel* model = w.context.listModel();
  // Locked before the dialog opens, not just for the transfer: the checked files must still be the
  // same ones when the dialog returns.
  if (model) model->selectionLocked = true;
  const QString folder = c.selectFolderForCopyMove(
      move ? QStringLiteral("Select folder to move files to")
           : QStringLiteral("Select folder to copy files to"),
      actionData(w, move ? "MoveToSameFolder" : "CopyToSameFolder"), currentFolderOf(c.images()));
  if (!folder.isEmpty()) {
    // Tested before anything is remembered, so a folder that cannot be written to enters neither
    // the recent lists nor the visited folders.
    if (isWritableFolder(folder)) {
      qDebug() << (move ? "moveFilesBatchSelectFolder:  dest:" : "copyFilesBatchSelectFolder dest:") << folder
               << "files count:" << files.pathSet.size();
      if (move)
        c.folders().updateRecentMoveToFolders(folder);
      else
        c.folders().updateRecentCopyToFolders(folder);
      c.folders().rememberFolder(folder, 1);
      // Unlike the single move, a batch move sends kmo_cm_move without kmo_cm_no_confirm.
      c.copyOrMoveFilesTo(files, folder, singleFile, move ? kmo_cm_move : 0);
      c.refreshTreeToFolder(folder);
    } else if (move) {
      c.copyMoveParts()->warnBox(
          QStringLiteral("Cannot move files"),
          QStringLiteral("Cannot move files: destination folder %1 is not exists or not writable")
              .arg(QDir::toNativeSeparators(folder)),
          true);
    } else {
      c.copyMoveParts()->warnBox(
          QStringLiteral("Cannot copy files to folder"),
          QStringLiteral("Destination folder %1 is not exists or not writable").arg(QDir::toNativeSeparators(folder)),
          true);
    }
  }
  // Every path meets here, a cancelled dialog and a refused folder included. Keep it free of early
  // returns, or the list stays locked.
  if (model) model->selectionLocked = false;
}

}  // namespace

void KMO_FileOpsController::copyFileSelectFolder() {
  // The overload gets the targeted files as a list and no single file. It does not come back to
  // this method, so the switch to batch cannot loop.
  if (actsAsBatch(*this, w_)) return copyFilesBatchSelectFolder(selectedFileSetAndList(), QString());
  selectFolderSingle(*this, w_, false);
}

void KMO_FileOpsController::moveFileSelectFolder() {
  // Also guards the batch branch, so that the file set is not collected for a move that may not
  // happen.
  if (movesForbidden(images_)) return;
  if (actsAsBatch(*this, w_)) return moveFilesBatchSelectFolder(selectedFileSetAndList(), QString());
  selectFolderSingle(*this, w_, true);
}

void KMO_FileOpsController::copyFilesBatchSelectFolder() { copyFilesBatchSelectFolder(kmo_filelist_t(), QString()); }

void KMO_FileOpsController::moveFilesBatchSelectFolder() {
  if (!movesForbidden(images_)) moveFilesBatchSelectFolder(kmo_filelist_t(), QString());
}

void KMO_FileOpsController::copyFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile) {
  selectFolderBatch(*this, w_, false, files, singleFile);
}

void KMO_FileOpsController::moveFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile) {
  // Guards callers that come straight from the menu port or as the fallback of
  // moveFilesBatchSameFolder.
  if (!movesForbidden(images_)) selectFolderBatch(*this, w_, true, files, singleFile);
}

// ---- to a subfolder of the current folder ----

QString KMO_FileOpsController::makeSubfolderForCopyMove(const QString& verb, int count, const QString& shownFile,
                                                 const QString& folderHint) {
  // Asks for a name, then returns the path of an existing writable subfolder or of one newly made.
  // An empty return means cancelled or refused. A refusal has already been shown in a box, so
  // callers need not warn again.
  qDebug() << "makeSubfolderForCopyMove" << verb << count << shownFile;
  const QString name = copyMoveParts()->askSubfolderName(verb, count, shownFile.isEmpty() ? QString()
                                                                                           : QFileInfo(shownFile).fileName());
  if (name.isEmpty()) return QString();
  QString folder = currentFolderOf(images_);
  // The hint is a file, and its folder stands in when no current folder is known:
  // "/photos/day1/a.jpg" gives "/photos/day1".
  if (folder.isEmpty() && !folderHint.isEmpty()) folder = QFileInfo(folderHint).absolutePath();
  // The name must give a direct subfolder of the current folder: "..",
  // "a/b" or an absolute path never make or use a folder elsewhere.
  const QString target = subfolderTarget(folder, name);
  if (target.isEmpty()) {
    qDebug() << "makeSubfolder: refused name" << name << "in" << folder;
    // Both texts go into one arg() call, which fills the places in a single pass. With two chained
    // calls, a typed name containing "%2" would be replaced by the folder.
    copyMoveParts()->warnBox(QStringLiteral("Unable to create subfolder"),
                             QStringLiteral("Unable to create subfolder <b>%1</b> in current folder <b>%2</b>")
                                 .arg(name.toHtmlEscaped(), QDir::toNativeSeparators(folder)),
                             true);
    return QString();
  }
  const QFileInfo info(target);
  // exists() follows links and is false for a link whose target is gone. The link test catches
  // that case, which then ends as "Not a folder" instead of a failing mkdir.
  if (info.exists() || info.isSymLink()) {
    if (info.isDir() && info.isWritable()) {
      qDebug() << "makeSubfolder:" << target << "exists, it is a folder and it is writable";
      return target;
    }
    // What is left is either no folder at all or a folder without write access; the first is
    // sorted out here, so the box below can speak of access alone.
    if (!info.isDir()) {
      copyMoveParts()->warnBox(QStringLiteral("Not a folder"),
                               QStringLiteral("<b>%1</b> already exists, but it is not a folder")
                                   .arg(QDir::toNativeSeparators(target)),
                               false);
      qDebug() << "makeSubfolder:" << target << "already exists, but not a folder";
      return QString();
    }
    copyMoveParts()->warnBox(QStringLiteral("Folder not writable"),
                             QStringLiteral("<b>%1</b> already exists, but it is not writable")
                                 .arg(QDir::toNativeSeparators(target)),
                             true);
    qDebug() << "makeSubfolder:" << target << "already exists, but not writable";
    return QString();
  }
  // mkdir makes one level and does not create missing parents, which fits a direct subfolder. It
  // also fails if something of that name has appeared since the test above.
  if (QDir(folder).mkdir(name)) {
    qDebug() << "makeSubfolder: created" << name << "in" << folder;
    return target;
  }
  qDebug() << "makeSubfolder: unable to create" << name << "in" << folder;
  copyMoveParts()->warnBox(QStringLiteral("Unable to create subfolder"),
                           QStringLiteral("Unable to create subfolder <b>%1</b> in current folder <b>%2</b>")
                               .arg(name.toHtmlEscaped(), QDir::toNativeSeparators(folder)),
                           true);
  return QString();
}

namespace {

// After a copy or move into a subfolder: the recent lists as the
// preferences ask.
void rememberSubfolder(KMO_FileOpsController& c, const kmo_fileops_parts_t& w, const QString& folder,
                       bool move) {
  // The two preferences are independent: a subfolder can count as visited without becoming a
  // recent target, and the other way round. Values of 0 or less switch each off.
  if (prefInt(w.prefs, pref_key::RememberSubfoldersAsVisited) > 0) c.folders().rememberFolder(folder, 1);
  if (prefInt(w.prefs, pref_key::RememberSubfoldersAsTargets) > 0) {
    if (move)
      c.folders().updateRecentMoveToFolders(folder);
    else
      c.folders().updateRecentCopyToFolders(folder);
  }
}

void subfolderSingle(KMO_FileOpsController& c, const kmo_fileops_parts_t& w, bool move) {
  const char* name = move ? "moveFileSubFolder" : "copyFileSubFolder";
  // Tested before the current file is read, so checked files can be handled even when no file is
  // shown.
  if (actsAsBatch(c, w)) {
    qDebug().noquote() << name << "() switched to batch mode";
    if (move)
      c.moveFilesBatchSubFolder(c.selectedFileSetAndList(), QString());
    else
      c.copyFilesBatchSubFolder(c.selectedFileSetAndList(), QString());
    return;
  }
  const QString current = currentFileOf(w);
  if (current.isEmpty()) {
    qDebug().noquote() << QStringLiteral("%1: no current file").arg(QLatin1String(name));
    return;
  }
  // The current file serves twice: its name appears in the question, and its folder is the
  // fallback if no current folder is known.
  const QString folder =
      c.makeSubfolderForCopyMove(move ? QStringLiteral("Move") : QStringLiteral("Copy"), 1, current, current);
  if (folder.isEmpty()) {
    qDebug().noquote() << QStringLiteral("%1: empty return from makeSubfolderForCopyMove").arg(QLatin1String(name));
    return;
  }
  qDebug().noquote() << QStringLiteral("%1: all OK, going to real copy/move").arg(QLatin1String(name)) << current
                     << "to" << folder;
  c.copyOrMoveFilesTo(kmo_filelist_t(), folder, current, move ? (kmo_cm_move | kmo_cm_no_confirm) : 0);
  c.refreshTreeToFolder(folder);
  // Runs after the transfer here, while the folder-dialog commands update their lists before it.
  rememberSubfolder(c, w, folder, move);
}

void subfolderBatch(KMO_FileOpsController& c, const kmo_fileops_parts_t& w, bool move,
                    const kmo_filelist_t& files, const QString& singleFile) {
  const char* name = move ? "moveFilesBatchSubFolder" : "copyFilesBatchSubFolder";
  KMO_ThumbModel* model = w.context.listModel();
  if (model) model->selectionLocked = true;
  // The number for the question follows what will be acted on: a list of 3 files gives 3, an empty
  // list with a single file gives 1, and with neither it is the number of checked files, or 0
  // without a model.
  const int count = files.pathSet.size() > 0 ? files.pathSet.size()
                    : !singleFile.isEmpty() ? 1
                                            : (model ? model->checkedCount() : 0);
  QString hint = singleFile;
  // Any checked file will do, as just its folder is used, and that only when the current folder is
  // unknown.
  if (hint.isEmpty() && model) hint = model->anyCheckedFile();
  const QString folder =
      c.makeSubfolderForCopyMove(move ? QStringLiteral("Move") : QStringLiteral("Copy"), count, singleFile, hint);
  // Logged without a box: the user either cancelled or has already seen the reason.
  if (folder.isEmpty()) {
    qDebug().noquote() << QStringLiteral("%1: no destination selected").arg(QLatin1String(name));
  } else if (isWritableFolder(folder)) {
    qDebug().noquote() << QStringLiteral("%1: all OK, going to real copy/move").arg(QLatin1String(name))
                       << files.pathSet.size() << "files to" << folder;
    c.copyOrMoveFilesTo(files, folder, singleFile, move ? (kmo_cm_move | kmo_cm_no_confirm) : 0);
    c.refreshTreeToFolder(folder);
    rememberSubfolder(c, w, folder, move);
  } else {
    qDebug().noquote()
        << QStringLiteral("%1: destination not exists, or not a folder, or not writable:").arg(QLatin1String(name))
        << folder;
    c.copyMoveParts()->warnBox(
        move ? QStringLiteral("Cannot move files to folder") : QStringLiteral("Cannot copy files to folder"),
        QStringLiteral("Destination folder %1 is not exists or not writable").arg(QDir::toNativeSeparators(folder)),
        true);
  }
  if (model) model->selectionLocked = false;
}

}  // namespace

void KMO_FileOpsController::copyFileSubFolder() { subfolderSingle(*this, w_, false); }

void KMO_FileOpsController::moveFileSubFolder() {
  if (!movesForbidden(images_)) subfolderSingle(*this, w_, true);
}

void KMO_FileOpsController::copyFilesBatchSubFolder() { copyFilesBatchSubFolder(kmo_filelist_t(), QString()); }

void KMO_FileOpsController::moveFilesBatchSubFolder() {
  if (!movesForbidden(images_)) moveFilesBatchSubFolder(kmo_filelist_t(), QString());
}

void KMO_FileOpsController::copyFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile) {
  subfolderBatch(*this, w_, false, files, singleFile);
}

void KMO_FileOpsController::moveFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile) {
  // The slot without arguments, the menu port and subfolderSingle all come through here, so this
  // test covers each of them.
  if (!movesForbidden(images_)) subfolderBatch(*this, w_, true, files, singleFile);
}

// ---- the engine and the undo ----

void KMO_FileOpsController::copyOrMoveFilesTo(const kmo_filelist_t& files, const QString& destination,
                                       const QString& singleFile, unsigned mode) {
  // The single, batch and subfolder commands above all end here. The parts pointer is dereferenced
  // unchecked, so copyMoveParts() must not return null.
  runCopyOrMove(*copyMoveParts(), files, destination, singleFile, mode);
}

void KMO_FileOpsController::fileOpSummary(const KMO_Undo_record& record, bool progressShown) {
  // The rules decide from the record, the preference and whether progress was shown if a summary
  // is due; the texts are used only when they say so.
  const file_op_summary_t summary =
      fileOpSummaryTexts(record, prefInt(w_.prefs, pref_key::SummaryFileOperations), progressShown);
  if (summary.shown) copyMoveParts()->showSummary(summary.title, summary.text, summary.labelWidthChars);
}

bool KMO_FileOpsController::undoCopy(const KMO_Undo_record& record) { return runUndoCopy(*copyMoveParts(), record); }

// Passes the engine's result back unchanged. `rejected` goes through as given, and the record
// alone names what to restore, so neither the selection nor the browsing mode is consulted here.
bool KMO_FileOpsController::undoMove(const KMO_Undo_record& record, bool rejected) {
  return runUndoMove(*copyMoveParts(), record, rejected);
}
