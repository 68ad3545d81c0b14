#pragma once
// The file calls that writes of metadata files go through: open, write,
// room, length, position, sync, close, rename, status, mode, times and
// removal. The process uses the
// system's calls; tests and the probe put an instance of their own in place
// to make any one step fail, so "disk full" and "not writable" never depend
// on permission bits (which do not stop the administrator).
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>

#include <QByteArray>

#include <memory>

class KMO_FileIO {
 public:
  virtual ~KMO_FileIO() = default;
  // Each answers as the system call of its name does: -1 (or a count below
  // the one asked for) with errno set on failure.
  virtual int open(const QByteArray& path, int flags, mode_t mode);
  virtual ssize_t write(int fd, const char* data, size_t size);
  // Makes sure the first `length` bytes of the file have room on the disk
  // (posix_fallocate), so that writing them cannot run out of space; the
  // bytes already there are not changed.
  virtual int allocate(int fd, off_t length);
  virtual int truncate(int fd, off_t length);
  // Moves the file position to `offset` from the start; the new position.
  virtual off_t seek(int fd, off_t offset);
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const QByteArray& from, const QByteArray& to);
  virtual int stat(const QByteArray& path, struct stat* st);
  virtual int chmod(int fd, mode_t mode);
  virtual int chown(int fd, uid_t owner, gid_t group);
  // 0 when the calling process may write to the path.
  virtual int access(const QByteArray& path, int how);
  virtual int setTimes(const QByteArray& path, const struct timeval times[2]);
  virtual int unlink(const QByteArray& path);
};

// The instance in use; the system's calls unless replaced.
KMO_FileIO& kmo_file_io();
// Puts `io` in place (null restores the system's calls) and answers the one
// that was in place before. The instance stays owned by the caller.
KMO_FileIO* set_kmo_file_io(KMO_FileIO* io);

// The system's calls with one step made to fail: the step's calls answer -1
// with the given errno. A write failure may first let some bytes through,
// as a disk that fills up does.
class KMO_FaultyFileIO : public KMO_FileIO {
 public:
  enum step_t { None, Open, Write, Sync, Close, Rename, Stat, Chmod, Access, SetTimes, Unlink, Allocate, Truncate };

  // At most `maxFailures` calls fail (negative: every call of the step).
  KMO_FaultyFileIO(step_t failing, int error, qint64 bytesBeforeFailure = 0, int maxFailures = -1)
      : failing_(failing), error_(error), budget_(bytesBeforeFailure), maxFailures_(maxFailures) {}

  int open(const QByteArray& path, int flags, mode_t mode) override;
  ssize_t write(int fd, const char* data, size_t size) override;
  int allocate(int fd, off_t length) override;
  int truncate(int fd, off_t length) override;
  int sync(int fd) override;
  int close(int fd) override;
  int rename(const QByteArray& from, const QByteArray& to) override;
  int stat(const QByteArray& path, struct stat* st) override;
  int chmod(int fd, mode_t mode) override;
  int access(const QByteArray& path, int how) override;
  int setTimes(const QByteArray& path, const struct timeval times[2]) override;
  int unlink(const QByteArray& path) override;

  // How many calls of the failing step failed.
  int failures() const { return failures_; }

 private:
  bool fails(step_t step);

  step_t failing_;
  int error_;
  qint64 budget_;
  int maxFailures_;
  int failures_ = 0;
};

// Replaces the file calls for the life of the object.
class KMO_ScopedFileIO {
 public:
  explicit KMO_ScopedFileIO(KMO_FileIO* io) : previous_(set_kmo_file_io(io)) {}
  ~KMO_ScopedFileIO() { set_kmo_file_io(previous_); }
  KMO_ScopedFileIO(const KMO_ScopedFileIO&) = delete;
  KMO_ScopedFileIO& operator=(const KMO_ScopedFileIO&) = delete;

 private:
  KMO_FileIO* previous_;
};
