#pragma once
// Style operations on widgets that belong to other folders but take their
// look from the interface style as a whole.
#include <QHash>
#include <QString>

class KMO_Filmstrip;
class KMO_FolderStatsModel;
struct kmo_fontinfo_t;

// The filmstrip panel: the dock base style, then its view, message and
// containers from the panel's own copy of the table; finally its dock
// position announced again so the view reshapes for it.
void applyFilmstripStyle(KMO_Filmstrip* panel, const QHash<QString, QString>& table, const QString& menuStyle,
                         const kmo_fontinfo_t& fonts, int tone);
// The folder statistics of the filter panel: its plain and italic fonts at
// `pointSize` and its calendar icon.
void setFolderStatsStyle(KMO_FolderStatsModel* model, int pointSize, const QString& iconPath);
