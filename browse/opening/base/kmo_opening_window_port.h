#pragma once
// The parts of the main window an opening entry prepares: the window's
// place on the screen, the folder panels and the process's current folder.
#include <QString>

class KMO_OpeningWindowPort {
 public:
  virtual ~KMO_OpeningWindowPort() = default;
  // Records the folder of the current file and selects it in the tree.
  virtual void setCurrentFolder(const QString& path) = 0;
  // Whether the action "Fullscreen" is checked.
  virtual bool fullscreenChecked() = 0;
  // Activates and raises the main window.
  virtual void raiseWindow() = 0;
  // Makes the folder panel visible.
  virtual void showFolderPanel() = 0;
  // Tells the favourites panel the opened folder.
  virtual void currentFolderChanged(const QString& folder) = 0;
  // Makes a folder the process's current directory.
  virtual void setProcessCurrentDir(const QString& folder) = 0;
};
