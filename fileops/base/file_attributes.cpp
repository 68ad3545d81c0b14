#include "fileops/base/file_attributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <atomic>

namespace {

// The immutable attribute of the Linux file systems that have one; the ioctl
// fails with ENOTTY (or EINVAL) on those that have none.
bool readLinuxFlags(const QByteArray& nativePath, int& flags) {
  const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int attr = 0;
  const bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attr) == 0;
  ::close(fd);
  if (!ok) return false;
  flags = (attr & FS_IMMUTABLE_FL) ? kmo_flag_user_immutable : 0;
  return true;
}

std::atomic<file_flags_reader_t> flagsReader{readLinuxFlags};

}  // namespace

file_flags_reader_t set_file_flags_reader(file_flags_reader_t reader) {
  return flagsReader.exchange(reader ? reader : readLinuxFlags);
}

void read_file_mode_flags(int& mode, int& flags, const QString& path) {
  if (path.isEmpty()) return;
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (::stat(native.constData(), &st) != 0) return;
  mode = static_cast<int>(st.st_mode);
  int fileFlags = 0;
  // Only regular files are opened: opening a device or a pipe may block or
  // have effects of its own.
  if (S_ISREG(st.st_mode) && !flagsReader.load()(native, fileFlags)) fileFlags = 0;
  flags = fileFlags;
}
