#pragma once
// What renaming files, its undo and the rename commands ask of the program
// around them: the thumbnail list's rows and check marks, the companions of
// a file, the shot time, the rename dialog, the boxes, the batch state and
// the hand-over of the result. The main window answers for the running
// program; tests and the probe answer from a folder with scripted answers.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "fileops/base/file_op_run_port.h"
#include "fileops/base/undo_copy_move.h"

struct KMO_Undo_record;
struct rename_result_t;
struct rename_ruleset_t;
struct rename_source_t;

class KMO_RenameHost : public virtual KMO_FileOpRunPort {
 public:
  // The image-processing lock, with the busy text to log.
  virtual bool takeLock(const QString& busyText) = 0;
  // Subfolder browsing or a fixed file list is shown.
  virtual bool specialBrowseMode() = 0;

  // --- the thumbnail list ---
  // The row of a path, -1 when it is not listed.
  virtual int rowOfPath(const QString& path) = 0;
  virtual int currentRow() = 0;
  virtual int rowCount() = 0;
  // The rows of the files of the set (lower-cased paths) that are listed,
  // or of every checked file when the set is empty; ascending.
  virtual QList<int> checkedRows(const QSet<QString>& pathSet) = 0;
  virtual QString rowPath(int row) = 0;
  virtual QString rowPaired(int row) = 0;
  virtual int rowLockState(int row) = 0;
  virtual bool isChecked(const QString& path) = 0;
  // The displayed file, or the active thumbnail in the grid without raw
  // reading; empty when none.
  virtual QString currentPath() = 0;

  // --- a file's companions ---
  // The image's XMP sidecar and its name suffix after the base name; empty
  // when it has none.
  virtual QString xmpSidecar(const QString& path, QString& suffix) = 0;
  // The name suffix after the base name that a sidecar of the image would
  // have under the naming scheme ("xmp", or the image's suffix and ".xmp").
  virtual QString sidecarSuffixFor(const QString& path) = 0;
  // The configured additional suffixes of a file.
  virtual QStringList additionalSuffixes(const QString& path) = 0;

  // The capture time (seconds since 1970) and its milliseconds (-1 unknown)
  // of a file's metadata; false when the file has none.
  virtual bool shotTime(const QString& path, unsigned int& seconds, int& milliseconds) = 0;

  // --- the rename dialog ---
  // Shows the dialog for the first source; true when accepted, with the
  // ruleset it yields and its last used pattern noted.
  virtual bool runRenameDialog(const rename_source_t& first, int count, int associated, int sequenceStart,
                               rename_ruleset_t& rules) = 0;
  // The dialog's sequence start after a run that used a sequence token.
  virtual void setDialogSequence(int value) = 0;
  // "RenameSequenceNumber" of "LastUsed": -1 when absent.
  virtual int storedSequence() = 0;
  virtual void storeSequence(int value) = 0;

  // --- the user ---
  virtual void declinedBox(const QString& title, const QString& text) = 0;
  virtual void reportBox(bool critical, const QString& title, const QString& text, int labelWidthChars) = 0;
  virtual kmo_undo_failure_answer askFailure(const QString& title, const QString& text,
                                             const QString& stopText) = 0;

  // --- around the run and after it ---
  // Bits 0x80 and 0x100 of the list-refresh word: set (true) or cleared.
  virtual void batchRunning(bool running) = 0;
  virtual void suppressFolderRefresh() = 0;
  virtual void storeUndo(const KMO_Undo_record& record) = 0;
  virtual void summary(const KMO_Undo_record& record, bool progressShown) = 0;
  // The file-name cache follows the renamed files and delivers the list
  // again with the result.
  virtual void handOnRename(unsigned flags, const QString& newCurrent, const rename_result_t& result,
                            const QStringList& checkAgain) = 0;
  virtual void refreshFolder(const QString& folder, unsigned flags) = 0;
  // Re-filtering when a filter other than the file state is in force, and
  // the statistics.
  virtual void afterRename() = 0;
};
