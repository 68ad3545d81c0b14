// The recent lists: files shown, folders visited and the copy and move
// target rows, opening their entries, and the recent lists' port.
#include "folders/control/recent_folders.h"

#include <QAction>
#include <QMessageBox>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/recent_target_actions.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "window/window_actions.h"

namespace {

// The four tables run in parallel, one for single and one for batch commands of each kind. The
// names are looked up in keyact.action_map, and their order is the order of the row, so entry i of
// a single table and entry i of its batch table show the same target.
const char* const moveActionList[] = {"MoveToSameFolder", "MoveToSameFolder2", "MoveToSameFolder3",
                                      "MoveToSameFolder4", "MoveToSameFolder5"};
const char* const bmoveActionList[] = {"BatchMoveToSameFolder", "BatchMoveToSameFolder2",
                                       "BatchMoveToSameFolder3", "BatchMoveToSameFolder4",
                                       "BatchMoveToSameFolder5"};
const char* const copyActionList[] = {"CopyToSameFolder", "CopyToSameFolder2", "CopyToSameFolder3",
                                      "CopyToSameFolder4", "CopyToSameFolder5"};
const char* const bcopyActionList[] = {"BatchCopyToSameFolder", "BatchCopyToSameFolder2",
                                       "BatchCopyToSameFolder3", "BatchCopyToSameFolder4",
                                       "BatchCopyToSameFolder5"};
// The tables are passed as bare pointers that carry no length, so this count has to match the
// number of names in each of the four; a larger one would read past their ends.
constexpr int kRecentTargetRowLength = 5;

// Gives an empty string when the sender is null or no QAction, as happens when a slot is called
// directly and not through a signal.
QString recentEntryOf(QObject* sender) {
  auto* action = qobject_cast<QAction*>(sender);
  return action ? action->data().toString() : QString();
}

}  // namespace

// recent_ is built with this object as its port: calls go out through recent_ and come back
// through the private overrides further down.
KMO_RecentFolders::KMO_RecentFolders(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

// This and the next three methods only pass on; the rules for order and duplicates belong to
// recent_.
void KMO_RecentFolders::rememberCurrentFile(const QString& path, bool forget) {
  recent_.rememberCurrentFile(path, forget);
}

void KMO_RecentFolders::rememberFolder(const QString& folder, int position) {
  recent_.rememberFolder(folder, position);
}

void KMO_RecentFolders::forgetFolder(const QString& folder) {
  recent_.forgetFolder(folder);
}

void KMO_RecentFolders::visitFolder(const QString& folder, const QString& previous) {
  recent_.visitFolder(folder, previous);
}

// sender() is a protected member of QObject, so the slot fetches it and hands it to the free
// helper, which reads the path from the action's data.
void KMO_RecentFolders::openRecentFile() {
  recent_.openRecentFile(recentEntryOf(sender()));
}

void KMO_RecentFolders::openRecentFolder() {
  recent_.openRecentFolder(recentEntryOf(sender()));
}

// Only shows the list in the named row; nothing is stored.
void KMO_RecentFolders::loadRecentCopyMoveGeneric(const char* const* names, int count,
                                                  const QStringList& list) {
  showRecentTargets(recentTargetActions(keyact.action_map, names, count), list);
}

// The previous list is read back from the row's own actions, not from the settings. A row
// therefore has to be loaded before its first update, or the stored list would be replaced by one
// that starts from an empty row.
void KMO_RecentFolders::updateRecentCopyMoveGeneric(const char* const* names, int count,
                                                    const QString& folder, const char* key) {
  const QList<QAction*> row = recentTargetActions(keyact.action_map, names, count);
  const QStringList list = recentTargetsAfter(recentTargetsOf(row), folder);
  // A null key means show only, for the second row of a pair whose list the first call has already
  // stored.
  if (key) {
    KMO_Settings top;
    top.setValue(QLatin1String(key), list);
    top.sync();
  }
  showRecentTargets(row, list);
}

// One stored list fills both the single and the batch row, so the two start out equal. With
// nothing stored yet the list is empty.
void KMO_RecentFolders::loadRecentMoveToFolders() {
  const QStringList list = KMO_Settings().value(QStringLiteral("recentMoveFolders")).toStringList();
  loadRecentCopyMoveGeneric(moveActionList, kRecentTargetRowLength, list);
  loadRecentCopyMoveGeneric(bmoveActionList, kRecentTargetRowLength, list);
}

void KMO_RecentFolders::loadRecentCopyToFolders() {
  const QStringList list = KMO_Settings().value(QStringLiteral("recentCopyFolders")).toStringList();
  loadRecentCopyMoveGeneric(copyActionList, kRecentTargetRowLength, list);
  loadRecentCopyMoveGeneric(bcopyActionList, kRecentTargetRowLength, list);
}

// Both rows start from equal lists and take in the same folder, so they stay equal and storing the
// first is enough. Updating just one of them would let them drift apart until the next load.
void KMO_RecentFolders::updateRecentMoveToFolders(const QString& folder) {
  updateRecentCopyMoveGeneric(moveActionList, kRecentTargetRowLength, folder, "recentMoveFolders");
  updateRecentCopyMoveGeneric(bmoveActionList, kRecentTargetRowLength, folder, nullptr);
}

// The key has to be the one loadRecentCopyToFolders() reads, or the targets would not come back in
// the next run.
void KMO_RecentFolders::updateRecentCopyToFolders(const QString& folder) {
  updateRecentCopyMoveGeneric(copyActionList, kRecentTargetRowLength, folder, "recentCopyFolders");
  updateRecentCopyMoveGeneric(bcopyActionList, kRecentTargetRowLength, folder, nullptr);
}

// ---- the recent lists' port ----

QStringList& KMO_RecentFolders::recentFiles() {
  // Handed out by reference, so that recent_ changes the list held by actions and not a copy; the
  // same goes for recentFolders().
  return actions.recentFiles();
}

QStringList& KMO_RecentFolders::recentFolders() {
  return actions.recentFolders();
}

void KMO_RecentFolders::updateRecentFileActions() {
  actions.updateRecentFileActions();
}

void KMO_RecentFolders::updateRecentFolderActions() {
  actions.updateRecentFolderActions();
}

// A preference that was never set reads as 0.
int KMO_RecentFolders::intPref(const pref_key_t& key) {
  return prefs.ints.value(key, 0);
}

// The road may not exist yet, and the mode then reads as 0. The enum crosses the port as a plain
// int, which keeps its type out of the recent lists.
int KMO_RecentFolders::browsingMode() {
  return shared_.services().images.road() ? int(shared_.services().images.road()->browsing().browsingMode)
                                          : 0;
}

// sync() writes the list out at once, without waiting for the settings object's own schedule.
void KMO_RecentFolders::storeRecentFolders(const QStringList& folders) {
  KMO_Settings top;
  top.setValue(QStringLiteral("recentFolderList"), folders);
  top.sync();
}

void KMO_RecentFolders::showInformation(const QString& title, const QString& text) {
  shared_.showMessage(QMessageBox::Information, title, text);
}

// Without a road the request is dropped without a message; folders take another way, through the
// image service itself.
void KMO_RecentFolders::openRecentEntry(const QString& path) {
  if (KMO_OpeningRoad* road = shared_.services().images.road()) road->opening().openRecent(path);
}

void KMO_RecentFolders::openRecentFolderEntry(const QString& path) {
  shared_.services().images.openRecentFolder(path);
}

#include "moc_recent_folders.cpp"
