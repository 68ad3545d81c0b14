#pragma once
// Encodings of interface-state values in the settings store: byte arrays as
// Base64 text under "oxs_" + key (the raw bytes an older version stored
// under the plain key are still read), and maps of rectangles.
#include <QByteArray>
#include <QMap>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "thumbnails/base/filter_settings.h"

// The settings key of the encoded form of `key`.
QString settings_encoded_key(const QString& key);

void writeSettingsBytes(QSettings& store, const QString& key, const QByteArray& bytes);
QByteArray readSettingsBytes(QSettings& store, const QString& key);

// Stores a text under "oxs_" + key as it stands, removing the plain key first.
void writeSettingsPlainText(QSettings& store, const QString& key, const QString& text);

void writeSettingsRectMap(QSettings& store, const QString& key, const QMap<QString, QRect>& map);
// The map written by writeSettingsRectMap; entries that are no valid
// rectangle are left out, and an absent or malformed value gives an empty map.
QMap<QString, QRect> readSettingsRectMap(QSettings& store, const QString& key);

// The stored forms of a file filter: its four-text list, and its checked
// category ids joined by ";".
QStringList filterSettingsToStringList(const filterSettings& filter);
QString filterSettingsIdsToString(const filterSettings& filter);
