#pragma once
// The copy and move target rows: named actions whose data hold the target
// folders, newest first.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;

// The actions of the names that the map holds, in order.
QList<QAction*> recentTargetActions(const QMap<QString, QAction*>& actions, const char* const* names, int count);
// The folders the row shows: each action's data that is a non-empty text.
QStringList recentTargetsOf(const QList<QAction*>& row);
// Shows the list on the row: the first entries on visible actions with the
// folder as data and caption (native separators); the rest hidden, without
// caption or data.
void showRecentTargets(const QList<QAction*>& row, const QStringList& list);
