#include "widgets/kmo_updates.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "help/base/update_query.h"
#include "help/base/update_reply.h"

namespace {
// Set on a reply that went over the size limit.
const char* const kOversizedProperty = "kmoOversized";
}  // namespace

KMO_updates::KMO_updates() : requests(slotCount, nullptr) {}

KMO_updates::~KMO_updates() = default;

void KMO_updates::setTlsConfiguration(const QSslConfiguration& configuration) {
  tlsConfiguration = std::make_unique<QSslConfiguration>(configuration);
}

bool KMO_updates::busy(int slot) const { return slot >= 0 && slot < slotCount && requests.at(slot) != nullptr; }

void KMO_updates::doDownload(const QUrl& url, int slot) {
  if (slot < 0 || slot >= slotCount || requests.at(slot)) return;
  if (!update_address_allowed(url)) {
    // Refused without a request: the caller sees a failed check.
    QMetaObject::invokeMethod(
        this, [this, slot] { emit ev_downloaded(QByteArray(), slot); }, Qt::QueuedConnection);
    return;
  }
  if (!proxySwitchedOn && proxyLock.tryLock()) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    proxySwitchedOn = true;
    proxyLock.unlock();
  }
  // The network's manager is made for the first request: making it reads
  // the system's network configuration, which a program that asks nothing
  // need not wait for.
  if (!manager) {
    manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &KMO_updates::downloadFinished);
  }
  QNetworkRequest request(url);
  if (tlsConfiguration) request.setSslConfiguration(*tlsConfiguration);
  requests[slot] = manager->get(request);
  watchSize(requests[slot]);
}

void KMO_updates::watchSize(QNetworkReply* reply) {
  connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
    if (received > update_reply_limit || total > update_reply_limit) {
      reply->setProperty(kOversizedProperty, true);
      reply->abort();
    }
  });
}

void KMO_updates::abortDownload(int slot) {
  if (busy(slot)) requests.at(slot)->abort();
}

void KMO_updates::downloadFinished(QNetworkReply* reply) {
  const int slot = requests.indexOf(reply);
  QByteArray body;
  if (reply->error() == QNetworkReply::NoError && !reply->property(kOversizedProperty).toBool()) {
    body = reply->read(update_reply_limit + 1);
    if (body.size() > update_reply_limit) body.clear();
  }
  emit ev_downloaded(body, slot);
  if (slot >= 0) requests[slot] = nullptr;
  reply->deleteLater();
}
