#pragma once
// Undoing a copy (removing the copies it made, while they are unchanged)
// and a move or reject (moving the files back without replacing anything).
// Runs on the GUI thread; everything outside goes through the host.
#include <QString>

#include "fileops/base/file_op_run_port.h"
#include "vocab/kmo_undo_filepair.h"

struct KMO_Undo_record;
struct file_attrs_t;

// The answers of the failure box of one group.
enum class kmo_undo_failure_answer { IgnoreAll, Ignore, Stop };

class KMO_UndoCopyMoveHost : public virtual KMO_FileOpRunPort {
 public:
  // The image-processing lock, with the busy text to log.
  virtual bool takeLock(const QString& busyText) = 0;

  virtual kmo_undo_failure_answer askFailure(const QString& title, const QString& text,
                                             const QString& stopText) = 0;

  virtual QString canonicalFolderOf(const QString& path) = 0;
  virtual bool remove(const QString& path) = 0;
  // Renames without ever replacing an existing file.
  virtual bool renameNoReplace(const QString& from, const QString& to) = 0;
  virtual void readAttrs(file_attrs_t& attrs, const QString& path) = 0;
  virtual void unlock(const QString& path) = 0;
  virtual void restoreAttrs(const file_attrs_t& attrs, const QString& path) = 0;

  // Pauses list refreshes during an undone move (true) and resumes them.
  virtual void moveUndoRunning(bool running) = 0;
  virtual void setUndoneRecord(const KMO_Undo_record& record) = 0;
  // After an undone move: the list is filtered again when it needs to be
  // and the statistics are due.
  virtual void afterMoveUndone() = 0;
  virtual void refreshFolder(const QString& folder, unsigned flags) = 0;
};

// True when the record is done with; false when it stays on the stack (the
// lock was busy, or the progress dialog was cancelled).
bool runUndoCopy(KMO_UndoCopyMoveHost& host, const KMO_Undo_record& record);
bool runUndoMove(KMO_UndoCopyMoveHost& host, const KMO_Undo_record& record, bool rejected);
