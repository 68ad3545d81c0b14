#pragma once
// The program's file-system watcher: a QFileSystemWatcher that can drop, in
// one call, every watch inside a folder or every watch outside it. Paths are
// compared without regard to case; a sibling whose name starts like the
// folder's is not inside it.
#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>

class KMO_FileWatcher : public QFileSystemWatcher {
  Q_OBJECT

 public:
  explicit KMO_FileWatcher(QObject* parent = nullptr);

  // Stops watching the folder and everything below it (every path when the
  // folder is empty); answers the paths it asked to stop.
  QStringList clearForFolder(const QString& folder);
  // Stops watching everything outside the folder (every path when the
  // folder is empty); answers the paths it asked to stop.
  QStringList clearForNotFolder(const QString& folder);
  void clearAll();

 private:
  QStringList clear(const QString& folder, bool inside);
};
