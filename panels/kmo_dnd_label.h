#pragma once
// A message label that takes files and folders dragged from other programs:
// the first dropped folder opens, or else the first dropped file. A label
// whose parent is the main window refuses drags until the window has
// finished starting (its "startupState" property is above 0).
#include <QLabel>
#include <QString>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

class KMO_DND_Label : public QLabel {
  Q_OBJECT
 public:
  explicit KMO_DND_Label(QWidget* parent = nullptr);

 signals:
  void ev_fileDropped(QString path);
  void ev_folderDropped(QString path, int flags);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};
