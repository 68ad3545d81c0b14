#pragma once
// The file context menus of the main window: a thumbnail's, and an image
// window's over the file it shows, built from the window's state and shown
// at the pointer with the program's keys suspended, and the chosen entry run
// from the event loop by the dispatcher. A child object of the window.
#include <QObject>

class KMO_MainWindow;
class QModelIndex;
class QPoint;
class QString;

class KMO_FileContextMenus : public QObject {
  Q_OBJECT

 public:
  explicit KMO_FileContextMenus(KMO_MainWindow& window);

 public slots:
  // The menu of the thumbnail at `index`; Alt held forces the single-file menu.
  void showForThumbnail(const QModelIndex& index, const QPoint& globalPosition);
  // The single-file menu of image window `window` (-1: the primary view,
  // over the file the file commands target); none for a window past the
  // third or a file not in the list.
  void showForImageWindow(int window, const QPoint& globalPosition);
  // Runs the chosen entry: the action id, the target path and the extra.
  void run(const QString& action, const QString& file, const QString& extra);

 private:
  KMO_MainWindow& w;
};
