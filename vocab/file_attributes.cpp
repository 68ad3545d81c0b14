#include "vocab/file_attributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <atomic>

namespace {

// The inode flags of a regular file, through a descriptor that never
// follows a link and never blocks on a device or pipe.
int openForFlags(const QByteArray& nativePath) {
  return ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
}

// The immutable attribute of the Linux file systems that have one; the ioctl
// fails with ENOTTY (or EINVAL) on those that have none.
bool readLinuxFlags(const QByteArray& nativePath, int& flags) {
  const int fd = openForFlags(nativePath);
  if (fd < 0) return false;
  int attr = 0;
  const bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attr) == 0;
  ::close(fd);
  if (!ok) return false;
  flags = (attr & FS_IMMUTABLE_FL) ? kmo_flag_user_immutable : 0;
  return true;
}

// Sets or clears the immutable attribute, leaving the file's other inode
// flags as they are.
bool writeLinuxFlags(const QByteArray& nativePath, int flags) {
  const int fd = openForFlags(nativePath);
  if (fd < 0) return false;
  int attr = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attr) == 0;
  if (ok) {
    const int wanted = (flags & kmo_flag_user_immutable) ? (attr | FS_IMMUTABLE_FL) : (attr & ~FS_IMMUTABLE_FL);
    ok = wanted == attr || ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0;
  }
  ::close(fd);
  return ok;
}

std::atomic<file_flags_reader_t> flagsReader{readLinuxFlags};
std::atomic<file_flags_writer_t> flagsWriter{writeLinuxFlags};

// The status of the path itself; false for a missing path.
bool statNoFollow(const QByteArray& native, struct stat& st) {
  return !native.isEmpty() && ::lstat(native.constData(), &st) == 0;
}

// Mode and flags are changed only on regular files: a link is never
// followed, and a device or pipe is no image file.
bool isRegular(const QByteArray& native) {
  struct stat st;
  return statNoFollow(native, st) && S_ISREG(st.st_mode);
}

}  // namespace

file_flags_reader_t set_file_flags_reader(file_flags_reader_t reader) {
  return flagsReader.exchange(reader ? reader : readLinuxFlags);
}

file_flags_writer_t set_file_flags_writer(file_flags_writer_t writer) {
  return flagsWriter.exchange(writer ? writer : writeLinuxFlags);
}

bool getFileAttrs(file_attrs_t& attrs, const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (!statNoFollow(native, st)) return false;
  int fileFlags = 0;
  if (S_ISREG(st.st_mode) && !flagsReader.load()(native, fileFlags)) fileFlags = 0;
  attrs.mode = static_cast<quint32>(st.st_mode);
  attrs.flags = static_cast<quint32>(fileFlags);
  return true;
}

bool unlockFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (!isRegular(native)) return false;
  const bool flagsCleared = flagsWriter.load()(native, 0);
  const bool modeSet = ::chmod(native.constData(), 0666) == 0;
  return flagsCleared && modeSet;
}

bool restoreFileAttrs(const file_attrs_t& attrs, const QString& path) {
  if (attrs.mode == 0 && attrs.flags == 0) return true;
  const QByteArray native = QFile::encodeName(path);
  if (!isRegular(native)) return false;
  bool ok = true;
  if (attrs.mode != 0) ok = ::chmod(native.constData(), attrs.mode & 07777) == 0;
  // Only the user flags are put back; the system flags of the high half are
  // never set.
  if (attrs.flags != 0) ok = flagsWriter.load()(native, static_cast<int>(attrs.flags & 0xffff)) && ok;
  return ok;
}

void read_file_mode_flags(int& mode, int& flags, const QString& path) {
  if (path.isEmpty()) return;
  file_attrs_t attrs;
  if (!getFileAttrs(attrs, path)) return;
  mode = static_cast<int>(attrs.mode);
  flags = static_cast<int>(attrs.flags);
}
