#pragma once
// The two fixed destinations of the culling commands: the reject folder
// (a subfolder of the working folder, or one global folder) and the
// selected folder (a subfolder of the working folder). Finds them, makes
// them when missing and gives the box to show when one cannot be used;
// also decides where undelete moves files back to.
#include <QString>

enum class kmo_fixed_folder { Reject, Selected };

// A message box of these commands: a warning or a critical box with an OK
// button; empty title: no box.
struct kmo_folder_box_t {
  bool critical = false;
  QString title;
  QString text;

  bool isEmpty() const { return title.isEmpty(); }
};

// The "not set" warning of the kind, shown when its name is empty or
// cannot name a subfolder, or when there is no working folder.
kmo_folder_box_t fixedFolderNotSetBox(kmo_fixed_folder kind);

// Whether a local folder name names a direct subfolder: not empty, no
// separator, not "." and not "..".
bool isPlainFolderName(const QString& name);

// How the destination is looked at and made: the file system's answers;
// tests override the ones they make fail.
class kmo_folder_ops_t {
 public:
  virtual ~kmo_folder_ops_t() = default;
  // Something exists at the path (a link counts as what it points to).
  virtual bool exists(const QString& path) const;
  virtual bool isFolder(const QString& path) const;
  // This process may create files in the folder.
  virtual bool writable(const QString& path) const;
  // Makes `name` under `parent` with missing parents; true on success.
  virtual bool makeFolder(const QString& parent, const QString& name) const;
};

struct kmo_fixed_folder_request_t {
  kmo_fixed_folder kind = kmo_fixed_folder::Reject;
  QString workingFolder;
  // The reject folder's name (the global path in global mode) or the
  // selected folder's name; empty when not set.
  QString name;
  bool global = false;
};

struct kmo_fixed_folder_result_t {
  QString path;  // the usable folder; empty when it cannot be used
  bool created = false;
  kmo_folder_box_t box;  // why it cannot be used
};

// The folder of the request, made when missing. A refused request gives an
// empty path and its box; nothing is made then.
kmo_fixed_folder_result_t makeFixedFolder(const kmo_fixed_folder_request_t& request,
                                          const kmo_folder_ops_t& ops = kmo_folder_ops_t());

// Whether the working folder is a local reject folder: its last component
// equals the local reject name, ignoring case, outside global mode.
bool undeleteEnabled(const QString& workingFolder, bool global, const QString& localName);
// The canonical path of the folder that holds the working folder when
// undelete is possible; empty otherwise or when it does not exist.
QString undeleteFolderName(const QString& workingFolder, bool global, const QString& localName);
