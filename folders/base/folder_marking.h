#pragma once
// The rules by which the folder panel marks the open folder in the tree:
// whether a folder lies inside the folder the tree is limited to, whether a
// path names a network location, the chain of folders opened down to it,
// and where files dragged inside the program may land.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Whether `path` is the limit folder itself or lies below it (letter case
// ignored); every absolute path lies inside an empty limit folder.
bool insideLimitFolder(const QString& path, const QString& limitFolder);
// Whether the path looks like a URL: "://" right after a scheme of three to
// five letters.
bool looksLikeUrl(const QString& path);
// The folders from the top (at most 20 levels, `path` included) down to
// `path`; a path that begins with "//" does not start at "/".
QStringList folderChain(const QString& path);

// Whether files dragged from inside the program may be dropped onto the
// folder `destination`: the first file's folder and the destination differ
// (letter case ignored); refused when both are empty or nothing is dragged.
bool folderDropAllowed(const QList<QUrl>& urls, const QString& destination);
