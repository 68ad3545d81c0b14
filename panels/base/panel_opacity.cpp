/*
 * Collects the stored opacities from whichever key is found, then lays them over a row of defaults
 * of fixed length, so surplus entries are dropped.
 */
#include "panels/base/panel_opacity.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

QVector<float> readPanelOpacities(QSettings& settings, const QString& name) {
  QVector<float> stored;
  const QString textKey = QStringLiteral("oxs_") + name;
  if (settings.contains(name)) {
    for (const QVariant& item : settings.value(name).toList())
      stored << item.toFloat();
  } else if (settings.contains(textKey)) {
    // "750;x" yields 0.75 and 0, and the other slots keep 1.0.
    for (const QString& part : settings.value(textKey).toString().split(';', Qt::KeepEmptyParts))
      stored << part.toInt() / 1000.0f;  // not a number reads as 0
  } else {
    return {};
  }
  QVector<float> values(kPanelPersistenceSlots, 1.0f);
  for (int i = 0; i < kPanelPersistenceSlots && i < stored.size(); ++i)
    values[i] = stored[i];
  return values;
}
