#pragma once
// What the window's own pieces (its topic objects and hosts) ask of the
// window itself rather than of its state: the window as a widget (title,
// visibility, font, dock areas, the receiver of delayed calls), and the two
// announcements the window sends on their behalf.
#include <QString>

class QMainWindow;

class KMO_WindowPort {
 public:
  // The window as a widget.
  virtual QMainWindow& widget() = 0;
  // The file-name cache lists the shown folder again with `flags`.
  virtual void refreshShownFolderList(unsigned flags) = 0;
  // An entry of the file context menu was chosen; the window's handler runs
  // it once the menu has closed.
  virtual void fileContextMenuChosen(const QString& action, const QString& file, const QString& extra) = 0;

 protected:
  ~KMO_WindowPort() = default;
};
