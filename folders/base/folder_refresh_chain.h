#pragma once
// The folders re-read when a file operation changed a folder: from the
// outermost level reached down to the folder itself.
#include <QString>
#include <QStringList>

// The folder (or the target of a symbolic link to it) preceded by the
// canonical paths of its ancestors, outermost first, at most twelve entries
// (the deepest ones). A folder that does not exist gives itself alone.
QStringList folderRefreshChain(const QString& path);
