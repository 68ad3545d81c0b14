#pragma once
// What the copy and move engine asks of the program around it: the rows of
// the thumbnail list, the questions to the user, the progress dialog, the
// image-processing lock, the group transfer, the undo stack and the updates
// after the operation. The main window answers for the running program;
// tests and the probe answer from a folder with scripted answers.
#include <QList>
#include <QString>
#include <QStringList>

#include "fileops/base/file_op_run_port.h"
#include "vocab/kmo_filelist.h"
#include "vocab/kmo_undo_filepair.h"

struct KMO_Undo_record;

// The kinds of message box the engine shows.
enum class kmo_cm_box {
  Declined,      // destination inside the browsed tree; OK only
  Confirm,       // reject or move confirmation; OK or Cancel
  Locked,        // locked files; "Continue anyway" or "Cancel"
  SameFolder,    // move into the source folder; OK only
  CopyError,     // a failed group; Ignore or Cancel
};

class KMO_CopyMoveHost : public virtual KMO_FileOpRunPort {
 public:
  // Whether the destination lies in the subfolders or the fixed list being
  // browsed (a copy there would be listed twice).
  virtual bool destinationInBrowsedTree(const QString& destination) = 0;
  virtual bool takeLock() = 0;

  // --- the thumbnail list ---
  // The rows of the given files, by their exact paths; with an empty list,
  // the rows of every checked file.
  virtual QList<int> targetRows(const kmo_filelist_t& files) = 0;
  // The row of one file by its exact path; -1 when it is not listed.
  virtual int rowOfPath(const QString& path) = 0;
  virtual int currentRow() = 0;
  virtual int rowCount() = 0;
  virtual QString rowPath(int row) = 0;
  virtual QString rowPaired(int row) = 0;
  virtual bool rowLocked(int row) = 0;
  virtual bool isChecked(const QString& path) = 0;

  // --- the group's companions ---
  virtual QStringList companionSuffixes(const QString& path) = 0;
  // The image's existing XMP sidecar, or empty.
  virtual QString xmpSidecar(const QString& path) = 0;
  virtual QString rejectedFolderName() = 0;
  virtual bool useGlobalTrashFolder() = 0;

  // --- the user ---
  // Shows a box; true for OK, "Continue anyway" or Ignore.
  virtual bool ask(kmo_cm_box kind, const QString& title, const QString& text) = 0;
  // The name-conflict question; answers its answer word.
  virtual unsigned askOverwrite(const QString& fileName, const QString& folder, int conflicts, unsigned flags) = 0;
  // Whether the operation's undo record is kept, so that the files a
  // Replace takes the place of can be brought back.
  virtual bool undoKept() = 0;

  // --- the files ---
  // Whether this process may write the existing file (asked of the file
  // calls, never of the permission bits alone).
  virtual bool writable(const QString& path) = 0;
  virtual bool sameFileSystem(const QString& file, const QString& folder) = 0;
  virtual QList<KMO_Undo_filePair> transferGroup(const QList<KMO_Undo_filePair>& pairs, const QString& destination,
                                                 bool move, unsigned answer, bool verify, bool allowLocked,
                                                 int* error) = 0;
  virtual int random() = 0;

  // --- around the loop and after it ---
  // Pauses list re-sorting and the folder monitor (true) or resumes them.
  virtual void batchRunning(bool running) = 0;
  virtual void suppressFolderRefresh() = 0;
  virtual void storeUndo(const KMO_Undo_record& record) = 0;
  virtual void summary(const KMO_Undo_record& record, bool progressShown) = 0;
  // A move took these files away: the caches forget them and the list and
  // the display move on.
  virtual void filesMovedAway(const QStringList& jpegCacheList, const QStringList& rawCacheList,
                              const QStringList& processed, const QString& singleFile) = 0;
  // The folder is read again and the views check their files.
  virtual void refreshAfterCopyMove(const QString& sourceFolder) = 0;
};
