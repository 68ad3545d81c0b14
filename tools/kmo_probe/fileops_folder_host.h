#pragma once
// The copy and move engine and its undo over plain folders, for the probe
// and the tests: the target files stand for the rows of the thumbnail
// list, the user's answers come from a script, the clock advances by a
// fixed step on every reading, and every question asked is recorded.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "fileops/base/copy_move_host.h"
#include "fileops/base/undo_copy_move.h"
#include "vocab/pref_key_t.h"

class KMO_FolderCopyMoveHost : public KMO_CopyMoveHost, public KMO_UndoCopyMoveHost {
 public:
  // One question the run asked, with the answer it got.
  struct question_t {
    QString kind;  // "box", "overwrite", "failure"
    QString title;
    QString text;
    unsigned flags = 0;
    QString answer;
    bool overProgress = false;  // asked while the progress dialog was shown
  };

  // --- set by the caller ---
  QStringList rows;        // the listed files, in list order
  QHash<QString, QString> paired;  // main file -> its paired image
  QSet<QString> checked;   // exact paths
  QString current;         // the current file, or empty
  QSet<QString> locked;    // rows shown as locked
  QSet<QString> readOnly;  // existing files this process may not write
  QHash<QString, int> prefs;
  QStringList companions;  // companion suffixes of every file
  bool browsedTreeHasDestination = false;
  bool lockBusy = false;
  int lockHolds = 0;  // locks taken and not yet released
  // Answers in order: "ok", "cancel", "ignore" for boxes; "auto", "replace",
  // "skip", "stop", each optionally with "+all", for name conflicts;
  // "ignoreall", "ignore", "stop" for undo failures. An empty script
  // answers "ok", "skip" and "ignore".
  QStringList answers;
  // Milliseconds the clock advances at every reading.
  qint64 clockStepMs = 1;
  // The progress dialog reports a cancel once this many groups were
  // handled; negative never.
  int cancelAfterGroups = -1;
  // The group transfer; the real one unless replaced.
  std::function<QList<KMO_Undo_filePair>(const QList<KMO_Undo_filePair>&, const QString&, bool, unsigned, bool,
                                         bool, int*)>
      transfer;

  // --- what the run did ---
  QList<question_t> questions;
  QStringList logLines;
  QList<KMO_Undo_record>* undoStack = nullptr;  // where storeUndo pushes; null: `stored`
  QList<KMO_Undo_record> stored;
  QStringList summaries;
  bool progressWasOpened = false;
  bool progressShownNow = false;
  int refreshes = 0;

  KMO_FolderCopyMoveHost();
  ~KMO_FolderCopyMoveHost() override;

  int pref(const pref_key_t& key) override;
  void log(const QString& line) override;
  qint64 nowMs() override;
  void processEvents(bool) override {}
  bool destinationInBrowsedTree(const QString&) override { return browsedTreeHasDestination; }
  bool takeLock() override {
    if (lockBusy) return false;
    ++lockHolds;
    return true;
  }
  bool takeLock(const QString& busyText) override;
  void releaseLock() override { --lockHolds; }
  QList<int> targetRows(const kmo_filelist_t& files) override;
  int rowOfPath(const QString& path) override { return rows.indexOf(path); }
  int currentRow() override { return current.isEmpty() ? -1 : rows.indexOf(current); }
  int rowCount() override { return rows.size(); }
  QString rowPath(int row) override { return row >= 0 && row < rows.size() ? rows.at(row) : QString(); }
  QString rowPaired(int row) override { return paired.value(rowPath(row)); }
  bool rowLocked(int row) override { return locked.contains(rowPath(row)); }
  bool isChecked(const QString& path) override { return checked.contains(path); }
  QStringList companionSuffixes(const QString&) override { return companions; }
  QString xmpSidecar(const QString& path) override;
  QString rejectedFolderName() override { return QStringLiteral("_Rejected"); }
  bool useGlobalTrashFolder() override { return false; }
  bool ask(kmo_cm_box kind, const QString& title, const QString& text) override;
  unsigned askOverwrite(const QString& fileName, const QString& folder, int conflicts, unsigned flags) override;
  // The probe keeps the record in its state file, for the undo command.
  bool undoKept() override { return prefs.value(QStringLiteral("UndoDepth"), 1) > 0; }
  void progressOpen(const QString& label, int maximum) override;
  void progressValue(int) override {}
  bool progressCancelled() override;
  void progressVisible(bool visible) override { progressShownNow = progressWasOpened && visible; }
  void progressClose() override { progressShownNow = false; }
  kmo_undo_failure_answer askFailure(const QString& title, const QString& text, const QString& stopText) override;
  bool exists(const QString& path) override;
  bool writable(const QString& path) override;
  bool sameFileSystem(const QString& file, const QString& folder) override;
  QList<KMO_Undo_filePair> transferGroup(const QList<KMO_Undo_filePair>& pairs, const QString& destination,
                                         bool move, unsigned answer, bool verify, bool allowLocked,
                                         int* error) override;
  int random() override { return ++random_ * 7919; }
  void batchRunning(bool) override {}
  void folderMonitorPaused(bool) override {}
  void suppressFolderRefresh() override {}
  void storeUndo(const KMO_Undo_record& record) override;
  void summary(const KMO_Undo_record& record, bool progressShown) override;
  void filesMovedAway(const QStringList&, const QStringList&, const QStringList& processed,
                      const QString&) override;
  void refreshAfterCopyMove(const QString&) override { ++refreshes; }
  QString canonicalFolderOf(const QString& path) override;
  bool remove(const QString& path) override;
  bool renameNoReplace(const QString& from, const QString& to) override;
  void readAttrs(file_attrs_t& attrs, const QString& path) override;
  void unlock(const QString& path) override;
  void restoreAttrs(const file_attrs_t& attrs, const QString& path) override;
  void moveUndoRunning(bool) override {}
  void setUndoneRecord(const KMO_Undo_record&) override {}
  void afterMoveUndone() override {}
  void refreshFolder(const QString&, unsigned) override { ++refreshes; }

 private:
  QString nextAnswer(const QString& fallback);

  qint64 clock_ = 1000000;
  int groupsHandled_ = 0;
  int random_ = 0;
};

// The answer word of a scripted conflict answer ("replace+all" is 5).
unsigned scriptedOverwriteAnswer(const QString& answer);
