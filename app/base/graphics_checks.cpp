#include "app/base/graphics_checks.h"

namespace {

// Model prefixes with unsuitable graphics; an entry ending in "," covers
// every model number of that generation.
const char* const kBadModelPrefixes[] = {"imac13,1", "macbookpro9,2", "macbookpro10,2", "macmini6,", "macbookair5,"};

}  // namespace

bool badGPUDescription(const QString& description) {
  const QString lower = description.toLower();
  return lower.contains(QLatin1String("intel")) && lower.contains(QLatin1String("4000"));
}

bool badGraphicsModelId(const QString& modelId) {
  if (modelId.isEmpty()) return false;
  for (const char* prefix : kBadModelPrefixes)
    if (modelId.startsWith(QLatin1String(prefix))) return true;
  return false;
}
