#pragma once
// Follows a folder rename through a list of stored paths.
#include <QString>
#include <QStringList>

// A path equal to oldPath (ignoring case) becomes newPath letter for letter;
// in any other path each occurrence of oldPath followed by "/" (ignoring
// case) becomes newPath followed by "/". The rest of each path keeps its
// letters; the list keeps its length and order.
QStringList rewriteFolderList(const QStringList& list, const QString& oldPath, const QString& newPath);
