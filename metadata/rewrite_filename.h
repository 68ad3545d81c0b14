#pragma once
// A path moved by a folder rename.
#include <QString>

// When the path starts with oldPrefix (lower-cased, ending in "/") without
// regard to letter case, that leading prefix is replaced by newPrefix; any
// later occurrence of the prefix is part of the rest and stays. Other paths
// come back unchanged.
QString kmo_rewriteFilename(const QString& path, const QString& oldPrefix, const QString& newPrefix);
