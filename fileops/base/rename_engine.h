#pragma once
// Renaming one file with its companions after a parsed pattern: the new
// base name, the conflict check against the folder's names, numbered
// suffixes, and the all-or-nothing rename of the group. Renames never
// replace an existing file.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "vocab/kmo_undo_filepair.h"
#include "vocab/rename_records.h"

// Every entry of the folder (files and folders, hidden ones left out), by
// its name and by its name in lower case.
QSet<QString> renameFolderNameSet(const QString& folder);

// True at the first suffix whose name "base.suffix" is taken: in the name
// set exactly or in lower case, or on disk. Sets that name and suffix.
bool hasConflict(const QString& baseName, const QString& folder, const QStringList& suffixes,
                 const QSet<QString>& names, QString& conflictName, QString& conflictSuffix);

// Renames one source after the ruleset (its counter advances). Answers the
// pairs renamed (kind 0 the main file, else the companion's kind), empty
// unless the outcome in `error` is RENAME_DONE; the name set follows the
// renamed files. Files of a failed group that could not take their old
// names back are added to `rollbackErrors` when given.
QList<KMO_Undo_filePair> renameSingleFile(rename_source_t source, rename_ruleset_t& rules,
                                          unsigned int shotTime, int milliseconds, QSet<QString>& names,
                                          bool allowLocked, rename_error_t& error,
                                          QList<rename_error_t>* rollbackErrors = nullptr);

// Gives `from` the name `to` without replacing a file. A name that differs
// only in letter case and reaches the same file (a file system that
// ignores case) goes through a temporary name.
bool renameFileNoReplace(const QString& from, const QString& to);

// Renames `from` to `to` with the lock protocol: the attributes are read
// first, the file is unlocked when locked files may be handled, and the
// saved attributes go back on the file under the name it has afterwards.
bool renameWithAttributes(const QString& from, const QString& to, bool allowLocked);
