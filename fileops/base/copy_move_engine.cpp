/*
 * Carries one copy, move or reject from its questions to the final refresh. A short-lived object
 * takes the lock, resolves the rows, asks for consent, sweeps the destination, then loops over the
 * rows and finishes. For a row it builds a file group, turns the group's name conflicts into an
 * answer word and has the host transfer the group. The answer word is handed from one group to the
 * next, which is how a choice for all files is remembered. Once the loop has started, finish runs
 * however the loop ended.
 */
#include "fileops/base/copy_move_engine.h"

#include <QDir>
#include <QFileInfo>

#include "fileops/base/copy_move_group.h"
#include "fileops/base/copy_move_host.h"
#include "fileops/base/copy_move_rules.h"
#include "fileops/base/overwrite_question_rules.h"
#include "fileops/base/transfer_debris.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"

namespace {

// The time between two event passes of the loop, and the time after which
// the progress dialog appears.
constexpr qint64 kCopyEventPassMs = 100;
constexpr qint64 kCopyProgressAfterMs = 2000;

// One call of the engine: its inputs and its working state.
class CopyMoveRun {
 public:
  // Host and file list are held by reference, so both must outlive the object. `move` is also true
  // for a reject, so code that tells the two apart must test `reject` first.
  CopyMoveRun(KMO_CopyMoveHost& host, const kmo_filelist_t& files, const QString& destination,
              const QString& singleFile, unsigned mode)
      : host(host), files(files), destination(destination), singleFile(singleFile), mode(mode),
        move(copyMoveIsMove(mode)), reject(mode & kmo_cm_reject) {}

  void run();

 private:
  bool confirmed(int count);
  bool firstFileAccepted();
  bool lockedFilesAccepted();
  void loop();
  bool handleTarget(int i);
  unsigned decideConflicts(copy_move_group_t& group, bool moreFollow, int conflicts, bool anyReadOnly);
  void progressStep(int i);
  void passEvents();
  void finish();
  void release() { host.releaseLock(); }

  KMO_CopyMoveHost& host;
  const kmo_filelist_t& files;
  const QString destination;
  const QString singleFile;
  const unsigned mode;
  const bool move;
  const bool reject;

  QList<int> rows;
  KMO_Undo_record record;
  QStringList processed, jpegList, rawList;
  QString sourceFolder;
  // Holds 0x400 for a copy into the source folder, else 0; it goes into the question flags of each
  // group.
  unsigned baseFlags = 0;
  // The answer word of the group before; 0 at the start, so nothing is remembered for the first
  // group.
  unsigned previousAnswer = 0;
  // -1 until the host is asked, then 1 for the same file system and 0 for different ones.
  int sameFS = -1;
  bool progressShown = false;
  bool progressMade = false;
  qint64 startMs = 0;
  qint64 lastEventsMs = 0;
};

// A refusal after takeLock has succeeded releases the lock inside the step that refused; otherwise
// finish releases it. A new early return must do the same, or the lock stays taken. The declined
// box comes before the lock, so it has nothing to release.
void CopyMoveRun::run() {
  if (host.destinationInBrowsedTree(destination)) {
    const kmo_box_text_t box = copyDeclined(destination);
    host.ask(kmo_cm_box::Declined, box.title, box.text);
    return;
  }
  host.log(QStringLiteral("copyOrMoveFilesTo started %1 %2 %3").arg(destination, singleFile).arg(mode));
  if (!host.takeLock()) return;

  // Stored as the record's flags: 1 for a run over the list or the checked files, 2 for a single
  // file in the current row, 0 for any other single file.
  int selectionFlag = 1;
  if (!singleFile.isEmpty()) {
    const int row = host.rowOfPath(singleFile);
    rows << row;
    selectionFlag = row >= 0 && row == host.currentRow() ? 2 : 0;
  } else {
    rows = host.targetRows(files);
  }
  // With no rows the two checks after this one are skipped, but the loop and finish still run: no
  // undo record is stored and the refresh gets an empty source folder.
  if (!confirmed(rows.size())) return;
  if (!rows.isEmpty() && !firstFileAccepted()) return;
  if (move && !rows.isEmpty() && host.pref(pref_key::AllowMoveLockedFiles) <= 0 && !lockedFilesAccepted())
    return;

  record.type = reject ? 6 : move ? 5 : 4;
  record.flags = selectionFlag;
  // The destination is written: what a killed run left there is put right
  // first.
  kmo_sweep_transfer_debris(destination);
  startMs = lastEventsMs = host.nowMs();
  host.batchRunning(true);
  host.folderMonitorPaused(true);
  loop();
  finish();
}

// A plain copy passes without a question. kmo_cm_no_confirm has no effect on a reject, because
// that branch is taken first.
bool CopyMoveRun::confirmed(int count) {
  kmo_box_text_t box;
  if (reject) {
    if (!confirmationAsked(host.pref(pref_key::WarnOnDelete), count)) return true;
    box = rejectConfirmation(copyMoveSubject(singleFile, count), host.rejectedFolderName(),
                             host.useGlobalTrashFolder(), destination);
  } else if ((mode & kmo_cm_move) && !(mode & kmo_cm_no_confirm)) {
    if (!confirmationAsked(host.pref(pref_key::WarnMoveSameFolder), count)) return true;
    box = moveConfirmation(copyMoveSubject(singleFile, count), destination);
  } else {
    return true;
  }
  const bool ok = host.ask(kmo_cm_box::Confirm, box.title, box.text);
  const QString what = reject ? QStringLiteral("reject") : QStringLiteral("move");
  host.log(ok ? QStringLiteral("User confirmed %1").arg(what) : QStringLiteral("User not confirmed %1").arg(what));
  if (!ok) release();
  return ok;
}

// The folder of the first row stands for the source folder of the whole run: it is compared with
// the destination here and refreshed in finish.
bool CopyMoveRun::firstFileAccepted() {
  const QString first = host.rowPath(rows.first());
  if (first.isEmpty()) {
    host.log(QStringLiteral("copyOrMove: Empty file Move denied, unable to resolve 1st checkedFileList item at %1")
                 .arg(rows.first()));
    const int count = host.rowCount();
    if (count == 0) {
      host.log(QStringLiteral("copyOrMove: Empty dataset"));
    } else if (count <= 5) {
      QStringList dump;
      for (int r = 0; r < count; ++r) dump << host.rowPath(r);
      host.log(QStringLiteral("copyOrMove: dumping file list %1").arg(dump.join(QLatin1Char(' '))));
    }
    release();
    return false;
  }
  sourceFolder = QFileInfo(first).absolutePath();
  if (sameFolder(sourceFolder, destination)) {
    if (move) {
      const kmo_box_text_t box = moveToSameFolder(sourceFolder);
      host.ask(kmo_cm_box::SameFolder, box.title, box.text);
      host.log(QStringLiteral("Move to current folder denied"));
      release();
      return false;
    }
    baseFlags = 0x400;
  }
  return true;
}

// Runs when the preference forbids moving locked files. "Continue anyway" lets the run go on, but
// transferGroup is still told that locked files are not allowed.
bool CopyMoveRun::lockedFilesAccepted() {
  int locked = 0;
  for (int row : rows)
    if (host.rowLocked(row)) ++locked;
  if (locked == 0) return true;
  const kmo_box_text_t box = lockedFilesWarning(locked, reject);
  const bool ok = host.ask(kmo_cm_box::Locked, box.title, box.text);
  host.log(ok ? QStringLiteral("User confirmed locked files move")
              : QStringLiteral("User not confirmed locked files move"));
  if (!ok) release();
  return ok;
}

// The value shown is the row index, so it equals the number of rows already handled. Until the
// dialog exists, each call just checks whether more than 2000 ms have passed since startMs.
void CopyMoveRun::progressStep(int i) {
  if (progressMade) {
    host.progressValue(i);
    return;
  }
  if (host.nowMs() - startMs <= kCopyProgressAfterMs) return;
  host.progressOpen(copyMoveProgressLabel(mode, rows.size(), destination, host.rejectedFolderName()), rows.size());
  progressMade = progressShown = true;
  host.progressValue(i);
  host.processEvents(true);
}

// The clock is read again after the events, so time spent handling them does not count towards the
// next 100 ms.
void CopyMoveRun::passEvents() {
  const qint64 now = host.nowMs();
  if (now - lastEventsMs <= kCopyEventPassMs) return;
  host.processEvents(progressMade);
  lastEventsMs = host.nowMs();
}

// Cancelling is noticed between groups, never inside one. Leaving the loop early still leads to
// finish, so the items recorded so far reach the undo record.
void CopyMoveRun::loop() {
  for (int i = 0; i < rows.size(); ++i) {
    progressStep(i);
    if (progressMade && host.progressCancelled()) break;
    if (!handleTarget(i)) break;
    passEvents();
  }
}

// Answers the word that handleTarget acts on: 0x10 stops the run, 8 skips the group, 4 replaces.
// May also change the targets in `group`, when a new base name is found.
unsigned CopyMoveRun::decideConflicts(copy_move_group_t& group, bool moreFollow, int conflicts, bool anyReadOnly) {
  const unsigned flags = conflictQuestionFlags(moreFollow, previousAnswer, baseFlags, anyReadOnly) |
                         (host.undoKept() ? 0u : unsigned(kmo_oq_no_undo));
  unsigned answer = conflictAnswerWithoutQuestion(conflicts, previousAnswer, flags);
  if (answer != 0) return answer;
  QString firstConflict;
  // The question names one file, the first member in group order whose target exists, along with
  // the number of conflicts.
  for (const KMO_Undo_filePair& pair : group.pairs)
    if (host.exists(pair.to)) {
      firstConflict = QFileInfo(pair.to).fileName();
      break;
    }
  const QString folder = QDir::toNativeSeparators(destination);
  if (progressMade) host.progressVisible(false);
  answer = host.askOverwrite(firstConflict, folder, conflicts, flags);
  if (progressMade) host.progressVisible(true);
  if (!answerIsAutoResolve(answer)) return answer;
  const QDir dest(destination);
  // A candidate is taken as soon as one member's name is in use, so the group keeps a common base
  // name. With suffixes JPG and xmp, an existing "a-(1).xmp" rules out "a-(1)" for both.
  const auto taken = [&](const QString& candidate) {
    for (const QString& suffix : group.presentSuffixes)
      if (host.exists(dest.absoluteFilePath(QStringLiteral("%1.%2").arg(candidate, suffix)))) return true;
    return false;
  };
  const QString base = autoResolveBaseName(group.baseName, taken, [this] { return host.random(); });
  if (!base.isEmpty()) {
    renameGroupTargets(group, destination, base);
    return answer;
  }
  // No free name was found, so the question is put again, with 0x200 and the bits of the first
  // answer added.
  if (progressMade) host.progressVisible(false);
  answer = host.askOverwrite(firstConflict, folder, conflicts, (moreFollow ? 0x20u : 0u) | answer | 0x200u |
                                                                    (flags & kmo_oq_no_undo));
  if (progressMade) host.progressVisible(true);
  // Auto resolve is disabled in that question; an answer without a choice
  // leaves the group alone.
  if (answerIsAutoResolve(answer)) answer |= 8u;
  return answer;
}

// Answers whether the loop goes on: true also for a row without a path and for a skipped group,
// false after Stop or a cancelled copy error.
bool CopyMoveRun::handleTarget(int i) {
  const int row = rows.at(i);
  const QString path = host.rowPath(row);
  if (rows.size() <= 5) host.log(QStringLiteral("copyOrMoveFile, resolved %1 idx= %2").arg(path).arg(row));
  const bool checked = !path.isEmpty() && host.isChecked(path);
  if (path.isEmpty()) return true;

  copy_move_group_inputs_t in;
  in.path = path;
  in.paired = host.rowPaired(row);
  in.companionSuffixes = host.companionSuffixes(path);
  if (host.pref(pref_key::UseXMP) > 0)
    in.sidecar = [this](const QString& image) { return host.xmpSidecar(image); };
  in.writeRpps = host.pref(pref_key::WriteRPPS) > 0;
  copy_move_group_t group = buildCopyMoveGroup(in, destination);
  if (!group.sidecar.isEmpty())
    host.log(QStringLiteral("CopyMove:  xmpfile  %1 found for file %2").arg(group.sidecar, path));

  const bool moreFollow = i < rows.size() - 1;
  const bool verifyWanted = host.pref(pref_key::VerifyFileCopy) > 0;
  // Asked once, with the first path that gets here; the result then holds for the rest of the run.
  if (sameFS == -1 && verifyWanted) sameFS = host.sameFileSystem(path, destination) ? 1 : 0;

  // Counts members rather than groups: an image and its sidecar that both exist in the destination
  // make 2.
  int conflicts = 0;
  bool anyReadOnly = false;
  for (const KMO_Undo_filePair& pair : group.pairs) {
    if (!host.exists(pair.to)) continue;
    ++conflicts;
    if (!host.writable(pair.to)) anyReadOnly = true;
  }
  const unsigned answer = decideConflicts(group, moreFollow, conflicts, anyReadOnly);
  previousAnswer = answer;
  if (answer & 0x10u) return false;
  // A group without conflicts inherits the bits of the previous answer. After a Skip (8) with more
  // files to come its word holds 0x20, 8 and 0x100; without the test for 0x100 it would be skipped
  // although nothing is in its way.
  if ((answer & 8u) && !(answer & kmo_cm_no_conflict)) return true;

  host.suppressFolderRefresh();
  // A move is verified only between different file systems, a copy whenever the preference is on.
  const bool verify = verifyWanted && (!move || sameFS == 0);
  int error = 0;
  const QList<KMO_Undo_filePair> done = host.transferGroup(
      group.pairs, destination, move, answer, verify, host.pref(pref_key::AllowMoveLockedFiles) > 0, &error);
  // An error of 0 or 1 counts as processed; from 2 on the user decides.
  if (error >= 2) {
    if (progressMade) host.progressVisible(false);
    const kmo_box_text_t box = copyErrorBox(path, error);
    const bool ignore = host.ask(kmo_cm_box::CopyError, box.title, box.text);
    host.log(QStringLiteral("Copy error, user asked and answered with %1").arg(ignore ? "Ignore" : "Cancel"));
    if (!ignore) return false;
    if (progressMade) host.progressVisible(true);
    // Restarts the wait for the progress dialog, so the time the error box stood open does not
    // count.
    startMs = host.nowMs();
  } else {
    processed << path;
    jpegList << path;
    if (!in.paired.isEmpty()) jpegList << in.paired;
    rawList << path;
  }
  // A group whose error was ignored may still have brought some files over; those are recorded
  // too.
  if (!done.isEmpty()) {
    KMO_Undo_item item;
    item.path = path;
    item.files = done;
    item.bits = checked ? 1 : 0;
    record.items << item;
  }
  return true;
}

// The undo record is stored while the lock is still held, and the progress dialog is closed before
// the summary is shown. List updates for moved files wait until batchRunning(false) has ended the
// batch.
void CopyMoveRun::finish() {
  host.folderMonitorPaused(false);
  // A record is kept whenever it holds items, so that every file brought
  // into the destination, temporary copies included, can be undone.
  if (!processed.isEmpty() || !record.items.isEmpty()) host.storeUndo(record);
  if (progressMade) host.progressClose();
  release();
  host.summary(record, progressShown);
  if (move && !processed.isEmpty()) {
    if (!jpegList.isEmpty())
      host.log(QStringLiteral("Clearing JPEG cache for %1 %2").arg(jpegList.size()).arg(mode));
    if (!rawList.isEmpty()) host.log(QStringLiteral("Clearing RAW cache for %1 %2").arg(rawList.size()).arg(mode));
  }
  host.batchRunning(false);
  if (move && !processed.isEmpty()) host.filesMovedAway(jpegList, rawList, processed, singleFile);
  host.log(QStringLiteral("Copy/Move: refreshing current folder %1").arg(sourceFolder));
  host.refreshAfterCopyMove(sourceFolder);
  host.log(QStringLiteral("== Copy/Move completed"));
}

}  // namespace

void runCopyOrMove(KMO_CopyMoveHost& host, const kmo_filelist_t& files, const QString& destination,
                   const QString& singleFile, unsigned mode) {
  CopyMoveRun(host, files, destination, singleFile, mode).run();
}
