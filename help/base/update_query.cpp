#include "help/base/update_query.h"

#include <QSysInfo>
#include <QUrlQuery>

#include "vocab/kmo_prefs.h"

const char* const update_server_address_key = "UpdatesServerAddress";

QString update_query_platform() {
  const QString kernel = QSysInfo::kernelType();
  return kernel == QLatin1String("darwin") ? QStringLiteral("mac") : kernel;
}

bool update_address_allowed(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QUrl buildUpdateQueryUrl(const QString& serverAddress, const QHash<QString, int>& runStats, bool manual,
                         const QString& osVersion) {
  QUrl url(serverAddress.trimmed(), QUrl::StrictMode);
  if (!update_address_allowed(url)) return QUrl();
  url.setPath(QStringLiteral("/checkupdates2.php"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("version"), QString::number(KMO_Prefs::savedPrefsVersion));
  query.addQueryItem(QStringLiteral("platform"), update_query_platform());
  query.addQueryItem(QStringLiteral("arch"), QStringLiteral("x64"));
  query.addQueryItem(QStringLiteral("ver"), osVersion);
  query.addQueryItem(QStringLiteral("mode"), manual ? QStringLiteral("manual") : QStringLiteral("background"));
  query.addQueryItem(QStringLiteral("st"), QStringLiteral("%1;%2;%3;%4")
                                               .arg(runStats.value(QStringLiteral("d")))
                                               .arg(runStats.value(QStringLiteral("w")))
                                               .arg(runStats.value(QStringLiteral("m")))
                                               .arg(runStats.value(QStringLiteral("t"))));
  url.setQuery(query);
  return url;
}
