#pragma once
// Clearing the local reject folder: the program's one permanent deletion.
// Lists the plain files of the folder once, asks for a confirmation that
// names what they are, deletes exactly those files (each checked to be the
// file that was listed), and can remove the emptied folder. Runs on the GUI
// thread; the boxes, the progress dialog and the settings come from the
// host.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "vocab/file_identity.h"
#include "vocab/pref_key_t.h"

// One file as it was listed.
struct kmo_listed_file_t {
  QString name;
  kmo_file_identity_t identity;
  // The name's bytes on disk, which every call on the file uses: a name
  // that is not valid text is still the file's name.
  QByteArray native;
};

// What became of one listed file.
enum class kmo_clear_removal {
  Removed,
  ReadOnly,  // locked and read-only files were not to be deleted: kept
  Changed,   // no longer the file that was listed (replaced, or now a link or a folder): kept
  Gone,      // already removed by someone else
  Failed,    // the removal failed: the run stops
};

// The user's answer to the confirmation.
struct kmo_clear_answer_t {
  bool accepted = false;
  bool readOnlyToo = false;   // "Delete read-only files too"
  bool removeFolder = false;  // "Remove _Rejected subfolder too"
};

class KMO_ClearRejectedHost {
 public:
  virtual ~KMO_ClearRejectedHost() = default;

  // An integer preference; 0 when absent.
  virtual int pref(const pref_key_t& key) = 0;
  virtual void log(const QString& line) = 0;
  virtual qint64 nowMs() = 0;
  // Lets pending events run; `all` includes the user's input.
  virtual void processEvents(bool all) = 0;

  // The folder whose reject folder is cleared; empty when none.
  virtual QString workingFolder() = 0;
  // The reject folder's name as the preferences give it (the global path
  // in global mode); empty when not set.
  virtual QString trashFolderName() = 0;
  // The census of the listed names.
  virtual QMap<QString, int> census(const QStringList& names) = 0;
  virtual kmo_clear_answer_t confirm(const QString& folder, const QString& title,
                                     const QMap<QString, int>& census, int total) = 0;
  // A box with an OK button: warning or critical.
  virtual void box(bool critical, const QString& title, const QString& text) = 0;
  virtual void progressOpen(const QString& label, int maximum) = 0;
  virtual void progressValue(int value) = 0;
  virtual bool progressCancelled() = 0;
  virtual void progressClose() = 0;
  virtual void folderMonitorPaused(bool paused) = 0;
  // Disables the "ClearRejected" action.
  virtual void disableAction() = 0;

  // Deletes one listed file of the folder open as `dirFd`; the file
  // system's removal unless replaced.
  virtual kmo_clear_removal removeListed(int dirFd, const QString& folder, const kmo_listed_file_t& file,
                                         bool readOnlyToo);
};

// The plain files of an open folder: no folders, links, hidden files or
// other kinds, sorted by name.
QVector<kmo_listed_file_t> kmo_list_plain_files(int dirFd);

// Deletes one listed file when it is still the listed regular file; a
// locked file only with `readOnlyToo`, after its lock is cleared.
kmo_clear_removal kmo_remove_listed_file(int dirFd, const QString& folder, const kmo_listed_file_t& file,
                                         bool readOnlyToo);

void runClearRejected(KMO_ClearRejectedHost& host);
