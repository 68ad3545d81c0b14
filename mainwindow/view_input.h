#pragma once
// What the image views and the thumbnail lists send beyond their own
// feature: a mouse command names the action it runs, the navigation keys
// the primary view catches page through the files or go on to the
// filmstrip, and the filmstrip's resizing, the grid's scroll wishes and the
// thumbnail cache's clean-up reach the thumbnail requests. A child object of
// the main window.
#include <QObject>

class KMO_MainWindow;
class QPoint;
class QString;

class KMO_ViewInput : public QObject {
  Q_OBJECT

 public:
  explicit KMO_ViewInput(KMO_MainWindow& window);

 public slots:
  // Runs the action `actionId` names when it is enabled.
  void mouseCommand(const QString& actionId, const QPoint& position);
  // Outside the grid, Home and End go to the first and the last file; the
  // other navigation keys go on to the shown filmstrip when the preferences
  // ask for it and the keyboard focus is not in the filmstrip already.
  void navigationKey(int key);
  // The filmstrip was resized: its thumbnails are asked for again, with
  // prefetching.
  void filmstripResized(int row);
  // The grid keeps its current file in sight when the preferences ask for it.
  void scrollGridToCurrent();
  // The thumbnail cache cleaned items out: the filmstrip asks for them again.
  void thumbnailsCleanedUp();

 private:
  KMO_MainWindow& w;
};
