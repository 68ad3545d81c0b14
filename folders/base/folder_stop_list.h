#pragma once
// The folders the folder tree keeps away from the user: the built-in deny
// list of system folders and the user's disabled folder paths, as the
// expressions the directory model leaves matching entries out by.
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

// Patterns of system folders and other programs' data folders, matched
// without regard to case.
const QStringList& denyFolders();

// The disabled paths (each "^path", or "^path$" for a path of one
// character, its regular-expression characters keeping their meaning), then,
// unless system folders are shown, the deny list; all case-insensitive.
QList<QRegularExpression> makeStopList(const QSet<QString>& disabledPrefixes, bool allFiles);
