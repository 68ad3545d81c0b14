/*
 * Runs the real program as a separate process on a private Xvfb display, with its settings, data
 * and home folders under one directory, and lets a test drive and observe it. start() brings up
 * the display, fills in preferences and launches the program with its output appended to
 * output.txt. Input goes in through xdotool or X client messages; results come back from that
 * output, the X window tree and screen grabs. The waits poll these sources, since no event loop is
 * relied on. An end of the program is noted once, in noteEnded(), which also prints a crash
 * report.
 */
#include "tests/support/program_run.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <vector>

#include <signal.h>

#include "app/base/crash_report.h"
#include "shortcuts/base/menu_action_defaults.h"

namespace kmo::test {

namespace {

constexpr int kDisplayStartMs = 60000;
// The step between polls, which bounds how late a change is seen; ping() uses a fifth of it, 10
// ms.
constexpr int kPollMs = 50;
// How long a window is given to take the keyboard focus, or a popup to
// open, on a machine busy with other work.
constexpr int kFocusMs = 60000;

// Windows of the program come and go while they are walked (a splash or a
// box closing between the listing and the query). Xlib's default handler
// ends the whole test process on such an error; the queries answer "failed"
// instead and the caller skips the window.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// A connection to the test's X server for the lifetime of one query.
class XConnection {
 public:
  // When the server cannot be reached XOpenDisplay returns null, so callers test get() before
  // using the connection.
  explicit XConnection(const QString& name) : display_(XOpenDisplay(name.toLatin1().constData())) {
    // The error handler belongs to the whole process, not to one connection, so a static
    // initializer installs it once, at the first connection opened.
    static const bool quiet = (XSetErrorHandler(ignoreXError), true);
    (void)quiet;
  }
  ~XConnection() {
    if (display_) XCloseDisplay(display_);
  }
  // The object owns the connection and closes it in its destructor; a copy would close the same
  // Display twice.
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

// A direct child of the root window, so the rectangle is in screen coordinates and can be used for
// clicks without conversion.
struct top_window_t {
  Window id = 0;
  QRect rect;
  QString title;
};

// The process id an X client stored on its window, 0 when none.
qint64 windowPid(Display* display, Window window) {
  // With True as the last argument the atom is looked up but not created: None means that no
  // client on this server has used the name yet, so no window can carry the property.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  qint64 pid = 0;
  // Xlib hands back 32-bit property items as an array of unsigned long, which is 8 bytes wide on
  // 64-bit Linux. The value must therefore be read as unsigned long and not as a 32-bit integer,
  // although format says 32.
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1)
    pid = qint64(*reinterpret_cast<unsigned long*>(data));
  // The buffer belongs to Xlib and is freed whether or not its format and count were the expected
  // ones.
  if (data) XFree(data);
  return pid;
}

// Prefers the UTF-8 title and falls back to the older WM_NAME when that is absent or empty. The
// result is empty when the window has neither, or has gone meanwhile.
QString windowTitle(Display* display, Window window) {
  const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", True);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
  QString title;
  if (nameAtom != None && utf8 != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes of title; a longer one comes
    // back cut.
    if (XGetWindowProperty(display, window, nameAtom, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 8)
      title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    if (data) XFree(data);
  }
  if (title.isEmpty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
      title = QString::fromLocal8Bit(name);
      XFree(name);
    }
  }
  return title;
}

// The mapped top-level windows of process `pid`: the managed ones, or with
// `popups` the override-redirect ones (menus, tool tips).
std::vector<top_window_t> processWindows(Display* display, qint64 pid, bool popups = false) {
  // XQueryTree lists the children from the bottom of the stack to the top, and the result keeps
  // that order. dialogIds() depends on it to name the topmost dialog first.
  std::vector<top_window_t> found;
  Window root = DefaultRootWindow(display), parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // The window may have been destroyed since the listing. The query then fails, because
    // ignoreXError() swallows the error, and the window is skipped.
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (attributes.map_state != IsViewable || bool(attributes.override_redirect) != popups) continue;
    if (windowPid(display, children[i]) != pid) continue;
    found.push_back({children[i], QRect(attributes.x, attributes.y, attributes.width, attributes.height),
                     windowTitle(display, children[i])});
  }
  if (children) XFree(children);
  return found;
}

// Lines of the debug log without their time stamps and level marks.
QStringList unstamped(const QString& text) {
  // Takes off an optional level mark, the bracketed stamp and one space: "WARN: [12:00:01] ready"
  // becomes "ready". A line without a stamp at its start stays as it is.
  static const QRegularExpression stamp(QStringLiteral("^(?:WARN: |CRIT: |FATAL: )?\\[[^\\]]*\\] ?"));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Text ending in a newline splits into one empty piece too many; it is dropped so that it does
  // not count as a line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    line.remove(stamp);
  }
  return lines;
}

// A crash report with the frames the program printed as module and offset
// ("/path/kelmora(+0x1f2e3) [0x55…]") resolved to function, file and line
// by the binary tools; other lines stay as they are.
QString symbolized(const QString& report) {
  // Captures the module path and the hexadecimal offset: "/opt/app(+0x1f2e3)" gives "/opt/app" and
  // "1f2e3". A frame with a function name before the plus sign does not match and is left
  // unresolved.
  static const QRegularExpression frame(QStringLiteral("^(/[^(]+)\\(\\+0x([0-9a-fA-F]+)\\)"));
  QStringList lines = report.split(QLatin1Char('\n'));
  // Line numbers grouped by module, so that addr2line runs once per module with its addresses
  // together instead of once per frame.
  QHash<QString, QList<int>> byModule;
  for (int i = 0; i < lines.size(); ++i) {
    const QRegularExpressionMatch m = frame.match(lines.at(i));
    if (m.hasMatch()) byModule[m.captured(1)] << i;
  }
  for (auto it = byModule.cbegin(); it != byModule.cend(); ++it) {
    QStringList args{QStringLiteral("-C"), QStringLiteral("-f"), QStringLiteral("-e"), it.key()};
    // The addresses go out in the order of the stored line numbers. The k-th pair of answer lines
    // therefore belongs to the k-th number, which is how the loop below finds the line to rewrite.
    for (const int i : it.value()) args << QStringLiteral("0x") + frame.match(lines.at(i)).captured(2);
    QProcess tool;
    tool.start(QStringLiteral("addr2line"), args);
    // A tool that is not installed, or takes longer than a minute, leaves this module's frames in
    // their raw form; the report is still returned.
    if (!tool.waitForFinished(60000)) continue;
    const QStringList answer = QString::fromLocal8Bit(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Two lines an address: the function, then the file and line.
    for (int k = 0; k < it.value().size() && 2 * k + 1 < answer.size(); ++k) {
      const QString function = answer.at(2 * k), place = answer.at(2 * k + 1);
      if (function == QLatin1String("??")) continue;
      QString& line = lines[it.value().at(k)];
      line = QStringLiteral("%1 at %2  [%3]").arg(function, place, line);
    }
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Lays out the private folders before anything is started, so that settings can be written ahead
// of the first start(). The names under config and data must agree with settingsFile() and
// logFile().
ProgramRun::ProgramRun(QSize screen) : screen_(screen) {
  for (const char* sub : {"config/corvid-llc", "data/corvid-llc/Kelmora", "cache", "home", "runtime"})
    QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
  // The XDG runtime directory has to be accessible to its owner alone; mkpath() gives no such
  // promise, so the mode is set afterwards.
  QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The clients end before the X server they are connected to. Taking the display away first would
// make them fail with a lost connection, which could then be reported as a crash of the program.
ProgramRun::~ProgramRun() {
  for (const auto& launch : launches_)
    if (launch->state() != QProcess::NotRunning) {
      launch->kill();
      launch->waitForFinished(10000);
    }
  if (running()) kill9();
  stopDisplay();
}

// The environment variable wins over the path of the same name compiled into the test, so another
// build can be tried without compiling the tests again.
QString ProgramRun::programPath() {
  const QByteArray overridden = qgetenv("KMO_KELMORA_PROGRAM");
  if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
  return QStringLiteral(KMO_KELMORA_PROGRAM);
}

QString ProgramRun::root() const { return dir_.path(); }

QString ProgramRun::settingsFile() const { return dir_.filePath(QStringLiteral("config/corvid-llc/Kelmora.conf")); }

QString ProgramRun::logFile() const { return dir_.filePath(QStringLiteral("data/corvid-llc/Kelmora/KMO_DebugLog.txt")); }

// The store writes its changes when it goes out of scope, so the file is up to date on return and
// a program started next reads the value. An empty group addresses the keys at the top level.
void ProgramRun::setSetting(const QString& group, const QString& key, const QVariant& value) {
  QSettings store(settingsFile(), QSettings::IniFormat);
  if (!group.isEmpty()) store.beginGroup(group);
  store.setValue(key, value);
}

QVariant ProgramRun::setting(const QString& group, const QString& key) const {
  QSettings store(settingsFile(), QSettings::IniFormat);
  if (!group.isEmpty()) store.beginGroup(group);
  return store.value(key);
}

// Tells a key that is absent from one set to an empty or zero value, which setting() does not.
// start() needs the difference to keep what a test has chosen.
bool ProgramRun::hasSetting(const QString& group, const QString& key) const {
  QSettings store(settingsFile(), QSettings::IniFormat);
  if (!group.isEmpty()) store.beginGroup(group);
  return store.contains(key);
}

QString ProgramRun::settingsText() const {
  QFile file(settingsFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Can be called repeatedly: a running server is kept, so the program can be started again on the
// same display, while a server that has ended is replaced. On success displayName_ is set, which
// environment() and the X queries need.
bool ProgramRun::startDisplay() {
  if (display_ && display_->state() == QProcess::Running) return true;
  display_ = std::make_unique<QProcess>();
  // The server picks a free display number itself and writes it to its
  // standard output once it accepts connections, so parallel tests never race
  // for a number.
  display_->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(screen_.width()).arg(screen_.height()),
                   // Without this the server resets whenever its last client
                   // leaves, and a program connecting during the reset (the
                   // window polls connect and leave) loses its connection.
                   QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!display_->waitForStarted(kDisplayStartMs)) return false;
  QByteArray number;
  QElapsedTimer timer;
  timer.start();
  // The number may arrive in pieces, and the newline marks it as whole: reading on past "1" is
  // what makes ":12" out of "12" and a newline. The loop also stops when the server exits, for
  // instance because it could not start a display.
  while (!number.contains('\n') && timer.elapsed() < kDisplayStartMs && display_->state() == QProcess::Running) {
    // Besides waiting, this call lets QProcess read the pipe, which would otherwise need an event
    // loop.
    display_->waitForReadyRead(kPollMs);
    number += display_->readAllStandardOutput();
  }
  number = number.trimmed();
  if (number.isEmpty()) {
    stopDisplay();
    return false;
  }
  displayName_ = QStringLiteral(":") + QString::fromLatin1(number);
  return true;
}

// Asks the server to end and uses force after five seconds. The process object is released in
// either case, so a later startDisplay() begins afresh.
void ProgramRun::stopDisplay() {
  if (!display_) return;
  display_->terminate();
  if (!display_->waitForFinished(5000)) {
    display_->kill();
    display_->waitForFinished(5000);
  }
  display_.reset();
}

// Starts from the test's own environment, replaces what would reach the user's desktop or files,
// and applies the extra entries last, so that they can override the settings made here. The
// display must be up before, since displayName_ is copied in.
QStringList ProgramRun::environment(const QStringList& extra) const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Together with the xcb platform below this keeps a Qt program off a Wayland session of the
  // machine and on the test's X server, where its windows can be found.
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("DISPLAY"), displayName_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
  env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
  // The program answers waitUntilIdle()'s and menuPlace()'s queries.
  env.insert(QStringLiteral("KMO_TEST_QUERIES"), QStringLiteral("1"));
  for (const QString& entry : extra) {
    // Splits at the first equals sign, so "A=b=c" sets A to "b=c" and "A=" sets it to empty. An
    // entry without a name or without the sign is skipped.
    const int eq = entry.indexOf(QLatin1Char('='));
    if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
  }
  return env.toStringList();
}

// Refuses to start while an earlier run is still going, since program_ and the marks of the run
// hold one process at a time. After a false return from a failed launch program_ is null, so the
// queries answer as for a program that is not running.
bool ProgramRun::start(const QStringList& args, const QStringList& env) {
  if (running() || !startDisplay()) return false;
  const struct {
    const char* key;
    int value;
  } defaults[] = {{"StartupLogging", 1},
                  {"DebugLog", 1},
                  {"DebugLogUseFile", 2},
                  // Each line reaches the file at once, so a waiting test sees it.
                  {"DebugLogFileSyncWrite", 1},
                  {"UpdatesCheckFrequency", 6},
                  // The machine's own image programs would be offered in a
                  // dialog at the first start: the search counts as done.
                  {"ProgramsSearchDate", 1},
                  {"ExtProgCheckStart", 0}};
  // These are defaults only: a preference that the test or an earlier run has stored is left
  // alone. The log settings matter most, because the waits read the log lines.
  for (const auto& d : defaults)
    if (!hasSetting(QStringLiteral("Prefs"), QString::fromLatin1(d.key)))
      setPref(QString::fromLatin1(d.key), d.value);
  program_ = std::make_unique<QProcess>();
  program_->setProcessChannelMode(QProcess::MergedChannels);
  // The output goes straight to a file and not through a pipe, so the program cannot block on a
  // full pipe while the test is not reading. Append mode keeps the output of earlier runs in the
  // same file.
  program_->setStandardOutputFile(dir_.filePath(QStringLiteral("output.txt")), QIODevice::Append);
  program_->setEnvironment(environment(env));
  program_->setWorkingDirectory(dir_.filePath(QStringLiteral("home")));
  // The marks of the run are reset before the launch. outputStart_ remembers the present file
  // size, so that runOutput() and crashReport() look at this run alone, and clearing endNoted_
  // lets the new run's end be noted. logStart_ is left where clearLog() put it.
  startedAt_ = QDateTime::currentMSecsSinceEpoch();
  endedAt_ = -1;
  outputStart_ = QFileInfo(dir_.filePath(QStringLiteral("output.txt"))).size();
  killed_ = false;
  endNoted_ = false;
  const QString program = program_path_.isEmpty() ? programPath() : program_path_;
  // A launcher of {"nice", "-n", "5"} yields "nice -n 5 program args". Windows are matched against
  // the process started here, so a launcher has to replace itself with the program; if it ran the
  // program as a child, pid() would be the launcher's and no window would be found.
  if (launcher_.isEmpty())
    program_->start(program, args);
  else
    program_->start(launcher_.first(), launcher_.mid(1) + QStringList{program} + args);
  if (!program_->waitForStarted(60000)) {
    program_.reset();
    return false;
  }
  return true;
}

// Returns once the file has been displayed and the program has handled its queued work. The
// conditions are checked in order and the first failure ends the call, leaving the program
// running. The file must be an absolute path without spaces, as openedFiles() reports no other
// kind whole and the comparison is by text.
bool ProgramRun::startShowing(const QString& file, const QStringList& env) {
  constexpr int kStartMs = 120000;
  constexpr int kShownMs = 60000;
  setPref(QStringLiteral("GridFolderBrowse"), 0);
  return start({file}, env) && waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs) &&
         waitForLastOpened(file, 1, kShownMs) && waitUntilIdle(kShownMs);
}

// Starts a further instance with the same folders and display, beside the one start() runs. It has
// no part in running(), the window queries or the log, and its output stays in the returned
// process object. launches_ keeps ownership, so the pointer stays valid as the list grows and must
// not be deleted by the caller.
QProcess* ProgramRun::launchAgain(const QStringList& args, const QStringList& env) {
  if (!startDisplay()) return nullptr;
  auto launch = std::make_unique<QProcess>();
  launch->setProcessChannelMode(QProcess::MergedChannels);
  launch->setEnvironment(environment(env));
  launch->setWorkingDirectory(dir_.filePath(QStringLiteral("home")));
  launch->start(program_path_.isEmpty() ? programPath() : program_path_, args);
  if (!launch->waitForStarted(60000)) return nullptr;
  launches_.push_back(std::move(launch));
  return launches_.back().get();
}

// Also the place where an end is usually discovered: the first call after it records the time and
// prints a crash report through noteEnded().
bool ProgramRun::running() const {
  if (!program_) return false;
  // Without an event loop the process state changes only inside a wait.
  if (program_->state() != QProcess::NotRunning) program_->waitForFinished(0);
  if (program_->state() != QProcess::NotRunning) return true;
  noteEnded();
  return false;
}

void ProgramRun::noteEnded() const {
  if (endNoted_) return;
  // Set before the report is built, because crashReport() calls runMs(), which calls running(),
  // which comes back here; the flag ends that circle.
  endNoted_ = true;
  // The end time has to be known before the report is made, as runMs() answers -1 without it.
  if (endedAt_ < 0) endedAt_ = QDateTime::currentMSecsSinceEpoch();
  const QString crash = crashReport();
  if (!crash.isEmpty()) std::cerr << "--- the program crashed ---\n" << crash.toStdString() << std::endl;
}

qint64 ProgramRun::pid() const { return program_ ? program_->processId() : 0; }

// Gives the paths in the order of opening, with repeats. "startOpeningFile got /t/a.raw" adds
// "/t/a.raw", while the word "fileinfo" after the mark is no absolute path and is dropped. The
// path ends at its first space.
QStringList ProgramRun::openedFiles() const {
  QStringList files;
  const QString mark = QStringLiteral("startOpeningFile got ");
  for (const QString& line : logLines()) {
    const int at = line.indexOf(mark);
    if (at < 0) continue;
    // "startOpeningFile got fileinfo" and the like follow each path.
    const QString path = line.mid(at + mark.size()).trimmed().section(QLatin1Char(' '), 0, 0);
    if (QFileInfo(path).isAbsolute()) files << path;
  }
  return files;
}

// Turns text into the space-separated key names that sendKeys() takes: "a/b.raw" becomes "a slash
// b period r a w". A character that is neither a letter, a digit nor one of the five signs below
// is left out.
QString ProgramRun::keysTyping(const QString& text) {
  QStringList keys;
  for (const QChar c : text) {
    if (c.isLetterOrNumber())
      keys << QString(c);
    else if (c == QLatin1Char('/'))
      keys << QStringLiteral("slash");
    else if (c == QLatin1Char('.'))
      keys << QStringLiteral("period");
    else if (c == QLatin1Char('-'))
      keys << QStringLiteral("minus");
    else if (c == QLatin1Char('_'))
      keys << QStringLiteral("underscore");
    else if (c == QLatin1Char(' '))
      keys << QStringLiteral("space");
  }
  return keys.join(QLatin1Char(' '));
}

// Reads the program's captured output from the position logStart_, without time stamps. The file
// is read afresh at each call, so lines written meanwhile are seen, and an unreadable file counts
// as an empty log.
QStringList ProgramRun::logLines() const {
  QFile file(dir_.filePath(QStringLiteral("output.txt")));
  if (!file.open(QIODevice::ReadOnly) || !file.seek(logStart_)) return {};
  return unstamped(QString::fromUtf8(file.readAll()));
}

// Nothing is erased; the position from which logLines() reads moves to the present end. A test
// that starts the program twice needs this in between, or the waits are satisfied by lines of the
// first run.
void ProgramRun::clearLog() { logStart_ = QFileInfo(dir_.filePath(QStringLiteral("output.txt"))).size(); }

QStringList ProgramRun::logFileLines() const {
  QFile file(logFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return unstamped(QString::fromUtf8(file.readAll()));
}

bool ProgramRun::logContains(const QString& text) const {
  for (const QString& line : logLines())
    if (line.contains(text)) return true;
  return false;
}

int ProgramRun::logCount(const QString& text) const {
  int n = 0;
  for (const QString& line : logLines()) n += line.contains(text) ? 1 : 0;
  return n;
}

int ProgramRun::displaysEnded() const {
  return logCount(QStringLiteral("OpenFileAndDisplay: finally unlocking processing"));
}

// The count is a total since the last clearLog(), not a number of further displays to wait for. A
// test that wants the next one adds one to displaysEnded() before its action.
bool ProgramRun::waitForDisplays(int count, int timeoutMs) const {
  return pollUntil([&] { return displaysEnded() >= count; }, timeoutMs);
}

// Both conditions are needed: the log names a file when its opening begins, and the count of ended
// displays tells that the work has been finished.
bool ProgramRun::waitForLastOpened(const QString& path, int displays, int timeoutMs) const {
  return pollUntil(
      [&] {
        const QStringList files = openedFiles();
        return !files.isEmpty() && files.last() == path && displaysEnded() >= displays;
      },
      timeoutMs);
}

// The condition is tried at least once, so a timeout of zero is a plain check. It may run many
// times and must bear that; a caller that wants to stop early returns true and sorts out the
// reason itself, as waitForFocusAwayFrom() does.
bool ProgramRun::pollUntil(const std::function<bool()>& done, int timeoutMs) {
  // Timed by the clock rather than by the polls, which themselves take long
  // on a busy machine; the answer is asked for once more at the end.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    if (done()) return true;
    QThread::msleep(100);
  }
  return done();
}

bool ProgramRun::waitForScreen(const std::function<bool(const QImage&)>& shows, int timeoutMs, QImage* shown) const {
  QImage screen;
  const bool ok = pollUntil(
      [&] {
        screen = grabScreen();
        return !screen.isNull() && shows(screen);
      },
      timeoutMs);
  // The last grab is handed out on failure too, so that a test can save what was on the screen
  // instead; it may be a null image.
  if (shown) *shown = screen;
  return ok;
}

// Takes the screen as settled when two grabs at least 200 ms apart are equal. Something that keeps
// changing, such as a blinking cursor, can hold this off until the timeout, and the result is then
// a null image.
QImage ProgramRun::steadyScreen(int timeoutMs) const {
  QImage last = grabScreen();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    QThread::msleep(200);
    QImage next = grabScreen();
    // Two failed grabs would compare equal, so a null image must not count as a steady screen.
    if (!next.isNull() && next == last) return next;
    last = std::move(next);
  }
  return {};
}

bool ProgramRun::waitForLogLine(const QString& text, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    if (logContains(text)) return true;
    // The log is read once more after the program has ended or the time is up, since the line may
    // have been written between the check above and this one.
    if (!running() || timer.elapsed() > timeoutMs) return logContains(text);
    // Serves as the pause of the loop, and cuts it short when the program ends.
    if (program_->waitForFinished(kPollMs)) noteEnded();
  }
}

QString ProgramRun::output() const {
  QFile file(dir_.filePath(QStringLiteral("output.txt")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(file.readAll());
}

QString ProgramRun::runOutput() const {
  QFile file(dir_.filePath(QStringLiteral("output.txt")));
  if (!file.open(QIODevice::ReadOnly) || !file.seek(outputStart_)) return {};
  return QString::fromLocal8Bit(file.readAll());
}

// Gives a text when the last run ended by a signal or left a crash or sanitizer report, and an
// empty one otherwise; a non-zero exit code by itself is no crash. An end by kill9() is left out
// through killed_. The process state is taken as last seen, without the poll that running() makes.
QString ProgramRun::crashReport() const {
  if (!program_ || program_->state() != QProcess::NotRunning || killed_) return {};
  const QString output = runOutput();
  int from = output.indexOf(QLatin1String(kCrashReportMark));
  for (const char* sanitizer : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "WARNING: ThreadSanitizer",
                                "runtime error:"}) {
    const int at = output.indexOf(QLatin1String(sanitizer));
    // Keeps the earliest mark found, so that the report begins at the first sign of trouble and
    // not at a later consequence.
    if (at >= 0 && (from < 0 || at < from)) from = at;
  }
  const bool crashed = program_->exitStatus() == QProcess::CrashExit;
  if (!crashed && from < 0) return {};
  QString text = crashed ? QStringLiteral("the program ended by a signal after %1 ms\n").arg(runMs())
                         : QStringLiteral("the program ended with exit code %1 after %2 ms\n")
                               .arg(program_->exitCode())
                               .arg(runMs());
  if (from < 0) return text + QStringLiteral("(no report of the program's own in its output)\n");
  // Backs up to the start of the line holding the mark. When no newline precedes it, lastIndexOf()
  // gives -1 and the sum 0, the start of the output.
  const int lineStart = output.lastIndexOf(QLatin1Char('\n'), from) + 1;
  return text + symbolized(output.mid(lineStart, 40000));
}

// Copies the root window with everything shown on it. The result is an image of its own that
// outlives the connection, or a null image when the server does not answer.
QImage ProgramRun::grabScreen() const {
  XConnection x(displayName_);
  if (!x.get()) return {};
  Display* display = x.get();
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return {};
  XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                            ZPixmap);
  if (!image) return {};
  QImage out(attributes.width, attributes.height, QImage::Format_RGB32);
  // In this layout a pixel is stored as Format_RGB32 stores it, so rows can be copied whole. They
  // are copied one at a time because the two images may pad their rows differently. Other layouts
  // take the slow way, pixel by pixel.
  if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->blue_mask == 0xFF) {
    for (int y = 0; y < attributes.height; ++y)
      memcpy(out.scanLine(y), image->data + y * image->bytes_per_line, size_t(attributes.width) * 4);
  } else {
    for (int y = 0; y < attributes.height; ++y)
      for (int x0 = 0; x0 < attributes.width; ++x0) out.setPixel(x0, y, 0xFF000000u | XGetPixel(image, x0, y));
  }
  XDestroyImage(image);
  return out;
}

bool ProgramRun::saveScreen(const QString& path) const {
  const QImage screen = grabScreen();
  return !screen.isNull() && screen.save(path, "PNG");
}

// Takes the largest mapped window of the process for the main one. During startup that can be the
// splash screen, and 0 means that there is no window yet or no running program, so the id should
// be asked for anew and not kept.
unsigned long ProgramRun::mainWindowId() const {
  if (!running()) return 0;
  XConnection x(displayName_);
  if (!x.get()) return 0;
  Window best = 0;
  qint64 bestArea = 0;
  for (const top_window_t& w : processWindows(x.get(), pid())) {
    const qint64 area = qint64(w.rect.width()) * w.rect.height();
    if (area > bestArea) {
      best = w.id;
      bestArea = area;
    }
  }
  return best;
}

bool ProgramRun::mainWindowHasIcon() const {
  const unsigned long window = mainWindowId();
  if (!window) return false;
  XConnection x(displayName_);
  if (!x.get()) return false;
  const Atom iconAtom = XInternAtom(x.get(), "_NET_WM_ICON", True);
  if (iconAtom == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Width, height and at least one pixel.
  const bool has = XGetWindowProperty(x.get(), Window(window), iconAtom, 0, 3, False, XA_CARDINAL, &type, &format,
                                      &count, &after, &data) == Success &&
                   data && format == 32 && count == 3;
  if (data) XFree(data);
  return has;
}

int ProgramRun::mappedWindowCount() const {
  if (!running()) return 0;
  XConnection x(displayName_);
  if (!x.get()) return 0;
  return int(processWindows(x.get(), pid()).size());
}

int ProgramRun::popupCount() const {
  if (!running()) return 0;
  XConnection x(displayName_);
  return x.get() ? int(processWindows(x.get(), pid(), true).size()) : 0;
}

unsigned long ProgramRun::topDialogId() const {
  const QList<unsigned long> dialogs = dialogIds();
  return dialogs.isEmpty() ? 0 : dialogs.first();
}

// Whatever managed window is not the largest counts as a dialog, which relies on the main window
// being larger than its dialogs. A single window is taken for the main one and gives an empty
// list.
QList<unsigned long> ProgramRun::dialogIds() const {
  QList<unsigned long> dialogs;
  if (!running()) return dialogs;
  XConnection x(displayName_);
  if (!x.get()) return dialogs;
  const std::vector<top_window_t> windows = processWindows(x.get(), pid());
  if (windows.size() < 2) return dialogs;
  // The main window is the largest; the others in stacking order, topmost last.
  Window main = 0;
  qint64 mainArea = 0;
  for (const top_window_t& w : windows) {
    const qint64 area = qint64(w.rect.width()) * w.rect.height();
    if (area > mainArea) {
      main = w.id;
      mainArea = area;
    }
  }
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->id != main) dialogs << it->id;
  return dialogs;
}

QStringList ProgramRun::windowTitles() const {
  QStringList titles;
  if (!running()) return titles;
  XConnection x(displayName_);
  if (!x.get()) return titles;
  for (const top_window_t& w : processWindows(x.get(), pid()))
    titles << QStringLiteral("\"%1\" %2x%3").arg(w.title).arg(w.rect.width()).arg(w.rect.height());
  return titles;
}

// The id and the rectangle come from two separate listings; a window that closes in between gives
// a null rectangle.
QRect ProgramRun::mainWindowRect() const {
  const unsigned long id = mainWindowId();
  if (!id) return {};
  XConnection x(displayName_);
  if (!x.get()) return {};
  for (const top_window_t& w : processWindows(x.get(), pid()))
    if (w.id == id) return w.rect;
  return {};
}

// The focus may lie on a nested window, while the window lists hold children of the root. The
// climb makes the result comparable with their ids. The window may belong to another process,
// which callers have to check.
unsigned long ProgramRun::inputFocusWindow() const {
  XConnection x(displayName_);
  if (!x.get()) return 0;
  Display* display = x.get();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  const Window root = DefaultRootWindow(display);
  if (focus == None || focus == PointerRoot || focus == root) return 0;
  // Up to the child of the root: the top-level window.
  for (;;) {
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, focus, &rootOut, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return focus;
    focus = parent;
  }
}

// Waits until a window of the program other than the given one has the focus, for example a dialog
// opened from the main window. If the program ends, the wait stops at once with 0.
unsigned long ProgramRun::waitForFocusAwayFrom(unsigned long other, int timeoutMs) const {
  unsigned long found = 0;
  pollUntil(
      [&] {
        // True here just ends the polling; found is still 0 and tells the caller that nothing took
        // the focus.
        if (!running()) return true;
        const unsigned long focus = inputFocusWindow();
        if (!focus || focus == other) return false;
        XConnection x(displayName_);
        if (!x.get()) return false;
        for (const top_window_t& w : processWindows(x.get(), pid()))
          if (w.id == focus) found = focus;
        return found != 0;
      },
      timeoutMs);
  return found;
}

// Matches a part of the title, case-sensitively, among the managed windows; menus and tool tips
// are not looked at. It gives up early when the program ends.
unsigned long ProgramRun::waitForWindow(const QString& title, int timeoutMs) const {
  QElapsedTimer timer;
  timer.start();
  while (running()) {
    {
      XConnection x(displayName_);
      if (x.get())
        for (const top_window_t& w : processWindows(x.get(), pid()))
          if (w.title.contains(title)) return w.id;
    }
    if (timer.elapsed() > timeoutMs) break;
    QThread::msleep(kPollMs);
  }
  return 0;
}

// The keys are xdotool names separated by spaces, such as "ctrl+o Return"; window 0 stands for the
// main window. True means that the keys were sent, not that they have been handled, for which
// waitUntilIdle() is there.
bool ProgramRun::sendKeys(const QString& keys, unsigned long window) const {
  if (!window) window = mainWindowId();
  return window && focusWindow(window) && typeKeys(keys);
}

// Leaves the focus where it is, so that an open dialog keeps it; sendKeys() without a window would
// move it to the main window.
bool ProgramRun::sendKeysToFocus(const QString& keys) const {
  if (!running()) return false;
  return typeKeys(keys);
}

bool ProgramRun::focusWindow(unsigned long window) const {
  {
    XConnection x(displayName_);
    if (!x.get()) return false;
    // No window manager runs on the test server: the focus is set directly.
    XRaiseWindow(x.get(), window);
    // The server refuses the focus for a window that is not viewable. That error is swallowed, and
    // the poll below notices the missing focus instead.
    XSetInputFocus(x.get(), window, RevertToParent, CurrentTime);
    XSync(x.get(), False);
  }
  // The server delivers the focus change ahead of any key typed after it,
  // and the program handles its events in that order: once the server
  // reports the focus on the window (or on another window of the program,
  // such as a modal dialog it hands the focus on to), keys reach the widget
  // the program focuses there.
  return pollUntil(
      [&] {
        const unsigned long focus = inputFocusWindow();
        if (focus == window) return true;
        if (!focus || !running()) return false;
        XConnection x(displayName_);
        if (!x.get()) return false;
        for (const top_window_t& w : processWindows(x.get(), pid()))
          if (w.id == focus) return true;
        return false;
      },
      kFocusMs);
}

// The tool takes its display from the environment, so it must be given the test's; otherwise the
// input would go to the desktop of whoever runs the tests. A missing tool, a timeout or a non-zero
// exit code all give false.
bool ProgramRun::runInputTool(const QStringList& args) const {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), displayName_);
  tool.setProcessEnvironment(env);
  tool.start(QStringLiteral("xdotool"), args);
  return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool ProgramRun::typeKeys(const QString& keys) const {
  return runInputTool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
                      keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool ProgramRun::clickAt(const QPoint& screenPoint, int button, const QString& keysAfter) const {
  const unsigned long window = mainWindowId();
  if (!window || !focusWindow(window)) return false;
  const auto popups = [this] {
    XConnection x(displayName_);
    return x.get() ? int(processWindows(x.get(), pid(), true).size()) : 0;
  };
  // Counted before the click, because a tool tip may be up already: with one popup before, the
  // keys wait until there are two.
  const int popupsBefore = popups();
  // The server handles the move before the click.
  if (!runInputTool({QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                     QStringLiteral("click"), QString::number(button)}))
    return false;
  if (keysAfter.isEmpty()) return true;
  // The keys go to the popup the click opens (the program routes every key
  // to its open popup), so they wait until it is on the screen.
  if (!pollUntil([&] { return !running() || popups() > popupsBefore; }, kFocusMs) || !running()) return false;
  return runInputTool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200")} +
                      keysAfter.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool ProgramRun::dragFrom(const QPoint& from, const QPoint& to) const {
  const unsigned long window = mainWindowId();
  return window && focusWindow(window) && drag(from, to);
}

namespace {

// Carries out a request the server redirected to the window manager's
// stand-in as the server would have without one; other events are dropped.
void carryOutRedirected(Display* display, const XEvent& event) {
  if (event.type == MapRequest) {
    XMapWindow(display, event.xmaprequest.window);
  } else if (event.type == ConfigureRequest) {
    const XConfigureRequestEvent& r = event.xconfigurerequest;
    // The fields are copied without looking at which were asked for; value_mask, passed on below,
    // makes the server apply the requested ones alone.
    XWindowChanges changes{};
    changes.x = r.x;
    changes.y = r.y;
    changes.width = r.width;
    changes.height = r.height;
    changes.border_width = r.border_width;
    changes.sibling = r.above;
    changes.stack_mode = r.detail;
    XConfigureWindow(display, r.window, unsigned(r.value_mask), &changes);
  } else if (event.type == CirculateRequest) {
    if (event.xcirculaterequest.place == PlaceOnTop)
      XRaiseWindow(display, event.xcirculaterequest.window);
    else
      XLowerWindow(display, event.xcirculaterequest.window);
  }
}

}  // namespace

// Tells whether the program's event loop still answers, by the window manager's ping protocol.
// Only one client at a time can redirect the root window's children, so this works as long as no
// window manager or second ping holds that part.
bool ProgramRun::ping(int timeoutMs) const {
  const unsigned long window = mainWindowId();
  if (!window) return false;
  XConnection x(displayName_);
  if (!x.get()) return false;
  Display* display = x.get();
  const Window root = DefaultRootWindow(display);
  // The program sends its answer to the root window with the masks of a
  // window manager, and the server hands such an event only to the client
  // that redirects the root window's children. There is no window manager
  // on the test server, so this connection takes that part for the ping's
  // length, carrying out every request it is handed meanwhile as the server
  // would have.
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom pingAtom = XInternAtom(display, "_NET_WM_PING", False);
  static long counter = 0;
  // The clock and a counter make a token that differs from ping to ping, so that a late answer to
  // an earlier one is unlikely to be taken for this one. The mask keeps it below 2^31, where it
  // passes through the 32-bit message field unchanged.
  const long token = long((QDateTime::currentMSecsSinceEpoch() & 0x3fffffff) ^ (++counter << 20)) & 0x7fffffff;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(pingAtom);
  event.xclient.data.l[1] = token;
  event.xclient.data.l[2] = long(window);
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  const auto isReply = [&](const XEvent& e) {
    return e.type == ClientMessage && e.xclient.message_type == protocols && Atom(e.xclient.data.l[0]) == pingAtom &&
           e.xclient.data.l[1] == token;
  };
  bool answered = false;
  QElapsedTimer timer;
  timer.start();
  while (!answered && timer.elapsed() < timeoutMs) {
    // The queue is emptied even after the reply has been found, because the requests behind it
    // have been taken from the server and would otherwise not be carried out.
    while (XPending(display) > 0) {
      XEvent event{};
      XNextEvent(display, &event);
      if (isReply(event))
        answered = true;
      else
        carryOutRedirected(display, event);
    }
    if (answered || !running()) break;
    XFlush(display);
    QThread::msleep(kPollMs / 5);
  }
  // The program's requests that reached this connection before it gave the
  // part up (a box mapped right after the reply) are still to be carried
  // out: once the server has taken the release, every one of them is in
  // the queue.
  XSelectInput(display, root, NoEventMask);
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent event{};
    XNextEvent(display, &event);
    // A reply that arrived while the part was given up still counts. Passing it on below does no
    // harm, as carryOutRedirected() drops client messages.
    answered = answered || isReply(event);
    carryOutRedirected(display, event);
  }
  XSync(display, False);
  return answered;
}

// Sends a short question to the program's largest window and waits for a line in its output with
// the mark and the question's token. An empty result means no answer: no window, a timeout, an end
// of the program or a question too long. An answer without text comes back as "yes", so that it
// can be told from these.
QString ProgramRun::ask(const QByteArray& question, const QString& answerMark, int timeoutMs) const {
  static int counter = 0;
  const QByteArray token = QByteArray::number(++counter);
  const QByteArray text = question + ' ' + token;
  // An X client message carries 20 bytes of data. "kmo-memory 12" takes 13 of them; the growing
  // token counts towards the limit as well.
  if (text.size() > 20) return {};
  // The question follows every input sent before it in the program's event
  // stream: its answer comes after they have been handled. A question that
  // reaches a window about to go (the splash screen closing as the main
  // window comes up) is never answered, so it is sent again, with the same
  // token, to the largest window of that moment while no answer has come.
  const auto send = [&] {
    const unsigned long window = mainWindowId();
    if (!window) return false;
    XConnection x(displayName_);
    if (!x.get()) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = None;
    event.xclient.format = 8;
    memcpy(event.xclient.data.b, text.constData(), size_t(text.size()));
    XSendEvent(x.get(), window, False, NoEventMask, &event);
    XSync(x.get(), False);
    return true;
  };
  // The answer comes after the question: only what the program writes
  // from now on is read, at short intervals, so that a question costs
  // little more than its answer's way back.
  const qint64 from = QFileInfo(dir_.filePath(QStringLiteral("output.txt"))).size();
  const auto linesSince = [&] {
    QFile file(dir_.filePath(QStringLiteral("output.txt")));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max(from, logStart_))) return QStringList();
    // A line still being written is read once it is whole.
    QByteArray bytes = file.readAll();
    // Cuts after the last newline. When there is none yet, lastIndexOf() gives -1 and nothing is
    // left, so a half-written answer is not mistaken for a short one.
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return unstamped(QString::fromUtf8(bytes));
  };
  if (!send()) return {};
  const QString mark = answerMark + QLatin1Char(' ') + QString::fromLatin1(token);
  constexpr qint64 kResendMs = 15000;
  QElapsedTimer sinceSent, waited;
  sinceSent.start();
  waited.start();
  QString answer;
  const auto answered = [&] {
    for (const QString& line : linesSince()) {
      const int at = line.indexOf(mark);
      // The token must be followed by a colon or the end of the line, or token 7 would be found in
      // the answer to 71. With "Memory 7: 120 MB" the text after the colon, "120 MB", is the
      // answer.
      if (at >= 0 && (line.size() == at + mark.size() || line.at(at + mark.size()) == QLatin1Char(':'))) {
        answer = line.mid(at + mark.size() + 1).trimmed();
        if (answer.isEmpty()) answer = QStringLiteral("yes");
        return true;
      }
    }
    // An ended program will not answer; true stops the loop with the answer still empty.
    if (!running()) return true;
    if (sinceSent.elapsed() > kResendMs) {
      send();
      sinceSent.restart();
    }
    return false;
  };
  // The pauses double from 2 ms to 64 ms and then stay at 100 ms, so that a quick answer is picked
  // up quickly and a slow one costs little polling.
  for (int pause = 2; !answered(); pause = std::min(pause * 2, 100)) {
    if (waited.elapsed() > timeoutMs) break;
    QThread::msleep(unsigned(pause));
  }
  return answer;
}

// The program may answer and then end, so it must still be running for the wait to count as a
// success.
bool ProgramRun::waitUntilIdle(int timeoutMs) const {
  return !ask("kmo-idle", QStringLiteral("Idle query answered:"), timeoutMs).isEmpty() && running();
}

QString ProgramRun::memoryReport(int timeoutMs) const {
  return ask("kmo-memory", QStringLiteral("Memory"), timeoutMs);
}

// The answer has three words, a kind and the centre's coordinates: "item 120 45" returns "item"
// and sets the point to (120, 45). Anything else gives "none" and leaves the point untouched.
QString ProgramRun::menuPlace(int row, QPoint* centre) const {
  const QStringList words = ask("kmo-at " + QByteArray::number(row), QStringLiteral("Menu place"), kFocusMs)
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.size() != 3) return QStringLiteral("none");
  if (centre) *centre = QPoint(words[1].toInt(), words[2].toInt());
  return words[0];
}

QString ProgramRun::actionState(int row) const {
  return ask("kmo-act " + QByteArray::number(row), QStringLiteral("Action state"), kFocusMs);
}

QString ProgramRun::actionState(const char* id) const {
  const int row = actionRow(id);
  return row < 0 ? QStringLiteral("none") : actionState(row);
}

QMap<QString, QString> ProgramRun::shownTexts() const {
  QMap<QString, QString> fields;
  const QString answer = ask("kmo-text", QStringLiteral("Shown texts"), kFocusMs);
  for (const QString& field : answer.split(QStringLiteral(" | "))) {
    // Splits at the first equals sign, so a shown text may contain further ones: "title=a=b" gives
    // the field "title" the text "a=b".
    const int eq = field.indexOf(QLatin1Char('='));
    if (eq > 0) fields.insert(field.left(eq), field.mid(eq + 1));
  }
  return fields;
}

namespace {

// The answers separate their words by spaces, so a path travels percent-encoded: "/t/a%20b.raw" is
// one word and decodes to "/t/a b.raw". Decoding has to come after the splitting.
QString decodedPath(const QString& word) { return QUrl::fromPercentEncoding(word.toLatin1()); }

}  // namespace

// A caller passes null for the parts it does not want. A part missing from the answer leaves its
// string as it was, and so does a false return for all three.
bool ProgramRun::shownFile(QString* file, QString* folder, QString* target) const {
  const QString answer = ask("kmo-shown", QStringLiteral("Shown file"), kFocusMs);
  if (!answer.startsWith(QLatin1String("file="))) return false;
  for (const QString& word : answer.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (word.startsWith(QLatin1String("file=")) && file) *file = decodedPath(word.mid(5));
    if (word.startsWith(QLatin1String("folder=")) && folder) *folder = decodedPath(word.mid(7));
    if (word.startsWith(QLatin1String("target=")) && target) *target = decodedPath(word.mid(7));
  }
  return true;
}

bool ProgramRun::xmpWrites(std::vector<xmp_write_t>* writes) const {
  const QString answer = ask("kmo-xmp", QStringLiteral("XMP writes"), kFocusMs);
  if (answer.isEmpty()) return false;
  // Emptied only after an answer has come, so that on false the caller's list is unchanged.
  writes->clear();
  // "yes" stands for an answer with no words.
  if (answer == QLatin1String("yes")) return true;
  for (const QString& word : answer.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QStringList parts = word.split(QLatin1Char(','));
    // Empty parts are kept by the split, so a write without a paired file still has six. The mask
    // is hexadecimal: "1f" is read as 31.
    if (parts.size() != 6) continue;
    xmp_write_t w;
    w.file = decodedPath(parts[0]);
    w.paired = decodedPath(parts[1]);
    w.mask = parts[2].toUInt(nullptr, 16);
    w.rating = parts[3].toInt();
    w.label = parts[4].toInt();
    w.written = parts[5] == QLatin1String("1");
    writes->push_back(w);
  }
  return true;
}

// The words are read in order, because "item=" opens an entry and the "old=" and "pair=" words
// after it belong to that entry. "item=/t/a.raw old=3,2" gives one item with rating 3 and label 2;
// such words before the first item are skipped.
bool ProgramRun::undoTop(undo_top_t* top) const {
  const QString answer = ask("kmo-undo", QStringLiteral("Undo top"), kFocusMs);
  if (!answer.startsWith(QLatin1String("count="))) return false;
  *top = undo_top_t();
  top->text = answer;
  for (const QString& word : answer.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (word.startsWith(QLatin1String("count="))) {
      top->count = word.mid(6).toInt();
    } else if (word.startsWith(QLatin1String("type="))) {
      top->type = word.mid(5).toInt();
    } else if (word.startsWith(QLatin1String("pushes="))) {
      top->pushes = word.mid(7).toInt();
    } else if (word.startsWith(QLatin1String("pops="))) {
      top->pops = word.mid(5).toInt();
    } else if (word.startsWith(QLatin1String("clears="))) {
      top->clears = word.mid(7).toInt();
    } else if (word.startsWith(QLatin1String("item="))) {
      top->items.append({decodedPath(word.mid(5)), {}});
    } else if (word.startsWith(QLatin1String("old=")) && !top->items.isEmpty()) {
      top->items.last().rating = word.mid(4).section(QLatin1Char(','), 0, 0).toInt();
      top->items.last().label = word.mid(4).section(QLatin1Char(','), 1, 1).toInt();
    } else if (word.startsWith(QLatin1String("pair=")) && !top->items.isEmpty()) {
      const int arrow = word.indexOf(QLatin1Char('>'));
      if (arrow > 0)
        top->items.last().pairs.append({decodedPath(word.mid(5, arrow - 5)), decodedPath(word.mid(arrow + 1))});
    }
  }
  return true;
}

QMap<QString, QString> ProgramRun::windowGeometry() const {
  QMap<QString, QString> fields;
  const QString answer = ask("kmo-geom", QStringLiteral("Window geometry"), kFocusMs);
  for (const QString& word : answer.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int eq = word.indexOf(QLatin1Char('='));
    if (eq > 0) fields.insert(word.left(eq), word.mid(eq + 1));
  }
  return fields;
}

QRect ProgramRun::windowRect(unsigned long id) const {
  if (!running()) return {};
  XConnection x(displayName_);
  if (!x.get()) return {};
  for (const top_window_t& w : processWindows(x.get(), pid()))
    if (w.id == id) return w.rect;
  return {};
}

// Types the characters themselves, where sendKeys() takes key names. The "--" ends the tool's
// options, so that a text beginning with a minus sign is typed and not read as one.
bool ProgramRun::typeText(const QString& text) const {
  if (!running()) return false;
  return runInputTool(
      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text});
}

// Negative clicks turn the wheel up and positive ones down: -3 is three clicks of button 4. A held
// key is pressed after the move and released by the same tool run, so it does not stay down for
// later input.
bool ProgramRun::wheelAt(const QPoint& screenPoint, int clicks, const QString& held) const {
  if (!running() || clicks == 0) return false;
  QStringList args{QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y())};
  if (!held.isEmpty()) args << QStringLiteral("keydown") << held;
  // Buttons 4 and 5 are the wheel's notches up and down.
  args << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(std::abs(clicks))
       << QStringLiteral("--delay") << QStringLiteral("40") << (clicks < 0 ? QStringLiteral("4") : QStringLiteral("5"));
  if (!held.isEmpty()) args << QStringLiteral("keyup") << held;
  return runInputTool(args);
}

bool ProgramRun::holdKey(const QString& key, int repeats) const {
  if (!running()) return false;
  return runInputTool({QStringLiteral("key"), QStringLiteral("--repeat"), QString::number(repeats),
                       QStringLiteral("--delay"), QStringLiteral("30"), key});
}

// The keys stay pressed on the server after the tool has exited, until keysUp() is called with the
// same names.
bool ProgramRun::keysDown(const QString& keys) const {
  return running() &&
         runInputTool(QStringList{QStringLiteral("keydown")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool ProgramRun::keysUp(const QString& keys) const {
  return running() &&
         runInputTool(QStringList{QStringLiteral("keyup")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

// The row in the action table is the number by which menuPlace() and actionState() ask the program
// about an action, so both sides must be built from the same table. An unknown id gives -1.
int ProgramRun::actionRow(const char* id) {
  for (int row = 0; row < actionTableSize; ++row)
    if (qstrcmp(menuActionDefaults[row].actionId, id) == 0) return row;
  return -1;
}

// Works its way down the menus: while the program answers "submenu", the entry it names is clicked
// and the question repeated, until "item" gives the place of the command itself. With five
// questions at most four menus are opened. The command is not clicked, and a null point means that
// it could not be reached.
QPoint ProgramRun::openMenuFor(const char* id) {
  const int row = actionRow(id);
  QPoint last;
  for (int depth = 0; depth < 5; ++depth) {
    // A click returns before its menu is up; waiting here makes the next answer describe the menu
    // as opened.
    if (!waitUntilIdle(kFocusMs)) return QPoint();
    QPoint centre;
    const QString place = menuPlace(row, &centre);
    if (place == QLatin1String("item")) return centre;
    // A submenu entry that did not open its menu is disabled.
    if (place != QLatin1String("submenu") || centre == last) return QPoint();
    last = centre;
    clickAtPoint(centre);
  }
  return QPoint();
}

bool ProgramRun::chooseMenuCommand(const char* id) {
  const QPoint entry = openMenuFor(id);
  return !entry.isNull() && clickAtPoint(entry);
}

// Unlike clickAt() this changes neither focus nor stacking order, so a menu that is open stays
// open for the click on its entry.
bool ProgramRun::clickAtPoint(const QPoint& screenPoint, int button, int clicks, const QString& held) const {
  if (!running()) return false;
  QStringList args{QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y())};
  if (!held.isEmpty()) args << QStringLiteral("keydown") << held;
  args << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(clicks) << QString::number(button);
  if (!held.isEmpty()) args << QStringLiteral("keyup") << held;
  return runInputTool(args);
}

bool ProgramRun::drag(const QPoint& from, const QPoint& to) const {
  if (!running()) return false;
  // In steps, so that the program sees the pointer move while pressed.
  QStringList args{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                   QStringLiteral("mousedown"), QStringLiteral("1")};
  for (int step = 1; step <= 4; ++step) {
    // Multiplied before dividing, so that the last step lands exactly on the end point: from (0,
    // 0) to (100, 40) the pointer passes (25, 10), (50, 20) and (75, 30).
    const QPoint p = from + (to - from) * step / 4;
    args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << QString::number(p.x())
         << QString::number(p.y());
  }
  args << QStringLiteral("mouseup") << QStringLiteral("1");
  return runInputTool(args);
}

// Waits for a window to send the request to, then for the exit, within one shared timeout. False
// means that the program is still running, perhaps because it asks something before closing.
bool ProgramRun::closePolitely(int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  unsigned long window = 0;
  // Without a mapped window the program may be closing already, or its
  // window may still be on its way: either it ends or the window shows.
  pollUntil([&] { return !running() || (window = mainWindowId()) != 0; }, timeoutMs);
  if (!window) return waitForExit(0);
  // The exit gets what is left of the timeout, but at least one poll step, since a negative value
  // would make waitForFinished() wait without end.
  return requestClose() && waitForExit(int(std::max<qint64>(timeoutMs - timer.elapsed(), kPollMs)));
}

// Sends the message a window manager sends for the close button. True tells that it was sent; the
// program may still refuse or put up a question.
bool ProgramRun::requestClose() const {
  const unsigned long window = mainWindowId();
  if (!window) return false;
  XConnection x(displayName_);
  if (!x.get()) return false;
  Display* display = x.get();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return true;
}

bool ProgramRun::waitForExit(int timeoutMs) {
  if (!program_) return true;
  if (program_->state() == QProcess::NotRunning || program_->waitForFinished(timeoutMs)) {
    noteEnded();
    return true;
  }
  return false;
}

void ProgramRun::kill9() {
  if (!running()) return;
  // Set before the signal, so that the death by signal it causes is not reported as a crash.
  killed_ = true;
  ::kill(pid_t(program_->processId()), SIGKILL);
  program_->waitForFinished(10000);
  noteEnded();
}

// Gives -1 for a program that was not started, is still running or ended by a signal.
int ProgramRun::exitCode() const {
  if (!program_ || running() || program_->exitStatus() != QProcess::NormalExit) return -1;
  return program_->exitCode();
}

// The end is stamped when it is noticed, so the time includes the delay until the test next
// looked.
qint64 ProgramRun::runMs() const {
  if (running() || endedAt_ < 0) return -1;
  return endedAt_ - startedAt_;
}

// Names the hue of a pixel by the letter of its colour, or 0 for one too dark or too grey. A
// channel counts as lit when it lies above the middle between the lowest and the highest: (200,
// 180, 20) has red and green lit and is 'y', while in (200, 100, 20) green is 80 above the lowest,
// not over 90, which leaves 'r'.
char barHue(QRgb p) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 40 || hi - lo < 60) return 0;
  const bool R = r - lo > (hi - lo) / 2, G = g - lo > (hi - lo) / 2, B = b - lo > (hi - lo) / 2;
  if (R && G && !B) return 'y';
  if (G && B && !R) return 'c';
  if (R && B && !G) return 'm';
  if (R) return 'r';
  if (G) return 'g';
  if (B) return 'b';
  return 0;
}

// Reads the coloured bars crossed by a row, from left to right with both ends included; the range
// must lie within the image. With minRun 5, ten yellow pixels, two grey, ten yellow and eight cyan
// give "yc": the short gap is dropped and the yellow continues the bar before it.
QString barsOnRow(const QImage& screen, int y, int left, int right, int minRun) {
  QString bars;
  char run = 0;
  int length = 0;
  auto close = [&] {
    if (run && length >= minRun && (bars.isEmpty() || bars.back() != QLatin1Char(run))) bars += QLatin1Char(run);
  };
  for (int x = left; x <= right; ++x) {
    const char h = barHue(screen.pixel(x, y));
    if (h == run) {
      ++length;
      continue;
    }
    close();
    run = h;
    length = 1;
  }
  // The loop closes a run when the hue changes, so one that reaches the right end is closed here.
  close();
  return bars;
}

}  // namespace kmo::test
