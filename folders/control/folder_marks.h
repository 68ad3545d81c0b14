#pragma once
// The check-mark commands of the folders feature: marking the active file
// (and moving on), every listed file, none or the others, and saving,
// loading and appending the marks through selection files. It is the port
// the widget-free selection files work through.
#include <QObject>
#include <QString>
#include <QStringList>

#include "folders/base/selection_file.h"
#include "folders/control/folders_shared.h"

class KMO_FolderMarks : public QObject, public KMO_SelectionFilesPort, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  explicit KMO_FolderMarks(const KMO_FoldersShared& shared);

 public slots:
  // Commands of the action table.
  void selectCurrentFile();
  void selectCurrentMoveToNext();
  void selectCurrentMoveToPrev();
  void selectAllFiles();
  void deselectAllFiles();
  void invertSelection();
  void saveSelectionToFile();
  void loadSelectionFromFile();
  void appendSelectionFromFile();

 private:
  int intPref(const pref_key_t& key) override;
  QString shownFolder() override;
  void setSelectionBusy(bool busy) override;
  QStringList checkedFiles() override;
  QString pairedFile(const QString& path) override;
  QString askSaveName(const QString& title, const QString& folder) override;
  QString askOpenName(const QString& title, const QString& folder) override;
  existing_answer_t askExisting(const QString& path) override;
  void showWarning(const QString& title, const QString& text) override;
  void showCritical(const QString& title, const QString& text) override;
  QStringList readLines(const QString& path) override;
  QStringList listedFiles() override;
  void suspendFilterForLoad() override;
  void markPaths(const QStringList& paths, bool load, bool relative) override;

  // Marking and moving on by `step` rows, and loading (or appending) the
  // marks from a selection file.
  void selectCurrentMoveToNextPrev(int step);
  void loadAppendSelectionFromFile(bool load);

  const KMO_FoldersShared& shared_;
  KMO_SelectionFiles selection_{*this};
};
