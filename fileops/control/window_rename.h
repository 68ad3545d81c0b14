#pragma once
// The main window's side of renaming files: it answers the rename
// command's, the engine's and the undo's questions from the thumbnail list,
// the metadata decoder, the rename dialog and the settings, shows the
// boxes and the progress dialog, and hands the result to the file-name
// cache.
#include <QPointer>
#include <QSharedPointer>

#include "fileops/base/rename_host.h"
#include "fileops/control/fileops_parts.h"
#include "vocab/kmo_fileinfoex.h"
#include "vocab/pref_key_t.h"

class KMO_CopyMoveCommands;
class KMO_UndoCommands;
class kmo_image_service;
class KMO_MetadataDecoder;
class QProgressDialog;
struct MetadataCacheItem;

// The metadata of a file for the rename tokens: the cached item, or, when
// the file has none with decoded metadata yet, one read at once with the
// decoder's own reader (the cache is left as it is). May be empty.
QSharedPointer<MetadataCacheItem> metadataForRename(KMO_MetadataDecoder* decoder, const KMO_FileInfoEx& file,
                                                    int flags);

class KMO_WindowRename : public KMO_RenameHost {
 public:
  // Finished renames go onto the stack of `undo`; `copyMove` shows the
  // summary box and knows the companion extensions.
  KMO_WindowRename(const kmo_fileops_parts_t& window, kmo_image_service& images, KMO_UndoCommands& undo,
                   KMO_CopyMoveCommands& copyMove)
      : window_(window), images_(images), undo_(undo), copyMove_(copyMove) {}
  ~KMO_WindowRename() override;

  int pref(const pref_key_t& key) override;
  void log(const QString& line) override;
  qint64 nowMs() override;
  void processEvents(bool all) override;
  void releaseLock() override;
  void progressOpen(const QString& label, int maximum) override;
  void progressValue(int value) override;
  bool progressCancelled() override;
  void progressVisible(bool visible) override;
  void progressClose() override;
  bool exists(const QString& path) override;
  void folderMonitorPaused(bool paused) override;

  bool takeLock(const QString& busyText) override;
  bool specialBrowseMode() override;
  int rowOfPath(const QString& path) override;
  int currentRow() override;
  int rowCount() override;
  QList<int> checkedRows(const QSet<QString>& pathSet) override;
  QString rowPath(int row) override;
  QString rowPaired(int row) override;
  int rowLockState(int row) override;
  bool isChecked(const QString& path) override;
  QString currentPath() override;
  QString xmpSidecar(const QString& path, QString& suffix) override;
  QString sidecarSuffixFor(const QString& path) override;
  QStringList additionalSuffixes(const QString& path) override;
  bool shotTime(const QString& path, unsigned int& seconds, int& milliseconds) override;
  bool runRenameDialog(const rename_source_t& first, int count, int associated, int sequenceStart,
                       rename_ruleset_t& rules) override;
  void setDialogSequence(int value) override;
  int storedSequence() override;
  void storeSequence(int value) override;
  void declinedBox(const QString& title, const QString& text) override;
  void reportBox(bool critical, const QString& title, const QString& text, int labelWidthChars) override;
  kmo_undo_failure_answer askFailure(const QString& title, const QString& text,
                                     const QString& stopText) override;
  void batchRunning(bool running) override;
  void suppressFolderRefresh() override;
  void storeUndo(const KMO_Undo_record& record) override;
  void summary(const KMO_Undo_record& record, bool progressShown) override;
  void handOnRename(unsigned flags, const QString& newCurrent, const rename_result_t& result,
                    const QStringList& checkAgain) override;
  void refreshFolder(const QString& folder, unsigned flags) override;
  void afterRename() override;

 private:
  const kmo_fileops_parts_t window_;
  kmo_image_service& images_;
  KMO_UndoCommands& undo_;
  KMO_CopyMoveCommands& copyMove_;
  QPointer<QProgressDialog> progress_;
};
