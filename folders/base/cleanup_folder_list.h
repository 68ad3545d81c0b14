#pragma once
// Drops a removed folder from a list of stored paths.
#include <QString>
#include <QStringList>

// The list without the folder and every path below it (both compared
// without regard to case); the dropped entries are appended to removed when
// it is given. An empty folder drops nothing.
QStringList cleanupFolderList(const QStringList& list, const QString& folder, QStringList* removed);
