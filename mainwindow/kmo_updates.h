#pragma once
// The update downloader: one GET per request slot (0 to 4), its body
// delivered by ev_downloaded (empty when the request failed or was refused).
// Only https addresses are asked; any other request is refused without
// touching the network.
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QUrl>
#include <QVector>

class QNetworkAccessManager;
class QNetworkReply;

class KMO_updates : public QObject {
  Q_OBJECT
 public:
  KMO_updates();

  static constexpr int slotCount = 5;

  // Starts a GET of `url` on `slot` unless the slot is busy or out of range.
  // A refused address gives an empty body on `slot`, delivered later.
  void doDownload(const QUrl& url, int slot);
  // Aborts the pending request of `slot`, if any.
  void abortDownload(int slot);
  bool busy(int slot) const;

 signals:
  void ev_downloaded(QByteArray body, int slot);

 public slots:
  void downloadFinished(QNetworkReply* reply);

 private:
  QNetworkAccessManager* manager;  // child of the downloader
  QVector<QNetworkReply*> requests;
  QMutex proxyLock;
  bool proxySwitchedOn = false;
};
