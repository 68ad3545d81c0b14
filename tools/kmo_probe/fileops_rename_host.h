#pragma once
// Renaming over a plain folder, for the probe and the tests: the folder's
// images stand for the rows of the thumbnail list (a JPEG beside a RAW file
// of the same base name is its paired image), the dialog answers with a
// scripted pattern, and every box and hand-over is recorded.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "fileops/base/rename_host.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_key_t.h"
#include "vocab/rename_result.h"

class KMO_FolderRenameHost : public KMO_RenameHost {
 public:
  struct box_t {
    QString kind;  // "declined", "report", "failure"
    QString title;
    QString text;
    bool critical = false;
    QString answer;
  };
  struct dialog_t {
    QString fileName;
    int count = 0;
    int associated = 0;
    int sequenceStart = 0;
  };
  struct handOn_t {
    unsigned flags = 0;
    QString newCurrent;
    rename_result_t result;
    QStringList checkAgain;
  };

  // --- set by the caller ---
  QStringList rows;                // listed main files, in list order
  QHash<QString, QString> paired;  // main file -> paired image
  QSet<QString> checked;           // exact paths
  QString current;
  bool special = false;  // subfolder or fixed-list browsing
  bool lockBusy = false;
  QHash<QString, int> prefs{{"UseXMP", 1}};
  QStringList companions;  // additional suffixes of every file
  // Shot times by path: seconds since 1970 and milliseconds.
  QHash<QString, QPair<unsigned int, int>> shotTimes;
  // The dialog's answer: accepted with this pattern, policy and sequence.
  bool accept = true;
  QString pattern;
  int policy = 0;
  int sequence = 1;
  // "RenameSequenceNumber"; -1 absent.
  int stored = -1;
  // Failure answers in order: "ignore", "ignoreall", "stop".
  QStringList answers;
  qint64 clockStepMs = 1;
  // The progress dialog reports a cancel once this many steps were shown; negative never.
  int cancelAfterSteps = -1;

  // --- what the run did ---
  QList<box_t> boxes;
  QList<dialog_t> dialogs;
  QList<handOn_t> handOns;
  QList<QPair<QString, unsigned>> refreshes;
  QList<KMO_Undo_record> records;
  QStringList logLines;
  int dialogSequence = -1;
  bool progressWasOpened = false;
  bool batchOn = false;
  bool monitorPaused = false;
  int lockHeld = 0;

  // Lists the folder's images as rows: sidecars and processing-settings
  // files are left out, a JPEG is the paired image of the RAW file of its
  // base name.
  void listFolder(const QString& folder);

  int pref(const pref_key_t& key) override { return prefs.value(key, 0); }
  void log(const QString& line) override { logLines << line; }
  qint64 nowMs() override { return clock_ += clockStepMs; }
  void processEvents(bool) override {}
  void releaseLock() override { --lockHeld; }
  void progressOpen(const QString& label, int maximum) override;
  void progressValue(int value) override { lastProgress_ = value; }
  bool progressCancelled() override { return cancelAfterSteps >= 0 && lastProgress_ >= cancelAfterSteps; }
  void progressVisible(bool) override {}
  void progressClose() override {}
  bool exists(const QString& path) override;
  void folderMonitorPaused(bool paused) override { monitorPaused = paused; }

  bool takeLock(const QString& busyText) override;
  bool specialBrowseMode() override { return special; }
  int rowOfPath(const QString& path) override { return rows.indexOf(path); }
  int currentRow() override { return current.isEmpty() ? -1 : rows.indexOf(current); }
  int rowCount() override { return rows.size(); }
  QList<int> checkedRows(const QSet<QString>& pathSet) override;
  QString rowPath(int row) override { return row >= 0 && row < rows.size() ? rows.at(row) : QString(); }
  QString rowPaired(int row) override { return paired.value(rowPath(row)); }
  int rowLockState(int) override { return 0; }
  bool isChecked(const QString& path) override { return checked.contains(path); }
  QString currentPath() override { return current; }
  QString xmpSidecar(const QString& path, QString& suffix) override;
  QString sidecarSuffixFor(const QString&) override { return QStringLiteral("xmp"); }
  QStringList additionalSuffixes(const QString&) override { return companions; }
  bool shotTime(const QString& path, unsigned int& seconds, int& milliseconds) override;
  bool runRenameDialog(const rename_source_t& first, int count, int associated, int sequenceStart,
                       rename_ruleset_t& rules) override;
  void setDialogSequence(int value) override { dialogSequence = value; }
  int storedSequence() override { return stored; }
  void storeSequence(int value) override { stored = value; }
  void declinedBox(const QString& title, const QString& text) override;
  void reportBox(bool critical, const QString& title, const QString& text, int) override;
  kmo_undo_failure_answer askFailure(const QString& title, const QString& text,
                                     const QString& stopText) override;
  void batchRunning(bool running) override { batchOn = running; }
  void suppressFolderRefresh() override {}
  void storeUndo(const KMO_Undo_record& record) override { records << record; }
  void summary(const KMO_Undo_record&, bool) override {}
  void handOnRename(unsigned flags, const QString& newCurrent, const rename_result_t& result,
                    const QStringList& checkAgain) override;
  void refreshFolder(const QString& folder, unsigned flags) override {
    refreshes << qMakePair(folder, flags);
  }
  void afterRename() override {}

 private:
  qint64 clock_ = 1000000;
  int lastProgress_ = -1;
};
