#include "fileops/base/undo_copy_move.h"

#include <errno.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "fileops/base/group_transfer.h"
#include "fileops/base/transfer_debris.h"
#include "vocab/file_attributes.h"
#include "vocab/file_identity.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"

namespace {

constexpr qint64 kUndoEventPassMs = 100;
constexpr qint64 kUndoProgressAfterMs = 2000;

// One undo of a copy (`move` false) or of a move or reject.
class UndoRun {
 public:
  UndoRun(KMO_UndoCopyMoveHost& host, const KMO_Undo_record& record, bool move, bool rejected)
      : host(host), record(record), move(move), rejected(rejected) {}

  bool run();

 private:
  void findReportFolder();
  // False when the loop is to stop.
  bool progressStep(int i);
  void undoPair(const KMO_Undo_filePair& pair, QStringList& failed);
  // Moves `to` back to `from` on another file system: copied, synced and
  // verified under a temporary name, named without replacing anything, and
  // only then removed where it was.
  bool moveBackAcross(const KMO_Undo_filePair& pair, bool allowLocked);
  void restoreReplaced(const KMO_Undo_filePair& pair, QStringList& failed);
  // False when the user chose to stop.
  bool reportFailures(const QStringList& failed);
  void passEvents();
  void finish();

  KMO_UndoCopyMoveHost& host;
  const KMO_Undo_record& record;
  const bool move;
  const bool rejected;

  QString reportFolder;
  bool askOnFailure = true;
  bool result = true;
  bool progressMade = false;
  qint64 startMs = 0;
  qint64 lastEventsMs = 0;
};

bool UndoRun::run() {
  if (record.items.isEmpty()) return true;
  const QString busy = move ? QStringLiteral("UndoMove: File processing in progress, could not copy files")
                            : QStringLiteral("undoCopy: File processing in progress, could not copy files");
  if (!host.takeLock(busy)) return false;
  if (move) host.moveUndoRunning(true);
  findReportFolder();
  startMs = lastEventsMs = host.nowMs();
  host.folderMonitorPaused(true);
  for (int i = 0; i < record.items.size(); ++i) {
    if (!progressStep(i)) break;
    QStringList failed;
    for (const KMO_Undo_filePair& pair : record.items.at(i).files) undoPair(pair, failed);
    if (!reportFailures(failed)) {
      // The record leaves the stack: the replaces of the items not undone
      // are final.
      KMO_Undo_record rest;
      rest.items = record.items.mid(i + 1);
      kmo_discard_replaced_files(rest);
      break;
    }
    passEvents();
  }
  finish();
  return result;
}

void UndoRun::findReportFolder() {
  for (const KMO_Undo_item& item : record.items) {
    if (item.files.isEmpty()) continue;
    const QString to = item.files.first().to;
    if (move) {
      QStringList shown;
      for (const KMO_Undo_filePair& pair : item.files) shown << QStringLiteral("(%1, %2)").arg(pair.from, pair.to);
      host.log(QStringLiteral("Undoing move %1 %2")
                   .arg(shown.join(QLatin1Char(' ')), rejected ? QStringLiteral("true") : QStringLiteral("false")));
      reportFolder = host.canonicalFolderOf(to);
    } else {
      reportFolder = QFileInfo(to).absolutePath();
    }
    return;
  }
}

bool UndoRun::progressStep(int i) {
  if (progressMade) {
    host.progressValue(i);
    if (host.progressCancelled()) {
      result = false;
      return false;
    }
    return true;
  }
  if (host.nowMs() - startMs <= kUndoProgressAfterMs) return true;
  const QString where = move && rejected ? QStringLiteral("Rejected") : QDir::toNativeSeparators(reportFolder);
  const QString label = move ? QStringLiteral("Moving %1 files back from %2") : QStringLiteral("Removing %1 copied files from %2");
  host.progressOpen(label.arg(QString::number(record.items.size()), where), record.items.size());
  progressMade = true;
  host.progressValue(i);
  host.processEvents(true);
  return true;
}

void UndoRun::undoPair(const KMO_Undo_filePair& pair, QStringList& failed) {
  const QString name = QFileInfo(pair.to).fileName();
  if (!move) {
    if (host.exists(pair.to)) {
      // Only the file the copy made is removed: one edited or replaced since
      // is the user's and stays.
      const bool unchanged = pair.made.isRecorded() && kmo_read_file_identity(pair.to) == pair.made;
      if (!unchanged || !host.remove(pair.to)) failed << name;
    }
    restoreReplaced(pair, failed);
    return;
  }
  file_attrs_t attrs;
  host.readAttrs(attrs, pair.to);
  const bool allowLocked = host.pref(pref_key::AllowMoveLockedFiles) > 0;
  if (allowLocked) host.unlock(pair.to);
  if (host.exists(pair.to)) {
    // A move from another file system (a card, a second disk) went as a
    // copy and a removal; its undo goes back the same way.
    if (host.renameNoReplace(pair.to, pair.from) || (errno == EXDEV && moveBackAcross(pair, allowLocked))) {
      host.restoreAttrs(attrs, pair.from);
    } else {
      host.restoreAttrs(attrs, pair.to);
      failed << name;
    }
  }
  restoreReplaced(pair, failed);
}

bool UndoRun::moveBackAcross(const KMO_Undo_filePair& pair, bool allowLocked) {
  KMO_Undo_filePair back;
  back.from = pair.to;
  back.to = pair.from;
  back.kind = -1;
  int error = 0;
  const QList<KMO_Undo_filePair> done =
      copyOrMoveFileGroup({back}, QFileInfo(pair.from).absolutePath(), true, 0, true, allowLocked, &error);
  if (done.size() == 1 && error == KMO_TRANSFER_DONE) return true;
  host.log(QStringLiteral("Undo: %1 could not be moved back to %2 across file systems: %3")
               .arg(pair.to, pair.from, kmo_transfer_error_text(error)));
  return false;
}

// The file the copy or move replaced takes its name back; when that name
// is still taken (the copy was kept), it comes back beside it under a
// numbered name rather than being lost.
void UndoRun::restoreReplaced(const KMO_Undo_filePair& pair, QStringList& failed) {
  if (pair.replaced.isEmpty() || !host.exists(pair.replaced)) return;
  const QString took = kmo_restore_replaced_file(pair.replaced, pair.to);
  if (took.isEmpty()) {
    host.log(QStringLiteral("Undo: the replaced file %1 could not take its name %2 back").arg(pair.replaced, pair.to));
    failed << QFileInfo(pair.to).fileName();
  } else if (took != pair.to) {
    host.log(QStringLiteral("Undo: the replaced file of %1 is back as %2").arg(pair.to, took));
  } else {
    host.log(QStringLiteral("Undo: the replaced file %1 is back").arg(pair.to));
  }
}

bool UndoRun::reportFailures(const QStringList& failed) {
  if (!askOnFailure || failed.isEmpty()) return true;
  if (progressMade) host.progressVisible(false);
  const QString stop = move ? QStringLiteral("Stop move") : QStringLiteral("Stop removal");
  const QString title = move ? QStringLiteral("Unable to move files back") : QStringLiteral("Unable to delete files");
  // Stopping pops the record, so the box says what that costs.
  const QString text = QStringLiteral("%1: %2<p><i>%3 ends the undo: the remaining files can no longer be undone</i>")
                           .arg(title, failed.join(QLatin1Char(' ')), stop);
  const kmo_undo_failure_answer answer = host.askFailure(title, text, stop);
  if (answer == kmo_undo_failure_answer::Stop) return false;
  if (answer == kmo_undo_failure_answer::IgnoreAll) askOnFailure = false;
  if (progressMade) host.progressVisible(true);
  startMs = host.nowMs();
  return true;
}

void UndoRun::passEvents() {
  if (host.nowMs() - lastEventsMs <= kUndoEventPassMs) return;
  host.processEvents(progressMade);
  lastEventsMs = host.nowMs();
}

void UndoRun::finish() {
  host.folderMonitorPaused(false);
  if (progressMade) host.progressClose();
  host.setUndoneRecord(record);
  host.releaseLock();
  if (!move) {
    host.refreshFolder(reportFolder, 0);
    return;
  }
  host.moveUndoRunning(false);
  host.afterMoveUndone();
  host.log(QStringLiteral("Move undone, requesting folder refresh"));
  host.refreshFolder(QString(), 0x4000);
}

}  // namespace

bool runUndoCopy(KMO_UndoCopyMoveHost& host, const KMO_Undo_record& record) {
  return UndoRun(host, record, false, false).run();
}

bool runUndoMove(KMO_UndoCopyMoveHost& host, const KMO_Undo_record& record, bool rejected) {
  return UndoRun(host, record, true, rejected).run();
}
