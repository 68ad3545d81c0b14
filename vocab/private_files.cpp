/*
 * Creates folders and files with owner-only modes through system calls, and renames damaged ones
 * out of the way. Paths are turned into native bytes before each call. What already exists is
 * narrowed by one shared helper, which leaves paths of other users alone.
 */
#include "vocab/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr mode_t kGroupAndOther = S_IRWXG | S_IRWXO;

// Clears the group and other bits of a path this user owns.
void keepToOwner(const QByteArray& native) {
  struct stat st;
  // Only the group and other bits go: 0644 becomes 0600 and 0755 becomes 0700.
  if (::stat(native.constData(), &st) != 0 || st.st_uid != ::geteuid() || !(st.st_mode & kGroupAndOther)) return;
  ::chmod(native.constData(), st.st_mode & 07777 & ~kGroupAndOther);
}

}  // namespace

bool kmo_make_private_folder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  if (clean.isEmpty()) return false;
  if (QFileInfo(clean).isDir()) {
    keepToOwner(QFile::encodeName(clean));
    return true;
  }
  const QStringList parts = clean.split(QLatin1Char('/'));
  QString path;
  // Builds the path level by level; the empty first part of an absolute path is skipped. Parents
  // that exist keep their mode, and a level that another process makes in between counts as made.
  for (const QString& part : parts) {
    path += part;
    if (!path.isEmpty() && !QFileInfo(path).isDir() &&
        ::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && !QFileInfo(path).isDir())
      return false;
    path += QLatin1Char('/');
  }
  return QFileInfo(clean).isDir();
}

bool kmo_make_private_file(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  // With O_EXCL the call either creates the file or reports EEXIST, so an existing file is never
  // opened or emptied.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EEXIST) return false;
  keepToOwner(native);
  return true;
}

QString kmo_set_aside_damaged_file(const QString& path) {
  const QString stem = path + QStringLiteral(".damaged-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  const QByteArray from = QFile::encodeName(path);
  for (int n = 1; n < 1000; ++n) {
    const QString aside = n == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(n);
    const QByteArray to = QFile::encodeName(aside);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    // A file system that cannot refuse to replace: the name is checked first.
    if (errno != EINVAL) return QString();
    // A link to a missing target does not count as existing, so links are tested separately.
    if (QFileInfo(aside).exists() || QFileInfo(aside).isSymLink()) continue;
    return ::rename(from.constData(), to.constData()) == 0 ? aside : QString();
  }
  return QString();
}
