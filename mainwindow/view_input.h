#pragma once
// What the image views and the thumbnail lists send beyond their own
// feature: a mouse command names the action it runs, and the navigation keys
// the primary view catches page through the files or go on to the
// filmstrip. A child object of the main window.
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

 private:
  KMO_MainWindow& w;
};
