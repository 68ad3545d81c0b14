#include "vocab/safe_file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include "vocab/kmo_file_io.h"

namespace {

using stage_t = safe_write_result_t::stage_t;

// The file a path names: the final target of a symbolic link (which may not
// exist yet), else the path itself.
QString finalTarget(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

safe_write_result_t failed(stage_t stage, int error, qint64 written = 0) {
  safe_write_result_t r;
  r.stage = stage;
  r.error = error;
  r.written = written;
  return r;
}

// Writes all bytes; a call that writes nothing counts as a full disk.
bool writeAll(KMO_FileIO& io, int fd, const QByteArray& data, qint64& written, int& error) {
  written = 0;
  while (written < data.size()) {
    const ssize_t n = io.write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n == 0 ? ENOSPC : errno;
      return false;
    }
    written += n;
  }
  return true;
}

// Writes, syncs, sets the mode (when `mode` is not 0) and closes fd; on
// failure the descriptor is closed too.
safe_write_result_t fillAndClose(KMO_FileIO& io, int fd, const QByteArray& data, mode_t mode) {
  qint64 written = 0;
  int error = 0;
  stage_t stage = stage_t::Written;
  if (!writeAll(io, fd, data, written, error))
    stage = stage_t::Write;
  else if (io.sync(fd) != 0)
    stage = stage_t::Sync;
  else if (mode && io.chmod(fd, mode) != 0)
    stage = stage_t::Mode;
  if (stage != stage_t::Written && !error) error = errno;
  if (stage != stage_t::Written) {
    io.close(fd);
    return failed(stage, error, written);
  }
  if (io.close(fd) != 0) return failed(stage_t::Close, errno, written);
  safe_write_result_t r;
  r.written = written;
  return r;
}

// A new file beside target, named so that listings hide it; -1 (errno set)
// when the folder takes none.
int openTemporary(KMO_FileIO& io, const QString& target, mode_t mode, QByteArray& tempPath) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString name = QStringLiteral("%1/.%2.%3.tmp")
                             .arg(info.path(), info.fileName())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    tempPath = QFile::encodeName(name);
    const int fd = io.open(tempPath, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The answers of a folder that refuses a new file while a file in it may
// still be written: no write permission on the folder, a read-only mount,
// or a temporary name longer than the folder takes. A full disk, a used-up
// quota or a lack of descriptors is none of these.
bool folderRefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// Writes data at the start of the open file and cuts the file to its
// length; false (errno in `error`) when that failed.
bool overwriteFromStart(KMO_FileIO& io, int fd, const QByteArray& data, qint64& written, int& error) {
  if (io.seek(fd, 0) != 0) {
    error = errno;
    return false;
  }
  if (!writeAll(io, fd, data, written, error)) return false;
  if (io.truncate(fd, data.size()) != 0) {
    error = errno;
    return false;
  }
  return true;
}

// The road of a folder that takes no new file: the file itself is
// rewritten. Room for the whole new content is made first, so that a full
// disk refuses the write before any old byte is touched; should the new
// bytes still not go in, the old ones are written back.
safe_write_result_t rewriteInPlace(KMO_FileIO& io, const QByteArray& native, const QByteArray& data) {
  QByteArray old;
  {
    QFile reader(QFile::decodeName(native));
    if (!reader.open(QIODevice::ReadOnly)) return failed(stage_t::Open, EACCES);
    old = reader.readAll();
  }
  const int fd = io.open(native, O_RDWR, 0);
  if (fd < 0) return failed(stage_t::Open, errno);
  if (data.size() > old.size() && io.allocate(fd, data.size()) != 0) {
    const int error = errno;
    // Room that was found before the disk ran out is given back.
    io.truncate(fd, old.size());
    io.close(fd);
    safe_write_result_t r = failed(stage_t::Write, error);
    r.inPlace = true;
    return r;
  }
  qint64 written = 0;
  int error = 0;
  if (!overwriteFromStart(io, fd, data, written, error)) {
    qint64 restored = 0;
    int ignored = 0;
    // Should the old bytes not go back either, the room made for the new
    // ones is still given back: the file keeps at least its old length.
    if (!overwriteFromStart(io, fd, old, restored, ignored)) io.truncate(fd, old.size());
    io.sync(fd);
    io.close(fd);
    safe_write_result_t r = failed(stage_t::Write, error, written);
    r.inPlace = true;
    return r;
  }
  safe_write_result_t r = fillAndClose(io, fd, QByteArray(), 0);
  r.written = written;
  r.inPlace = true;
  return r;
}

}  // namespace

bool kmo_disk_full_error(int error) { return error == ENOSPC || error == EDQUOT; }

safe_write_result_t kmo_safe_write_file(const QString& path, const QByteArray& data, mode_t newMode) {
  KMO_FileIO& io = kmo_file_io();
  const QString target = finalTarget(path);
  const QByteArray native = QFile::encodeName(target);

  struct stat st;
  const bool exists = io.stat(native, &st) == 0;
  mode_t keepMode = 0;
  if (exists) {
    keepMode = st.st_mode & 07777;
    if (!S_ISREG(st.st_mode)) return failed(stage_t::NotWritable, EISDIR);
    // A file the user made read-only stays so, whoever runs the program.
    if ((keepMode & 0222) == 0) return failed(stage_t::NotWritable, EACCES);
    if (io.access(native, W_OK) != 0) return failed(stage_t::NotWritable, errno);
  }

  QByteArray tempPath;
  const int fd = openTemporary(io, target, exists ? mode_t(0600) : newMode, tempPath);
  if (fd < 0) {
    const int error = errno;
    // Nothing was touched: a full disk or any other refusal leaves the old
    // file as it is. Only an existing file in a folder that takes no new
    // one is rewritten where it stands.
    if (!exists || !folderRefusesNewFiles(error)) return failed(stage_t::Open, error);
    return rewriteInPlace(io, native, data);
  }
  // The replacement keeps the old file's owner and group where the process
  // may give them (the administrator always, a member of the group its
  // group); a refusal leaves them as this process's.
  if (exists) io.chown(fd, st.st_uid, st.st_gid);
  safe_write_result_t r = fillAndClose(io, fd, data, keepMode);
  if (r.ok() && io.rename(tempPath, native) != 0) r = failed(stage_t::Rename, errno, r.written);
  if (!r.ok()) {
    const int error = r.error;
    io.unlink(tempPath);
    errno = error;
  }
  return r;
}
