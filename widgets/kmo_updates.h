#pragma once
// The update downloader: one GET per request slot (0 to 4), its body
// delivered by ev_downloaded (empty when the request failed, was refused,
// was aborted or answered more than update_reply_limit bytes). Only https
// addresses are asked; any other request is refused without touching the
// network.
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QUrl>
#include <QVector>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

class KMO_updates : public QObject {
  Q_OBJECT
 public:
  KMO_updates();
  ~KMO_updates() override;

  static constexpr int slotCount = 5;

  // Starts a GET of `url` on `slot` unless the slot is busy or out of range.
  // A refused address gives an empty body on `slot`, delivered later.
  void doDownload(const QUrl& url, int slot);
  // Aborts the pending request of `slot`, if any; its empty body is
  // delivered at once and the slot is free again.
  void abortDownload(int slot);
  bool busy(int slot) const;

  // The TLS settings of every later request, the system's by default.
  // Tests trust their own server's certificate here, for this downloader
  // only.
  void setTlsConfiguration(const QSslConfiguration& configuration);

 signals:
  void ev_downloaded(QByteArray body, int slot);

 public slots:
  void downloadFinished(QNetworkReply* reply);

 private:
  // Aborts a reply that grows beyond the limit while it arrives.
  void watchSize(QNetworkReply* reply);

  QNetworkAccessManager* manager = nullptr;  // child of the downloader, made for the first request
  QVector<QNetworkReply*> requests;
  QMutex proxyLock;
  bool proxySwitchedOn = false;
  std::unique_ptr<QSslConfiguration> tlsConfiguration;  // null: the system's
};
