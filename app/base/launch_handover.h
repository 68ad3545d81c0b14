#pragma once
// One program per desktop: a launch that names files or folders while
// Kelmora already runs for the same user on the same display hands them to
// that program over a local socket and ends. The socket lies in the user's
// runtime folder (private to the user) and is named after the display, so
// two desktops of one user (two X servers, a remote session) each keep
// their own program.
//
// Every launch asks for the socket first, before anything else of the
// program starts: of launches made at the same moment exactly one gets it
// and becomes the program, whichever started first, and the others find it
// listening and hand their paths over. The asking is serialised by a lock
// file beside the socket, so a socket left by a program that ended is
// taken over by one launch only.
//
// The launch's message: the marker line, the time it was sent (ms since
// the epoch) and each path, every item ended by a zero byte, and an empty
// item at the end. The program answers "OK\n" once it took the paths, or
// "BUSY\n" while it is closing. A request older than the launch's wait is
// dropped unanswered: its launch has started a program of its own.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace launch_handover {

// How long a launch waits for the running program's answer before it
// starts on its own: the running program may be busy for a moment, but a
// hung or closing one must not keep the launch waiting for ever.
constexpr int kAnswerWaitMs = 10000;
// The longest message a program reads; paths beyond are not read.
constexpr int kMessageLimit = 1 << 20;

// "-newinstance" and "-enableraw", in any case: options, never paths.
bool isOption(const QString& arg);

// What a command-line path names.
enum class path_kind { folder, file, unreadable };
path_kind classify(const QString& path);

// The paths of the command line, made absolute from the launch's working
// folder, in the order given; options are skipped. A path that does not
// exist is kept: the running program says that it is missing.
QStringList launchPaths(int argc, char** argv);

// The socket of the program running for this user on this display: the
// runtime folder of `env` (XDG_RUNTIME_DIR, else the system's fallback)
// and a name from WAYLAND_DISPLAY, else DISPLAY without its screen number.
// Empty when no display is named or the path would be too long for a
// local socket.
QString socketPath(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

QByteArray encode(const QStringList& paths, qint64 sentMs);
// The program's answers.
QByteArray answerTaken();
QByteArray answerBusy();
// The message's paths and time; false while `bytes` holds no whole message
// (more may follow), and `bad` set when they can never make one.
bool decode(const QByteArray& bytes, QStringList* paths, qint64* sentMs, bool* bad);

// The socket of this launch's program, once asked for.
struct claimed_socket_t {
  QString path;
  int fd = -1;              // listening; -1 when this launch did not get it
  bool heldElsewhere = false;  // a running program listens there
  // The socket file this launch bound, to remove it only while it is still
  // this one.
  quint64 device = 0;
  quint64 inode = 0;
};

// Asks for the socket: binds it and listens when no program answers there
// (taking over a socket file left by a program that ended), or reports the
// program that holds it. Waits at most `waitMs` for another launch asking
// at the same moment.
claimed_socket_t claimSocket(const QString& socket, int waitMs = kAnswerWaitMs);
// Closes the claimed socket and removes its file unless another program
// has bound the path since.
void releaseSocket(claimed_socket_t& socket);

enum class outcome_t {
  none_running,   // nothing listens on the socket (or no socket for this display)
  delivered,      // the running program took the paths
  busy,           // it is closing
  no_answer,      // it did not answer in time
};

// Sends `paths` to the program listening on `socket` and waits up to
// `waitMs` for its answer. Runs before the application object exists.
outcome_t handOver(const QString& socket, const QStringList& paths, int waitMs = kAnswerWaitMs);

}  // namespace launch_handover
