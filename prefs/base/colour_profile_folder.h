#pragma once
// Where the colour-profile chooser opens: the folder of the profile already
// named, else the first "color/icc" folder of the data directories that
// exists.
#include <QString>
#include <QStringList>

#include <functional>

// `pathText` is the path line edit's text; `dataDirs` the data directories
// in search order (the user's own first); `isFile` and `isDir` test a path.
// Without an existing folder the first candidate is returned.
QString colourProfileStartFolder(const QString& pathText, const QStringList& dataDirs,
                                 const std::function<bool(const QString&)>& isFile,
                                 const std::function<bool(const QString&)>& isDir);
