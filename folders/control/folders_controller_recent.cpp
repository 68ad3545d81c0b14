// The recent lists: files shown, folders visited and the copy and move
// target rows, opening their entries, and the recent lists' port.
#include <QAction>
#include <QMessageBox>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/control/folders_controller.h"
#include "folders/recent_target_actions.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/kmo_settings.h"
#include "window/window_actions.h"

namespace {

// The position in the array is the position in the row, and its five names have to match
// kRecentTargetRowLength, because the array is passed on as a bare pointer without its length.
const char* const moveActionList[] = {"MoveToSameFolder", "MoveToSameFolder2", "MoveToSameFolder3",
                                      "MoveToSameFolder4", "MoveToSameFolder5"};
// The batch rows carry the same folders as the single-file rows: the load functions pass one list
// to both, so a folder chosen for one file is also offered for a batch.
const char* const bmoveActionList[] = {"BatchMoveToSameFolder", "BatchMoveToSameFolder2",
                                       "BatchMoveToSameFolder3", "BatchMoveToSameFolder4",
                                       "BatchMoveToSameFolder5"};
const char* const copyActionList[] = {"CopyToSameFolder", "CopyToSameFolder2", "CopyToSameFolder3",
                                      "CopyToSameFolder4", "CopyToSameFolder5"};
const char* const bcopyActionList[] = {"BatchCopyToSameFolder", "BatchCopyToSameFolder2",
                                       "BatchCopyToSameFolder3", "BatchCopyToSameFolder4",
                                       "BatchCopyToSameFolder5"};
// Shared by all four name lists. A larger number than a list has names would read past that list's
// end, so a longer row needs new names in all four lists together with this count.
constexpr int kRecentTargetRowLength = 5;

// The path travels in the action's data, so the menu text can differ from it. When the sender is
// null (a slot called directly, not through a signal) or is not a QAction, the cast gives null and
// the answer is an empty string.
QString recentEntryOf(QObject* sender) {
  auto* action = qobject_cast<QAction*>(sender);
  return action ? action->data().toString() : QString();
}

}  // namespace

void KMO_FoldersController::rememberCurrentFile(const QString& path, bool forget) {
  recent.rememberCurrentFile(path, forget);
}

void KMO_FoldersController::rememberFolder(const QString& folder, int position) {
  recent.rememberFolder(folder, position);
}

void KMO_FoldersController::forgetFolder(const QString& folder) {
  recent.forgetFolder(folder);
}

// sender() is meaningful just while a signal is being delivered to this object, so the entry is
// read here, before the call is passed on, and not later.
void KMO_FoldersController::openRecentFile() {
  recent.openRecentFile(recentEntryOf(sender()));
}

void KMO_FoldersController::openRecentFolder() {
  recent.openRecentFolder(recentEntryOf(sender()));
}

// Fills a row from a ready list and stores nothing; the callers have already read the list from
// the settings.
void KMO_FoldersController::loadRecentCopyMoveGeneric(const char* const* names, int count,
                                                      const QStringList& list) {
  showRecentTargets(recentTargetActions(keyact.action_map, names, count), list);
}

// The old list is read back from the row's own actions, not from the settings. The row therefore
// has to be loaded before its first update, or the list saved under the key is built without the
// entries stored earlier.
void KMO_FoldersController::updateRecentCopyMoveGeneric(const char* const* names, int count,
                                                        const QString& folder, const char* key) {
  const QList<QAction*> row = recentTargetActions(keyact.action_map, names, count);
  const QStringList list = recentTargetsAfter(recentTargetsOf(row), folder);
  // A null key means that the row is refreshed without being saved. The second row of each pair
  // uses this, as both rows share one stored list.
  if (key) {
    KMO_Settings top;
    top.setValue(QLatin1String(key), list);
    top.sync();
  }
  showRecentTargets(row, list);
}

// A setting that was not stored yet reads as an empty list, and both rows are then shown with no
// folders.
void KMO_FoldersController::loadRecentMoveToFolders() {
  const QStringList list = KMO_Settings().value(QStringLiteral("recentMoveFolders")).toStringList();
  loadRecentCopyMoveGeneric(moveActionList, kRecentTargetRowLength, list);
  loadRecentCopyMoveGeneric(bmoveActionList, kRecentTargetRowLength, list);
}

void KMO_FoldersController::loadRecentCopyToFolders() {
  const QStringList list = KMO_Settings().value(QStringLiteral("recentCopyFolders")).toStringList();
  loadRecentCopyMoveGeneric(copyActionList, kRecentTargetRowLength, list);
  loadRecentCopyMoveGeneric(bcopyActionList, kRecentTargetRowLength, list);
}

// Both rows work out the new list from their own actions and the same folder. They stay equal as
// long as they are loaded and updated together, and the single-file row is the one that writes the
// setting.
void KMO_FoldersController::updateRecentMoveToFolders(const QString& folder) {
  updateRecentCopyMoveGeneric(moveActionList, kRecentTargetRowLength, folder, "recentMoveFolders");
  updateRecentCopyMoveGeneric(bmoveActionList, kRecentTargetRowLength, folder, nullptr);
}

// Copy targets are kept under their own key, so a copy does not change the folders offered for
// moving.
void KMO_FoldersController::updateRecentCopyToFolders(const QString& folder) {
  updateRecentCopyMoveGeneric(copyActionList, kRecentTargetRowLength, folder, "recentCopyFolders");
  updateRecentCopyMoveGeneric(bcopyActionList, kRecentTargetRowLength, folder, nullptr);
}

// ---- the recent lists' port ----

QStringList& KMO_FoldersController::recentFiles() {
  // Hands out a reference, so a caller's edits change the list held by the window actions
  // directly, with no call to store it back.
  return actions.recentFiles();
}

QStringList& KMO_FoldersController::recentFolders() {
  return actions.recentFolders();
}

void KMO_FoldersController::updateRecentFileActions() {
  actions.updateRecentFileActions();
}

void KMO_FoldersController::updateRecentFolderActions() {
  actions.updateRecentFolderActions();
}

// Answers 0 while there is no opening road. The cast lets the port pass the mode as a plain
// number.
int KMO_FoldersController::browsingMode() {
  return services_.images.road() ? int(services_.images.road()->browsing().browsingMode) : 0;
}

// Replaces the whole stored list, so the caller has to pass the complete one and not just the new
// folder.
void KMO_FoldersController::storeRecentFolders(const QStringList& folders) {
  KMO_Settings top;
  top.setValue(QStringLiteral("recentFolderList"), folders);
  top.sync();
}

void KMO_FoldersController::showInformation(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &window);
  styleBox(&box);
  box.exec();
}

// Without an opening road the request is dropped silently.
void KMO_FoldersController::openRecentEntry(const QString& path) {
  if (KMO_OpeningRoad* road = services_.images.road()) road->opening().openRecent(path);
}

void KMO_FoldersController::openRecentFolderEntry(const QString& path) {
  services_.images.openRecentFolder(path);
}
