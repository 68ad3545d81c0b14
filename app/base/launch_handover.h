#pragma once
// One program per desktop: a launch that names files or folders while
// Kelmora already runs for the same user on the same display hands them to
// that program over a local socket and ends. The socket lies in the user's
// runtime folder (private to the user) and is named after the display, so
// two desktops of one user (two X servers, a remote session) each keep
// their own program.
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

// The readable folders and files of the command line, made absolute from
// the launch's working folder, in the order given; options are skipped.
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
