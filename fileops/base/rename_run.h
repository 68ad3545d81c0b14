#pragma once
// Renaming a batch of files, undoing a rename, and the rename command
// around them: sources, dialog, engine, report and hand-over. Runs on the
// GUI thread; everything outside goes through the host.
#include <QList>
#include <QString>

#include "vocab/kmo_filelist.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/rename_result.h"

class KMO_RenameHost;

// Renames the sources of `folder` after the ruleset (its counter advances),
// pushes one undo record of type 10 when something was renamed and shows
// the summary. The caller holds the image-processing lock.
rename_result_t runRenameFiles(KMO_RenameHost& host, const QList<rename_source_t>& sources,
                               rename_ruleset_t& rules, const QString& folder, KMO_Undo_Flags undoFlags);

// Renames the files of a type-10 record back. True when the record is done
// with; false when it stays on the stack (lock busy, progress cancelled).
bool runUndoRename(KMO_RenameHost& host, const KMO_Undo_record& record);

// The rename command: the file of `path` when it is not empty, else the
// files of the list, else the checked files.
void runBatchRename(KMO_RenameHost& host, const kmo_filelist_t& files, const QString& path);

// The sources of the rows; `folder` becomes the first file's folder. False
// when nothing could be resolved.
bool resolveRenameSource(KMO_RenameHost& host, const QList<int>& rows, QString& folder,
                         QList<rename_source_t>& sources);

// One line of the report; empty without sources.
QString formatErrorMessage(const QList<rename_source_t>& sources, const QList<rename_error_t>& errors,
                           const QString& title);

// Why a pattern gives no new name (it does not parse, or is empty); empty
// for a pattern that does.
QString renamePatternProblem(const QString& pattern);
// The title of the box that says so.
extern const char* const kRenamePatternProblemTitle;

// The lines of the report of a run, with its closing line; empty when
// everything was renamed.
QStringList renameReportLines(const rename_result_t& result);
