#include "app/base/launch_handover.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/base/launch_receiver.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/wait_events.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_launch_handover_test {

namespace lh = launch_handover;

QProcessEnvironment environment(const QString& runtime, const char* x11, const char* wayland = nullptr) {
  QProcessEnvironment env;
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  if (x11) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x11));
  if (wayland) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(wayland));
  return env;
}

TEST(LaunchHandover, OneSocketPerUserAndDisplay) {
  QTemporaryDir runtime;
  const QString at = runtime.path() + QLatin1Char('/');
  const struct {
    const char* display;
    const char* wayland;
    QString socket;
  } cases[] = {
      {":0", nullptr, at + "kelmora-x11--0"},
      {":0.1", nullptr, at + "kelmora-x11--0"},  // another screen of the same display
      {"unix:0", nullptr, at + "kelmora-x11--0"},
      {":12", nullptr, at + "kelmora-x11--12"},
      {"localhost:10.0", nullptr, at + "kelmora-x11-localhost-10"},  // a forwarded remote session
      {":0", "wayland-1", at + "kelmora-wayland-wayland-1"},
      {nullptr, "/run/user/1000/wayland-0", at + "kelmora-wayland-wayland-0"},
      {nullptr, nullptr, QString()},  // no display: every launch starts its own program
      {"garbage", nullptr, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "(none)");
    EXPECT_EQ(lh::socketPath(environment(runtime.path(), c.display, c.wayland)), c.socket);
  }
  // Another user (another runtime folder) on the same display has a socket of its own.
  QTemporaryDir other;
  EXPECT_NE(lh::socketPath(environment(other.path(), ":0")), lh::socketPath(environment(runtime.path(), ":0")));
  // A path a local socket cannot take.
  const QString deep = runtime.path() + QLatin1Char('/') + QString(120, QLatin1Char('d'));
  ASSERT_TRUE(QDir().mkpath(deep));
  EXPECT_TRUE(lh::socketPath(environment(deep, ":0")).isEmpty());
  // The longest path taken leaves room for the ending zero in the socket
  // address; one byte more is refused.
  const QString name = QStringLiteral("/kelmora-x11--0");
  for (const int length : {107, 108}) {
    SCOPED_TRACE(length);
    const int fill = length - int(runtime.path().size()) - 1 - int(name.size());
    ASSERT_GT(fill, 0);
    const QString folder = runtime.path() + QLatin1Char('/') + QString(fill, QLatin1Char('e'));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(lh::socketPath(environment(folder, ":0")), length == 107 ? folder + name : QString());
  }
}

// A path that does not exist goes to the running program too, which says
// that it is missing.
TEST(LaunchHandover, LaunchPathsAreEveryPathMadeAbsoluteInOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shoot")));
  QFile file(dir.filePath(QStringLiteral("a b.cr2")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  std::vector<QByteArray> args = {"kelmora", "a b.cr2", "-NEWINSTANCE", "missing.nef", "shoot", "-enableraw"};
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  const QStringList paths = lh::launchPaths(int(argv.size()), argv.data());
  QDir::setCurrent(before);
  EXPECT_EQ(paths, (QStringList{dir.filePath(QStringLiteral("a b.cr2")), dir.filePath(QStringLiteral("missing.nef")),
                                dir.filePath(QStringLiteral("shoot"))}));
  EXPECT_TRUE(lh::launchPaths(2, std::vector<char*>{args[0].data(), args[2].data()}.data()).isEmpty());
}

// A path handed over names a folder, a file, or nothing the program can read.
TEST(LaunchHandover, PathsAreClassifiedAsFolderFileOrUnreadable) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shoot")));
  QFile file(dir.filePath(QStringLiteral("a.cr2")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
  const struct {
    const char* name;
    lh::path_kind kind;
  } cases[] = {{"shoot", lh::path_kind::folder},
               {"a.cr2", lh::path_kind::file},
               {"missing.nef", lh::path_kind::unreadable},
               {"dangling", lh::path_kind::unreadable}};
  for (const auto& c : cases) EXPECT_EQ(lh::classify(dir.filePath(QString::fromLatin1(c.name))), c.kind) << c.name;
  for (const char* option : {"-newinstance", "-NewInstance", "-enableraw", "-ENABLERAW"})
    EXPECT_TRUE(lh::isOption(QString::fromLatin1(option))) << option;
  for (const char* path : {"newinstance", "-newinstance2", "--enableraw", ""})
    EXPECT_FALSE(lh::isOption(QString::fromLatin1(path))) << path;
}

TEST(LaunchHandover, MessagesRoundTripAndPartsWaitForTheRest) {
  const QStringList paths = {QStringLiteral("/photos/été/a.cr3"), QStringLiteral("/odd\nname/b.nef")};
  const QByteArray message = lh::encode(paths, 1234567);
  QStringList got;
  qint64 sent = 0;
  bool bad = false;
  ASSERT_TRUE(lh::decode(message, &got, &sent, &bad));
  EXPECT_EQ(got, paths);
  EXPECT_EQ(sent, 1234567);
  for (int cut : {0, 3, 20, message.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(lh::decode(message.left(cut), &got, &sent, &bad));
    EXPECT_FALSE(bad);
  }
  for (const QByteArray& wrong : {QByteArray("GET / HTTP/1.1\r\n"), QByteArray("KELMORA-OPEN-1\0x\0\0", 18),
                                  QByteArray(lh::kMessageLimit + 1, 'K')}) {
    EXPECT_FALSE(lh::decode(wrong, &got, &sent, &bad));
    EXPECT_TRUE(bad);
  }
}

class LaunchReceiverTest : public ::testing::Test {
 protected:
  // Runs a launch's hand-over on another thread while this one serves.
  lh::outcome_t launch(const QStringList& paths, int waitMs) {
    auto future = QtConcurrent::run([=] { return lh::handOver(socket, paths, waitMs); });
    EXPECT_TRUE(kmo::test::waitFor([&] { return future.isFinished(); }, 60000));
    return future.result();
  }

  sockaddr_un address() const {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray name = socket.toLocal8Bit();
    std::memcpy(a.sun_path, name.constData(), size_t(name.size()));
    return a;
  }
  // A client connected to the socket that writes `bytes` itself; -1 when
  // it cannot connect.
  int connectAndWrite(const QByteArray& bytes) const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const sockaddr_un a = address();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0 ||
        ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  // A program that ended without removing its socket: bound, never answering.
  void leaveSocketBehind() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = address();
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
    ::close(fd);
  }

  QTemporaryDir runtime;
  const QString socket = runtime.filePath(QStringLiteral("kelmora-x11--0"));
};

TEST_F(LaunchReceiverTest, TakenPathsAreAnnouncedInOrderAndAClosingProgramSaysBusy) {
  EXPECT_EQ(lh::handOver(socket, {QStringLiteral("/a.cr2")}, 2000), lh::outcome_t::none_running);
  KMO_LaunchReceiver receiver;
  ASSERT_TRUE(receiver.listen(socket));
  QSignalSpy opened(&receiver, &KMO_LaunchReceiver::openRequested);
  EXPECT_EQ(launch({QStringLiteral("/x/a.cr2"), QStringLiteral("relative.cr2"), QStringLiteral("/x/shoot")}, 30000),
            lh::outcome_t::delivered);
  ASSERT_TRUE(kmo::test::waitFor([&] { return opened.size() >= 2; }));
  kmo::test::settle();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0][0].toString(), QStringLiteral("/x/a.cr2"));
  EXPECT_EQ(opened[1][0].toString(), QStringLiteral("/x/shoot"));

  receiver.setAccepting(false);
  EXPECT_EQ(launch({QStringLiteral("/x/b.cr2")}, 30000), lh::outcome_t::busy);
  kmo::test::settle();
  EXPECT_EQ(opened.size(), 2);

  // A second program on the same socket does not take it from the first.
  KMO_LaunchReceiver second;
  EXPECT_FALSE(second.listen(socket));
}

// A launch with more paths than the socket holds at once sends them in
// parts; the program gets every path whole and in order.
TEST_F(LaunchReceiverTest, ALaunchLargerThanTheSocketsBufferArrivesWhole) {
  KMO_LaunchReceiver receiver;
  ASSERT_TRUE(receiver.listen(socket));
  QSignalSpy opened(&receiver, &KMO_LaunchReceiver::openRequested);
  const QString folder = QStringLiteral("/x/") + QString(300, QLatin1Char('d'));
  QStringList paths;
  for (int i = 0; i < 1200; ++i) paths << QStringLiteral("%1/%2.cr2").arg(folder).arg(i);
  EXPECT_EQ(launch(paths, 60000), lh::outcome_t::delivered);
  ASSERT_TRUE(kmo::test::waitFor([&] { return opened.size() >= paths.size(); }, 60000));
  kmo::test::settle();
  ASSERT_EQ(opened.size(), paths.size());
  for (int i = 0; i < paths.size(); ++i) ASSERT_EQ(opened[i][0].toString(), paths[i]) << i;
}

// The answer does not wait for the interface thread: this thread serves
// nothing while the launch waits, as a program still starting or busy with
// a long task; the paths are announced once it comes to its events.
TEST_F(LaunchReceiverTest, ABusyProgramAnswersAtOnceAndAnnouncesThePathsLater) {
  KMO_LaunchReceiver receiver;
  ASSERT_TRUE(receiver.listen(socket));
  QSignalSpy opened(&receiver, &KMO_LaunchReceiver::openRequested);
  EXPECT_EQ(lh::handOver(socket, {QStringLiteral("/x/busy.cr2")}, 5000), lh::outcome_t::delivered);
  EXPECT_EQ(opened.size(), 0);
  ASSERT_TRUE(kmo::test::waitFor([&] { return opened.size() == 1; }));
  EXPECT_EQ(opened[0][0].toString(), QStringLiteral("/x/busy.cr2"));
}

// A program that answers nothing at all (stopped) is waited for only so
// long; the request it finds when it goes on is dropped unanswered, since
// its launch has started a program of its own.
TEST_F(LaunchReceiverTest, ARequestOlderThanItsLaunchsWaitIsDroppedUnanswered) {
  KMO_LaunchReceiver receiver;
  receiver.setAnswerWaitMs(300);
  ASSERT_TRUE(receiver.listen(socket));
  QSignalSpy opened(&receiver, &KMO_LaunchReceiver::openRequested);
  const int fd =
      connectAndWrite(lh::encode({QStringLiteral("/x/late.cr2")}, QDateTime::currentMSecsSinceEpoch() - 1000));
  ASSERT_GE(fd, 0);
  char answer[16];
  EXPECT_EQ(::read(fd, answer, sizeof answer), 0) << "closed without an answer";
  ::close(fd);
  kmo::test::settle(300);
  EXPECT_EQ(opened.size(), 0) << "the launch started a program of its own";
}

// Bytes that can never make a request (another program's protocol) close
// the connection at once, long before the answer wait ends, and open nothing.
TEST_F(LaunchReceiverTest, AStrangersBytesCloseTheConnectionAtOnce) {
  KMO_LaunchReceiver receiver;
  receiver.setAnswerWaitMs(600000);
  ASSERT_TRUE(receiver.listen(socket));
  QSignalSpy opened(&receiver, &KMO_LaunchReceiver::openRequested);
  const int fd = connectAndWrite("GET / HTTP/1.1\r\n");
  ASSERT_GE(fd, 0);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 60000), 1) << "still open";
  char answer[16];
  EXPECT_EQ(::read(fd, answer, sizeof answer), 0) << "closed without an answer";
  ::close(fd);
  kmo::test::settle();
  EXPECT_EQ(opened.size(), 0);
}

// A launch still sending when the program ends is not left waiting: its
// connection is closed with the receiver.
TEST_F(LaunchReceiverTest, AConnectionStillOpenWhenTheReceiverEndsIsClosed) {
  int fd = -1;
  {
    KMO_LaunchReceiver receiver;
    receiver.setAnswerWaitMs(600000);
    ASSERT_TRUE(receiver.listen(socket));
    const QByteArray message = lh::encode({QStringLiteral("/x/a.cr2")}, QDateTime::currentMSecsSinceEpoch());
    fd = connectAndWrite(message.left(message.size() / 2));
    ASSERT_GE(fd, 0);
    kmo::test::settle(200);
  }
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 60000), 1) << "still open";
  char answer[16];
  EXPECT_LE(::read(fd, answer, sizeof answer), 0) << "closed without an answer";
  ::close(fd);
}

TEST_F(LaunchReceiverTest, ASocketLeftByAnEndedProgramIsTakenOver) {
  ASSERT_NO_FATAL_FAILURE(leaveSocketBehind());
  ASSERT_TRUE(QFileInfo::exists(socket));
  EXPECT_EQ(lh::handOver(socket, {QStringLiteral("/x/a.cr2")}, 2000), lh::outcome_t::none_running);
  KMO_LaunchReceiver receiver;
  ASSERT_TRUE(receiver.listen(socket));
  EXPECT_EQ(launch({QStringLiteral("/x/a.cr2")}, 30000), lh::outcome_t::delivered);
}

// Launches asking for the socket at the same moment, also over a socket
// left by an ended program: exactly one gets it, every other finds it held.
// An ending program removes the socket file only while it is its own.
TEST_F(LaunchReceiverTest, OfLaunchesAskingAtOnceExactlyOneGetsTheSocket) {
  for (const bool leftOver : {false, true}) {
    SCOPED_TRACE(leftOver ? "over a socket left behind" : "no socket yet");
    if (leftOver) ASSERT_NO_FATAL_FAILURE(leaveSocketBehind());
    constexpr int kLaunches = 8;
    std::vector<QFuture<lh::claimed_socket_t>> claims;
    for (int i = 0; i < kLaunches; ++i) claims.push_back(QtConcurrent::run([this] { return lh::claimSocket(socket); }));
    int got = 0, held = 0;
    std::vector<lh::claimed_socket_t> results;
    for (auto& claim : claims) {
      results.push_back(claim.result());
      got += results.back().fd >= 0 ? 1 : 0;
      held += results.back().heldElsewhere ? 1 : 0;
    }
    EXPECT_EQ(got, 1);
    EXPECT_EQ(held, kLaunches - 1);
    EXPECT_EQ(lh::handOver(socket, {}, 300), lh::outcome_t::no_answer) << "listening, nobody serving";
    for (auto& r : results) lh::releaseSocket(r);
    EXPECT_FALSE(QFileInfo::exists(socket));
  }
  // A program whose socket file another program has bound since leaves it.
  lh::claimed_socket_t first = lh::claimSocket(socket);
  ASSERT_GE(first.fd, 0);
  ASSERT_TRUE(QFile::remove(socket));
  lh::claimed_socket_t second = lh::claimSocket(socket);
  ASSERT_GE(second.fd, 0);
  lh::releaseSocket(first);
  EXPECT_TRUE(QFileInfo::exists(socket));
  lh::releaseSocket(second);
  EXPECT_FALSE(QFileInfo::exists(socket));
  // A released socket is released once: again, it closes no other file.
  EXPECT_EQ(first.fd, -1);
  EXPECT_EQ(second.fd, -1);
  const bool inputOpen = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
  lh::releaseSocket(second);
  if (inputOpen) EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1) << "standard input closed";
}

}  // namespace app_launch_handover_test
