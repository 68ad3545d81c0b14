/*
 * Carries out the file calls of a group transfer on POSIX functions and reports failure by false,
 * with errno telling the caller why. Callers reach them through one process-wide pointer, a plain
 * variable without a lock, which can be pointed at another instance. The faulty variant hands its
 * calls on to the base class, except that enterStep may arm it, and the next call that asks
 * failsNow then fails and uses the arming up. enterStep therefore has to come before the calls it
 * is meant to hit.
 */
#include "fileops/base/kmo_transfer_io.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "fileops/base/group_transfer.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A link as source is judged by itself, while a linked folder is followed to where the file would
// land. If either cannot be read, the answer is false.
bool sameDevice(const QByteArray& from, const QByteArray& toFolder) {
  struct stat a, b;
  return ::lstat(from.constData(), &a) == 0 && ::stat(toFolder.constData(), &b) == 0 && a.st_dev == b.st_dev;
}

bool copyContent(int in, int out) {
  static constexpr ssize_t blockSize = 1 << 20;
  QByteArray block(int(blockSize), Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::read(in, block.data(), size_t(blockSize));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!kmo_write_all(out, block.constData(), n)) return false;
  }
}

KMO_TransferIO systemTransferIO;
KMO_TransferIO* currentTransferIO = &systemTransferIO;

}  // namespace

bool kmo_write_all(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(size));
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a failure, as the loop might otherwise never end.
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

bool KMO_TransferIO::renameNoReplace(const QString& from, const QString& to) {
  const QByteArray a = native(from), b = native(to);
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return true;
  // Only these two codes lead to the fallback; others, such as EEXIST or EXDEV, go to the caller
  // unchanged.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: the framework's rename,
  // which refuses an existing target, on the same file system only (across
  // file systems it would copy and remove).
  if (!sameDevice(a, native(QFileInfo(to).absolutePath()))) {
    errno = EXDEV;
    return false;
  }
  if (QFile::rename(from, to)) return true;
  errno = EEXIST;
  return false;
}

bool KMO_TransferIO::copyFile(const QString& from, const QString& to) {
  const QByteArray target = native(to);
  const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL refuses an existing target, so the unlink after a failure can only hit a file this call
  // created.
  const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int saved = errno;
    ::close(in);
    errno = saved;
    return false;
  }
  bool ok = copyContent(in, out);
  int saved = errno;
  ok = ok && ::fsync(out) == 0;
  if (!ok) saved = errno;
  ::close(in);
  // Closing can still report a write error; it counts only if nothing failed before, so the first
  // cause is kept.
  if (::close(out) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(target.constData());
    errno = saved;
  }
  return ok;
}

bool KMO_TransferIO::removeFile(const QString& path) { return ::unlink(native(path).constData()) == 0; }

// lstat also finds a link whose target is gone, as its name is taken all the same.
bool KMO_TransferIO::exists(const QString& path) {
  struct stat st;
  return ::lstat(native(path).constData(), &st) == 0;
}

qint64 KMO_TransferIO::size(const QString& path) {
  struct stat st;
  return ::lstat(native(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

QString KMO_TransferIO::checksum(const QString& path) { return fileMD5Base64(path); }

void KMO_TransferIO::enterStep(kmo_transfer_step_t, int) {}

void KMO_TransferIO::betweenPhases() {}

KMO_TransferIO& kmo_transfer_io() { return *currentTransferIO; }

KMO_TransferIO* set_kmo_transfer_io(KMO_TransferIO* io) {
  KMO_TransferIO* previous = currentTransferIO;
  currentTransferIO = io ? io : &systemTransferIO;
  return previous;
}

// ---- the faulty calls ----

void KMO_FaultyTransferIO::enterStep(kmo_transfer_step_t step, int member) {
  // Reassigned at each announcement, so an arming that no call used up ends with the next step or
  // member.
  armed_ = fault_.active && step == fault_.step && member == fault_.member;
}

bool KMO_FaultyTransferIO::failsNow() {
  if (!armed_) return false;
  armed_ = false;
  ++failures_;
  errno = error_;
  return true;
}

bool KMO_FaultyTransferIO::renameNoReplace(const QString& from, const QString& to) {
  return !failsNow() && KMO_TransferIO::renameNoReplace(from, to);
}

bool KMO_FaultyTransferIO::copyFile(const QString& from, const QString& to) {
  if (failsNow() || !KMO_TransferIO::copyFile(from, to)) return false;
  if (!corrupt_) return true;
  QFile copy(to);
  if (copy.open(QIODevice::ReadWrite) && copy.size() > 0) {
    char first = 0;
    copy.getChar(&first);
    copy.seek(0);
    // XOR with a nonzero value always changes the byte: 0x00 becomes 0x5a. An empty copy stays as
    // it is.
    copy.putChar(char(first ^ 0x5a));
  }
  return true;
}

bool KMO_FaultyTransferIO::removeFile(const QString& path) { return !failsNow() && KMO_TransferIO::removeFile(path); }

// A failing verification sees a checksum no file has.
QString KMO_FaultyTransferIO::checksum(const QString& path) {
  return failsNow() ? QStringLiteral("damaged") : KMO_TransferIO::checksum(path);
}

// Does not ask failsNow, so reading a size leaves the arming for a later call.
qint64 KMO_FaultyTransferIO::size(const QString& path) { return KMO_TransferIO::size(path); }
