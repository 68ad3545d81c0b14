#pragma once
// The undo stack of the main window: the undoable operations, oldest first,
// at most "UndoDepth" of them, and the record an undo of a copy or move keeps
// until the re-read folder list has come back. It lives in memory only. The
// files that copies and moves replaced are kept aside while their records
// are on the stack; a record that leaves it without being undone (pushed
// out, the stack cleared or ended) takes them with it.
#include <QList>
#include <QString>

#include "vocab/kmo_undo_record.h"

// The texts of the undo action, indexed by record type; index 0 names no
// operation. A "%1" stands for the number of files.
extern const char* const kUndoTitles[11];

// "UndoDepth" as a limit: below 0 counts as 0, 1000000 and more as 999999.
int kmo_undo_depth_limit(int undoDepth);

// The undo action's text for a stack of `count` records whose newest is
// `newest`.
QString kmo_undo_action_text(int count, const KMO_Undo_record& newest);

class KMO_UndoStack {
 public:
  QList<KMO_Undo_record> records;  // oldest first
  KMO_Undo_record undoneRecord;
  // How many records were pushed and undone (popped), and how often the
  // stack was emptied, since it was made: what the program's test queries
  // tell an undo from a cleared stack by.
  int pushes = 0;
  int pops = 0;
  int clears = 0;

  KMO_UndoStack() = default;
  ~KMO_UndoStack();
  KMO_UndoStack(const KMO_UndoStack&) = delete;
  KMO_UndoStack& operator=(const KMO_UndoStack&) = delete;

  // Appends a copy of the record, then drops the oldest records until at
  // most the limit of `undoDepth` remain.
  void push(const KMO_Undo_record& record, int undoDepth);
  // Drops the newest record once it was undone (its undo dealt with its
  // files); nothing when empty.
  void popNewest();
  // Empties the stack and the kept record; the replaced files the records
  // keep are deleted.
  void clear();
  int size() const { return records.size(); }
  bool isEmpty() const { return records.isEmpty(); }
  // The newest record, or an empty one.
  KMO_Undo_record newest() const;
  // The folder of the newest record's first item; empty without one.
  QString newestFolder() const;
  // True when a change of the shown folder to `folder` empties the stack:
  // clearing is on, the stack is not empty and its newest record's first
  // file lies in another folder.
  bool clearsOnFolderChange(const QString& folder, int undoClearOnFolderChange) const;
};
