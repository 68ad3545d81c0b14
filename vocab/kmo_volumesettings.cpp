/*
 * Turns the per-volume overrides into text items and back. The override flag is not written;
 * reading sets it on each item.
 */
#include "vocab/kmo_volumesettings.h"

#include <QByteArray>

QStringList volumeSerialize(const QList<KMO_VolumeSettings>& list) {
  QStringList out;
  out.reserve(list.size());
  for (const KMO_VolumeSettings& v : list) {
    // Base64 has neither ";" nor "%", so the name cannot add a field or a place marker for the
    // later arg calls. "/mnt" with 4 and 2 gives "L21udA==;4;2".
    out << QStringLiteral("%1;%2;%3")
               .arg(QString::fromLatin1(v.volume.toUtf8().toBase64()))
               .arg(v.filePrefetch)
               .arg(v.thumbPrefetch);
  }
  return out;
}

QList<KMO_VolumeSettings> volumeDeserialize(const QStringList& items) {
  QList<KMO_VolumeSettings> out;
  for (const QString& item : items) {
    const QStringList parts = item.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() != 3) continue;
    bool okFile = false, okThumb = false;
    const int filePrefetch = parts[1].toInt(&okFile, 10);
    const int thumbPrefetch = parts[2].toInt(&okThumb, 10);
    // Negative counts pass, so the default -1 survives a round trip.
    if (!okFile || !okThumb) continue;
    // The decoder skips characters outside the alphabet; the name ends at
    // the first zero byte.
    QByteArray name = QByteArray::fromBase64(parts[0].toLatin1());
    const int zero = name.indexOf('\0');
    if (zero >= 0) name.truncate(zero);
    KMO_VolumeSettings v;
    v.volume = QString::fromUtf8(name);
    v.override = true;
    v.filePrefetch = filePrefetch;
    v.thumbPrefetch = thumbPrefetch;
    out << v;
  }
  return out;
}
