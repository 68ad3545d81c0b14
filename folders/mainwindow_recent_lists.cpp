// The main window's recent lists: files shown, folders visited and the
// copy and move target rows, and opening their entries.
#include <QAction>
#include <QDir>

#include "app/kmo_mainwindow.h"
#include "folders/base/recent_lists.h"
#include "folders/recent_target_actions.h"
#include "folders/window_folder_commands.h"
#include "vocab/kmo_settings.h"

namespace {

// The position of a name is its place in the row, so reordering the names reorders the targets on
// show.
const char* const moveActionList[] = {"MoveToSameFolder", "MoveToSameFolder2", "MoveToSameFolder3",
                                      "MoveToSameFolder4", "MoveToSameFolder5"};
const char* const bmoveActionList[] = {"BatchMoveToSameFolder", "BatchMoveToSameFolder2", "BatchMoveToSameFolder3",
                                       "BatchMoveToSameFolder4", "BatchMoveToSameFolder5"};
const char* const copyActionList[] = {"CopyToSameFolder", "CopyToSameFolder2", "CopyToSameFolder3",
                                      "CopyToSameFolder4", "CopyToSameFolder5"};
const char* const bcopyActionList[] = {"BatchCopyToSameFolder", "BatchCopyToSameFolder2", "BatchCopyToSameFolder3",
                                       "BatchCopyToSameFolder4", "BatchCopyToSameFolder5"};
// The tables are passed as bare pointers, so this count is all that bounds them; each table must
// hold at least this many names.
constexpr int kRowLength = 5;

// The cast gives null for a null sender or one that is not a QAction, and the result is then an
// empty string.
QString senderData(QObject* sender) {
  auto* action = qobject_cast<QAction*>(sender);
  return action ? action->data().toString() : QString();
}

}  // namespace

void KMO_MainWindow::rememberCurrentFile(const QString& path, bool forget) {
  folderCommands().recent.rememberCurrentFile(path, forget);
}

void KMO_MainWindow::rememberFolder(const QString& folder, int position) {
  folderCommands().recent.rememberFolder(folder, position);
}

void KMO_MainWindow::forgetFolder(const QString& folder) { folderCommands().recent.forgetFolder(folder); }

void KMO_MainWindow::openRecentFile() { folderCommands().recent.openRecentFile(senderData(sender())); }

void KMO_MainWindow::openRecentFolder() { folderCommands().recent.openRecentFolder(senderData(sender())); }

// Only fills the actions from the list given; nothing is written to the settings.
void KMO_MainWindow::loadRecentCopyMoveGeneric(const char* const* names, int count, const QStringList& list) {
  showRecentTargets(recentTargetActions(keyact.action_map, names, count), list);
}

void KMO_MainWindow::updateRecentCopyMoveGeneric(const char* const* names, int count, const QString& folder,
                                                 const char* key) {
  // The old list is read back from the actions and not from the settings. A row should therefore
  // be loaded before its first update, or the stored list is replaced by one built from unfilled
  // actions.
  const QList<QAction*> row = recentTargetActions(keyact.action_map, names, count);
  const QStringList list = recentTargetsAfter(recentTargetsOf(row), folder);
  // A null key updates the row on screen without storing the list.
  if (key) {
    KMO_Settings top;
    top.setValue(QLatin1String(key), list);
    // Writes the list out at once instead of waiting for the settings object to be destroyed.
    top.sync();
  }
  showRecentTargets(row, list);
}

void KMO_MainWindow::loadRecentMoveToFolders() {
  // One read serves both rows, so the single and the batch actions start out with the same
  // targets.
  const QStringList list = KMO_Settings().value(QStringLiteral("recentMoveFolders")).toStringList();
  loadRecentCopyMoveGeneric(moveActionList, kRowLength, list);
  loadRecentCopyMoveGeneric(bmoveActionList, kRowLength, list);
}

void KMO_MainWindow::loadRecentCopyToFolders() {
  const QStringList list = KMO_Settings().value(QStringLiteral("recentCopyFolders")).toStringList();
  loadRecentCopyMoveGeneric(copyActionList, kRowLength, list);
  loadRecentCopyMoveGeneric(bcopyActionList, kRowLength, list);
}

void KMO_MainWindow::updateRecentMoveToFolders(const QString& folder) {
  // Only the first call carries the key, so the list is stored once. The batch row works out its
  // own list from its own actions, and the two agree as long as both were loaded and updated
  // together.
  updateRecentCopyMoveGeneric(moveActionList, kRowLength, folder, "recentMoveFolders");
  updateRecentCopyMoveGeneric(bmoveActionList, kRowLength, folder, nullptr);
}

// Copy targets have their own key and rows, so copying to a folder leaves the move targets
// unchanged.
void KMO_MainWindow::updateRecentCopyToFolders(const QString& folder) {
  updateRecentCopyMoveGeneric(copyActionList, kRowLength, folder, "recentCopyFolders");
  updateRecentCopyMoveGeneric(bcopyActionList, kRowLength, folder, nullptr);
}
