/*
 * Opens the per-user settings store and readies its file for a run. The preparation secures the
 * folder, looks for signs that an existing file is a settings file, has it set aside if there are
 * none, and secures the file last. It works on the path alone and opens no store itself.
 */
#include "vocab/kmo_settings.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include "vocab/private_files.h"

const char* const KMO_Settings::organizationName = "corvid-llc";
const char* const KMO_Settings::applicationName = "Kelmora";

KMO_Settings::KMO_Settings() : QSettings(organizationName, applicationName) {}

// A null group, like an empty one, leaves the store at its top level.
KMO_Settings::KMO_Settings(const char* group) : KMO_Settings() {
  if (group && *group) beginGroup(QString::fromLatin1(group));
}

KMO_Settings::~KMO_Settings() = default;

namespace {

// Whether a line is a group header as the store writes them: "[name]", the
// name of printable ASCII characters (the store escapes all others).
bool isGroupHeader(const QByteArray& line) {
  // The shortest header is "[a]"; "[]" has no name and is refused.
  if (line.size() < 3 || !line.startsWith('[') || !line.endsWith(']')) return false;
  for (int i = 1; i + 1 < line.size(); ++i) {
    const char c = line.at(i);
    // Bytes from 0x80 up fail here whether char is signed or not: they are either negative or
    // above 0x7e.
    if (c < 0x20 || c > 0x7e || c == '[' || c == ']') return false;
  }
  return true;
}

// Why the file is no settings file at all; empty when it is one (or holds
// nothing, which is a store without settings).
QString whyNoSettingsFile(const QString& path) {
  QFile file(path);
  if (QFileInfo(path).isDir()) return QStringLiteral("a folder");
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unreadable: ") + file.errorString();
  const QByteArray text = file.readAll();
  if (text.trimmed().isEmpty()) return QString();
  // One header anywhere is enough, so a partly damaged file stays in use. Trimming removes the
  // carriage return of a CRLF line end.
  for (const QByteArray& line : text.split('\n'))
    if (isGroupHeader(line.trimmed())) return QString();
  return QStringLiteral("not one valid group");
}

}  // namespace

// Put together by hand, so it must stay in step with the place QSettings derives from the same two
// names.
QString KMO_Settings::storeFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
         QString::fromLatin1(organizationName) + QLatin1Char('/') + QString::fromLatin1(applicationName) +
         QStringLiteral(".conf");
}

QString KMO_Settings::prepareStore() {
  const QString path = storeFile();
  // The empty answer also stands for a folder that could not be made private; the file is then not
  // looked at.
  if (!kmo_make_private_folder(QFileInfo(path).absolutePath())) return QString();
  QString aside;
  if (QFileInfo::exists(path)) {
    const QString why = whyNoSettingsFile(path);
    if (!why.isEmpty()) {
      aside = kmo_set_aside_damaged_file(path);
      // Copied at once, because building the log message may change errno.
      const int error = errno;
      if (aside.isEmpty())
        qWarning().noquote() << QStringLiteral("Settings file %1 is no settings file (%2) and cannot be set aside: %3")
                                    .arg(path, why, QString::fromLocal8Bit(std::strerror(error)));
      else
        qWarning().noquote() << QStringLiteral("Settings file %1 is no settings file (%2): kept as %3, the default "
                                               "settings are used")
                                    .arg(path, why, aside);
    }
  }
  kmo_make_private_file(path);
  return aside;
}
