/*
 * Carries the paths of one launch to the program already running on the same display. Both sides
 * meet at the name socketPath() builds; an empty name makes claiming and sending give up at once.
 * claimSocket() and releaseSocket() touch the socket file only under the lock beside it, while
 * handOver() takes no lock and just connects, sends one encoded message and waits for one answer
 * line. encode() and decode() share one byte layout and have to change together.
 */
#include "app/base/launch_handover.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace launch_handover {

namespace {

const char kMarker[] = "KELMORA-OPEN-1";
const char kAnswerTaken[] = "OK\n";
const char kAnswerBusy[] = "BUSY\n";

// A local socket path must fit sockaddr_un's field with its ending zero.
constexpr int kSocketPathLimit = int(sizeof(sockaddr_un::sun_path)) - 1;

// Closes the descriptor when the hand-over ends, whichever way.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is ruled out because two owners would close the same number twice, the second time
  // perhaps hitting a descriptor opened since.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor to the caller, who closes it from then on; the destructor then finds -1
  // and does nothing.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

qint64 remainingMs(qint64 deadline) { return std::max<qint64>(0, deadline - QDateTime::currentMSecsSinceEpoch()); }

// Waits for `events` on `fd` until `deadline`; false on time-out or error.
bool waitFor(int fd, short events, qint64 deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // The time left is worked out again on each round, so a signal that interrupts the wait does
    // not lengthen it. Once the deadline has passed the timeout is 0 and poll only looks.
    const int n = ::poll(&p, 1, int(remainingMs(deadline)));
    // A hang-up or an error counts as ready too: the caller's next send or recv then reports what
    // happened instead of waiting for the deadline.
    if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

// The structure starts zeroed and at most kSocketPathLimit bytes are copied, so the name keeps its
// ending zero. A longer name would be cut to another path, which is why socketPath() refuses such
// names beforehand.
sockaddr_un socketAddress(const QString& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = socket.toLocal8Bit();
  std::memcpy(address.sun_path, name.constData(), size_t(std::min<int>(name.size(), kSocketPathLimit)));
  return address;
}

// Holds the lock file beside the socket while it lives: the launches of
// one desktop look at and bind the socket one at a time.
class SocketLock {
 public:
  // Tries the lock every 10 ms until `waitMs` has passed. A file that cannot be opened or a lock
  // not gained in time leaves held() false, so callers check it before they touch the socket.
  SocketLock(const QString& socket, int waitMs)
      : fd_(::open((socket + QStringLiteral(".lock")).toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                   0600)) {
    if (fd_.get() < 0) return;
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + waitMs;
    // A launch holds the lock for a few system calls only; one stopped
    // while holding it is not waited for beyond the launch's wait.
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || remainingMs(deadline) == 0) return;
      ::usleep(10000);
    }
    held_ = true;
  }
  // The lock file itself stays on disk. Removing it would let one launch lock the old file and
  // another a new one of the same name, both believing they are alone.
  ~SocketLock() {
    if (held_) ::flock(fd_.get(), LOCK_UN);
  }
  bool held() const { return held_; }

 private:
  Descriptor fd_;
  bool held_ = false;
};

// Whether a program listens on the socket now.
bool answersThere(const QString& socket) {
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return false;
  const sockaddr_un address = socketAddress(socket);
  // The probe connection is closed again without a byte sent; the receiver sees an ended
  // connection and drops it.
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return true;
  // A full queue of waiting connections is a program that listens too.
  return errno == EAGAIN || errno == EINPROGRESS;
}

// The display a program of this launch would show on, as a file-name part.
QString displayKey(const QProcessEnvironment& env) {
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
  const QString wayland = env.value(QStringLiteral("WAYLAND_DISPLAY"));
  // WAYLAND_DISPLAY may hold a full path, so only its last part goes into the name.
  if (!wayland.isEmpty()) return QStringLiteral("wayland-") + QFileInfo(wayland).fileName().replace(unsafe, "_");
  const QString x11 = env.value(QStringLiteral("DISPLAY"));
  // "host:display.screen": every screen of one display is one desktop, and
  // "unix:0" is the local ":0".
  static const QRegularExpression form(QStringLiteral("^(.*):(\\d+)(?:\\.\\d+)?$"));
  const QRegularExpressionMatch m = form.match(x11);
  if (!m.hasMatch()) return {};
  QString host = m.captured(1);
  if (host == QLatin1String("unix")) host.clear();
  // "unix:0.1" and ":0" both give "x11--0", and "localhost:10.0" gives "x11-localhost-10".
  // Characters outside the plain set become "_", so a "/" in the host cannot point into another
  // folder.
  return QStringLiteral("x11-%1-%2").arg(host, m.captured(2)).replace(unsafe, "_");
}

}  // namespace

bool isOption(const QString& arg) {
  return arg.compare(QLatin1String("-newinstance"), Qt::CaseInsensitive) == 0 ||
         arg.compare(QLatin1String("-enableraw"), Qt::CaseInsensitive) == 0;
}

path_kind classify(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir() && info.exists() && info.isReadable()) return path_kind::folder;
  if (info.isFile() && info.isReadable()) return path_kind::file;
  return path_kind::unreadable;
}

QStringList launchPaths(int argc, char** argv) {
  QStringList paths;
  for (int i = 1; i < argc && argv; ++i) {
    const QString arg = QString::fromUtf8(argv[i]);
    if (isOption(arg) || arg.isEmpty()) continue;
    // Made absolute here because the running program has a working folder of its own, and its
    // receiver passes on absolute paths only.
    paths << QFileInfo(QDir::fromNativeSeparators(arg)).absoluteFilePath();
  }
  return paths;
}

claimed_socket_t claimSocket(const QString& socket, int waitMs) {
  claimed_socket_t claimed;
  claimed.path = socket;
  if (socket.isEmpty()) return claimed;
  // Held until the function returns, past listen(). A socket that is bound but not yet listening
  // refuses connections, so without the lock another launch would take it for an abandoned one and
  // unlink it.
  const SocketLock lock(socket, waitMs);
  if (!lock.held()) return claimed;
  if (answersThere(socket)) {
    claimed.heldElsewhere = true;
    return claimed;
  }
  // Nobody answers: no socket yet, or one left by a program that ended.
  const QByteArray name = socket.toLocal8Bit();
  ::unlink(name.constData());
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return claimed;
  const sockaddr_un address = socketAddress(socket);
  // The file is looked up by its path, since the descriptor's own inode is not that of the file in
  // the folder. releaseSocket() compares these two numbers later.
  struct stat bound {};
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(fd.get(), SOMAXCONN) != 0 || ::stat(name.constData(), &bound) != 0)
    return claimed;
  claimed.device = quint64(bound.st_dev);
  claimed.inode = quint64(bound.st_ino);
  // Only here does `fd` leave -1; on the failures above, the descriptor is closed on return and
  // the claim stays empty.
  claimed.fd = fd.release();
  return claimed;
}

// Does nothing for a claim that holds no socket, so a second call is harmless.
void releaseSocket(claimed_socket_t& socket) {
  if (socket.fd < 0) return;
  {
    const SocketLock lock(socket.path, kAnswerWaitMs);
    const QByteArray name = socket.path.toLocal8Bit();
    struct stat now {};
    // Without the lock the file is left where it is; the next claimSocket() finds nobody answering
    // and replaces it.
    if (lock.held() && ::stat(name.constData(), &now) == 0 && quint64(now.st_dev) == socket.device &&
        quint64(now.st_ino) == socket.inode)
      ::unlink(name.constData());
    ::close(socket.fd);
  }
  socket.fd = -1;
}

QString socketPath(const QProcessEnvironment& env) {
  const QString display = displayKey(env);
  if (display.isEmpty()) return {};
  QString folder = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) return {};
  const QString path = QDir(folder).filePath(QStringLiteral("kelmora-") + display);
  // Measured in bytes of the local encoding, not in characters, because the socket address holds
  // bytes.
  if (path.toLocal8Bit().size() > kSocketPathLimit) return {};
  return path;
}

// One path "/a/b" sent at 5000 becomes the marker, "5000", "/a/b" and an empty item, each followed
// by a zero byte. An empty path would read as the end of the message; launchPaths() leaves empty
// arguments out.
QByteArray encode(const QStringList& paths, qint64 sentMs) {
  QByteArray out(kMarker);
  out += '\0';
  out += QByteArray::number(sentMs) + '\0';
  for (const QString& path : paths) out += path.toUtf8() + '\0';
  out += '\0';
  return out;
}

// Starts from the first byte on each call, so the caller keeps appending to one buffer and asks
// again. `paths` is filled only when the result is true.
bool decode(const QByteArray& bytes, QStringList* paths, qint64* sentMs, bool* bad) {
  *bad = false;
  QList<QByteArray> items;
  int from = 0;
  for (;;) {
    const int zero = bytes.indexOf('\0', from);
    if (zero < 0) {
      // No whole message yet: wrong from its start, or too long to wait for.
      const QByteArray head = bytes.left(int(sizeof(kMarker)) - 1);
      *bad = !QByteArray(kMarker).startsWith(head) || bytes.size() > kMessageLimit;
      return false;
    }
    const QByteArray item = bytes.mid(from, zero - from);
    from = zero + 1;
    if (items.isEmpty() && item != kMarker) {
      *bad = true;
      return false;
    }
    // An empty item ends the message only after the marker and the time. An empty time is kept as
    // an item and fails the number check below.
    if (item.isEmpty() && items.size() >= 2) break;
    items << item;
  }
  bool ok = false;
  *sentMs = items[1].toLongLong(&ok);
  if (!ok) {
    *bad = true;
    return false;
  }
  paths->clear();
  for (int i = 2; i < items.size(); ++i) *paths << QString::fromUtf8(items[i]);
  return true;
}

outcome_t handOver(const QString& socket, const QStringList& paths, int waitMs) {
  if (socket.isEmpty()) return outcome_t::none_running;
  const qint64 sent = QDateTime::currentMSecsSinceEpoch();
  // One deadline covers connecting, sending and the answer together, so the steps cannot add up to
  // more than one wait.
  const qint64 deadline = sent + waitMs;
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return outcome_t::none_running;
  const sockaddr_un address = socketAddress(socket);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    // No socket, or one left by a program that ended: nobody to hand to.
    if (errno != EINPROGRESS && errno != EAGAIN) return outcome_t::none_running;
    if (!waitFor(fd.get(), POLLOUT, deadline)) return outcome_t::no_answer;
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
      return outcome_t::none_running;
  }
  const QByteArray message = encode(paths, sent);
  qint64 written = 0;
  while (written < message.size()) {
    if (!waitFor(fd.get(), POLLOUT, deadline)) return outcome_t::no_answer;
    // MSG_NOSIGNAL turns a connection closed by the other side into an error; otherwise SIGPIPE
    // would end this launch.
    const ssize_t n = ::send(fd.get(), message.constData() + written, size_t(message.size() - written), MSG_NOSIGNAL);
    if (n < 0 && errno != EINTR && errno != EAGAIN) return outcome_t::no_answer;
    if (n > 0) written += n;
  }
  QByteArray answer;
  // The answer may come in pieces, so reading goes on to the line end.
  while (!answer.contains('\n')) {
    if (!waitFor(fd.get(), POLLIN, deadline)) return outcome_t::no_answer;
    char buffer[16];
    const ssize_t n = ::recv(fd.get(), buffer, sizeof(buffer), 0);
    // The program closed the connection without a word, as it does with a late or malformed
    // message.
    if (n == 0) return outcome_t::no_answer;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return outcome_t::no_answer;
    }
    answer.append(buffer, int(n));
  }
  if (answer == kAnswerTaken) return outcome_t::delivered;
  return answer == kAnswerBusy ? outcome_t::busy : outcome_t::no_answer;
}

QByteArray answerTaken() { return QByteArray(kAnswerTaken); }
QByteArray answerBusy() { return QByteArray(kAnswerBusy); }

}  // namespace launch_handover
