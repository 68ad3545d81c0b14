#pragma once
// The texts and enabled states of the file-operation menu entries: for one
// current file, for no file, and for a number of targeted files. Each rule
// answers the list of changes to make, in order; the window applies them to
// its actions and submenus.
#include <QList>
#include <QString>

// Why the entries are set up again.
enum KMO_MenuMultiplexorOpts : int {
  MMO_CurrentFileChanged = 1,
  MMO_SelectionChanged = 2,
};

// One change: of the action `id`, or of the submenu `submenu` when that is
// not 0. A text is set only when `setText`; visibility only when `visible`
// is 0 or 1.
struct file_op_entry_t {
  QString id;
  int submenu = 0;
  bool enabled = false;
  bool setText = false;
  QString text;
  int visible = -1;
};

struct file_op_inputs_t {
  QString path;           // the file the entries are for
  QString currentFolder;  // the recorded folder, else the one listed
  int browsingMode = 0;   // bit values 1 (subfolders) and 2 (fixed list) forbid moves
  QString rejectedFolderName;
  QString trashFolderName;  // empty: no reject folder is set
  bool useGlobalTrashFolder = false;
  QString selectedSubfolderName;
  bool undeleteEnabled = false;
  int simpleFoldersHandling = 0;
  int count = 0;            // targeted files
  int folderPathBytes = 0;  // UTF-8 length of the current folder's path
};

namespace file_op_rules {

// The file name of `path`; a name of more than 16 characters becomes its
// first 8 characters, "..", and its last 8.
QString shortName(const QString& path);
// Whether moves, renames and rejects are offered in this browsing mode.
bool plainBrowsing(int browsingMode);

QList<file_op_entry_t> noFileEntries(const file_op_inputs_t& in);
QList<file_op_entry_t> oneFileEntries(const file_op_inputs_t& in);
// The entries for `in.count` targeted files; the last one is the run
// submenu, refused when the files' command line would be too long.
QList<file_op_entry_t> countEntries(const file_op_inputs_t& in);

}  // namespace file_op_rules
