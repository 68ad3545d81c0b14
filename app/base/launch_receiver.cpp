/*
 * Serves the launch socket from a thread of its own and passes received paths to the receiver's
 * thread. serve() prepares the stop pipe and the socket before it starts run(), which gathers each
 * connection's bytes until decode() finds a whole message and answer() replies. The paths then
 * travel as a queued call to announce(), so openRequested is not emitted from the serving thread.
 * The destructor stops and joins that thread before it closes what the thread uses.
 */
#include "app/base/launch_receiver.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A launch's connection while its message comes in.
struct launch_connection_t {
  int fd;
  qint64 deadline;  // dropped unanswered after this (ms since the epoch)
  QByteArray bytes;
};

// The connections do not block, so a full send buffer is waited on for up to a second at a time.
// Any other failure ends quietly: the launch may have gone already, and MSG_NOSIGNAL keeps that
// from ending this program.
void sendAll(int fd, const QByteArray& bytes) {
  qint64 written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
    if (n > 0) {
      written += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) > 0) continue;
    }
    return;
  }
}

}  // namespace

KMO_LaunchReceiver::KMO_LaunchReceiver(QObject* parent)
    : QObject(parent), answerWaitMs_(launch_handover::kAnswerWaitMs) {}

KMO_LaunchReceiver::~KMO_LaunchReceiver() {
  if (thread_.joinable()) {
    const char end = 1;
    // The byte wakes poll() in run(). Joining comes next because the thread still uses the pipe
    // and the socket until it returns.
    while (::write(stop_[1], &end, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  for (int& fd : stop_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // Without a successful serve() the claim is empty and this does nothing.
  launch_handover::releaseSocket(socket_);
}

bool KMO_LaunchReceiver::listen(const QString& socket) {
  const launch_handover::claimed_socket_t claimed = launch_handover::claimSocket(socket);
  if (claimed.heldElsewhere) qDebug() << "Launch socket held by another running program:" << socket;
  return serve(claimed);
}

bool KMO_LaunchReceiver::serve(const launch_handover::claimed_socket_t& socket) {
  // One receiver serves one socket for its whole life; a second call is refused.
  if (socket.fd < 0 || listening()) return false;
  if (::pipe2(stop_, O_CLOEXEC) != 0) {
    qDebug() << "Launch socket not served:" << socket.path << "no pipe";
    return false;
  }
  socket_ = socket;
  // run() accepts until no connection is left, and on a blocking socket that last accept would
  // hang the thread, deaf to the stop pipe.
  const int flags = ::fcntl(socket_.fd, F_GETFL);
  ::fcntl(socket_.fd, F_SETFL, flags | O_NONBLOCK);
  // Started last, since the thread reads `socket_`, `stop_` and `answerWaitMs_` without a lock.
  thread_ = std::thread([this] { run(); });
  return true;
}

void KMO_LaunchReceiver::run() {
  std::vector<launch_connection_t> connections;
  for (;;) {
    // Slot 0 is the stop pipe, slot 1 the listening socket, and connection i sits in slot i + 2.
    std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {socket_.fd, POLLIN, 0}};
    qint64 next = -1;
    for (const launch_connection_t& c : connections) {
      watched.push_back({c.fd, POLLIN, 0});
      next = next < 0 ? c.deadline : std::min(next, c.deadline);
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Sleeps until the nearest deadline, or without limit when no launch is connected.
    const int timeout = next < 0 ? -1 : int(std::max<qint64>(0, next - now));
    if (::poll(watched.data(), nfds_t(watched.size()), timeout) < 0 && errno != EINTR) break;
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      for (;;) {
        const int fd = ::accept4(socket_.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        // A launch that connects and sends nothing is not waited for.
        connections.push_back({fd, QDateTime::currentMSecsSinceEpoch() + answerWaitMs_, QByteArray()});
      }
    }
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    std::vector<launch_connection_t> open;
    for (size_t i = 0; i < connections.size(); ++i) {
      launch_connection_t& c = connections[i];
      // Connections accepted in this round have no slot yet, so they count as having no events and
      // are read in the next one.
      const short events = i + 2 < watched.size() && watched[i + 2].fd == c.fd ? watched[i + 2].revents : 0;
      bool done = false;
      if (events) {
        char buffer[4096];
        // One read per round is enough: poll() reports the connection again while bytes remain,
        // and the others get their turn.
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
          c.bytes.append(buffer, int(n));
          QStringList paths;
          qint64 sentMs = 0;
          bool bad = false;
          if (launch_handover::decode(c.bytes, &paths, &sentMs, &bad)) {
            answer(c.fd, paths, sentMs);
            done = true;
          } else {
            done = bad;
          }
        } else {
          // 0 means the launch closed its end, which is also how a mere probe by claimSocket()
          // finishes.
          done = n == 0 || (errno != EINTR && errno != EAGAIN);
        }
      }
      if (!done && after >= c.deadline) done = true;
      if (done)
        ::close(c.fd);
      else
        open.push_back(c);
    }
    connections.swap(open);
  }
  // Launches still connected when the thread ends see the connection close and get no answer.
  for (const launch_connection_t& c : connections) ::close(c.fd);
}

void KMO_LaunchReceiver::answer(int fd, const QStringList& paths, qint64 sentMs) {
  // A request near the end of its launch's wait is late too: the answer
  // must reach the launch before it gives up.
  if (QDateTime::currentMSecsSinceEpoch() - sentMs > answerWaitMs_ - answerWaitMs_ / 10) {
    // Its launch has stopped waiting and started a program of its own.
    qDebug() << "Launch hand-over dropped: its launch stopped waiting" << paths;
    return;
  }
  if (!accepting_) {
    qDebug() << "Launch hand-over refused while closing" << paths;
    sendAll(fd, launch_handover::answerBusy());
    return;
  }
  qDebug() << "Launch hand-over:" << paths;
  // The answer goes out before the paths are queued, so the launch does not wait for the interface
  // thread.
  sendAll(fd, launch_handover::answerTaken());
  QStringList absolute;
  for (const QString& path : paths)
    if (QDir::isAbsolutePath(path)) absolute << path;
  if (absolute.isEmpty()) return;
  // The lambda keeps its own copy of the list, as `paths` belongs to the serving thread's loop.
  // With the receiver as context, a call still waiting when it is destroyed is discarded.
  QMetaObject::invokeMethod(
      this, [this, absolute] { announce(absolute); }, Qt::QueuedConnection);
}

void KMO_LaunchReceiver::announce(const QStringList& paths) {
  for (const QString& path : paths) emit openRequested(path);
}
