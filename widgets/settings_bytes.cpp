/*
 * Moves interface state in and out of QSettings. Byte arrays and plain texts go under the encoded
 * key, and their writers delete the plain key first, because the byte reader looks at the plain
 * key before the encoded one. Rectangle maps go under the key as given.
 */
#include "widgets/settings_bytes.h"

#include <QVariantMap>

QString settings_encoded_key(const QString& key) { return QStringLiteral("oxs_%1").arg(key); }

namespace {

// QSettings::remove with an empty key would empty the whole group.
void removePlainKey(QSettings& store, const QString& key) {
  if (!key.isEmpty()) store.remove(key);
}

}  // namespace

void writeSettingsBytes(QSettings& store, const QString& key, const QByteArray& bytes) {
  removePlainKey(store, key);
  store.setValue(settings_encoded_key(key), QString::fromLatin1(bytes.toBase64()));
}

QByteArray readSettingsBytes(QSettings& store, const QString& key) {
  // A plain value wins even when an encoded one exists, so a writer that left it in place would
  // have its new bytes ignored.
  if (store.contains(key)) return store.value(key).toByteArray();
  const QString encoded = settings_encoded_key(key);
  if (store.contains(encoded)) return QByteArray::fromBase64(store.value(encoded).toString().toLatin1());
  return QByteArray();
}

void writeSettingsPlainText(QSettings& store, const QString& key, const QString& text) {
  removePlainKey(store, key);
  store.setValue(settings_encoded_key(key), text);
}

void writeSettingsRectMap(QSettings& store, const QString& key, const QMap<QString, QRect>& map) {
  QVariantMap values;
  for (auto it = map.cbegin(); it != map.cend(); ++it) values.insert(it.key(), QVariant(it.value()));
  store.setValue(key, values);
}

QMap<QString, QRect> readSettingsRectMap(QSettings& store, const QString& key) {
  QMap<QString, QRect> map;
  const QVariantMap values = store.value(key).toMap();
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const QRect rect = it.value().toRect();
    // A value that does not convert gives a null rectangle, which isValid rejects; a stored
    // rectangle of zero width or height is dropped too.
    if (rect.isValid()) map.insert(it.key(), rect);
  }
  return map;
}

QStringList filterSettingsToStringList(const filterSettings& filter) { return filter.toStringList(); }

QString filterSettingsIdsToString(const filterSettings& filter) { return filter.serializeCriteria(); }
