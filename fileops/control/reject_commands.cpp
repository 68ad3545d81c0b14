// The reject, move-to-selected and undelete commands: they find or make
// the reject folder or the selected folder, or the folder a rejected file
// came from, and hand the files to the copy and move engine. Clearing the
// reject folder of the working folder, with its boxes and progress dialog,
// and files dropped onto a folder of the folder tree or of the favourites.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "context/kmo_context.h"
#include "fileops/base/batch_rule.h"
#include "fileops/base/clear_rejected.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/drop_to_folder.h"
#include "fileops/base/reject_folders.h"
#include "fileops/base/rejected_census.h"
#include "fileops/clear_rejected_warn.h"
#include "fileops/control/copy_move_commands.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/reject_commands.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_reject.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_folders_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/window_actions.h"

namespace {

// Finds or makes the folder of the kind; shows the box when it cannot be
// used.
QString makeFixedFolderOf(KMO_RejectCommands& c, KMO_FileOpsTargets& targets, const kmo_fileops_parts_t& w,
                          kmo_fixed_folder kind) {
  kmo_fixed_folder_request_t request;
  request.kind = kind;
  request.workingFolder = targets.workingFolder();
  request.name = kind == kmo_fixed_folder::Reject ? trashFolderName(w.prefs) : selectedSubfolderName(w.prefs);
  // Only the reject folder can be global; for the selected folder this stays false whatever the
  // preference says.
  request.global = kind == kmo_fixed_folder::Reject && useGlobalTrashFolder(w.prefs);
  const kmo_fixed_folder_result_t result = makeFixedFolder(request);
  // The box and the path are separate results. Showing a box does not end the function, so callers
  // have to test the returned path for being empty before they pass files on.
  if (!result.box.isEmpty()) {
    qDebug().noquote() << "makeFixedFolder:" << result.box.title << result.box.text;
    c.boxes().showBox(result.box);
  }
  // Only a newly made folder needs the refresh; one that already existed leaves the tree alone.
  if (result.created) targets.refreshTreeToFolder(result.path);
  return result.path;
}

// The name check of a command, shown before anything else.
bool nameSet(KMO_RejectCommands& c, const kmo_fileops_parts_t& w, kmo_fixed_folder kind) {
  // Callers run this before makeFixedFolderOf(), so a missing name ends the command with its own
  // box and no folder is looked for or made.
  const QString name =
      kind == kmo_fixed_folder::Reject ? trashFolderName(w.prefs) : selectedSubfolderName(w.prefs);
  if (!name.isEmpty()) return true;
  c.boxes().showBox(fixedFolderNotSetBox(kind));
  return false;
}

}  // namespace

// The QObject base gets no parent, so no parent deletes this object. The services, targets and
// copy commands are held by reference and must outlive it.
KMO_RejectCommands::KMO_RejectCommands(const kmo_fileops_parts_t& parts, kmo_folders_service& folders,
                                       KMO_FileOpsTargets& targets, KMO_CopyMoveCommands& copyMove)
    : QObject(nullptr), w_(parts), folders_(folders), targets_(targets), copyMove_(copyMove) {}

KMO_RejectCommands::~KMO_RejectCommands() = default;

// Made at the first call and kept, so later calls share the same window side.
KMO_WindowReject* KMO_RejectCommands::rejectParts() {
  if (!parts_) parts_.reset(new KMO_WindowReject(w_));
  return parts_.get();
}

// Boxes handed in through setBoxes() take precedence; otherwise the window side answers, and is
// made here if it does not exist yet.
KMO_RejectBoxes& KMO_RejectCommands::boxes() {
  if (boxes_) return *boxes_;
  return *rejectParts();
}

// Passing null returns to the window's own boxes.
void KMO_RejectCommands::setBoxes(KMO_RejectBoxes* boxes) {
  boxes_ = boxes;
}

QString KMO_RejectCommands::makeTrashAndReturn() {
  return makeFixedFolderOf(*this, targets_, w_, kmo_fixed_folder::Reject);
}

QString KMO_RejectCommands::makeSelectedAndReturn() {
  // An empty name returns quietly here, whereas the commands call nameSet() first and so show a
  // box for it.
  if (::selectedSubfolderName(w_.prefs).isEmpty()) return QString();
  return makeFixedFolderOf(*this, targets_, w_, kmo_fixed_folder::Selected);
}

// ---- reject ----

void KMO_RejectCommands::deleteCurrentFile() {
  const QString target = targets_.singleTarget();
  // The batch is tested before the single target, so checked files are handled even if there is no
  // current file. The batch overload makes its own name check, which is why none is made on this
  // path.
  if (targets_.actsAsBatch()) return batchDeleteFiles(targets_.selectedFileSetAndList(), QString());
  // The name is checked before the target, so a missing folder name is reported even when there is
  // no file to reject.
  if (!nameSet(*this, w_, kmo_fixed_folder::Reject) || target.isEmpty()) return;
  qDebug() << "deleteCurrentFile called for" << target;
  const QString folder = makeTrashAndReturn();
  qDebug() << "deleteCurrentFile make trashdir" << folder;
  // The empty list together with a path marks a single file. The reject mode, and not the plain
  // move mode, tells the engine which kind of move this is.
  if (!folder.isEmpty()) copyMove_.copyOrMoveFilesTo(kmo_filelist_t(), folder, target, kmo_cm_reject);
}

void KMO_RejectCommands::batchDeleteFiles() {
  batchDeleteFiles(kmo_filelist_t(), QString());
}

// The list and the single path go through unchanged. The overload without arguments sends both
// empty, which leaves the choice of files to the engine.
void KMO_RejectCommands::batchDeleteFiles(const kmo_filelist_t& files, const QString& singleFile) {
  if (!nameSet(*this, w_, kmo_fixed_folder::Reject)) return;
  const QString folder = makeTrashAndReturn();
  if (!folder.isEmpty()) copyMove_.copyOrMoveFilesTo(files, folder, singleFile, kmo_cm_reject);
}

// ---- move to the selected folder ----

void KMO_RejectCommands::moveCurrentToSelected() {
  // Takes the same steps as deleteCurrentFile(), but with the selected folder and the plain move
  // mode.
  const QString target = targets_.singleTarget();
  if (targets_.actsAsBatch()) return batchMoveCurrentToSelected(targets_.selectedFileSetAndList(), QString());
  if (!nameSet(*this, w_, kmo_fixed_folder::Selected) || target.isEmpty()) return;
  qDebug() << "moveCurrentToSelected called for" << target;
  const QString folder = makeSelectedAndReturn();
  qDebug() << "moveCurrentToSelected make ddir" << folder;
  if (!folder.isEmpty()) copyMove_.copyOrMoveFilesTo(kmo_filelist_t(), folder, target, kmo_cm_move);
}

void KMO_RejectCommands::batchMoveCurrentToSelected() {
  batchMoveCurrentToSelected(kmo_filelist_t(), QString());
}

void KMO_RejectCommands::batchMoveCurrentToSelected(const kmo_filelist_t& files, const QString& singleFile) {
  if (!nameSet(*this, w_, kmo_fixed_folder::Selected)) return;
  // An empty folder means that it could not be found or made, and then no file is moved.
  const QString folder = makeSelectedAndReturn();
  if (!folder.isEmpty()) copyMove_.copyOrMoveFilesTo(files, folder, singleFile, kmo_cm_move);
}

// ---- undelete ----

bool KMO_RejectCommands::undeleteEnabled() {
  // Uses the same three inputs as undeleteFolderName(), so the command's availability and its
  // destination are judged from the same folder and settings.
  return ::undeleteEnabled(targets_.workingFolder(), ::useGlobalTrashFolder(w_.prefs),
                           prefText(w_.prefs, pref_key::LocalTrashFolderName));
}

QString KMO_RejectCommands::undeleteFolderName() {
  return ::undeleteFolderName(targets_.workingFolder(), ::useGlobalTrashFolder(w_.prefs),
                              prefText(w_.prefs, pref_key::LocalTrashFolderName));
}

// Unlike reject, this asks for no name check and makes no folder: the destination is worked out
// from the working folder, and an empty result ends the command without a box.
void KMO_RejectCommands::unDeleteCurrentFile() {
  const QString target = targets_.singleTarget();
  if (targets_.actsAsBatch()) return batchUnDeleteFiles(targets_.selectedFileSetAndList(), QString());
  if (target.isEmpty()) return;
  qDebug() << "unDeleteCurrentFile called for" << target;
  const QString folder = undeleteFolderName();
  qDebug() << "unDeleteCurrentFile: destDir" << folder;
  // Bringing a file back is an ordinary move for the engine, so the reject mode is not used.
  if (!folder.isEmpty()) copyMove_.copyOrMoveFilesTo(kmo_filelist_t(), folder, target, kmo_cm_move);
}

void KMO_RejectCommands::batchUnDeleteFiles() {
  batchUnDeleteFiles(kmo_filelist_t(), QString());
}

void KMO_RejectCommands::batchUnDeleteFiles(const kmo_filelist_t& files, const QString& singleFile) {
  const QString folder = undeleteFolderName();
  // Logged before the test, so that an empty destination also leaves a trace.
  qDebug() << "batchUnDelete: destDir" << folder;
  if (!folder.isEmpty()) copyMove_.copyOrMoveFilesTo(files, folder, singleFile, kmo_cm_move);
}

// ---- clearing the reject folder ----

namespace {

// Gives the clearing routine its access to the window: settings, clock, boxes, progress and folder
// tree. The routine decides the order of steps, and this class only carries out each request. One
// object serves one run.
class WindowClearHost : public KMO_ClearRejectedHost {
 public:
  WindowClearHost(KMO_RejectCommands& c, KMO_FileOpsTargets& targets, const kmo_fileops_parts_t& w)
      : c(c), targets(targets), w(w) {}
  // Removes a dialog that is still open when the run ends without progressClose(). After a close
  // the pointer is null, and deleting null does nothing.
  ~WindowClearHost() override { delete progress.data(); }

  int pref(const pref_key_t& key) override { return prefInt(w.prefs, key); }
  void log(const QString& line) override { qDebug().noquote() << line; }
  qint64 nowMs() override { return QDateTime::currentMSecsSinceEpoch(); }
  void processEvents(bool all) override {
    // With false, mouse and key events are held back and delivered later, so the user cannot start
    // another command at that point.
    QCoreApplication::processEvents(all ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  }
  QString workingFolder() override { return targets.workingFolder(); }
  // The colons are needed because inside the class the plain name means this member, which takes
  // no arguments.
  QString trashFolderName() override { return ::trashFolderName(w.prefs); }
  QMap<QString, int> census(const QStringList& names) override {
    // The extension tables are built anew for each census, so changed file type settings count at
    // once.
    return classifyRejectedFiles(names, buildFileExtData(w.prefs));
  }
  kmo_clear_answer_t confirm(const QString& folder, const QString& title, const QMap<QString, int>& census,
                             int total) override {
    ClearRejectedWarn box(folder, title, census, total, &w.window);
    kmo_clear_answer_t answer;
    // Only Ok counts as consent; every other way of ending the box gives false.
    answer.accepted = c.boxes().runConfirmation(box) == QMessageBox::Ok;
    // The check boxes are read after the box has returned but while it still exists. An option
    // whose check box was not made counts as not chosen.
    answer.readOnlyToo = box.readOnlyBox && box.readOnlyBox->isChecked();
    answer.removeFolder = box.removeFolderBox && box.removeFolderBox->isChecked();
    return answer;
  }
  void box(bool critical, const QString& title, const QString& text) override {
    c.boxes().showBox(kmo_folder_box_t{critical, title, text});
  }
  void progressOpen(const QString& label, int maximum) override {
    progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, maximum, &w.window,
                                   Qt::Dialog | Qt::FramelessWindowHint);
    // Window modality blocks input to the parent window while files are being cleared, yet leaves
    // the Cancel button usable.
    progress->setWindowModality(Qt::WindowModal);
    // Qt normally holds a progress dialog back for a few seconds; zero removes that delay.
    progress->setMinimumDuration(0);
    // The width follows the dialog's font: if a W is 12 pixels wide, the minimum is 480 pixels. It
    // is measured before the style sheet below is set.
    progress->setMinimumWidth(40 * progress->fontMetrics().horizontalAdvance(QLatin1Char('W')));
    if (prefInt(w.prefs, pref_key::DialogsFont) > 0) progress->setStyleSheet(w.style.dialogStyle);
    progress->show();
  }
  void progressValue(int value) override {
    // Setting the value of a modal progress dialog also processes events, so the dialog can react
    // to Cancel between steps.
    if (progress) progress->setValue(value);
  }
  // With no dialog open the answer is false, so a run without progress is not taken for a
  // cancelled one.
  bool progressCancelled() override { return progress && progress->wasCanceled(); }
  // Deleting the dialog clears the guarded pointer by itself, so later value or cancel calls find
  // null and do nothing harmful.
  void progressClose() override { delete progress.data(); }
  void folderMonitorPaused(bool paused) override {
    // This is a plain flag and not a counter: the last call decides, however many pauses came
    // before it.
    if (w.foldersData && w.foldersData->tree) w.foldersData->tree->monitorPaused = paused ? 1 : 0;
  }
  void disableAction() override {
    if (QAction* action = w.keyact.action_map.value(QStringLiteral("ClearRejected")))
      action->setEnabled(false);
  }

 private:
  KMO_RejectCommands& c;
  KMO_FileOpsTargets& targets;
  // A reference to the command object's own record, not a copy, so the host must not outlive that
  // object.
  const kmo_fileops_parts_t& w;
  // A guarded pointer, because the window is the dialog's parent and may delete it first; it then
  // turns null and the destructor does not delete the dialog twice.
  QPointer<QProgressDialog> progress;
};

}  // namespace

void KMO_RejectCommands::clearRejected() {
  // The host lives on the stack for the whole run, so its destructor tidies up the dialog however
  // the routine returns.
  WindowClearHost host(*this, targets_, w_);
  runClearRejected(host);
}

// ---- drops onto folders ----

namespace {

// The recent-folder list keeps at most this many folders.
constexpr int kRecentFolders = 10;

// Gives the drop routine its access to the window: it answers questions about settings and
// folders, keeps the recent lists and passes the files to the copy and move commands.
class WindowDropHost : public KMO_DropHost {
 public:
  WindowDropHost(KMO_RejectCommands& c, KMO_CopyMoveCommands& copyMove, kmo_folders_service& folders,
                 const kmo_fileops_parts_t& w)
      : c(c), copyMove(copyMove), folders(folders), w(w) {}

  int pref(const pref_key_t& key) override { return prefInt(w.prefs, key); }
  void log(const QString& line) override { qDebug().noquote() << line; }
  bool writableFolder(const QString& folder) override {
    const QFileInfo info(folder);
    // A missing path, a plain file and a folder without write permission all give false.
    return info.exists() && info.isDir() && info.isWritable();
  }
  void box(const QString& title, const QString& text) override {
    // Boxes of a drop are always marked critical, since this call has no argument for the kind.
    c.boxes().showBox(kmo_folder_box_t{true, title, text});
  }
  kmo_drop_choice ask(const kmo_drop_question_t& question) override { return c.boxes().askDrop(question); }
  void rememberFolder(const QString& folder, int position) override {
    QStringList& list = w.actions.recentFolders();
    // Removing the folder first keeps it from appearing twice and may shorten the list, so the
    // position is limited afterwards. With ten folders including this one and position 10, nine
    // remain and it goes in at 9.
    list.removeAll(folder);
    list.insert(std::min(std::max(position, 0), int(list.size())), folder);
    while (list.size() > kRecentFolders) list.removeLast();
    // Comes after the trimming, so that the actions are updated from the finished list.
    w.actions.updateRecentFolderActions();
  }
  void updateRecentCopyToFolders(const QString& folder) override {
    folders.updateRecentCopyToFolders(folder);
  }
  void updateRecentMoveToFolders(const QString& folder) override {
    folders.updateRecentMoveToFolders(folder);
  }
  // Turns dropped paths into files of the displayed list, in the list's order and without repeats.
  // Paths that are not listed are left out, and without a list model the result is empty.
  kmo_filelist_t listedFiles(const QStringList& paths) override {
    kmo_filelist_t files;
    KMO_ThumbModel* model = w.context.listModel();
    if (!model) return files;
    QList<int> rows;
    for (const QString& path : paths) {
      const int row = copyMove.copyMoveParts()->rowOfPath(path);
      // A negative row means the path is not in the list. Rows found as 7, 2, -1 and 7 are kept as
      // 7 and 2, and the sort below makes them 2 and 7.
      if (row >= 0 && !rows.contains(row)) rows << row;
    }
    std::sort(rows.begin(), rows.end());
    // The path is read back from the row, so the result carries the list's own form of it and not
    // the dropped one.
    for (int row : rows) files.add(copyMove.copyMoveParts()->rowPath(row));
    return files;
  }
  void copyOrMove(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                  unsigned mode) override {
    copyMove.copyOrMoveFilesTo(files, destination, singleFile, mode);
  }

 private:
  KMO_RejectCommands& c;
  KMO_CopyMoveCommands& copyMove;
  kmo_folders_service& folders;
  const kmo_fileops_parts_t& w;
};

}  // namespace

// The folder tree and the favourites both end here, so a drop follows the same rules in either
// place. The host is made anew for each drop and keeps nothing for the next.
void KMO_RejectCommands::filesDroppedToFolder(const QString& folder, const QList<QUrl>& urls) {
  WindowDropHost host(*this, copyMove_, folders_, w_);
  runFilesDropped(host, folder, urls);
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the folder's other meta-object code
// that programs without the window link.
#include "moc_reject_commands.cpp"
