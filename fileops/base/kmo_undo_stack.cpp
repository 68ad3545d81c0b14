/*
 * Holds the undo records and ties the replaced files to them: records pushed out by the depth
 * limit or cleared go through kmo_discard_replaced_files, while popNewest only drops the entry.
 * The three counters only grow.
 */
#include "fileops/base/kmo_undo_stack.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "fileops/base/transfer_debris.h"

// The reject title keeps its two blanks before "for".
const char* const kUndoTitles[11] = {
    "Undo last file operation",
    "Undo rotate for %1 files",
    "Undo rating change for %1 files",
    "Undo label change for %1 files",
    "Undo copy for %1 files",
    "Undo move for %1 files",
    "Undo reject  for %1 files",
    "Undo title change for %1 files",
    "Undo description change for %1 files",
    "Undo title/description for %1 files",
    "Undo rename for %1 files",
};

int kmo_undo_depth_limit(int undoDepth) { return std::clamp(undoDepth, 0, 999999); }

// `count` only tells whether the stack is empty; the number shown is that of the newest record's
// items. Type 4 with 3 items gives "Undo copy for 3 files".
QString kmo_undo_action_text(int count, const KMO_Undo_record& newest) {
  if (count <= 0 || newest.type < 1 || newest.type > 10) return QString::fromLatin1(kUndoTitles[0]);
  return QString::fromLatin1(kUndoTitles[newest.type]).arg(newest.items.size());
}

KMO_UndoStack::~KMO_UndoStack() { clear(); }

void KMO_UndoStack::push(const KMO_Undo_record& record, int undoDepth) {
  records.append(record);
  ++pushes;
  // With a limit of 0 the record just appended is discarded at once, though it still counts as a
  // push.
  const int limit = kmo_undo_depth_limit(undoDepth);
  while (records.size() > limit) kmo_discard_replaced_files(records.takeFirst());
}

void KMO_UndoStack::popNewest() {
  if (records.isEmpty()) return;
  records.removeLast();
  ++pops;
}

void KMO_UndoStack::clear() {
  for (const KMO_Undo_record& record : records) kmo_discard_replaced_files(record);
  records.clear();
  undoneRecord = KMO_Undo_record();
  ++clears;
}

KMO_Undo_record KMO_UndoStack::newest() const { return records.isEmpty() ? KMO_Undo_record() : records.last(); }

QString KMO_UndoStack::newestFolder() const {
  if (records.isEmpty() || records.last().items.isEmpty()) return QString();
  return QFileInfo(records.last().items.first().path).absolutePath();
}

bool KMO_UndoStack::clearsOnFolderChange(const QString& folder, int undoClearOnFolderChange) const {
  if (undoClearOnFolderChange <= 0 || records.isEmpty()) return false;
  // A newest record without items names no folder: it differs from any.
  const QString own = newestFolder();
  // Cleaning both paths lets "/a/b/" match "/a/b". The comparison is textual, so a folder reached
  // through a link counts as another one.
  return own.isEmpty() || QDir::cleanPath(own) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}
