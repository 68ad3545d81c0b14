#pragma once
// The desktop's application entries (".desktop" files in the "applications"
// folders of the XDG data folders): reading one entry, splitting its
// command line into the program and its arguments, and finding the
// installed programs that open images, for the list of external programs.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct kmo_desktop_entry_t {
  QString id;       // the desktop-file id: the path below the folder, '/' as '-'
  QString file;     // the entry's file
  QString type;     // "Application", "Link", ...
  QString name;     // the untranslated name
  QString exec;     // the command line, field codes included
  QString tryExec;  // a program whose absence hides the entry
  QStringList mimeTypes;
  QStringList categories;
  bool hidden = false;
  bool noDisplay = false;
};

// Reads the "Desktop Entry" group of an entry's text. Translated keys,
// comments and other groups are passed over; values lose their escapes
// ("\s", "\n", "\t", "\r", "\\") and lists their separators. False when the
// text has no such group.
bool kmo_parseDesktopEntry(const QByteArray& text, kmo_desktop_entry_t& entry);

// The program and its arguments of an entry's command line, split at blanks
// outside double quotes, with the quoting undone and the field codes
// ("%f", "%U", ...) dropped; "%%" gives "%". Empty when the quoting is
// unbalanced.
QStringList kmo_desktopExecArguments(const QString& exec);

// The "applications" folders in the order their entries count: the user's
// data folder (XDG_DATA_HOME, by default "~/.local/share"), then each of
// XDG_DATA_DIRS (by default "/usr/local/share:/usr/share"). Relative
// folders, which the desktop rules ignore, are left out.
QStringList kmo_applicationFolders(const QString& xdgDataHome, const QString& xdgDataDirs,
                                   const QString& home);

// The folders of a PATH value; empty parts are left out.
QStringList kmo_searchPathFolders(const QString& pathVariable);

// The program an entry names: an absolute path as it stands, a bare name
// looked up in `searchPath`; empty when `isProgram` finds none.
QString kmo_resolveProgram(const QString& program, const QStringList& searchPath,
                           const std::function<bool(const QString&)>& isProgram);

// Every entry of the folders, read once per id: an id in an earlier folder
// hides the same id in later ones. Unreadable files and files without an
// entry group are passed over.
QList<kmo_desktop_entry_t> kmo_readApplicationEntries(const QStringList& folders);

// An installed program that opens images: a shown application entry whose
// types include an image type, and whose program (and TryExec program) is
// found.
struct kmo_image_program_t {
  QString id;
  QString name;
  QString program;  // the resolved program path
};
// The image programs of the folders, one per program path (the first entry
// wins), ordered by name ignoring case.
QList<kmo_image_program_t> kmo_findImagePrograms(const QStringList& folders, const QStringList& searchPath,
                                                 const std::function<bool(const QString&)>& isProgram);
