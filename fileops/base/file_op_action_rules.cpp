/*
 * Computes the file-operation menu's state as plain lists of changes, without touching a widget.
 * Each of the three entry functions first reduces the inputs to shared conditions through
 * conditionsOf, then builds its list with the small helpers entry, submenu and shownWhen. The
 * lists carry no memory of an earlier state, so an entry whose label or visibility varies has to
 * be set again in each of them.
 */
#include "fileops/base/file_op_action_rules.h"

#include <QFileInfo>

#include "widgets/base/batch_action_inputs.h"

namespace file_op_rules {
namespace {

constexpr int kCopySubmenu = 104;
constexpr int kMoveSubmenu = 103;
constexpr int kRunSubmenu = 102;

// No text is set here, so the action keeps whatever label it has; the overload with a text is for
// labels that change with the file or count.
file_op_entry_t entry(const char* id, bool enabled) {
  file_op_entry_t e;
  e.id = QString::fromLatin1(id);
  e.enabled = enabled;
  return e;
}

file_op_entry_t entry(const char* id, bool enabled, const QString& text) {
  file_op_entry_t e = entry(id, enabled);
  e.setText = true;
  e.text = text;
  return e;
}

file_op_entry_t submenu(int code, bool enabled, const QString& text) {
  file_op_entry_t e;
  e.submenu = code;
  e.enabled = enabled;
  e.setText = true;
  e.text = text;
  return e;
}

file_op_entry_t shownWhen(file_op_entry_t e, bool shown) {
  e.visible = shown ? 1 : 0;
  return e;
}

// What every rule shares: the reject, clearing and folder conditions.
struct conditions_t {
  // True when the browsing mode permits moving files; the reject, clearing and selected-folder
  // conditions all depend on it.
  bool plain;
  bool folder;
  bool trash;
  bool clearRejected;
  bool reject;
  bool selected;
  bool subfolderTree;
};

conditions_t conditionsOf(const file_op_inputs_t& in) {
  conditions_t c;
  c.plain = plainBrowsing(in.browsingMode);
  c.folder = !in.currentFolder.isEmpty();
  c.trash = !in.trashFolderName.isEmpty();
  // Clearing is offered only for a reject folder that is not the global one, and only with a
  // current folder to which it can belong.
  c.clearRejected = !in.useGlobalTrashFolder && c.folder && c.trash && c.plain;
  // Inside the reject folder files go out of it, not into one of its own.
  c.reject = c.trash && c.plain && !in.undeleteEnabled;
  // A subfolder name of fewer than two characters counts as none selected.
  c.selected = in.selectedSubfolderName.size() >= 2 && c.plain;
  c.subfolderTree = c.folder && in.simpleFoldersHandling < 1;
  return c;
}

}  // namespace

QString shortName(const QString& path) {
  // Names up to 16 characters stay whole. "holiday_picture_01.jpg" has 22 and becomes
  // "holiday_..e_01.jpg", which keeps the extension visible; a name of 17 characters grows to 18.
  const QString name = QFileInfo(path).fileName();
  if (name.size() <= 16) return name;
  return QStringLiteral("%1..%2").arg(name.left(8), name.right(8));
}

bool plainBrowsing(int browsingMode) {
  // Only the two lowest bits matter: 0 and 4 are plain, while 1, 2, 3 and 5 are not.
  return (browsingMode & 3) == 0;
}

QList<file_op_entry_t> noFileEntries(const file_op_inputs_t& in) {
  const conditions_t c = conditionsOf(in);
  // Disabled entries still get a neutral text, otherwise they would go on showing the name or
  // count of the files they were last set up for. "UnDeleteFiles" is hidden whatever
  // undeleteEnabled says, as there is no file to bring back.
  return {
      submenu(kCopySubmenu, false, QStringLiteral("Copy current file to")),
      submenu(kMoveSubmenu, false, QStringLiteral("Move current file to")),
      submenu(kRunSubmenu, false, QStringLiteral("Run external program")),
      entry("RenameFile", false, QStringLiteral("Rename current file")),
      entry("DeleteFiles", false, QStringLiteral("Move file to %1").arg(in.rejectedFolderName)),
      shownWhen(entry("UnDeleteFiles", false, QStringLiteral("Move file from %1").arg(in.rejectedFolderName)),
                false),
      entry("MoveToSelected", false, QStringLiteral("Move file to %1").arg(in.selectedSubfolderName)),
      entry("UnloadFile", false),
      entry("HotfolderMode", c.folder && c.plain),
      entry("SlideShowMode", c.folder),
      entry("ClearRejected", c.clearRejected),
      entry("OpenFileManager", false),
      entry("RefreshFile", false, QStringLiteral("Refresh current file")),
      entry("RefreshFolder", c.folder),
      entry("BuildThumbs", c.folder),
      entry("RefreshSubfolderTree", c.subfolderTree),
      entry("SelectCurrent", false),
      entry("SelectCurrentAndMoveToNex", false),
      entry("SelectCurrentAndMoveToPrev", false),
  };
}

QList<file_op_entry_t> oneFileEntries(const file_op_inputs_t& in) {
  const conditions_t c = conditionsOf(in);
  // Texts with two values pass both in a single arg call. With chained calls, a file name that
  // itself contains "%2" would have the folder name put into it.
  const QString name = shortName(in.path);
  // With a file at hand, hot folder mode needs only plain browsing and the slide show needs
  // nothing, whereas the other two lists also ask for a current folder. "DeleteFiles" and
  // "UnDeleteFiles" are never enabled together, because the reject condition requires undelete to
  // be off; "DeleteFiles" then stays visible but disabled.
  return {
      submenu(kCopySubmenu, true, QStringLiteral("Copy %1 to").arg(name)),
      submenu(kMoveSubmenu, c.plain, QStringLiteral("Move %1 to").arg(name)),
      submenu(kRunSubmenu, true, QStringLiteral("Pass %1 to").arg(name)),
      entry("DeleteFiles", c.reject, QStringLiteral("Move %1 to %2").arg(name, in.rejectedFolderName)),
      shownWhen(entry("UnDeleteFiles", in.undeleteEnabled,
                      QStringLiteral("Move %1 from %2").arg(name, in.rejectedFolderName)),
                in.undeleteEnabled),
      entry("RenameFile", c.plain, QStringLiteral("Rename %1").arg(name)),
      entry("MoveToSelected", c.selected,
            QStringLiteral("Move %1 to %2").arg(name, in.selectedSubfolderName)),
      entry("HotfolderMode", c.plain),
      entry("SlideShowMode", true),
      entry("ClearRejected", c.clearRejected),
      entry("RefreshFile", c.folder, QStringLiteral("Reload %1").arg(name)),
      entry("RefreshFolder", c.folder),
      entry("RefreshSubfolderTree", c.subfolderTree),
      entry("BuildThumbs", c.folder),
      entry("OpenFileManager", true),
      entry("UnloadFile", true),
      entry("SelectCurrent", true),
      entry("SelectCurrentAndMoveToNex", true),
      entry("SelectCurrentAndMoveToPrev", true),
  };
}

QList<file_op_entry_t> countEntries(const file_op_inputs_t& in) {
  const conditions_t c = conditionsOf(in);
  const QString n = QString::number(in.count);
  // The check sees only the number of files and the byte length of the folder path, not the file
  // names, so folderPathBytes must belong to the current folder.
  const bool runAllowed = menu_rules::batchRunAllowed(in.count, in.folderPathBytes);
  // Refreshing the files, the folder and the thumbnails is enabled here without testing for a
  // current folder, unlike in the other lists. When the run is refused, the submenu's text gives
  // the reason in place of the count.
  return {
      submenu(kCopySubmenu, true, QStringLiteral("Copy %1 files to").arg(n)),
      submenu(kMoveSubmenu, c.plain, QStringLiteral("Move %1 files to").arg(n)),
      entry("RefreshFile", true, QStringLiteral("Reload metadata for %1 files").arg(n)),
      entry("RefreshFolder", true),
      entry("RefreshSubfolderTree", in.simpleFoldersHandling < 1),
      entry("BuildThumbs", true),
      entry("RenameFile", c.plain, QStringLiteral("Rename %1 files").arg(n)),
      entry("DeleteFiles", c.reject, QStringLiteral("Move %1 files to %2").arg(n, in.rejectedFolderName)),
      shownWhen(entry("UnDeleteFiles", in.undeleteEnabled,
                      QStringLiteral("Move %1 files from %2").arg(n, in.rejectedFolderName)),
                in.undeleteEnabled),
      entry("MoveToSelected", c.selected,
            QStringLiteral("Move %1 files to %2").arg(n, in.selectedSubfolderName)),
      entry("HotfolderMode", c.folder && c.plain),
      entry("SlideShowMode", c.folder),
      entry("ClearRejected", c.clearRejected),
      submenu(kRunSubmenu, runAllowed,
              runAllowed ? QStringLiteral("Pass %1 files to").arg(n)
                         : QStringLiteral("Run disabled: too many files selected")),
  };
}

}  // namespace file_op_rules
