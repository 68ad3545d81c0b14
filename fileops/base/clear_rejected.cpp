/*
 * Runs the clearing as one pass through ClearRun: check the settings, open the folder, list it,
 * ask, delete, and remove the folder if wanted. The open descriptor and the list made before the
 * question are shared by the later steps. Each file is compared with its listed identity again
 * just before removal, so what happens in the folder while the box is open does not widen the
 * deletion. All contact with the user goes through the host.
 */
#include "fileops/base/clear_rejected.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "fileops/base/reject_folders.h"
#include "vocab/file_attributes.h"
#include "vocab/pref_keys.h"

namespace {

// The shortest time between two event passes while files are being deleted.
constexpr qint64 kClearEventPassMs = 100;
constexpr qint64 kClearProgressAfterMs = 150;
constexpr int kProgressMinFiles = 6;

// Joins seconds and nanoseconds into one number, 5 s and 20 ns becoming 5000000020, so that two
// writes within the same second can still differ.
kmo_file_identity_t identityOf(const struct stat& st) {
  kmo_file_identity_t id;
  id.size = st.st_size;
  id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.inode = st.st_ino;
  id.device = st.st_dev;
  return id;
}

// Closes the folder's descriptor however the run ends.
struct FolderHandle {
  int fd = -1;
  ~FolderHandle() {
    if (fd >= 0) ::close(fd);
  }
};

// Whether `path` lies inside `folder` (both canonical).
bool isInside(const QString& path, const QString& folder) {
  // The added slash keeps "/a/bc" from counting as inside "/a/b", and the folder itself does not
  // count either. An empty folder, which is what a canonical path gives for a missing place,
  // matches nothing.
  return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

class ClearRun {
 public:
  explicit ClearRun(KMO_ClearRejectedHost& host) : host(host) {}
  void run();

 private:
  bool openFolder();
  void deleteListed(const kmo_clear_answer_t& answer);
  void removeFolderIfEmpty();

  KMO_ClearRejectedHost& host;
  // Set by openFolder; the messages and the path-based calls that follow depend on it.
  QString path;
  FolderHandle dir;
  QVector<kmo_listed_file_t> listed;
};

void ClearRun::run() {
  const QString name = host.trashFolderName();
  if (name.isEmpty()) return;
  const QString working = host.workingFolder();
  if (working.isEmpty()) {
    host.disableAction();
    return;
  }
  // In global mode the name stands for a folder shared beyond this working folder, so the run ends
  // before anything is opened.
  if (host.pref(pref_key::UseGlobalTrashFolder) > 0) {
    host.box(
        false, QStringLiteral("Unable to clear _Rejected"),
        QStringLiteral(
            "Clearing of global _Rejected folder is not supported<p>Use any file manager to clear %1 folder")
            .arg(QDir::toNativeSeparators(name)));
    return;
  }
  if (!openFolder()) return;
  // Listed before the question, so the number shown is the number of files up for deletion, and a
  // file that arrives later is not in the list.
  listed = kmo_list_plain_files(dir.fd);
  QStringList names;
  for (const kmo_listed_file_t& f : listed) names << f.name;
  const QMap<QString, int> census =
      host.pref(pref_key::ShowDetailedRejected) > 0 ? host.census(names) : QMap<QString, int>();
  const kmo_clear_answer_t answer = host.confirm(
      QDir::toNativeSeparators(path), QStringLiteral("Clear %1 folder").arg(name), census, listed.size());
  if (!answer.accepted) {
    host.log(QStringLiteral("clearRejected: not confirmed"));
    return;
  }
  host.log(QStringLiteral("clearRejected: removing %1 files from %2").arg(listed.size()).arg(path));
  // Stays paused over the deletions and the folder removal. Neither step returns from run itself,
  // so the matching call below is reached after a cancel or a failure too.
  host.folderMonitorPaused(true);
  deleteListed(answer);
  if (answer.removeFolder) removeFolderIfEmpty();
  host.folderMonitorPaused(false);
  // Called even when no progress was opened, so a host has to accept that.
  host.progressClose();
  host.disableAction();
}

// Finds the reject folder and opens it. A folder that is a link, or whose
// real place is not inside the working folder, is refused: its files are
// not the rejected files of this folder.
bool ClearRun::openFolder() {
  const QString working = host.workingFolder();
  const QString name = host.trashFolderName();
  path = QDir::cleanPath(QDir(working).filePath(name));
  const QFileInfo info(path);
  const bool plain = isPlainFolderName(name) && !info.isSymLink();
  // Only a plain name that is no link can be reported as missing; the other cases fall through to
  // the refusal below.
  if (plain && (!info.exists() || !info.isDir())) {
    host.box(false, QStringLiteral("_Rejected folder not exists"),
             QStringLiteral("%1 folder not exists or not folder").arg(path));
    host.disableAction();
    return false;
  }
  // Compares canonical paths, so a link higher up in either path is resolved before the two are
  // compared.
  if (!plain || !isInside(info.canonicalFilePath(), QFileInfo(working).canonicalFilePath())) {
    host.log(QStringLiteral("clearRejected: refused, %1 is a link or outside %2").arg(path, working));
    host.box(false, QStringLiteral("Unable to clear _Rejected"),
             QStringLiteral("%1 folder is a link or lies outside the current folder, it can not be cleared")
                 .arg(QDir::toNativeSeparators(path)));
    return false;
  }
  // O_NOFOLLOW makes the open fail if the folder was replaced by a link after the checks above.
  // Listing and unlinking then work from this descriptor and stay with the folder that was opened,
  // even if its path is renamed.
  dir.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir.fd < 0) {
    host.box(false, QStringLiteral("_Rejected folder not exists"),
             QStringLiteral("%1 folder not exists or not folder").arg(path));
    host.disableAction();
    return false;
  }
  return true;
}

void ClearRun::deleteListed(const kmo_clear_answer_t& answer) {
  const int count = listed.size();
  const qint64 start = host.nowMs();
  qint64 lastEvents = start;
  bool progress = false;
  for (int i = 0; i < count; ++i) {
    // Progress opens only during the first fifth of the list, once 150 ms have passed: with 10
    // files up to i = 2. A run that turns slow later goes on without it.
    if (count >= kProgressMinFiles && !progress && i <= count / 5 &&
        host.nowMs() - start > kClearProgressAfterMs) {
      host.progressOpen(QStringLiteral("Deleting %1 files from %2").arg(count).arg(path), count);
      progress = true;
      host.processEvents(true);
    }
    if (progress) {
      host.progressValue(i);
      // Asked before file i is touched, so that file and those after it are kept.
      if (host.progressCancelled()) {
        host.log(QStringLiteral("clearRejected: cancelled at %1 of %2").arg(i).arg(count));
        break;
      }
    }
    const kmo_listed_file_t& file = listed.at(i);
    const kmo_clear_removal outcome = host.removeListed(dir.fd, path, file, answer.readOnlyToo);
    // Only a failure stops the loop. Files that are read-only, changed or already gone are passed
    // over, and the run goes on.
    if (outcome == kmo_clear_removal::Failed) {
      host.box(true, QStringLiteral("File removing error"),
               QStringLiteral("Cannot remove file %1 from %2").arg(file.name, path));
      break;
    }
    if (outcome == kmo_clear_removal::Changed)
      host.log(QStringLiteral("clearRejected: %1 changed since it was listed, kept").arg(file.name));
    const qint64 now = host.nowMs();
    if (now - lastEvents >= kClearEventPassMs) {
      // User input is let in only while the progress is open, where it is needed for cancelling;
      // otherwise the user could start other commands in the middle of the deletion.
      host.processEvents(progress);
      lastEvents = now;
    }
  }
}

// Removes the folder only when nothing at all is left in it: a plain
// rmdir, so hidden files, links and subfolders the box never counted keep
// it in place.
void ClearRun::removeFolderIfEmpty() {
  // Lists the folder afresh, so files kept by a cancel, a failure or the read-only rule are found
  // here and the folder stays.
  if (!kmo_list_plain_files(dir.fd).isEmpty()) {
    host.box(false, QStringLiteral("_Rejected folder not empty"),
             QStringLiteral("%1 folder is not empty, unable to remove it").arg(path));
    return;
  }
  if (::rmdir(QFile::encodeName(path).constData()) != 0) {
    host.box(false, QStringLiteral("Unable to remove _Rejected folder"),
             QStringLiteral("Unable to remove %1 subfolder").arg(path));
  }
}

}  // namespace

kmo_clear_removal KMO_ClearRejectedHost::removeListed(int dirFd, const QString& folder,
                                                      const kmo_listed_file_t& file, bool readOnlyToo) {
  return kmo_remove_listed_file(dirFd, folder, file, readOnlyToo);
}

QVector<kmo_listed_file_t> kmo_list_plain_files(int dirFd) {
  QVector<kmo_listed_file_t> files;
  // closedir closes the descriptor it was given, so a duplicate is used and dirFd stays open for
  // the caller. The two share one read position, which is why the stream is rewound: a second
  // listing would otherwise start at the end.
  const int fd = ::dup(dirFd);
  if (fd < 0) return files;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return files;
  }
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d)) {
    // Drops "." and ".." along with the hidden files.
    if (e->d_name[0] == '.') continue;
    struct stat st;
    // Looks at the entry itself and not at a link's target, so links fail the regular-file test.
    // An entry that vanished since readdir is skipped as well.
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    files.append({QFile::decodeName(e->d_name), identityOf(st), QByteArray(e->d_name)});
  }
  ::closedir(d);
  std::sort(files.begin(), files.end(),
            [](const kmo_listed_file_t& a, const kmo_listed_file_t& b) { return a.name < b.name; });
  return files;
}

kmo_clear_removal kmo_remove_listed_file(int dirFd, const QString& folder, const kmo_listed_file_t& file,
                                         bool readOnlyToo) {
  const QByteArray name = file.native.isEmpty() ? QFile::encodeName(file.name) : file.native;
  struct stat st;
  if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? kmo_clear_removal::Gone : kmo_clear_removal::Failed;
  // A file rewritten since the listing differs in size or time, and one put in its place usually
  // in inode, so it is kept.
  if (!S_ISREG(st.st_mode) || identityOf(st) != file.identity) return kmo_clear_removal::Changed;
  const QString path = folder + QLatin1Char('/') + QFile::decodeName(name);
  file_attrs_t attrs;
  // A path whose name the process's codec cannot spell back still has the
  // mode it was listed with.
  if (!getFileAttrs(attrs, path)) attrs.mode = st.st_mode;
  if (attrs.locked() && !readOnlyToo) return kmo_clear_removal::ReadOnly;
  if (readOnlyToo) {
    unlockFile(path);
    ::fchmodat(dirFd, name.constData(), S_IROTH | S_IWOTH, 0);
  }
  // With flags 0 unlinkat refuses a folder, and it would remove a link itself, not the link's
  // target.
  return ::unlinkat(dirFd, name.constData(), 0) == 0 ? kmo_clear_removal::Removed : kmo_clear_removal::Failed;
}

void runClearRejected(KMO_ClearRejectedHost& host) {
  // The temporary lives for this one statement, so the folder's descriptor is closed before the
  // function returns.
  ClearRun(host).run();
}
