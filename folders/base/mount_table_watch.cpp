#include "folders/base/mount_table_watch.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

KMO_MountTableWatch::KMO_MountTableWatch(const QString& table) {
  fd_ = ::open(QFile::encodeName(table).constData(), O_RDONLY | O_CLOEXEC);
  last_ = readAll();
}

KMO_MountTableWatch::~KMO_MountTableWatch() {
  if (fd_ >= 0) ::close(fd_);
}

QByteArray KMO_MountTableWatch::readAll() const {
  QByteArray all;
  if (fd_ < 0) return all;
  char buf[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
    if (n <= 0) break;
    all.append(buf, int(n));
    at += n;
  }
  return all;
}

bool KMO_MountTableWatch::wait(int timeoutMs) {
  if (fd_ < 0) {
    QThread::msleep(timeoutMs);
    return false;
  }
  pollfd p{fd_, POLLPRI, 0};
  const int n = ::poll(&p, 1, timeoutMs);
  const bool signalled = n > 0 && (p.revents & (POLLPRI | POLLERR));
  const QByteArray now = readAll();
  const bool changed = now != last_;
  last_ = now;
  return signalled || changed;
}
