#include "help/base/update_reply.h"

#include <QStringList>
#include <QUrl>

QMap<QString, QString> parseDownloadUrl(const QByteArray& reply) {
  QMap<QString, QString> map;
  const int nul = reply.indexOf('\0');
  const QString text = QString::fromUtf8(nul < 0 ? reply : reply.left(nul));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 2 || words.at(0) != QLatin1String("UPDATES") || words.at(1) != QLatin1String("YES")) continue;
    for (int i = 2; i + 1 < words.size(); i += 2) map.insert(words.at(i), words.at(i + 1));
  }
  return map;
}

bool update_page_allowed(const QString& address) {
  const QUrl url(address, QUrl::TolerantMode);
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}
