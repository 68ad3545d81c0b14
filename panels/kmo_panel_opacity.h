#pragma once
// Applies the stored floating opacities to the side panels.
#include <QString>
#include <QVector>

class KMO_DockWidget;
class QSettings;

// `panels` in persistence order from position 1 (XMP, EXIF, histogram,
// statistics, filmstrip, folders, sort and filter); null entries are
// skipped. Nothing changes when no opacities are stored under `name`.
void loadPanelOpacity(QSettings& settings, const QString& name, const QVector<KMO_DockWidget*>& panels);
