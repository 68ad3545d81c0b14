#pragma once
// The stored floating opacities of the seven side panels, in persistence
// order (position 0 a placeholder, then XMP, EXIF, histogram, statistics,
// filmstrip, folders, sort and filter).
#include <QString>
#include <QVector>

class QSettings;

constexpr int kPanelPersistenceSlots = 8;

// The opacities stored under `name` in the settings' current group: the
// plain key (a list, written by earlier versions) wins over "oxs_" + name
// (a text of thousandths joined by ";"). Empty when neither key exists;
// otherwise kPanelPersistenceSlots values, 1.0 where the list is short.
QVector<float> readPanelOpacities(QSettings& settings, const QString& name);
