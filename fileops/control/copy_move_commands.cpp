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
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/copy_move_engine.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/file_op_summary_rules.h"
#include "fileops/base/undo_copy_move.h"
#include "fileops/control/copy_move_commands.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/undo_commands.h"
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
  // Without a road there is no browsing mode to test and moves are allowed. The engine call and
  // the shared select-folder and subfolder helpers do not repeat this test, so a new move command
  // has to make it before calling them.
  return images.road() && (images.road()->browsing().browsingMode & (BrowseSubfolders | BrowseFixedList));
}

// The current file: the shown one, or in the grid without raw reading the
// active thumbnail.
QString currentFileOf(const kmo_fileops_parts_t& w) {
  // An empty answer means there is no file to act on, and the single-file commands then stop
  // without a message.
  if (!w.late.filterHost()) return QString();
  const QString shown = w.late.filterHost()->currentFile();
  if (!shown.isEmpty() || !w.late.filterHost()->gridWithoutRawRead()) return shown;
  return w.thumbnailData->selectedFileName(false);
}

QString currentFolderOf(kmo_image_service& images) {
  if (!images.road()) return QString();
  const KMO_OpeningState& state = images.road()->state();
  // The opened folder stands in while no current folder is recorded.
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

QString actionData(const kmo_fileops_parts_t& w, const char* id) {
  // An id missing from the map yields a null action and so an empty text.
  QAction* action = w.keyact.action_map.value(QString::fromLatin1(id));
  return action ? action->data().toString() : QString();
}

bool isWritableFolder(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isDir() && info.isWritable();
}

// The folder of the action that triggered the command; false (with a beep)
// when the command was not started by an action.
bool senderFolder(QObject* sender, QString& folder) {
  auto* action = qobject_cast<QAction*>(sender);
  if (!action) {
    QApplication::beep();
    return false;
  }
  folder = action->data().toString();
  return true;
}

}  // namespace

KMO_CopyMoveCommands::KMO_CopyMoveCommands(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                                           kmo_folders_service& folders, KMO_FileOpsTargets& targets,
                                           KMO_UndoCommands& undo)
    : QObject(nullptr), w_(parts), images_(images), folders_(folders), targets_(targets), undo_(undo) {
  // The extension list is parsed once here; a later change of the preference takes effect only
  // through another call of setCopyMoveExtensions.
  setCopyMoveExtensions(prefText(w_.prefs, pref_key::AdditoinalCopyMoveExts));
}

KMO_CopyMoveCommands::~KMO_CopyMoveCommands() = default;

void KMO_CopyMoveCommands::setCopyMoveExtensions(const QString& text) {
  copyMoveExtensions_ = parseAdditionalExtensions(text);
}

KMO_WindowCopyMove* KMO_CopyMoveCommands::copyMoveParts() {
  // Built at the first command that needs it and then kept, so the dialogs, the engine and both
  // undos work through one object.
  if (!parts_) parts_.reset(new KMO_WindowCopyMove(w_, images_, undo_, *this));
  return parts_.get();
}

// ---- to the recent target ----

void KMO_CopyMoveCommands::copyFileSameFolder() {
  QString folder;
  if (!senderFolder(sender(), folder)) return;
  // The folder stored in the action may have been deleted or never set; the user is then asked for
  // one instead of the command failing.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return copyFileSelectFolder();
  if (targets_.actsAsBatch())
    return copyFilesBatchSameFolder(targets_.selectedFileSetAndList(), folder, QString());
  const QString current = currentFileOf(w_);
  // A single file travels as an empty file set plus its own path; a batch does the reverse, a
  // filled set and an empty path.
  if (!current.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, current, 0);
}

void KMO_CopyMoveCommands::moveFileSameFolder() {
  // Tested before the sender is looked at, so a forbidden move ends silently, without the beep.
  if (movesForbidden(images_)) return;
  QString folder;
  if (!senderFolder(sender(), folder)) return;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return moveFileSelectFolder();
  if (targets_.actsAsBatch())
    return moveFilesBatchSameFolder(targets_.selectedFileSetAndList(), folder, QString());
  const QString current = currentFileOf(w_);
  if (!current.isEmpty()) copyOrMoveFilesTo(kmo_filelist_t(), folder, current, kmo_cm_move);
}

void KMO_CopyMoveCommands::copyFilesBatchSameFolder() {
  QString folder;
  // An empty set and an empty path name no files here; the overload passes both on unchanged.
  if (senderFolder(sender(), folder)) copyFilesBatchSameFolder(kmo_filelist_t(), folder, QString());
}

void KMO_CopyMoveCommands::moveFilesBatchSameFolder() {
  if (movesForbidden(images_)) return;
  QString folder;
  if (senderFolder(sender(), folder)) moveFilesBatchSameFolder(kmo_filelist_t(), folder, QString());
}

void KMO_CopyMoveCommands::copyFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                                    const QString& singleFile) {
  // The fallback to the dialog comes before the lock is set, because selectFolderBatch sets and
  // clears the same flag itself.
  if (!isWritableFolder(destination)) return copyFilesBatchSelectFolder(files, singleFile);
  KMO_ThumbModel* model = w_.context.listModel();
  // The lock is a plain flag, not a counter: whoever clears it ends it for everyone. A return
  // added between here and the reset below would leave the selection locked.
  if (model) model->selectionLocked = true;
  qDebug() << "copyFilesBatchSameFolder: locking selection; dest:" << destination
           << "files count:" << files.pathSet.size();
  copyOrMoveFilesTo(files, destination, singleFile, 0);
  if (model) model->selectionLocked = false;
}

void KMO_CopyMoveCommands::moveFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination,
                                                    const QString& singleFile) {
  if (movesForbidden(images_)) return;
  // The fallback keeps the files and the single path, so the same batch goes to whatever folder is
  // chosen instead.
  if (!isWritableFolder(destination)) return moveFilesBatchSelectFolder(files, singleFile);
  KMO_ThumbModel* model = w_.context.listModel();
  if (model) model->selectionLocked = true;
  qDebug() << "moveFilesBatchSameFolder: locking selection; dest:" << destination
           << "files count:" << files.pathSet.size();
  copyOrMoveFilesTo(files, destination, singleFile, kmo_cm_move);
  if (model) model->selectionLocked = false;
}

// ---- to a folder chosen in the folder dialog ----

QString KMO_CopyMoveCommands::selectFolderForCopyMove(const QString& title, const QString& lastTarget,
                                                      const QString& currentFolder) {
  // Gathers everything the choice of the start folder depends on, with the disk queries passed in
  // as functions, so that selectorStartFolder needs no file access of its own.
  selector_start_inputs_t in;
  in.selectorStart = prefInt(w_.prefs, pref_key::CopyMoveSelectorStart);
  in.lastTarget = lastTarget;
  in.currentFolder = currentFolder;
  in.fixedFolder = prefText(w_.prefs, pref_key::CopyMoveFixedFolder);
  // This one is also true for a plain file; isFolder tells the two apart.
  in.existsFolder = [](const QString& p) { return QFileInfo::exists(p); };
  in.isFolder = [](const QString& p) { return QFileInfo(p).isDir(); };
  in.canonicalParent = [](const QString& p) {
    // The parent is taken first and links are resolved afterwards, so a linked folder yields the
    // folder holding the link, not the one holding its target. The result is empty when that
    // parent does not exist.
    return QFileInfo(QFileInfo(p).absolutePath()).canonicalFilePath();
  };
  return copyMoveParts()->boxes().askFolder(title, selectorStartFolder(in));
}

// The single-file select-folder commands, copy and move alike.
void KMO_CopyMoveCommands::selectFolderSingle(bool move) {
  const QString current = currentFileOf(w_);
  if (current.isEmpty()) return;
  if (!move) w_.caches.clearPager();
  const QString title =
      move ? QStringLiteral("Select folder to move %1 to") : QStringLiteral("Select folder to copy %1 to");
  // The dialog is offered the folder stored in the matching recent-target action and the current
  // folder as possible starting points.
  const QString folder = selectFolderForCopyMove(
      title.arg(QFileInfo(current).fileName()),
      actionData(w_, move ? "MoveToSameFolder" : "CopyToSameFolder"), currentFolderOf(images_));
  // An empty path means no folder was chosen; nothing is remembered or transferred.
  if (folder.isEmpty()) return;
  if (!QFileInfo(folder).isDir()) {
    if (!move) QApplication::beep();
    return;
  }
  if (move)
    folders_.updateRecentMoveToFolders(folder);
  else
    folders_.updateRecentCopyToFolders(folder);
  // The folder enters the recent and visited lists before the transfer starts, so it stays there
  // whatever becomes of the file.
  folders_.rememberFolder(folder, 1);
  // The single-file move carries kmo_cm_no_confirm, while the batch move through the same dialog
  // passes kmo_cm_move alone.
  copyOrMoveFilesTo(kmo_filelist_t(), folder, current, move ? (kmo_cm_move | kmo_cm_no_confirm) : 0);
  targets_.refreshTreeToFolder(folder);
}

// The batch select-folder commands.
void KMO_CopyMoveCommands::selectFolderBatch(bool move, const kmo_filelist_t& files,
                                             const QString& singleFile) {
  KMO_ThumbModel* model = w_.context.listModel();
  // Locked before the dialog opens, not just for the transfer. The branches below all run on to
  // the reset at the end, so a cancelled dialog or an unwritable folder releases the lock too.
  if (model) model->selectionLocked = true;
  const QString folder = selectFolderForCopyMove(
      move ? QStringLiteral("Select folder to move files to")
           : QStringLiteral("Select folder to copy files to"),
      actionData(w_, move ? "MoveToSameFolder" : "CopyToSameFolder"), currentFolderOf(images_));
  if (!folder.isEmpty()) {
    // Unlike the same-folder commands, an unusable folder ends here with a warning rather than
    // another round of the dialog.
    if (isWritableFolder(folder)) {
      qDebug() << (move ? "moveFilesBatchSelectFolder:  dest:" : "copyFilesBatchSelectFolder dest:") << folder
               << "files count:" << files.pathSet.size();
      if (move)
        folders_.updateRecentMoveToFolders(folder);
      else
        folders_.updateRecentCopyToFolders(folder);
      folders_.rememberFolder(folder, 1);
      copyOrMoveFilesTo(files, folder, singleFile, move ? kmo_cm_move : 0);
      targets_.refreshTreeToFolder(folder);
    } else if (move) {
      copyMoveParts()->boxes().warnBox(
          QStringLiteral("Cannot move files"),
          QStringLiteral("Cannot move files: destination folder %1 is not exists or not writable")
              .arg(QDir::toNativeSeparators(folder)),
          true);
    } else {
      copyMoveParts()->boxes().warnBox(QStringLiteral("Cannot copy files to folder"),
                                       QStringLiteral("Destination folder %1 is not exists or not writable")
                                           .arg(QDir::toNativeSeparators(folder)),
                                       true);
    }
  }
  if (model) model->selectionLocked = false;
}

void KMO_CopyMoveCommands::copyFileSelectFolder() {
  // Whether the command means the checked files or the current one is decided on each call, so one
  // menu entry serves both.
  if (targets_.actsAsBatch()) return copyFilesBatchSelectFolder(targets_.selectedFileSetAndList(), QString());
  selectFolderSingle(false);
}

void KMO_CopyMoveCommands::moveFileSelectFolder() {
  if (movesForbidden(images_)) return;
  if (targets_.actsAsBatch()) return moveFilesBatchSelectFolder(targets_.selectedFileSetAndList(), QString());
  selectFolderSingle(true);
}

void KMO_CopyMoveCommands::copyFilesBatchSelectFolder() {
  copyFilesBatchSelectFolder(kmo_filelist_t(), QString());
}

void KMO_CopyMoveCommands::moveFilesBatchSelectFolder() {
  if (!movesForbidden(images_)) moveFilesBatchSelectFolder(kmo_filelist_t(), QString());
}

void KMO_CopyMoveCommands::copyFilesBatchSelectFolder(const kmo_filelist_t& files,
                                                      const QString& singleFile) {
  selectFolderBatch(false, files, singleFile);
}

void KMO_CopyMoveCommands::moveFilesBatchSelectFolder(const kmo_filelist_t& files,
                                                      const QString& singleFile) {
  // Repeats the test of the slots because moveFilesBatchSameFolder and moveFileSelectFolder reach
  // this overload directly.
  if (!movesForbidden(images_)) selectFolderBatch(true, files, singleFile);
}

// ---- to a subfolder of the current folder ----

QString KMO_CopyMoveCommands::makeSubfolderForCopyMove(const QString& verb, int count,
                                                       const QString& shownFile, const QString& folderHint) {
  qDebug() << "makeSubfolderForCopyMove" << verb << count << shownFile;
  // The dialog gets the bare file name, or an empty one for a batch, where the count has to
  // describe the files.
  const QString name = copyMoveParts()->boxes().askSubfolderName(
      verb, count, shownFile.isEmpty() ? QString() : QFileInfo(shownFile).fileName());
  if (name.isEmpty()) return QString();
  QString folder = currentFolderOf(images_);
  // The hint is the path of a file, not of a folder: with no current folder, /a/b/c.nef makes /a/b
  // the parent of the new subfolder.
  if (folder.isEmpty() && !folderHint.isEmpty()) folder = QFileInfo(folderHint).absolutePath();
  // The name must give a direct subfolder of the current folder: "..",
  // "a/b" or an absolute path never make or use a folder elsewhere.
  const QString target = subfolderTarget(folder, name);
  // Shared by the refused name and the failed mkdir. The name is escaped because it was typed by
  // the user and the box shows rich text: a name such as <b> would otherwise vanish as a tag.
  const auto unableToCreate = [&] {
    copyMoveParts()->boxes().warnBox(
        QStringLiteral("Unable to create subfolder"),
        QStringLiteral("Unable to create subfolder <b>%1</b> in current folder <b>%2</b>")
            .arg(name.toHtmlEscaped(), QDir::toNativeSeparators(folder)),
        true);
  };
  if (target.isEmpty()) {
    qDebug() << "makeSubfolder: refused name" << name << "in" << folder;
    unableToCreate();
    return QString();
  }
  const QFileInfo info(target);
  // exists() follows links and is false for one whose target is gone; the link test catches that
  // case, so the name counts as taken and is reported as not a folder.
  if (info.exists() || info.isSymLink()) {
    // An existing writable subfolder is used as it is, without asking, so repeated copies can go
    // to the same name.
    if (info.isDir() && info.isWritable()) {
      qDebug() << "makeSubfolder:" << target << "exists, it is a folder and it is writable";
      return target;
    }
    if (!info.isDir()) {
      copyMoveParts()->boxes().warnBox(QStringLiteral("Not a folder"),
                                       QStringLiteral("<b>%1</b> already exists, but it is not a folder")
                                           .arg(QDir::toNativeSeparators(target)),
                                       false);
      qDebug() << "makeSubfolder:" << target << "already exists, but not a folder";
      return QString();
    }
    copyMoveParts()->boxes().warnBox(QStringLiteral("Folder not writable"),
                                     QStringLiteral("<b>%1</b> already exists, but it is not writable")
                                         .arg(QDir::toNativeSeparators(target)),
                                     true);
    qDebug() << "makeSubfolder:" << target << "already exists, but not writable";
    return QString();
  }
  // mkdir makes one level only and fails when the parent folder is missing.
  if (QDir(folder).mkdir(name)) {
    qDebug() << "makeSubfolder: created" << name << "in" << folder;
    return target;
  }
  qDebug() << "makeSubfolder: unable to create" << name << "in" << folder;
  unableToCreate();
  return QString();
}

// After a copy or move into a subfolder: the recent lists as the
// preferences ask.
void KMO_CopyMoveCommands::rememberSubfolder(const QString& folder, bool move) {
  // The two preferences are independent: one feeds the visited folders, the other the recent
  // targets of copies or of moves. With both at 0 the subfolder leaves no trace in either list.
  if (prefInt(w_.prefs, pref_key::RememberSubfoldersAsVisited) > 0) folders_.rememberFolder(folder, 1);
  if (prefInt(w_.prefs, pref_key::RememberSubfoldersAsTargets) > 0) {
    if (move)
      folders_.updateRecentMoveToFolders(folder);
    else
      folders_.updateRecentCopyToFolders(folder);
  }
}

void KMO_CopyMoveCommands::subfolderSingle(bool move) {
  const char* name = move ? "moveFileSubFolder" : "copyFileSubFolder";
  // The batch decision comes before the current file is looked up, so checked files can be handled
  // even when no file is current.
  if (targets_.actsAsBatch()) {
    qDebug().noquote() << name << "() switched to batch mode";
    if (move)
      moveFilesBatchSubFolder(targets_.selectedFileSetAndList(), QString());
    else
      copyFilesBatchSubFolder(targets_.selectedFileSetAndList(), QString());
    return;
  }
  const QString current = currentFileOf(w_);
  if (current.isEmpty()) {
    qDebug().noquote() << QStringLiteral("%1: no current file").arg(QLatin1String(name));
    return;
  }
  // The current file is passed twice: once to be named in the dialog, once as the hint for the
  // parent folder.
  const QString folder =
      makeSubfolderForCopyMove(move ? QStringLiteral("Move") : QStringLiteral("Copy"), 1, current, current);
  if (folder.isEmpty()) {
    qDebug().noquote()
        << QStringLiteral("%1: empty return from makeSubfolderForCopyMove").arg(QLatin1String(name));
    return;
  }
  qDebug().noquote() << QStringLiteral("%1: all OK, going to real copy/move").arg(QLatin1String(name))
                     << current << "to" << folder;
  copyOrMoveFilesTo(kmo_filelist_t(), folder, current, move ? (kmo_cm_move | kmo_cm_no_confirm) : 0);
  // The tree is refreshed after the transfer, when the subfolder exists and has received its
  // files.
  targets_.refreshTreeToFolder(folder);
  rememberSubfolder(folder, move);
}

void KMO_CopyMoveCommands::subfolderBatch(bool move, const kmo_filelist_t& files, const QString& singleFile) {
  const char* name = move ? "moveFilesBatchSubFolder" : "copyFilesBatchSubFolder";
  KMO_ThumbModel* model = w_.context.listModel();
  if (model) model->selectionLocked = true;
  // The count serves the dialog text only. A set of 3 paths gives 3; an empty set with a single
  // file gives 1; with neither, the number of checked files is used.
  const int count = files.pathSet.size() > 0 ? files.pathSet.size()
                    : !singleFile.isEmpty()  ? 1
                                             : (model ? model->checkedCount() : 0);
  QString hint = singleFile;
  // For a batch, a checked file supplies the parent folder in case no current folder is recorded;
  // a list without checked files may leave the hint without use.
  if (hint.isEmpty() && model) hint = model->anyCheckedFile();
  const QString folder = makeSubfolderForCopyMove(move ? QStringLiteral("Move") : QStringLiteral("Copy"),
                                                  count, singleFile, hint);
  // No box is needed here: the user either gave no name or has already been told why the subfolder
  // could not be used.
  if (folder.isEmpty()) {
    qDebug().noquote() << QStringLiteral("%1: no destination selected").arg(QLatin1String(name));
  } else if (isWritableFolder(folder)) {
    qDebug().noquote() << QStringLiteral("%1: all OK, going to real copy/move").arg(QLatin1String(name))
                       << files.pathSet.size() << "files to" << folder;
    copyOrMoveFilesTo(files, folder, singleFile, move ? (kmo_cm_move | kmo_cm_no_confirm) : 0);
    targets_.refreshTreeToFolder(folder);
    // The engine call returns no result, so the subfolder is remembered even when files were
    // skipped or the transfer was cancelled.
    rememberSubfolder(folder, move);
  } else {
    // makeSubfolderForCopyMove tests only a folder that already existed for write access; a newly
    // made one that cannot be written ends up here.
    qDebug().noquote() << QStringLiteral("%1: destination not exists, or not a folder, or not writable:")
                              .arg(QLatin1String(name))
                       << folder;
    copyMoveParts()->boxes().warnBox(
        move ? QStringLiteral("Cannot move files to folder") : QStringLiteral("Cannot copy files to folder"),
        QStringLiteral("Destination folder %1 is not exists or not writable")
            .arg(QDir::toNativeSeparators(folder)),
        true);
  }
  // Reached from all three branches, so the lock set before the name dialog never outlives the
  // command.
  if (model) model->selectionLocked = false;
}

void KMO_CopyMoveCommands::copyFileSubFolder() {
  subfolderSingle(false);
}

void KMO_CopyMoveCommands::moveFileSubFolder() {
  // The test precedes subfolderSingle because that helper could otherwise create the subfolder
  // before a move is refused.
  if (!movesForbidden(images_)) subfolderSingle(true);
}

void KMO_CopyMoveCommands::copyFilesBatchSubFolder() {
  copyFilesBatchSubFolder(kmo_filelist_t(), QString());
}

void KMO_CopyMoveCommands::moveFilesBatchSubFolder() {
  if (!movesForbidden(images_)) moveFilesBatchSubFolder(kmo_filelist_t(), QString());
}

void KMO_CopyMoveCommands::copyFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile) {
  subfolderBatch(false, files, singleFile);
}

void KMO_CopyMoveCommands::moveFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile) {
  // subfolderSingle calls this overload for its batch case, and the slot without arguments goes
  // through it as well.
  if (!movesForbidden(images_)) subfolderBatch(true, files, singleFile);
}

// ---- the engine and the undo ----

void KMO_CopyMoveCommands::copyOrMoveFilesTo(const kmo_filelist_t& files, const QString& destination,
                                             const QString& singleFile, unsigned mode) {
  // Every copy and move command of this class ends here. Mode 0 is a copy; kmo_cm_move makes it a
  // move, and kmo_cm_no_confirm can be added to it.
  runCopyOrMove(*copyMoveParts(), files, destination, singleFile, mode);
}

void KMO_CopyMoveCommands::fileOpSummary(const KMO_Undo_record& record, bool progressShown) {
  const file_op_summary_t summary =
      fileOpSummaryTexts(record, prefInt(w_.prefs, pref_key::SummaryFileOperations), progressShown);
  // Whether a summary appears is decided by the rules from the record, the preference and the
  // progress flag; the texts are used only when they say so.
  if (summary.shown)
    copyMoveParts()->boxes().showSummary(summary.title, summary.text, summary.labelWidthChars);
}

bool KMO_CopyMoveCommands::undoCopy(const KMO_Undo_record& record) {
  // The object that serves the engine is also the undo's host, so locks, dialogs and refreshes
  // take the same way in both directions.
  return runUndoCopy(*copyMoveParts(), record);
}

bool KMO_CopyMoveCommands::undoMove(const KMO_Undo_record& record, bool rejected) {
  // The rejected flag changes only the log line and the folder named in the progress text; the
  // files are moved back in the same way.
  return runUndoMove(*copyMoveParts(), record, rejected);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the folder's other meta-object code
// that programs without the window link.
#include "moc_copy_move_commands.cpp"
