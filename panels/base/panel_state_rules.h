#pragma once
// The side panels' stored lists and the hide-all rule, without widgets.
#include <QRect>
#include <QString>
#include <QVector>

class QSettings;

// The user's wish to see each panel stored under `name` in the settings'
// current group: the plain key (a list of an earlier form) wins over
// "oxs_" + name (flags joined by ";"; only "0" is false, an empty item is
// true). Empty when neither key exists; otherwise eight flags, position 0 a
// placeholder, true where the list is short.
QVector<bool> readPanelVisibilities(QSettings& settings, const QString& name);

// Whether hide-all hides a panel: docked ones always; floating ones with
// mode 0, or with mode 1 when `area` is at least 10 pixels wide and the
// panel lies over it; never with another mode.
bool hideAllHides(bool floating, const QRect& geometry, const QRect& area, int mode);
