#pragma once
// The message boxes the file commands share: the dialog style sheet the
// preferences may ask for, and the question after a failed step of an undo.
#include <QString>

#include "fileops/base/undo_copy_move.h"

class QWidget;
struct kmo_fileops_parts_t;

// Gives a box or dialog the dialog style sheet when the preferences ask for it.
void styleFileOpsBox(const kmo_fileops_parts_t& parts, QWidget* box);

// Asks whether an undo goes on after a file it could not restore: ignore
// this one, ignore all, or stop (`stopText` names the stop button).
kmo_undo_failure_answer askUndoFailure(const kmo_fileops_parts_t& parts, const QString& title,
                                       const QString& text, const QString& stopText);
