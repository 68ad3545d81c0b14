#pragma once
// The main window's side of copying, moving and undoing them: it answers
// the engine's and the undo's questions about the thumbnail list, the
// caches and the folder tree, and shows the boxes, the progress dialog and
// the folder dialog; tests answer the boxes from a script.
#include <QHash>
#include <QPointer>
#include <QString>

#include "fileops/base/copy_move_host.h"
#include "fileops/base/undo_copy_move.h"
#include "fileops/control/fileops_parts.h"
#include "vocab/pref_key_t.h"

class KMO_CopyMoveCommands;
class KMO_UndoCommands;
class kmo_image_service;
class QProgressDialog;

// The boxes and dialogs of the copy and move commands and their undo.
class KMO_CopyMoveBoxes {
 public:
  virtual ~KMO_CopyMoveBoxes() = default;
  // A message box of the engine: true for its accepting button.
  virtual bool askBox(kmo_cm_box kind, const QString& title, const QString& text) = 0;
  virtual unsigned askOverwriteBox(const QString& fileName, const QString& folder, int conflicts,
                                   unsigned flags) = 0;
  virtual kmo_undo_failure_answer askFailureBox(const QString& title, const QString& text,
                                                const QString& stopText) = 0;
  // A plain warning box with an OK button ("Not a folder", "Cannot copy files to folder", ...).
  virtual void warnBox(const QString& title, const QString& text, bool styled) = 0;
  // The subfolder name dialog: verb, count, file name; answers the name.
  virtual QString askSubfolderName(const QString& verb, int count, const QString& name) = 0;
  // The folder dialog: title, start folder; answers the folder.
  virtual QString askFolder(const QString& title, const QString& start) = 0;
  // The summary box.
  virtual void showSummary(const QString& title, const QString& text, int labelWidthChars) = 0;
};

class KMO_WindowCopyMove : public KMO_CopyMoveHost, public KMO_UndoCopyMoveHost, public KMO_CopyMoveBoxes {
 public:
  // Finished operations go onto the stack of `undo`; `commands` shows the
  // summary box and knows the companion extensions.
  KMO_WindowCopyMove(const kmo_fileops_parts_t& window, kmo_image_service& images, KMO_UndoCommands& undo,
                     KMO_CopyMoveCommands& commands);
  ~KMO_WindowCopyMove() override;

  // The boxes the commands show: the window's own, or those a test put in
  // their place (null puts the window's back).
  KMO_CopyMoveBoxes& boxes();
  void setBoxes(KMO_CopyMoveBoxes* boxes);

  // --- KMO_CopyMoveBoxes: the window's own boxes ---
  bool askBox(kmo_cm_box kind, const QString& title, const QString& text) override;
  unsigned askOverwriteBox(const QString& fileName, const QString& folder, int conflicts,
                           unsigned flags) override;
  kmo_undo_failure_answer askFailureBox(const QString& title, const QString& text,
                                        const QString& stopText) override;
  void warnBox(const QString& title, const QString& text, bool styled) override;
  QString askSubfolderName(const QString& verb, int count, const QString& name) override;
  QString askFolder(const QString& title, const QString& start) override;
  void showSummary(const QString& title, const QString& text, int labelWidthChars) override;

  // --- KMO_CopyMoveHost and KMO_UndoCopyMoveHost ---
  int pref(const pref_key_t& key) override;
  void log(const QString& line) override;
  qint64 nowMs() override;
  void processEvents(bool all) override;
  bool destinationInBrowsedTree(const QString& destination) override;
  bool takeLock() override;
  bool takeLock(const QString& busyText) override;
  void releaseLock() override;
  QList<int> targetRows(const kmo_filelist_t& files) override;
  int rowOfPath(const QString& path) override;
  int currentRow() override;
  int rowCount() override;
  QString rowPath(int row) override;
  QString rowPaired(int row) override;
  bool rowLocked(int row) override;
  bool isChecked(const QString& path) override;
  QStringList companionSuffixes(const QString& path) override;
  QString xmpSidecar(const QString& path) override;
  QString rejectedFolderName() override;
  bool useGlobalTrashFolder() override;
  bool ask(kmo_cm_box kind, const QString& title, const QString& text) override;
  unsigned askOverwrite(const QString& fileName, const QString& folder, int conflicts, unsigned flags) override;
  bool undoKept() override;
  void progressOpen(const QString& label, int maximum) override;
  void progressValue(int value) override;
  bool progressCancelled() override;
  void progressVisible(bool visible) override;
  void progressClose() override;
  kmo_undo_failure_answer askFailure(const QString& title, const QString& text, const QString& stopText) override;
  bool exists(const QString& path) override;
  bool writable(const QString& path) override;
  bool sameFileSystem(const QString& file, const QString& folder) override;
  QList<KMO_Undo_filePair> transferGroup(const QList<KMO_Undo_filePair>& pairs, const QString& destination,
                                         bool move, unsigned answer, bool verify, bool allowLocked,
                                         int* error) override;
  int random() override;
  void batchRunning(bool running) override;
  void folderMonitorPaused(bool paused) override;
  void suppressFolderRefresh() override;
  void storeUndo(const KMO_Undo_record& record) override;
  void summary(const KMO_Undo_record& record, bool progressShown) override;
  void filesMovedAway(const QStringList& jpegCacheList, const QStringList& rawCacheList,
                      const QStringList& processed, const QString& singleFile) override;
  void refreshAfterCopyMove(const QString& sourceFolder) override;
  QString canonicalFolderOf(const QString& path) override;
  bool remove(const QString& path) override;
  bool renameNoReplace(const QString& from, const QString& to) override;
  void readAttrs(file_attrs_t& attrs, const QString& path) override;
  void unlock(const QString& path) override;
  void restoreAttrs(const file_attrs_t& attrs, const QString& path) override;
  void moveUndoRunning(bool running) override;
  void setUndoneRecord(const KMO_Undo_record& record) override;
  void afterMoveUndone() override;
  void refreshFolder(const QString& folder, unsigned flags) override;

 private:
  const kmo_fileops_parts_t window_;
  kmo_image_service& images_;
  KMO_UndoCommands& undo_;
  KMO_CopyMoveCommands& commands_;
  KMO_CopyMoveBoxes* boxes_ = nullptr;
  QPointer<QProgressDialog> progress_;
};
