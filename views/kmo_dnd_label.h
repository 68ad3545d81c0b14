#pragma once
// A label that takes dropped files and folders: the message page of the
// primary image window. A dropped folder is passed on with the options
// 0x11, a dropped file with the flags 0x7.
#include <QLabel>
#include <QString>

class QDragEnterEvent;
class QDropEvent;

class KMO_DND_Label : public QLabel {
  Q_OBJECT
 public:
  explicit KMO_DND_Label(QWidget* parent = nullptr);

 signals:
  void ev_fileDropped(QString path, int direction, uint flags);
  void ev_folderDropped(QString path, int options);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};
