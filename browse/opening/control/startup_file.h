#pragma once
// KMO_StartupFile: the raw file the program starts on, decoded ahead of its
// opening and processed ahead on a worker once it is decoded and the
// display's settings are made. Owned by the opening controller; GUI thread
// only.
#include <QObject>
#include <QString>

class kmo_image_service;

class KMO_StartupFile : public QObject {
  Q_OBJECT

 public:
  // `images` holds the opening road; nothing happens without one.
  KMO_StartupFile(const kmo_image_service& images, QObject* parent);

 public slots:
  void decodeStartupFile(const QString& path);
  void prepareStartupFile(const QString& path);

 private:
  const kmo_image_service& images_;
};
