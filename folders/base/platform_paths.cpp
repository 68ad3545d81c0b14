/*
 * Builds the removable mount roots from the account name of the real user id, taking the USER
 * variable only when the password database has no entry.
 */
#include "folders/base/platform_paths.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace {

QString userName() {
  if (const passwd* pw = ::getpwuid(::getuid())) return QFile::decodeName(pw->pw_name);
  return QString::fromLocal8Bit(qgetenv("USER"));
}

}  // namespace

QStringList removableMountRoots() {
  const QString user = userName();
  return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

QString homeRoot() { return QStringLiteral("/home"); }
