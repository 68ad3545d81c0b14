// The check of each object a construction step made.
#include "window/creation_check.h"

#include <QDebug>

namespace {
// The object the construction steps act as if they could not make.
QString& failingCreation() {
  static QString what;
  return what;
}
}  // namespace

void kmo_failCreationForTest(const QString& what) {
  failingCreation() = what;
}

bool kmo_made(const void* object, const char* what) {
  if (object && failingCreation() != QLatin1String(what)) return true;
  qCritical() << "Start-up failed: could not create the" << what;
  return false;
}
