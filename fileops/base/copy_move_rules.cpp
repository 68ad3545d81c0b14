/*
 * Holds the choices and texts of a copy or move as free functions without state. The conflict
 * functions work as a chain: conflictQuestionFlags merges the previous answer into the flags,
 * conflictAnswerWithoutQuestion decides whether those flags already are the answer, and
 * answerIsAutoResolve tells whether autoResolveBaseName is needed. The folder functions compare
 * paths, check a typed subfolder name and choose where the folder dialog opens.
 */
#include "fileops/base/copy_move_rules.h"

#include <QDir>
#include <QFileInfo>

#include "fileops/base/group_transfer.h"

// Any preference other than 1 and 2 never asks. With 2, one file passes silently and two files
// ask.
bool confirmationAsked(int preference, int count) { return preference == 1 || (preference == 2 && count > 1); }

QString copyMoveSubject(const QString& singleFile, int count) {
  return singleFile.isEmpty() ? QStringLiteral("%1 files").arg(count) : QDir::toNativeSeparators(singleFile);
}

// The destination is named just for the global trash folder; otherwise the text says "subfolder"
// and gives no path.
kmo_box_text_t rejectConfirmation(const QString& subject, const QString& rejectedFolderName, bool globalTrash,
                                  const QString& destination) {
  const QString where = globalTrash ? QStringLiteral("<b>%1</b>").arg(QDir::toNativeSeparators(destination)) : QString();
  return {QStringLiteral("Moving to %1").arg(rejectedFolderName),
          QStringLiteral("Confirm move <b>%1</b> to Rejected %2folder %3<p><i>You may disable this warning in "
                         "Preferences - File Operations")
              .arg(subject, globalTrash ? QString() : QStringLiteral("sub"), where)};
}

kmo_box_text_t moveConfirmation(const QString& subject, const QString& destination) {
  return {QStringLiteral("Moving to another folder"),
          QStringLiteral("Confirm move <b>%1</b> to <b>%2</b> folder<p><i>You may disable this warning in "
                         "Preferences - File Operations")
              .arg(subject, QDir::toNativeSeparators(destination))};
}

// %2 stands twice in the text, so one argument sets the plural of both words. The arguments go in
// with a single arg call, which does not search inserted text for further place markers.
kmo_box_text_t lockedFilesWarning(int lockedCount, bool reject) {
  const QString plural = lockedCount > 1 ? QStringLiteral("s") : QString();
  return {QStringLiteral("Locked files detected"),
          QStringLiteral("%1 locked file%2 detected, move %3 will fail for %4 file%2<p><i>You may allow locked files "
                         "move via</i> <b>Preferences - File Operations - Allow move/reject for locked files</b>")
              .arg(QString::number(lockedCount), plural, reject ? QStringLiteral("to Rejected") : QString(),
                   lockedCount > 1 ? QStringLiteral("these") : QStringLiteral("this"))};
}

kmo_box_text_t copyDeclined(const QString& destination) {
  return {QStringLiteral("Copy declined"),
          QStringLiteral("Copy declined: destination folder<br><b>%1</b><br>is within subfolder tree you're "
                         "browsing.<p>Switch to normal browsing mode to perform copy")
              .arg(QDir::toNativeSeparators(destination))};
}

kmo_box_text_t moveToSameFolder(const QString& sourceFolder) {
  return {QStringLiteral("Cannot move files to same folder"),
          QStringLiteral("Cannot move files to current folder <b>%1</b>, select another one")
              .arg(QDir::toNativeSeparators(sourceFolder))};
}

kmo_box_text_t copyErrorBox(const QString& path, int error) {
  return {QStringLiteral("File copy error"), QStringLiteral("Cannot copy %1: %2").arg(path, kmo_transfer_error_text(error))};
}

QString copyMoveProgressLabel(unsigned mode, int count, const QString& destination,
                              const QString& rejectedFolderName) {
  return QStringLiteral("%1 %2 files to %3")
      .arg(copyMoveIsMove(mode) ? QStringLiteral("Moving") : QStringLiteral("Copying"), QString::number(count),
           (mode & kmo_cm_reject) ? rejectedFolderName : QDir::toNativeSeparators(destination));
}

unsigned conflictQuestionFlags(bool moreFollow, unsigned previousAnswer, unsigned baseFlags, bool anyReadOnly) {
  unsigned flags = (moreFollow ? 0x20u : 0u) | previousAnswer | baseFlags;
  // These bits describe one group and must not leak into the next. A previous answer of 0x105 with
  // more files to come gives 0x125, and 0x25 after this line.
  flags &= ~(0x40u | 0x100u | 0x200u);
  if (anyReadOnly) flags |= 0x40u;
  return flags;
}

// 0 is free to mean "ask", because the other results contain 0x100 or the remembered bit 1.
unsigned conflictAnswerWithoutQuestion(int conflicts, unsigned previousAnswer, unsigned questionFlags) {
  if (conflicts <= 0) return questionFlags | kmo_cm_no_conflict;
  // A remembered Replace (5) that meets a read-only target has flags 0x45 and asks again; a
  // remembered Skip (9) with 0x49 is repeated without a question.
  const bool replaceMeetsReadOnly = (questionFlags & 0x40u) && (previousAnswer & 4u);
  if ((previousAnswer & 1u) && !replaceMeetsReadOnly) return questionFlags;
  return 0;
}

bool answerIsAutoResolve(unsigned answer) { return !(answer & (4u | 8u | 0x10u)); }

QString autoResolveBaseName(const QString& baseName, const std::function<bool(const QString&)>& taken,
                            const std::function<int()>& random) {
  for (int n = 1; n <= 20; ++n) {
    // The eleven random numbers may repeat, so an empty result means that no tried name was free,
    // not that none exists.
    const int number = n < 10 ? n : random() % 10000;
    const QString candidate = QStringLiteral("%1-(%2)").arg(baseName).arg(number);
    if (!taken(candidate)) return candidate;
  }
  return QString();
}

// Canonical paths see through symbolic links. If either folder is missing, the comparison is by
// text, and a link and its target then count as different.
bool sameFolder(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo ia(a), ib(b);
  if (ia.exists() && ib.exists()) return ia.canonicalFilePath() == ib.canonicalFilePath();
  return QDir::cleanPath(ia.absoluteFilePath()) == QDir::cleanPath(ib.absoluteFilePath());
}

bool subfolderNameAcceptable(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString subfolderTarget(const QString& folder, const QString& name) {
  if (folder.isEmpty() || !subfolderNameAcceptable(name)) return QString();
  const QString parent = QDir::cleanPath(QDir(folder).absolutePath());
  const QString target = QDir::cleanPath(QDir(parent).absoluteFilePath(name));
  // "/a/b/" with "c" gives the parent "/a/b" and the target "/a/b/c", whose containing folder is
  // the parent again. A name that resolves elsewhere gives an empty path.
  if (QFileInfo(target).absolutePath() != parent) return QString();
  return target;
}

// The fallback is currentFolder as given, which may be empty or missing.
QString selectorStartFolder(const selector_start_inputs_t& in) {
  const bool lastExists = !in.lastTarget.isEmpty() && in.existsFolder(in.lastTarget);
  switch (in.selectorStart) {
    case 1: return lastExists ? in.canonicalParent(in.lastTarget) : in.currentFolder;
    case 2: return in.currentFolder;
    case 3:
      return !in.currentFolder.isEmpty() && in.existsFolder(in.currentFolder) ? in.canonicalParent(in.currentFolder)
                                                                               : in.currentFolder;
    case 4:
      return !in.fixedFolder.isEmpty() && in.existsFolder(in.fixedFolder) && in.isFolder(in.fixedFolder)
                 ? in.fixedFolder
                 : in.currentFolder;
    default: break;
  }
  // Zero and negative values come here through the default branch and reopen the last target
  // itself, while 1 opens its parent. Values above 4 give the current folder.
  if (in.selectorStart <= 0) return lastExists ? in.lastTarget : in.currentFolder;
  return in.currentFolder;
}
