#pragma once
// Which way the undo of the newest record goes: nothing, the record's folder
// opened first, or the routine of its type.
#include <QString>

struct KMO_Undo_record;

struct undo_dispatch_t {
  enum step_t { Nothing, OpenFolderFirst, Dispatch, Drop } step = Nothing;
  QString folder;  // the folder to open first
};

// `shownFolder` is the recorded current folder, or the thumbnail list's
// folder when none is recorded; `browsesTree` is true in subfolder and
// fixed-list browsing, where the undo runs whatever the folder.
undo_dispatch_t decideUndo(const KMO_Undo_record* newest, const QString& shownFolder, bool browsesTree);
