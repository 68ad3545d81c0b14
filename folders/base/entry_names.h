#pragma once
// Names that may be given to a file or folder inside its folder.
#include <QString>

// Not empty, not "." or "..", and without "/" or NUL: a name that stays in
// its folder.
bool isPlainEntryName(const QString& name);
