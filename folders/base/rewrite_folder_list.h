#pragma once
// Follows a folder rename through a list of stored paths.
#include <QString>
#include <QStringList>

// A path equal to oldPath (ignoring case) becomes newPath letter for letter;
// a path that begins with oldPath followed by "/" (ignoring case) gets
// newPath followed by "/" in place of that beginning. Other paths, also
// those that hold oldPath further in, stay as they are; the list keeps its
// length and order. An empty oldPath changes nothing.
QStringList rewriteFolderList(const QStringList& list, const QString& oldPath, const QString& newPath);
