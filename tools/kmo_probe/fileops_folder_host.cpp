/*
 * Plays the program's side of a copy, move or undo without windows: questions are answered from a
 * script and recorded, settings come from a map and the time from a counter, while file tests,
 * transfers, renames and removals act on the real disk. ask, askOverwrite and askFailure draw on
 * the same answer list, so the script must follow the order in which the questions come up.
 * transferGroup counts the groups, and progressCancelled compares that count with the limit set by
 * the caller. Undo records, log lines and summaries pile up in the host for the caller to report.
 */
#include "tools/kmo_probe/fileops_folder_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fileops/base/file_op_summary_rules.h"
#include "fileops/base/group_transfer.h"
#include "fileops/base/kmo_transfer_io.h"
#include "fileops/base/overwrite_question_rules.h"
#include "fileops/base/transfer_debris.h"
#include "vocab/file_attributes.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"

// "replace+all" gives 4 | 1 = 5 and "stop" gives 0x10. The choice is read from the first part
// only, while "all" counts anywhere; an unknown word sets no choice bit.
unsigned scriptedOverwriteAnswer(const QString& answer) {
  const QStringList parts = answer.split(QLatin1Char('+'));
  unsigned word = parts.contains(QStringLiteral("all")) ? 1u : 0u;
  const QString choice = parts.value(0);
  if (choice == QLatin1String("auto")) word |= 2;
  if (choice == QLatin1String("replace")) word |= 4;
  if (choice == QLatin1String("skip")) word |= 8;
  if (choice == QLatin1String("stop")) word |= 0x10;
  return word;
}

KMO_FolderCopyMoveHost::KMO_FolderCopyMoveHost() {
  transfer = [](const QList<KMO_Undo_filePair>& pairs, const QString& destination, bool move, unsigned answer,
                bool verify, bool allowLocked, int* error) {
    return copyOrMoveFileGroup(pairs, destination, move, answer, verify, allowLocked, error);
  };
}

KMO_FolderCopyMoveHost::~KMO_FolderCopyMoveHost() = default;

// Takes answers from the front. Once the list is empty, each question falls back on its own
// default: ok, skip or ignore.
QString KMO_FolderCopyMoveHost::nextAnswer(const QString& fallback) {
  return answers.isEmpty() ? fallback : answers.takeFirst();
}

int KMO_FolderCopyMoveHost::pref(const pref_key_t& key) {
  return prefs.value(key, 0);
}

void KMO_FolderCopyMoveHost::log(const QString& line) { logLines << line; }

// Time moves only when asked for: with a step of 1000 each call returns 1000 more than the last,
// and with 0 it stands still.
qint64 KMO_FolderCopyMoveHost::nowMs() { return clock_ += clockStepMs; }

// lockBusy plays a lock held elsewhere: the busy text is logged and the real takeLock is not
// tried.
bool KMO_FolderCopyMoveHost::takeLock(const QString& busyText) {
  if (lockBusy) logLines << busyText;
  return lockBusy ? false : takeLock();
}

// A path list in files takes the place of the check marks. The rows come out ascending, and listed
// paths that have no row are passed over.
QList<int> KMO_FolderCopyMoveHost::targetRows(const kmo_filelist_t& files) {
  QList<int> result;
  for (int row = 0; row < rows.size(); ++row) {
    const QString& path = rows.at(row);
    if (files.pathList.isEmpty() ? checked.contains(path) : files.pathList.contains(path)) result << row;
  }
  return result;
}

QString KMO_FolderCopyMoveHost::xmpSidecar(const QString& path) {
  // The sidecar named after the base name, in either letter case.
  const QFileInfo info(path);
  // Lower case is tried first and wins if both exist. Only the last extension is dropped, so
  // "a.b.CR2" looks for "a.b.xmp".
  for (const char* ext : {"xmp", "XMP"}) {
    const QString sidecar = info.dir().absoluteFilePath(info.completeBaseName() + QLatin1Char('.') + QLatin1String(ext));
    if (QFileInfo::exists(sidecar)) return sidecar;
  }
  return QString();
}

// Any scripted word other than "ok" or "ignore" counts as a no.
bool KMO_FolderCopyMoveHost::ask(kmo_cm_box, const QString& title, const QString& text) {
  const QString answer = nextAnswer(QStringLiteral("ok"));
  questions << question_t{QStringLiteral("box"), title, text, 0, answer, progressShownNow};
  return answer == QLatin1String("ok") || answer == QLatin1String("ignore");
}

unsigned KMO_FolderCopyMoveHost::askOverwrite(const QString& fileName, const QString& folder, int conflicts,
                                              unsigned flags) {
  const QString answer = nextAnswer(QStringLiteral("skip"));
  // The question as the box words it.
  questions << question_t{QStringLiteral("overwrite"), fileName,
                          overwriteQuestionForm(fileName, folder, conflicts, flags).text, flags, answer,
                          progressShownNow};
  unsigned word = scriptedOverwriteAnswer(answer);
  // The box offers no disabled button and no "Apply to all?" on the last file.
  if ((word & 4) && (flags & (0x40 | 0x400))) word = (word & 1) | 8;
  // Bit 1 is kept so that "all" carries over to the skip: "auto+all" is 3 and becomes 9 when flag
  // 0x200 is set.
  if ((word & 2) && (flags & 0x200)) word = (word & 1) | 8;
  // Has to come after the substitutions, which keep bit 1. Without flag 0x20 the 9 above ends as
  // 8, and "stop" ends as 0.
  if (!(flags & 0x20)) word &= ~(1u | 0x10u);
  return word;
}

void KMO_FolderCopyMoveHost::progressOpen(const QString& label, int) {
  progressWasOpened = progressShownNow = true;
  logLines << QStringLiteral("progress: %1").arg(label);
}

// With a limit of 2 this turns true once transferGroup has been called twice; a negative limit
// never cancels.
bool KMO_FolderCopyMoveHost::progressCancelled() {
  return cancelAfterGroups >= 0 && groupsHandled_ >= cancelAfterGroups;
}

// Any word other than "ignoreall" and "stop" is taken as Ignore.
kmo_undo_failure_answer KMO_FolderCopyMoveHost::askFailure(const QString& title, const QString& text,
                                                           const QString&) {
  const QString answer = nextAnswer(QStringLiteral("ignore"));
  questions << question_t{QStringLiteral("failure"), title, text, 0, answer, progressShownNow};
  if (answer == QLatin1String("ignoreall")) return kmo_undo_failure_answer::IgnoreAll;
  if (answer == QLatin1String("stop")) return kmo_undo_failure_answer::Stop;
  return kmo_undo_failure_answer::Ignore;
}

// lstat does not follow links, so a symbolic link whose target is missing still counts as
// existing.
bool KMO_FolderCopyMoveHost::exists(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The list lets a script make a file read-only without touching its mode, which also works for
// root, whom access rarely refuses. A path that does not exist is not writable.
bool KMO_FolderCopyMoveHost::writable(const QString& path) {
  return !readOnly.contains(path) && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool KMO_FolderCopyMoveHost::sameFileSystem(const QString& file, const QString& folder) {
  return checkSameFS(file, folder);
}

QList<KMO_Undo_filePair> KMO_FolderCopyMoveHost::transferGroup(const QList<KMO_Undo_filePair>& pairs,
                                                               const QString& destination, bool move,
                                                               unsigned answer, bool verify, bool allowLocked,
                                                               int* error) {
  // Counted before the transfer, so a group that fails also counts towards the cancel limit.
  ++groupsHandled_;
  return transfer(pairs, destination, move, answer, verify, allowLocked, error);
}

// The record is added even when no undo is kept, so the caller can still report it.
void KMO_FolderCopyMoveHost::storeUndo(const KMO_Undo_record& record) {
  (undoStack ? *undoStack : stored) << record;
  // Without an undo the replaced files go at once, as the program's stack
  // would push the record out.
  if (!undoKept()) kmo_discard_replaced_files(record);
}

void KMO_FolderCopyMoveHost::summary(const KMO_Undo_record& record, bool progressShown) {
  const file_op_summary_t s =
      fileOpSummaryTexts(record, pref(pref_key::SummaryFileOperations), progressShown);
  if (s.shown) summaries << s.title + QLatin1Char('|') + s.text;
}

void KMO_FolderCopyMoveHost::filesMovedAway(const QStringList&, const QStringList&, const QStringList& processed,
                                            const QString&) {
  // Removing rows shifts those after them, so row numbers taken from targetRows earlier no longer
  // fit.
  for (const QString& path : processed) rows.removeAll(path);
}

QString KMO_FolderCopyMoveHost::canonicalFolderOf(const QString& path) { return QFileInfo(path).canonicalPath(); }

// Goes through kmo_transfer_io(), like the rename below, so both use whatever transfer I/O is in
// force instead of calling the system directly.
bool KMO_FolderCopyMoveHost::remove(const QString& path) { return kmo_transfer_io().removeFile(path); }

bool KMO_FolderCopyMoveHost::renameNoReplace(const QString& from, const QString& to) {
  return kmo_transfer_io().renameNoReplace(from, to);
}

// Fills the caller's attrs, which restoreAttrs later writes back, so the caller has to hold on to
// them in between.
void KMO_FolderCopyMoveHost::readAttrs(file_attrs_t& attrs, const QString& path) { getFileAttrs(attrs, path); }

void KMO_FolderCopyMoveHost::unlock(const QString& path) { unlockFile(path); }

void KMO_FolderCopyMoveHost::restoreAttrs(const file_attrs_t& attrs, const QString& path) {
  restoreFileAttrs(attrs, path);
}
