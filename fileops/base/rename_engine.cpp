/*
 * Renames one image and its companions to a common new base name, or leaves the group under its
 * old names as far as that can be done. renameSingleFile works out the name, tests it with
 * hasConflict, then renames the main file and the companions one after another; if a companion
 * fails, rollBack undoes the earlier ones. The renames go through renameWithAttributes and, below
 * it, renameFileNoReplace. The caller's name set is shared across the sources of a run and changes
 * only after a whole group has succeeded.
 */
#include "fileops/base/rename_engine.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fileops/base/kmo_transfer_io.h"
#include "vocab/file_attributes.h"

namespace {

constexpr int kMaxNumberedSuffix = 99;

// A file without a suffix keeps none, rather than ending in a lone point.
QString nameOf(const QString& base, const QString& suffix) {
  return suffix.isEmpty() ? base : QStringLiteral("%1.%2").arg(base, suffix);
}

// lstat looks at a link itself, so a link and its target count as two files. A path that cannot be
// read gives false.
bool sameInode(const QString& a, const QString& b) {
  struct stat sa, sb;
  return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 &&
         ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A name that would hide the file, leave its folder, or no name at all.
bool unusableBaseName(const QString& base) {
  return base.isEmpty() || base.startsWith(QLatin1Char('.')) || base.contains(QLatin1Char('/')) ||
         base.contains(QChar(0));
}

// Both spellings are stored so that one lower-case lookup finds a twin in other letters: with
// "IMG_1.CR2" in the folder, "img_1.CR2" is found as "img_1.cr2".
void addName(QSet<QString>& names, const QString& name) {
  names.insert(name);
  names.insert(name.toLower());
}

// Takes the renamed files of a failed group back to their old names, in
// the order they were renamed.
void rollBack(const QList<KMO_Undo_filePair>& pairs, bool allowLocked,
              QList<rename_error_t>* rollbackErrors) {
  for (const KMO_Undo_filePair& pair : pairs) {
    // The rename comes first in the condition, so it is tried even without an error list. A file
    // that cannot go back does not stop the others; its error runs from the new name to the old
    // one.
    if (renameWithAttributes(pair.to, pair.from, allowLocked) || !rollbackErrors) continue;
    rename_error_t e;
    e.source = pair.to;
    e.target = pair.from;
    e.code = RENAME_FAILED;
    rollbackErrors->append(e);
  }
}

}  // namespace

QSet<QString> renameFolderNameSet(const QString& folder) {
  QSet<QString> names;
  // QDir::System adds links whose target is gone, which occupy a name as well.
  for (const QString& name :
       QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort))
    addName(names, name);
  return names;
}

bool hasConflict(const QString& baseName, const QString& folder, const QStringList& suffixes,
                 const QSet<QString>& names, QString& conflictName, QString& conflictSuffix) {
  const QDir dir(folder);
  for (const QString& suffix : suffixes) {
    const QString name = nameOf(baseName, suffix);
    // The set finds twins in other letter case; the disk is asked too because hidden entries are
    // not in the set and files may have appeared since it was read.
    if (names.contains(name) || names.contains(name.toLower()) ||
        kmo_transfer_io().exists(dir.absoluteFilePath(name))) {
      conflictName = name;
      conflictSuffix = suffix;
      return true;
    }
  }
  return false;
}

bool renameFileNoReplace(const QString& from, const QString& to) {
  KMO_TransferIO& io = kmo_transfer_io();
  // Cleared so that the EEXIST test below can't read a value left by an earlier call.
  errno = 0;
  if (io.renameNoReplace(from, to)) return true;
  if (errno != EEXIST || from == to || from.compare(to, Qt::CaseInsensitive) != 0 || !sameInode(from, to))
    return false;
  // The file system ignores letter case: `to` is `from` itself.
  const QString temporary = QStringLiteral("%1.kmo-rename-%2").arg(from).arg(::getpid());
  // With process id 42, "/p/a.jpg" reaches "/p/A.jpg" by way of "/p/a.jpg.kmo-rename-42". If the
  // second step fails, the file is given its old name again.
  if (!io.renameNoReplace(from, temporary)) return false;
  if (io.renameNoReplace(temporary, to)) return true;
  io.renameNoReplace(temporary, from);
  return false;
}

bool renameWithAttributes(const QString& from, const QString& to, bool allowLocked) {
  file_attrs_t attrs;
  getFileAttrs(attrs, from);
  if (allowLocked) unlockFile(from);
  const bool renamed = renameFileNoReplace(from, to);
  if (allowLocked) restoreFileAttrs(attrs, renamed ? to : from);
  return renamed;
}

QList<KMO_Undo_filePair> renameSingleFile(rename_source_t source, rename_ruleset_t& rules,
                                          unsigned int shotTime, int milliseconds, QSet<QString>& names,
                                          bool allowLocked, rename_error_t& error,
                                          QList<rename_error_t>* rollbackErrors) {
  const QString folder = source.file.absolutePath();
  const QDir dir(folder);
  const QString oldBase = source.file.completeBaseName();
  const QString suffix = source.file.suffix();
  // The counter is handed over before any check, so a source that is refused below may already
  // have used a number.
  QString newBase = applyRenameLine(oldBase, rules.tokens, shotTime, milliseconds, rules.sequence);
  const QStringList suffixes = QStringList{suffix} + associatedSuffixes(source);
  // A name the file would share with another image's sidecar conflicts too.
  QStringList checked = suffixes;
  for (const QString& adopted : source.adoptedSuffixes)
    if (!adopted.isEmpty() && !checked.contains(adopted)) checked << adopted;

  if (newBase == oldBase) {
    error.code = RENAME_SAME_NAME;
    return {};
  }
  if (unusableBaseName(newBase)) {
    error.code = RENAME_FAILED;
    error.source = source.file.absoluteFilePath();
    error.target = dir.absoluteFilePath(nameOf(newBase, suffix));
    return {};
  }
  // A change of letter case alone skips the check, since the file's own entry in the name set
  // would count as a conflict. renameFileNoReplace still refuses a different file of that name.
  if (newBase.compare(oldBase, Qt::CaseInsensitive) != 0) {
    QString takenName, takenSuffix;
    if (hasConflict(newBase, folder, checked, names, takenName, takenSuffix)) {
      bool found = false;
      if (rules.policy & RENAME_POLICY_NUMBERED) {
        // If "trip" is taken, "trip-(1)" to "trip-(99)" are tried. Each candidate is checked with
        // all suffixes of the group, so that main file and companions keep one base name.
        for (int n = 1; n <= kMaxNumberedSuffix && !found; ++n) {
          const QString candidate = QStringLiteral("%1-(%2)").arg(newBase).arg(n);
          if (!hasConflict(candidate, folder, checked, names, takenName, takenSuffix)) {
            newBase = candidate;
            found = true;
          }
        }
      }
      if (!found) {
        error.code = RENAME_CONFLICT;
        // After a failed numbered search this is the name found taken for the last candidate, not
        // for the base the pattern gave.
        error.target = takenName;
        // A sidecar name the file would take over: the file itself is what conflicts.
        error.source = suffixes.contains(takenSuffix) ? dir.absoluteFilePath(nameOf(oldBase, takenSuffix))
                                                      : source.file.absoluteFilePath();
        return {};
      }
    }
  }

  QList<KMO_Undo_filePair> pairs;
  const QString mainOld = source.file.absoluteFilePath();
  const QString mainNew = dir.absoluteFilePath(nameOf(newBase, suffix));
  // The main file goes first; when it fails nothing has been renamed yet and no rollback is
  // needed.
  if (!renameWithAttributes(mainOld, mainNew, allowLocked)) {
    error.code = RENAME_FAILED;
    error.source = mainOld;
    error.target = mainNew;
    return {};
  }
  // The main file stays first in the list: the undo run takes the first pair of a group as its
  // image.
  pairs << KMO_Undo_filePair{mainOld, mainNew, 0, {}, {}};
  for (const rename_assoc_t& a : source.associated) {
    const QString oldPath = a.file.absoluteFilePath();
    const QString newPath = dir.absoluteFilePath(nameOf(newBase, a.suffix));
    if (!renameWithAttributes(oldPath, newPath, allowLocked)) {
      rollBack(pairs, allowLocked, rollbackErrors);
      error.code = RENAME_FAILED;
      error.source = oldPath;
      error.target = newPath;
      return {};
    }
    pairs << KMO_Undo_filePair{oldPath, newPath, a.kind, {}, {}};
  }
  error.code = RENAME_DONE;
  for (const KMO_Undo_filePair& p : pairs) {
    const QString oldName = QFileInfo(p.from).fileName();
    // The old name must go before the new one is added. For "a.jpg" to "A.jpg" both share the
    // lower-case entry "a.jpg", which the other order would delete.
    names.remove(oldName);
    names.remove(oldName.toLower());
    addName(names, QFileInfo(p.to).fileName());
  }
  return pairs;
}
