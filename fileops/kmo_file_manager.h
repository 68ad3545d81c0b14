#pragma once
// Showing a path in the desktop's file manager: the file manager is asked
// over the session bus to show the item; where none answers, the folder is
// opened with the desktop's opener. Programs are started with argument
// lists, never through a shell.
#include <QString>
#include <QUrl>

class KMO_FileManagerLauncher {
 public:
  virtual ~KMO_FileManagerLauncher() = default;
  // Asks the file manager to show the item selected in its folder; false
  // when no file manager took the request.
  virtual bool showItem(const QUrl& item) = 0;
  // Opens the folder with the desktop's opener; false when it cannot start.
  virtual bool openFolder(const QString& folder) = 0;
};

// The desktop's own: org.freedesktop.FileManager1.ShowItems, else xdg-open.
class KMO_DesktopFileManager : public KMO_FileManagerLauncher {
 public:
  bool showItem(const QUrl& item) override;
  bool openFolder(const QString& folder) override;
};

// Shows `path`: the item in the file manager, else its folder (the path
// itself when it is a folder) opened. An empty path does nothing.
void revealInFileManager(const QString& path, KMO_FileManagerLauncher& launcher);

// The launcher the program uses; tests put their own in place (null: the
// desktop's).
KMO_FileManagerLauncher*& fileManagerLauncher();
