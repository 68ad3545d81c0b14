/*
 * Waits with poll on the mount table and on an eventfd that interrupt writes to from another
 * thread. The content last read is kept, so a change is also noticed on files that send no signal,
 * or when it fell between two waits.
 */
#include "folders/base/mount_table_watch.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

KMO_MountTableWatch::KMO_MountTableWatch(const QString& table) {
  fd_ = ::open(QFile::encodeName(table).constData(), O_RDONLY | O_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  last_ = readAll();
}

KMO_MountTableWatch::~KMO_MountTableWatch() {
  if (fd_ >= 0) ::close(fd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void KMO_MountTableWatch::interrupt() {
  if (wakeFd_ < 0) return;
  const uint64_t one = 1;
  if (::write(wakeFd_, &one, sizeof one) < 0) return;
}

QByteArray KMO_MountTableWatch::readAll() const {
  QByteArray all;
  if (fd_ < 0) return all;
  char buf[4096];
  off_t at = 0;
  for (;;) {
    // Reads from offset 0 on each pass without moving the descriptor's position, so one open file
    // serves all reads.
    const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
    if (n <= 0) break;
    all.append(buf, int(n));
    at += n;
  }
  return all;
}

bool KMO_MountTableWatch::wait(int timeoutMs) {
  // A table that cannot be opened is only waited on for a stop.
  pollfd p[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLPRI, 0}};
  const int n = ::poll(p, fd_ >= 0 ? 2 : 1, timeoutMs);
  if (n > 0 && (p[0].revents & POLLIN)) {
    // Draining resets the counter; otherwise each later wait would end at once. An interrupt sent
    // before the wait still ends it. last_ stays untouched, so a change arriving together with the
    // stop is found by the next wait.
    uint64_t count;
    const ssize_t drained = ::read(wakeFd_, &count, sizeof count);
    (void)drained;
    return false;
  }
  if (fd_ < 0) return false;
  const bool signalled = n > 0 && (p[1].revents & (POLLPRI | POLLERR));
  const QByteArray now = readAll();
  const bool changed = now != last_;
  last_ = now;
  return signalled || changed;
}
