/*
 * Refuses names that would lead out of the folder or cut a path short.
 */
#include "folders/base/entry_names.h"

bool isPlainEntryName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
