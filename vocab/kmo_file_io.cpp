/*
 * Carries out file operations through one process-wide object that can be swapped while the
 * program runs. KMO_FileIO hands each call to the system, while KMO_FaultyFileIO makes a chosen
 * step fail and passes the rest on to it. Both keep the system's convention of -1 with the reason
 * in errno, so callers handle real and staged failures alike.
 */
#include "vocab/kmo_file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

KMO_FileIO systemIO;
std::atomic<KMO_FileIO*> current{&systemIO};

}  // namespace

int KMO_FileIO::open(const QByteArray& path, int flags, mode_t mode) {
  // O_CLOEXEC is added to whatever the caller asks for, so a program started by exec does not
  // inherit the descriptor.
  return ::open(path.constData(), flags | O_CLOEXEC, mode);
}

ssize_t KMO_FileIO::write(int fd, const char* data, size_t size) { return ::write(fd, data, size); }

int KMO_FileIO::allocate(int fd, off_t length) {
  // posix_fallocate answers the error instead of setting errno.
  const int error = ::posix_fallocate(fd, 0, length);
  if (error == 0) return 0;
  // A full disk, for example, comes back as ENOSPC and leaves here as -1 with errno set to ENOSPC.
  errno = error;
  return -1;
}

int KMO_FileIO::truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

off_t KMO_FileIO::seek(int fd, off_t offset) { return ::lseek(fd, offset, SEEK_SET); }

int KMO_FileIO::sync(int fd) { return ::fsync(fd); }

int KMO_FileIO::close(int fd) { return ::close(fd); }

int KMO_FileIO::rename(const QByteArray& from, const QByteArray& to) {
  return ::rename(from.constData(), to.constData());
}

int KMO_FileIO::stat(const QByteArray& path, struct stat* st) { return ::stat(path.constData(), st); }

int KMO_FileIO::chmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int KMO_FileIO::chown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int KMO_FileIO::access(const QByteArray& path, int how) { return ::access(path.constData(), how); }

int KMO_FileIO::setTimes(const QByteArray& path, const struct timeval times[2]) {
  return ::utimes(path.constData(), times);
}

int KMO_FileIO::unlink(const QByteArray& path) { return ::unlink(path.constData()); }

KMO_FileIO& kmo_file_io() { return *current.load(); }

// Only the pointer is stored: the object must outlive its use here, and the caller keeps
// ownership. Null brings back the system object, and the answer is the previous one, for restoring
// later.
KMO_FileIO* set_kmo_file_io(KMO_FileIO* io) { return current.exchange(io ? io : &systemIO); }

bool KMO_FaultyFileIO::fails(step_t step) {
  // A negative maxFailures_ sets no limit. With 2, the first two calls of the chosen step fail and
  // the third goes through.
  if (step != failing_ || (maxFailures_ >= 0 && failures_ >= maxFailures_)) return false;
  ++failures_;
  errno = error_;
  return true;
}

int KMO_FaultyFileIO::open(const QByteArray& path, int flags, mode_t mode) {
  return fails(Open) ? -1 : KMO_FileIO::open(path, flags, mode);
}

ssize_t KMO_FaultyFileIO::write(int fd, const char* data, size_t size) {
  if (failing_ == Write && budget_ > 0) {
    // Bytes that still fit go through; the call after them fails.
    const size_t part = std::min<size_t>(size, static_cast<size_t>(budget_));
    const ssize_t n = KMO_FileIO::write(fd, data, part);
    // With a budget of 10, a write of 8 passes and leaves 2, the next write of 8 stores only 2,
    // and the one after reaches fails().
    if (n > 0) budget_ -= n;
    return n;
  }
  return fails(Write) ? -1 : KMO_FileIO::write(fd, data, size);
}

int KMO_FaultyFileIO::allocate(int fd, off_t length) {
  return fails(Allocate) ? -1 : KMO_FileIO::allocate(fd, length);
}

int KMO_FaultyFileIO::truncate(int fd, off_t length) {
  return fails(Truncate) ? -1 : KMO_FileIO::truncate(fd, length);
}

int KMO_FaultyFileIO::sync(int fd) { return fails(Sync) ? -1 : KMO_FileIO::sync(fd); }

int KMO_FaultyFileIO::close(int fd) {
  // The descriptor is released even when the close is made to fail, as the
  // system does.
  const int r = KMO_FileIO::close(fd);
  return fails(Close) ? -1 : r;
}

int KMO_FaultyFileIO::rename(const QByteArray& from, const QByteArray& to) {
  // A staged failure skips the real rename, so both paths stay as they were.
  return fails(Rename) ? -1 : KMO_FileIO::rename(from, to);
}

int KMO_FaultyFileIO::stat(const QByteArray& path, struct stat* st) {
  return fails(Stat) ? -1 : KMO_FileIO::stat(path, st);
}

int KMO_FaultyFileIO::chmod(int fd, mode_t mode) { return fails(Chmod) ? -1 : KMO_FileIO::chmod(fd, mode); }

int KMO_FaultyFileIO::access(const QByteArray& path, int how) {
  return fails(Access) ? -1 : KMO_FileIO::access(path, how);
}

int KMO_FaultyFileIO::setTimes(const QByteArray& path, const struct timeval times[2]) {
  return fails(SetTimes) ? -1 : KMO_FileIO::setTimes(path, times);
}

int KMO_FaultyFileIO::unlink(const QByteArray& path) { return fails(Unlink) ? -1 : KMO_FileIO::unlink(path); }
