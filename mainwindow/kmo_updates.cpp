/*
 * Runs one GET per slot and reports the body by signal. A non-null entry in requests marks a slot
 * as busy from doDownload until downloadFinished clears it, and that is also how a reply is
 * matched to its slot.
 */
#include "mainwindow/kmo_updates.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "mainwindow/base/update_query.h"

KMO_updates::KMO_updates() : manager(new QNetworkAccessManager(this)), requests(slotCount, nullptr) {
  connect(manager, &QNetworkAccessManager::finished, this, &KMO_updates::downloadFinished);
}

bool KMO_updates::busy(int slot) const { return slot >= 0 && slot < slotCount && requests.at(slot) != nullptr; }

void KMO_updates::doDownload(const QUrl& url, int slot) {
  if (slot < 0 || slot >= slotCount || requests.at(slot)) return;
  // The empty answer is queued, so doDownload returns before the signal arrives.
  if (!update_address_allowed(url)) {
    // Refused without a request: the caller sees a failed check.
    QMetaObject::invokeMethod(
        this, [this, slot] { emit ev_downloaded(QByteArray(), slot); }, Qt::QueuedConnection);
    return;
  }
  // Switches the application to the system proxy settings once, before the first request; tryLock
  // does not wait.
  if (!proxySwitchedOn && proxyLock.tryLock()) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    proxySwitchedOn = true;
    proxyLock.unlock();
  }
  requests[slot] = manager->get(QNetworkRequest(url));
}

void KMO_updates::abortDownload(int slot) {
  // Aborting makes the reply finish with an error, so downloadFinished still reports an empty body
  // and frees the slot.
  if (busy(slot)) requests.at(slot)->abort();
}

void KMO_updates::downloadFinished(QNetworkReply* reply) {
  const int slot = requests.indexOf(reply);
  // Emitted before the slot is freed: a directly connected handler still finds it busy.
  emit ev_downloaded(reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray(), slot);
  if (slot >= 0) requests[slot] = nullptr;
  // Deferred because the reply's own finished signal is still being handled.
  reply->deleteLater();
}
