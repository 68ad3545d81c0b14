#pragma once
// The undo stack of the file operations and the XMP batches: records are
// pushed onto it, the undo action's text and state follow it, the check
// marks and current file come back after an undone copy or move, and the
// undo command undoes the newest record, opening its folder first when
// another one is shown.
#include <QObject>
#include <QString>

#include <memory>

#include "fileops/control/fileops_parts.h"

class KMO_CopyMoveCommands;
class KMO_FileOpsTargets;
class KMO_RenameCommands;
class KMO_UndoStack;
class kmo_culling_service;
class kmo_image_service;
struct KMO_Undo_record;

class KMO_UndoCommands : public QObject {
  Q_OBJECT

 public:
  // `copyMove` and `rename` undo their own records, `culling` undoes the
  // XMP batches; the stack opens folders through the opening road of
  // `images`.
  KMO_UndoCommands(const kmo_fileops_parts_t& parts, kmo_image_service& images, KMO_FileOpsTargets& targets,
                   KMO_CopyMoveCommands& copyMove, KMO_RenameCommands& rename, kmo_culling_service& culling);
  ~KMO_UndoCommands() override;

  // The stack with the record kept for an undone copy or move.
  KMO_UndoStack& stack();
  // Pushes a finished operation's record and keeps the undo action's text
  // and state.
  void storeUndo(const KMO_Undo_record& record);
  void setUndoTitles(int count, const KMO_Undo_record& record);
  // The check marks and the current file after an undone copy or move.
  void restoreUndoSelectionActive(const KMO_Undo_record& record);
  // Empties the stack when opening `folder` calls for it.
  void clearUndoIfNeeded(const QString& folder);
  // Empties the stack and the kept record and disables the undo action.
  void clearUndoStack();
  // Forgets the record of the last undone operation.
  void clearUndoneRecord();

 public slots:
  // Undoes the newest record of the stack, opening its folder first when
  // another one is shown.
  void undoLastOp();

 private:
  const kmo_fileops_parts_t w_;
  kmo_image_service& images_;
  KMO_FileOpsTargets& targets_;
  KMO_CopyMoveCommands& copyMove_;
  KMO_RenameCommands& rename_;
  kmo_culling_service& culling_;
  std::unique_ptr<KMO_UndoStack> stack_;
};
