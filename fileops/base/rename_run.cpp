/*
 * Carries a batch rename from the chosen rows to the refreshed list, and takes a recorded rename
 * back. runBatchRename turns rows into sources, lets the dialog fill the ruleset and gives both to
 * runRenameFiles, which renames group by group and stores an undo record; runUndoRename works
 * through such a record with the names swapped. Both entry points hold the host's lock and pause
 * the folder monitor while files change, release them before the list is handed the result, and
 * clear the batch state after that. Rows, boxes and progress are reached through KMO_RenameHost.
 */
#include "fileops/base/rename_run.h"

#include <QDir>
#include <QFileInfo>

#include "fileops/base/rename_engine.h"
#include "fileops/base/rename_host.h"
#include "vocab/file_attributes.h"
#include "vocab/pref_keys.h"

namespace {

constexpr qint64 kRenameEventPassMs = 100;
constexpr qint64 kRenameProgressAfterMs = 2000;
constexpr unsigned kRefreshPlain = 0x1;
constexpr unsigned kRefreshCurrentRenamed = 0x1000000;
// Already contains the bit of kRefreshPlain (0x800000 + 0x1), so the undo run does not add it.
constexpr unsigned kRefreshUndoneRename = 0x800001;

// The delayed progress dialog and the event passes of a run.
class RunPacer {
 public:
  // Members are initialised in the order of their declaration: startMs_ must stay declared before
  // lastEventsMs_, which is set from it.
  explicit RunPacer(KMO_RenameHost& host) : host_(host), startMs_(host.nowMs()), lastEventsMs_(startMs_) {}

  // False when the dialog was cancelled.
  bool step(int index, int count, const QString& label) {
    // Cancelling is possible only once the dialog is open. Until then a step just compares the
    // clock, and the step that opens the dialog goes on without asking.
    if (shown_) {
      host_.progressValue(index);
      return !host_.progressCancelled();
    }
    if (host_.nowMs() - startMs_ <= kRenameProgressAfterMs) return true;
    host_.progressOpen(label, count);
    shown_ = true;
    host_.progressValue(index);
    host_.processEvents(true);
    return true;
  }
  void passEvents() {
    if (host_.nowMs() - lastEventsMs_ <= kRenameEventPassMs) return;
    host_.processEvents(shown_);
    // The clock is read again after the events, so the time they took does not count towards the
    // next interval.
    lastEventsMs_ = host_.nowMs();
  }
  void hide() {
    if (shown_) host_.progressVisible(false);
  }
  void showAgain() {
    if (shown_) host_.progressVisible(true);
    // The time the user spent on a question is not counted towards the delay. This matters only
    // while the dialog has not been opened yet.
    startMs_ = host_.nowMs();
  }
  void close() {
    if (shown_) host_.progressClose();
  }
  bool shown() const { return shown_; }

 private:
  KMO_RenameHost& host_;
  qint64 startMs_;
  qint64 lastEventsMs_;
  bool shown_ = false;
};

FUF_Bits itemBits(KMO_RenameHost& host, const QString& path, const QString& canonical,
                  const QString& current) {
  FUF_Bits bits = 0;
  if (host.isChecked(path)) bits |= FUF_CHECKED;
  // The displayed file may be known by its canonical path or by the path in the list, so either
  // match counts. The empty test is needed because a missing file has an empty canonical path,
  // which would equal an empty current path.
  if (!current.isEmpty() && (canonical == current || path == current)) bits |= FUF_CURRENT;
  return bits;
}

void fileByOutcome(rename_result_t& result, const rename_source_t& source, const rename_error_t& error,
                   const QList<KMO_Undo_filePair>& pairs) {
  // Conflicts and failures add a source and its error together, so the first entries of both lists
  // belong together; formatErrorMessage relies on that.
  switch (error.code) {
    case RENAME_SAME_NAME:
      result.skippedSame << source;
      break;
    case RENAME_DONE:
      // renameSingleFile reports RENAME_DONE with at least the main pair; an empty list is filed
      // as skipped so that `renamed` holds only sources with renamed files.
      if (pairs.isEmpty()) {
        result.skippedConflict << source;
      } else {
        result.renamed << source;
        result.files << pairs;
      }
      break;
    case RENAME_CONFLICT:
      result.conflicts << source;
      result.conflictErrors << error;
      break;
    case RENAME_FAILED:
      result.failed << source;
      result.failErrors << error;
      break;
    default:
      result.skippedConflict << source;
      break;
  }
}

QString plural(int n) {
  return n > 1 ? QStringLiteral("s") : QString();
}

// Adds the companion unless the group already holds that file.
void addCompanion(rename_source_t& source, const QFileInfo& file, const QString& suffix, int kind) {
  const QString path = file.absoluteFilePath();
  if (path == source.file.absoluteFilePath()) return;
  // The first entry for a file wins and keeps its kind. sourceForRow therefore adds the paired
  // image and the XMP sidecar before the additional suffixes: a sidecar found again as an "xmp"
  // extra stays an XMP sidecar, the kind the rename map follows.
  for (const rename_assoc_t& a : source.associated)
    if (a.file.absoluteFilePath() == path) return;
  source.associated << rename_assoc_t{file, suffix, kind};
}

// The processing-settings sidecar named after the whole file name.
void addSettingsSidecar(rename_source_t& source, const QFileInfo& image) {
  const QFileInfo rpps(image.absoluteFilePath() + QStringLiteral(".rpps"));
  if (!rpps.exists() || !rpps.isFile()) return;
  // The suffix is what follows the base name: "a.CR2.rpps" gets "CR2.rpps" and becomes
  // "trip.CR2.rpps" for the new base "trip". An image "a" without a suffix gives "a.rpps" and then
  // "trip.rpps".
  const QString suffix =
      image.suffix().isEmpty() ? QStringLiteral("rpps") : image.suffix() + QStringLiteral(".rpps");
  addCompanion(source, rpps, suffix, RENAME_OTHER_FILE);
}

rename_source_t sourceForRow(KMO_RenameHost& host, int row) {
  rename_source_t source;
  const QString path = host.rowPath(row);
  source.file.setFile(path);
  source.file.locked = host.rowLockState(row);
  if (path.isEmpty()) return source;
  const QFileInfo paired(host.rowPaired(row));
  const bool hasPaired = !paired.filePath().isEmpty();
  if (hasPaired) addCompanion(source, paired, paired.suffix(), RENAME_PAIRED_IMAGE);
  const bool useXmp = host.pref(pref_key::UseXMP) > 0;
  QString suffix;
  if (useXmp) {
    const QString sidecar = host.xmpSidecar(path, suffix);
    // Without a sidecar, the suffix it would have is noted instead. renameSingleFile includes it
    // in the conflict check, so the image does not pick up a sidecar already lying under the new
    // name.
    if (!sidecar.isEmpty())
      addCompanion(source, QFileInfo(sidecar), suffix, RENAME_XMP_SIDECAR);
    else
      source.adoptedSuffixes << host.sidecarSuffixFor(path);
  }
  const QDir dir = source.file.absoluteDir();
  for (const QString& extra : host.additionalSuffixes(path)) {
    if (extra.isEmpty()) continue;
    // For "a.b.CR2" the complete base name is "a.b", so the extra "wav" looks for "a.b.wav".
    const QFileInfo file(dir.absoluteFilePath(source.file.completeBaseName() + QLatin1Char('.') + extra));
    if (file.exists() && file.isFile())
      addCompanion(source, QFileInfo(file.canonicalFilePath()), extra, RENAME_OTHER_FILE);
  }
  const bool writeRpps = host.pref(pref_key::WriteRPPS) > 0;
  if (writeRpps) addSettingsSidecar(source, source.file);
  // The paired image's own sidecars travel with the pair as well.
  if (hasPaired && useXmp) {
    // When sidecars are named after the base name alone, both images of a pair share one file, and
    // addCompanion drops this second find.
    const QString sidecar = host.xmpSidecar(paired.absoluteFilePath(), suffix);
    if (!sidecar.isEmpty()) addCompanion(source, QFileInfo(sidecar), suffix, RENAME_XMP_SIDECAR);
  }
  if (hasPaired && writeRpps) addSettingsSidecar(source, paired);
  return source;
}

int associatedCount(const QList<rename_source_t>& sources) {
  int n = 0;
  for (const rename_source_t& s : sources) n += s.associated.size();
  return n;
}

QString rollbackLine(const QList<rename_error_t>& errors) {
  if (errors.isEmpty()) return QString();
  // A rollback error runs from the new name, which the file still has, to the old one it could not
  // regain. Three errors give the first pair "and 2 other files".
  const rename_error_t& first = errors.first();
  QString line = QStringLiteral("Unable to rename back: %1 -> %2")
                     .arg(QFileInfo(first.source).fileName(), QFileInfo(first.target).fileName());
  if (errors.size() > 1)
    line += QStringLiteral(" and %1 other file%2").arg(errors.size() - 1).arg(plural(errors.size() - 1));
  return line;
}

void showReport(KMO_RenameHost& host, const rename_result_t& result, const QStringList& lines) {
  const int notRenamed = result.failed.size() + result.skippedSame.size() + result.skippedConflict.size();
  const QString s = notRenamed > 1 ? QStringLiteral("s") : QString();
  // Lines of 12 and 48 characters give a label 48 wide; short reports keep 20.
  int width = 20;
  for (const QString& line : lines) width = qMax(width, line.size());
  host.reportBox(!result.failed.isEmpty(), QStringLiteral("File%1 not renamed").arg(s),
                 QStringLiteral("File%1 not renamed:<p> %2").arg(s, lines.join(QStringLiteral("<br/>"))),
                 width);
}

}  // namespace

// The caller holds the lock and has paused the folder monitor. The folder's names are read once
// and renameSingleFile keeps them current, so two sources that get the same new name conflict
// within the run without the folder being listed again.
rename_result_t runRenameFiles(KMO_RenameHost& host, const QList<rename_source_t>& sources,
                               rename_ruleset_t& rules, const QString& folder, KMO_Undo_Flags undoFlags) {
  // The shot time is asked of the host only if the pattern uses it, which spares reading metadata
  // for each file.
  const bool needTime = rules.usesShotTime();
  QSet<QString> names = renameFolderNameSet(folder);
  KMO_Undo_record record;
  record.type = KMO_UNDO_RENAME;
  record.flags = undoFlags;
  rename_result_t result;
  RunPacer pacer(host);
  const bool allowLocked = host.pref(pref_key::AllowMoveLockedFiles) > 0;
  const QString current = host.currentPath();
  const QString label = QStringLiteral("Renaming %1 files").arg(sources.size());
  for (int i = 0; i < sources.size(); ++i) {
    // Cancelling takes effect between groups. The groups already renamed stay renamed and still
    // reach the undo record.
    if (!pacer.step(i, sources.size(), label)) break;
    host.suppressFolderRefresh();
    const rename_source_t& source = sources.at(i);
    const QString path = source.file.absoluteFilePath();
    // The canonical path, the check mark and the current mark are taken before the rename:
    // afterwards nothing exists under the old path, and its canonical path would be empty.
    const QString canonical = source.file.canonicalFilePath();
    const FUF_Bits bits = itemBits(host, source.file.filePath(), canonical, current);
    unsigned int seconds = 0;
    int milliseconds = -1;
    // The host may have written one of the values before giving up, so both are set back to
    // unknown.
    if (needTime && !host.shotTime(path, seconds, milliseconds)) {
      seconds = 0;
      milliseconds = -1;
    }
    rename_error_t error;
    const QList<KMO_Undo_filePair> pairs = renameSingleFile(source, rules, seconds, milliseconds, names,
                                                            allowLocked, error, &result.rollbackErrors);
    fileByOutcome(result, source, error, pairs);
    if (!pairs.isEmpty()) {
      KMO_Undo_item item;
      item.path = canonical.isEmpty() ? path : canonical;
      item.files = pairs;
      item.bits = bits;
      record.items << item;
    }
    // A failure ends the run under any policy, a conflict only without RENAME_POLICY_GO_ON. With
    // that bit, a conflict at source 2 of 5 is filed and source 3 follows; a failure at source 2
    // leaves 3 to 5 untouched.
    if (error.code != RENAME_SAME_NAME && error.code != RENAME_DONE &&
        (!(rules.policy & RENAME_POLICY_GO_ON) || error.code == RENAME_FAILED)) {
      result.flags = error.code == RENAME_FAILED ? RENAME_STOPPED_ON_ERROR : RENAME_STOPPED_ON_CONFLICT;
      pacer.hide();
      break;
    }
    pacer.passEvents();
  }
  const bool progressShown = pacer.shown();
  pacer.close();
  if (!record.items.isEmpty()) host.storeUndo(record);
  host.summary(record, progressShown);
  return result;
}

// True for an empty record, which needs no lock. False when the lock is refused or the progress
// dialog is cancelled; stopping at the failure question still gives true.
bool runUndoRename(KMO_RenameHost& host, const KMO_Undo_record& record) {
  if (record.items.isEmpty()) return true;
  if (!host.takeLock(QStringLiteral("UndoRename: File processing in progress, could not copy files")))
    return false;
  host.log(QStringLiteral("Undoing rename for %1 file groups").arg(record.items.size()));
  host.batchRunning(true);
  host.folderMonitorPaused(true);
  rename_result_t result;
  QString newCurrent, renamedCurrent;
  QStringList checkAgain;
  bool askOnFailure = true;
  bool cancelled = false;
  int undone = 0;
  const bool allowLocked = host.pref(pref_key::AllowMoveLockedFiles) > 0;
  const int count = record.items.size();
  const QString label = QStringLiteral("Undoing rename for %1 file group%2").arg(count).arg(plural(count));
  RunPacer pacer(host);
  for (int i = 0; i < count; ++i) {
    if (!pacer.step(i, count, label)) {
      cancelled = true;
      break;
    }
    const KMO_Undo_item& item = record.items.at(i);
    QStringList failed;
    for (const KMO_Undo_filePair& pair : item.files) {
      file_attrs_t attrs;
      getFileAttrs(attrs, pair.to);
      if (allowLocked) unlockFile(pair.to);
      // A file that has gone since the rename is passed over and is no failure, so the rest of its
      // group can still go back.
      if (!host.exists(pair.to)) continue;
      // Never onto a file that took the old name meanwhile.
      if (renameFileNoReplace(pair.to, pair.from)) {
        restoreFileAttrs(attrs, pair.from);
      } else {
        // The file kept its new name, so its attributes, and with them any lock removed above, go
        // back on there.
        restoreFileAttrs(attrs, pair.to);
        failed << QFileInfo(pair.to).fileName();
      }
    }
    // Files of a group are moved back one by one and those that succeeded stay so when another
    // fails. After "ignore all", later failures pass without a question.
    if (!failed.isEmpty() && askOnFailure) {
      pacer.hide();
      // Three failed files show the first name and "(and 2 other files)".
      const int others = failed.size() - 1;
      const QString tail = others > 0 ? QStringLiteral("(and %1 other file%2)")
                                            .arg(others)
                                            .arg(others >= 2 ? QStringLiteral("s") : QString())
                                      : QString();
      const kmo_undo_failure_answer answer =
          host.askFailure(QStringLiteral("Unable to move files back"),
                          QStringLiteral("Unable to rename file %1 back %2").arg(failed.first(), tail),
                          QStringLiteral("Stop move"));
      // Leaves the loop with the progress dialog still hidden; the groups undone so far are handed
      // on below as usual.
      if (answer == kmo_undo_failure_answer::Stop) break;
      if (answer == kmo_undo_failure_answer::IgnoreAll) askOnFailure = false;
      pacer.showAgain();
    }
    if (failed.isEmpty()) {
      ++undone;
      // The pairs are swapped so that the rename map leads from the present name to the restored
      // one: a recorded "a.CR2" to "trip.CR2" is handed on as "trip.CR2" to "a.CR2".
      for (const KMO_Undo_filePair& pair : item.files)
        result.files << KMO_Undo_filePair{pair.to, pair.from, pair.kind, {}, {}};
      // The marks saved at rename time tell which image was displayed and which were checked. The
      // first pair is the main file, so its old name becomes the current path or is checked again.
      if (!item.files.isEmpty() && (item.bits & FUF_CURRENT)) {
        newCurrent = item.files.first().from;
        renamedCurrent = item.files.first().to;
      }
      if (!item.files.isEmpty() && (item.bits & FUF_CHECKED)) checkAgain << item.files.first().from;
    }
    pacer.passEvents();
  }
  host.folderMonitorPaused(false);
  pacer.close();
  const QString currentNow = host.currentPath();
  host.releaseLock();
  if (!result.files.isEmpty()) {
    result.buildRenameMap();
    host.log(QStringLiteral("Rename UNDO success: for %1 files, submitting folder refresh").arg(undone));
    unsigned flags = kRefreshUndoneRename;
    // The user may have moved to another image since the rename. The flag is set only if the image
    // on display is the one that just got its old name back.
    if (!renamedCurrent.isEmpty() && renamedCurrent.compare(currentNow, Qt::CaseInsensitive) == 0)
      flags |= kRefreshCurrentRenamed;
    host.handOnRename(flags, newCurrent, result, checkAgain);
    // Cleared after the hand-over, so that the batch bits still stand while the list is delivered
    // again.
    host.batchRunning(false);
    host.afterRename();
  } else {
    host.log(QStringLiteral("Rename Undo/Not success: refreshing current folder"));
    host.refreshFolder(QString(), kRefreshPlain);
    host.batchRunning(false);
  }
  return !cancelled;
}

bool resolveRenameSource(KMO_RenameHost& host, const QList<int>& rows, QString& folder,
                         QList<rename_source_t>& sources) {
  if (rows.isEmpty()) {
    host.log(QStringLiteral("renameFilesResolver: empty file set, returning"));
    return false;
  }
  const QString first = host.rowPath(rows.first());
  // Only the first row must have a path, as it gives the folder for the whole batch.
  // runBatchRename passes whatever rowOfPath answers, also -1 for a file that is not listed, so a
  // missing path has to be caught here.
  if (first.isEmpty()) {
    host.log(
        QStringLiteral(
            "renameFilesResolver: Empty file Rename denied, unable to resolve 1st checkedFileList item at %1")
            .arg(rows.first()));
    const int n = host.rowCount();
    // The paths are logged only for lists of up to 5 rows, which keeps the log short.
    if (n == 0) {
      host.log(QStringLiteral("renameFilesResolver: Empty dataset"));
    } else if (n <= 5) {
      QStringList paths;
      for (int row = 0; row < n; ++row) paths << host.rowPath(row);
      host.log(QStringLiteral("renameFilesResolver: dumping file list %1").arg(paths.join(QLatin1Char(' '))));
    }
    return false;
  }
  folder = QFileInfo(first).absolutePath();
  for (int row : rows) sources << sourceForRow(host, row);
  return !sources.isEmpty();
}

QString formatErrorMessage(const QList<rename_source_t>& sources, const QList<rename_error_t>& errors,
                           const QString& title) {
  if (sources.isEmpty()) return QString();
  QString name = sources.first().file.fileName();
  // With both names known the message shows the step that failed, which may be a companion's,
  // instead of the main file's name. Skipped files come with an empty error list and show the
  // plain name.
  if (!errors.isEmpty() && !errors.first().source.isEmpty() && !errors.first().target.isEmpty())
    name = QStringLiteral("%1 %2 %3")
               .arg(QFileInfo(errors.first().source).fileName(), QStringLiteral("->"),
                    QFileInfo(errors.first().target).fileName());
  QString tail;
  // For 3 sources titled "Name conflict" the message ends in "and 2 other files"; for 2 it ends in
  // "and 1 other file".
  if (sources.size() >= 2)
    tail = QStringLiteral("and %1 other file%2")
               .arg(sources.size() - 1)
               .arg(sources.size() > 2 ? QStringLiteral("s") : QString());
  return QStringLiteral("%1: %2 %3").arg(title, name, tail);
}

const char* const kRenamePatternProblemTitle = "Rename pattern error";

QString renamePatternProblem(const QString& pattern) {
  bool ok = false;
  rename_parse_error_t error;
  // Parsed once more only for the error details. The result is empty when the pattern parses and
  // holds something, and runBatchRename then shows no box.
  parseRenameLine(pattern, ok, &error);
  // The box shows rich text, so characters typed by the user must not be read as tags.
  const QString shown = pattern.toHtmlEscaped();
  const QString tokens = QStringLiteral(
      "<p><i>Tokens are written between two \"/\", as in /Filename/; a file name can not hold \"/\"</i>");
  if (ok) return pattern.isEmpty() ? QStringLiteral("No new name was given: nothing is renamed") : QString();
  switch (error.kind) {
    case rename_parse_error_t::EmptyToken:
      return QStringLiteral("The pattern <b>%1</b> holds \"//\", a token without a name: nothing is renamed%2")
          .arg(shown, tokens);
    case rename_parse_error_t::UnknownToken:
      return QStringLiteral("In the pattern <b>%1</b>, <b>%2</b> between \"/\" is not a token: nothing is renamed%3")
          .arg(shown, error.text.toHtmlEscaped(), tokens);
    // An error without a kind has no message of its own and gets the text for an unclosed token.
    case rename_parse_error_t::Unclosed:
    case rename_parse_error_t::None:
      break;
  }
  return QStringLiteral("In the pattern <b>%1</b> a \"/\" opens a token that is not closed: nothing is renamed%2")
      .arg(shown, tokens);
}

QStringList renameReportLines(const rename_result_t& result) {
  QStringList lines;
  if (!result.failed.isEmpty())
    lines << formatErrorMessage(result.failed, result.failErrors, QStringLiteral("Error renaming"));
  if (!result.rollbackErrors.isEmpty()) lines << rollbackLine(result.rollbackErrors);
  if (!result.conflicts.isEmpty())
    lines << formatErrorMessage(result.conflicts, result.conflictErrors, QStringLiteral("Name conflict"));
  if (!result.skippedSame.isEmpty())
    lines << formatErrorMessage(result.skippedSame, {}, QStringLiteral("Skipped (same filename)"));
  if (!result.skippedConflict.isEmpty())
    lines << formatErrorMessage(result.skippedConflict, {}, QStringLiteral("Skipped (filename conflict)"));
  // Without a line there is no box, so the stop reason is added only to a report that already has
  // something to say.
  if (lines.isEmpty()) return lines;
  if (result.flags & RENAME_STOPPED_ON_ERROR)
    lines << QStringLiteral("Stopped on error");
  else if (result.flags & RENAME_STOPPED_ON_CONFLICT)
    lines << QStringLiteral("Stopped on 1st conflict");
  return lines;
}

void runBatchRename(KMO_RenameHost& host, const kmo_filelist_t& files, const QString& path) {
  // Refused before the lock is taken, so this return has nothing to release.
  if (host.specialBrowseMode()) {
    host.declinedBox(
        QStringLiteral("Rename declined"),
        QStringLiteral("File rename declined: not available in special browse mode(s)<p>Switch to normal "
                       "browsing mode to perform file rename"));
    return;
  }
  host.log(QStringLiteral("renameFiles: started %1 %2").arg(path).arg(files.pathSet.size()));
  if (!host.takeLock(QStringLiteral("renameFiles: File processing in progress, could not copy files")))
    return;
  QList<int> rows;
  KMO_Undo_Flags undoFlags = KMO_UNDO_RESTORE_CHECKS;
  if (!path.isEmpty()) {
    const int row = host.rowOfPath(path);
    rows << row;
    // A single file restores the current image on undo only if it was the current row, and
    // otherwise nothing; a run over checked files restores the check marks.
    undoFlags = row == host.currentRow() ? KMO_UNDO_RESTORE_CURRENT : 0;
  } else {
    rows = host.checkedRows(files.pathSet);
  }
  QString folder;
  QList<rename_source_t> sources;
  // Neither the batch state nor the monitor has been touched yet, so the lock is all that must be
  // given back.
  if (!resolveRenameSource(host, rows, folder, sources) || folder.isEmpty() || sources.isEmpty()) {
    host.releaseLock();
    return;
  }
  host.batchRunning(true);
  host.folderMonitorPaused(true);
  const bool keepSequence = host.pref(pref_key::KeepRenameSequence) > 0;
  // -1 stands for no stored number, both when the preference is off and when nothing was stored.
  const int storedStart = keepSequence ? host.storedSequence() : -1;
  rename_ruleset_t rules;
  rename_result_t result;
  bool success = false;
  // The dialog runs with the lock held and the monitor paused, so the resolved sources are not
  // overtaken by a folder refresh while the user types.
  const bool accepted =
      host.runRenameDialog(sources.first(), sources.size(), associatedCount(sources), storedStart, rules);
  // A pattern that gives no name renames nothing, and the user is told why.
  const QString problem = accepted && rules.tokens.isEmpty() ? renamePatternProblem(rules.pattern) : QString();
  if (!problem.isEmpty()) {
    host.log(QStringLiteral("renameFiles: pattern %1 gives no name").arg(rules.pattern));
    host.reportBox(false, QString::fromLatin1(kRenamePatternProblemTitle), problem, 45);
  }
  if (accepted && !rules.tokens.isEmpty()) {
    const int before = rules.sequence;
    result = runRenameFiles(host, sources, rules, folder, undoFlags);
    const bool sequenceUsed = rules.usesSequence();
    // The number is stored only if the pattern used it, it moved and a file was renamed. A run in
    // which all sources were refused leaves the stored number as it was, even if the counter
    // advanced.
    if (sequenceUsed && rules.sequence != before && !result.renamed.isEmpty() && keepSequence)
      host.storeSequence(rules.sequence);
    const QStringList lines = renameReportLines(result);
    if (!lines.isEmpty()) showReport(host, result, lines);
    // One renamed file is enough for success: the list must follow it even if others failed or the
    // run stopped early.
    if (!result.renamed.isEmpty()) {
      if (sequenceUsed) host.setDialogSequence(rules.sequence);
      success = true;
    }
  }
  host.folderMonitorPaused(false);
  host.releaseLock();
  // Reached as well when the dialog was declined or the pattern gave no name. The batch state set
  // above must be cleared on this way out too.
  if (!success) {
    host.log(QStringLiteral("Rename/Not success: refreshing current folder %1").arg(folder));
    host.refreshFolder(QString(), kRefreshPlain);
    host.batchRunning(false);
    return;
  }
  result.buildRenameMap();
  const QString current = host.currentPath();
  host.log(
      QStringLiteral("Rename success: for %1 files, submitting folder refresh").arg(result.renamed.size()));
  // The map's keys are lower-cased old paths, so the current path is lowered to match. It is asked
  // for before handOnRename passes the new names on, while the old path can still be found in the
  // map.
  const QString key = current.toLower();
  const bool currentRenamed = !current.isEmpty() && result.renameMap.contains(key);
  host.handOnRename(kRefreshPlain | (currentRenamed ? kRefreshCurrentRenamed : 0),
                    currentRenamed ? result.renameMap.value(key) : QString(), result, QStringList());
  host.batchRunning(false);
  host.afterRename();
}
