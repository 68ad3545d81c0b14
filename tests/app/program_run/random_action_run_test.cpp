// A seeded random-action run of the built program: started on a folder of
// colour-bar raw files, JPEG, PNG, TIFF and HEIF images, a raw+JPEG pair, a
// cut and a truncated raw file, a cut JPEG and subfolders, it is given
// commands of the action table (every one that has a key, every keyless one
// through a key this run assigns in the settings, and every command of the
// menu bar through its menu, opened with its Alt key and clicked), plain
// keys, mouse clicks, double clicks and drags anywhere on the main window
// (thumbnails, the view, the folder tree, the panels' buttons), answers to
// dialogs (Escape, Return, or a changed field or check box then Return) and
// folder changes (a polite quit and a new start on another folder, file or
// subfolder).
//
// After every step the run waits until the program has settled (every
// input handled, no display in progress, no dialog still opening), so the
// next step is chosen from the same state each time and a seed replays.
// The program must then still run and answer a window manager's ping, and
// the step must have left no Qt warning of a fault and no error line in
// the log that the run's damaged files do not explain. Every quit must end
// with exit code 0 (under the address sanitizer this includes the leak
// check). A crash, a hang, a warning or a failed quit prints the seed, the
// whole action list, which replays as it stands, and the crash's stack.
// The program never leaves the photo folder's tree for long: when a step
// took it out, it is started again inside.
//
// Environment:
//   KMO_RANDOM_SEED     the seed (default 1)
//   KMO_RANDOM_ACTIONS  how many steps (default 300)
//   KMO_RANDOM_REPLAY   an action list to replay instead: the steps
//                       separated by ';', or the path of a file with one
//                       step a line (as the failure report prints them)
//   KMO_RANDOM_STEPS_OUT  a file the step list is written to (one step a
//                       line, replayable), whatever the outcome
//   KMO_RANDOM_PING_MS  how long the program may take to answer (default
//                       60000; longer under a sanitizer); a start may take
//                       twice as long, at least three minutes
//   KMO_RANDOM_STUCK_GDB  1: when the quit fails, the debugger reads the
//                       program's keyboard state (stuck_state.gdb) into
//                       the report
//
// Commands that would reach outside the run are never given: the network
// (update check, web pages), external programs, the file manager and the
// help pages opened in a browser, and quitting (which the folder changes
// do). Everything the program may write lives in the run's temporary
// folder: its settings, data, cache and home folders and the photo folder.
// Run as root, the program also sees the rest of the file system read-only
// and nothing else of the temporary folder the run's folder lies in but,
// read-only too, its own build when that lies there (a private mount
// namespace), so no dialog answer can move or delete anything else and no
// climb up the folder tree finds other programs' files there.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QKeySequence>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <random>

#include <unistd.h>

#include "shortcuts/base/menu_action_defaults.h"
#include "tests/support/decode/heif_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_random_action_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 180000;
constexpr int kQuitMs = 60000;

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

// ---- the photo folder ----

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray dngBytes(std::vector<std::string> bars, bool mosaic) {
  kmo::test::ColourBarLayout layout;
  layout.bars = std::move(bars);
  layout.width = 240;
  layout.height = 160;
  layout.mosaic = mosaic;
  const std::vector<uint8_t> bytes = kmo::test::colourBarDng(layout);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

QByteArray imageBytes(const QColor& colour, const char* format) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 90);
  return bytes;
}

QByteArray heifBytes() {
  kmo::test::HeifFile file;
  file.items.push_back(kmo::test::hvc1Item(1, "tile8_0", 64, 64));
  const kmo::test::Bytes bytes = kmo::test::heifFileBytes(file);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The folder the runs start in, with its subfolders; false when a file
// cannot be written.
bool writePhotos(const QString& folder) {
  QDir dir(folder);
  if (!dir.mkpath(QStringLiteral("sub/deeper"))) return false;
  const QByteArray whole = dngBytes({"red", "green", "blue"}, false);
  const QByteArray jpeg = imageBytes(Qt::magenta, "JPG");
  struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"01.dng", whole},
      {"02.dng", dngBytes({"cyan", "magenta", "yellow"}, true)},
      {"03.dng", dngBytes({"white", "grey", "black"}, false)},
      {"04.jpg", imageBytes(Qt::darkCyan, "JPG")},
      {"05.png", imageBytes(Qt::yellow, "PNG")},
      {"06.heic", heifBytes()},
      // A raw file with its JPEG beside it.
      {"07.dng", dngBytes({"blue", "yellow", "red"}, true)},
      {"07.jpg", jpeg},
      // Damaged files: a raw file cut to a third, one whose last bytes are
      // missing, and a JPEG cut after its first segments.
      {"08.dng", whole.left(whole.size() / 3)},
      {"09.dng", whole.left(whole.size() - 97)},
      {"10.jpg", jpeg.left(700)},
      {"notes.txt", QByteArray("not an image\n")},
      {"sub/11.dng", dngBytes({"green", "red"}, false)},
      {"sub/12.jpg", imageBytes(Qt::darkGreen, "JPG")},
      {"sub/deeper/13.dng", dngBytes({"yellow", "blue"}, true)},
  };
  for (const auto& f : files)
    if (f.bytes.isEmpty() || !writeBytes(dir.filePath(QLatin1String(f.name)), f.bytes)) return false;
  if (QImageWriter::supportedImageFormats().contains("tiff") &&
      !writeBytes(dir.filePath(QStringLiteral("14.tif")), imageBytes(Qt::darkBlue, "TIFF")))
    return false;
  return true;
}

// Where the folder changes go, relative to the photo folder ("" the folder
// itself; a file name opens that file in its folder).
const char* const kPlaces[] = {"", "sub", "sub/deeper", "01.dng", "07.dng", "08.dng", "04.jpg", "sub/11.dng"};

// ---- the commands ----

// Commands never given: they reach the network or other programs, or end
// the program outside a folder change.
const QSet<QString>& excludedActions() {
  static const QSet<QString> ids = [] {
    QSet<QString> s{"ExitProgram", "Minimize", "CheckUpdates", "PDFManual", "KelmoraSite", "OnlineManual",
                    "TechSupport", "WhatsNew", "SettingsScripts", "Window_Help", "DebugLogFile", "OpenFileManager",
                    "ExternalCustomize", "ExternalBatchCustomize"};
    for (int n = 1; n <= 10; ++n) {
      s << QStringLiteral("ExternalProg%1").arg(n) << QStringLiteral("Batch_ExternalProg%1").arg(n);
    }
    return s;
  }();
  return ids;
}

// A portable key text as xdotool names it ("Ctrl+Shift+Left" to
// "ctrl+shift+Left"); empty for mouse triggers, keypad keys and keys
// xdotool cannot type without changing their modifiers.
QString xdotoolKeys(const QString& portable) {
  if (portable.startsWith(QLatin1String("Mouse:")) || portable.contains(QLatin1String("Num+"))) return {};
  const QKeySequence sequence(portable, QKeySequence::PortableText);
  if (sequence.count() != 1) return {};
  const int combined = sequence[0];
  const int key = combined & ~int(Qt::KeyboardModifierMask);
  QStringList parts;
  if (combined & Qt::ControlModifier) parts << QStringLiteral("ctrl");
  if (combined & Qt::AltModifier) parts << QStringLiteral("alt");
  if (combined & Qt::ShiftModifier) parts << QStringLiteral("shift");
  static const QHash<int, QString> named{
      {Qt::Key_Left, "Left"},       {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},
      {Qt::Key_Down, "Down"},       {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
      {Qt::Key_PageUp, "Prior"},    {Qt::Key_PageDown, "Next"}, {Qt::Key_Space, "space"},
      {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Escape, "Escape"}, {Qt::Key_Tab, "Tab"},
      {Qt::Key_Return, "Return"},   {Qt::Key_Enter, "Return"},  {Qt::Key_Delete, "Delete"},
      {Qt::Key_Equal, "equal"},     {Qt::Key_Minus, "minus"},   {Qt::Key_Comma, "comma"},
      {Qt::Key_Period, "period"},   {Qt::Key_Slash, "slash"},   {Qt::Key_Apostrophe, "apostrophe"},
  };
  if (named.contains(key)) {
    parts << named.value(key);
  } else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    parts << QString(QChar(key)).toLower();
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    parts << QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
  } else {
    return {};  // "+" and the like need Shift on the test keyboard
  }
  return parts.join(QLatin1Char('+'));
}

QString normalised(const QString& portable) {
  return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::PortableText);
}

// Every command the run may give, with the key that gives it; keyless
// assignable commands get a key of their own, stored in `assigned`
// (action id to portable text) for the settings.
QMap<QString, QString> commandKeys(QMap<QString, QString>& assigned) {
  QSet<QString> taken;
  for (int i = 0; i < actionTableSize; ++i)
    for (const char* key : menuActionDefaults[i].defaultKeys)
      if (key) taken << normalised(QString::fromUtf8(key));
  QStringList spare;
  const QStringList prefixes{"Ctrl+Alt+Shift+", "Ctrl+Shift+", "Ctrl+Alt+", "Alt+Shift+"};
  QStringList keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys << QString(QChar(c));
  for (char c = '0'; c <= '9'; ++c) keys << QString(QChar(c));
  for (int f = 1; f <= 12; ++f) keys << QStringLiteral("F%1").arg(f);
  for (const QString& prefix : prefixes)
    for (const QString& key : keys)
      if (!taken.contains(normalised(prefix + key))) spare << prefix + key;

  QMap<QString, QString> commands;
  for (int i = 0; i < actionTableSize; ++i) {
    const menuActionDefaults_t& row = menuActionDefaults[i];
    const QString id = QString::fromUtf8(row.actionId);
    if (excludedActions().contains(id) || (row.flags & NoQAction) || (row.flags & MouseOnlyAction)) continue;
    QString typed;
    for (const char* key : row.defaultKeys) {
      if (!key) continue;
      typed = xdotoolKeys(QString::fromUtf8(key));
      if (!typed.isEmpty()) break;
    }
    // The X keyboard map turns Ctrl+Alt+Fn into a switch of consoles, as
    // desktops do: such a key never reaches the program, and the command
    // is given through its menu.
    if (typed.startsWith(QLatin1String("ctrl+alt+F"))) typed.clear();
    bool hasKey = false;
    for (const char* key : row.defaultKeys) hasKey = hasKey || key;
    if (typed.isEmpty() && !hasKey && row.userAssignable && !spare.isEmpty()) {
      const QString key = spare.takeFirst();
      assigned.insert(id, key);
      typed = xdotoolKeys(key);
    }
    if (!typed.isEmpty()) commands.insert(id, typed);
  }
  return commands;
}

// Every command of the menu bar the run may give through its menu, by id,
// with its row of the action table.
QMap<QString, int> menuCommands() {
  QMap<QString, int> commands;
  for (int i = 0; i < actionTableSize; ++i) {
    const menuActionDefaults_t& row = menuActionDefaults[i];
    const QString id = QString::fromUtf8(row.actionId);
    // Places below 0 are in no menu.
    if (excludedActions().contains(id) || (row.flags & NoQAction) || row.menuPlace < 0) continue;
    commands.insert(id, i);
  }
  return commands;
}

// Qt's warnings of a fault in the program; a step that leaves one fails.
const char* const kFaultWarnings[] = {"QObject::connect: No such",
                                      "QObject::connect: Cannot",
                                      "Recursive repaint",
                                      "QPainter::begin",
                                      "QBasicTimer can only be used",
                                      "QObject::startTimer: Timers cannot",
                                      "QObject::killTimer: Timers cannot",
                                      "Cannot create children for a parent that is in a different thread",
                                      "QWidget::repaint: Recursive",
                                      "ASSERT"};

// The launcher's script (run by `sh -c` in a private mount namespace, the
// run's folder as $0, the program as $1): the folder the run's folder lies
// in is covered by an empty one holding only the run's folder, the X
// servers' sockets and, read-only, the entry that holds the program when it
// lies in that folder too (a build under the temporary folder); then
// everything but the run's folder turns read-only.
const char kConfine[] = R"(set -e
parent=$(dirname "$0")
keep=
case "$1" in "$parent"/*)
  rest=${1#"$parent"/}
  keep="$parent/${rest%%/*}"
  if [ "$keep" = "$0" ]; then keep=; fi ;;
esac
mount -t tmpfs kmo-keep /mnt
mkdir /mnt/run /mnt/x11
mount --bind "$0" /mnt/run
if [ -d "$parent/.X11-unix" ]; then mount --bind "$parent/.X11-unix" /mnt/x11; fi
if [ -d "$keep" ]; then mkdir /mnt/program; elif [ -n "$keep" ]; then touch /mnt/program; fi
if [ -n "$keep" ]; then mount --bind "$keep" /mnt/program; fi
mount -t tmpfs kmo-hide "$parent"
mkdir "$0" "$parent/.X11-unix"
mount --move /mnt/run "$0"
if mountpoint -q /mnt/x11; then mount --move /mnt/x11 "$parent/.X11-unix"; fi
if [ -d /mnt/program ]; then mkdir "$keep"; elif [ -n "$keep" ]; then touch "$keep"; fi
if [ -n "$keep" ]; then mount --move /mnt/program "$keep" && mount -o remount,bind,ro "$keep"; fi
mount -o remount,bind,ro /
exec "$@")";

// The launcher that confines a run whose folder is `root`: the run's own
// folders are the only place it may write to, and the only thing it sees
// of the temporary folder they lie in, besides the program's own build: a
// fresh empty folder is laid over that one, with the run's folder, the X
// servers' sockets and the program put back into it. Empty where the run
// cannot be confined (not root, or no unshare).
QStringList confinedLauncher(const QString& root) {
  if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) return {};
  return {QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
          QStringLiteral("private"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
          QString::fromLatin1(kConfine), root};
}

// The log line that names a folder the program lists, in quotes.
constexpr char kFolderOpenedMark[] = "FileNameCache: refreshing directory cache for ";

// ---- the run ----

class RandomRun {
 public:
  RandomRun() : folder_(QDir(run_.root()).filePath(QStringLiteral("photos"))) {}

  ::testing::AssertionResult prepare() {
    if (!writePhotos(folder_)) return ::testing::AssertionFailure() << "the photo folder could not be written";
    QMap<QString, QString> assigned;
    commands_ = commandKeys(assigned);
    menuCommands_ = menuCommands();
    for (auto it = assigned.cbegin(); it != assigned.cend(); ++it)
      run_.setSetting(QStringLiteral("Shortcuts"), it.key(), QStringList{it.value()});
    const QStringList launcher = confinedLauncher(run_.root());
    if (!launcher.isEmpty()) {
      run_.setLauncher(launcher);
      confined_ = true;
    }
    return ::testing::AssertionSuccess();
  }

  bool confined() const { return confined_; }
  const QMap<QString, QString>& commands() const { return commands_; }

  // Starts the program on a place of kPlaces.
  ::testing::AssertionResult startAt(const QString& place) {
    const QString path = place.isEmpty() ? folder_ : QDir(folder_).filePath(place);
    const int before = run_.logCount(QStringLiteral("STARTUP COMPLETED in"));
    if (!run_.start({path})) return ::testing::AssertionFailure() << "could not start";
    if (!ProgramRun::pollUntil(
            [&] { return run_.logCount(QStringLiteral("STARTUP COMPLETED in")) > before || !run_.running(); },
            std::max(kStartMs, 2 * pingMs())) ||
        !run_.running())
      return ::testing::AssertionFailure() << "the start did not complete";
    return settled();
  }

  // Keys to the topmost dialog, else to whatever holds the focus.
  void answer(const QString& keys) {
    const unsigned long dialog = run_.topDialogId();
    if (dialog)
      run_.sendKeys(keys, dialog);
    else
      run_.sendKeysToFocus(keys);
  }

  static int pingMs() { return envInt("KMO_RANDOM_PING_MS", 60000); }

  // The program has settled after a step: it runs, has handled everything
  // the step sent, answers a window manager's ping, and the step left no
  // warning of a fault and no unexplained error in the log.
  ::testing::AssertionResult settled() {
    if (!run_.running()) return ::testing::AssertionFailure() << "the program ended (exit code " << run_.exitCode() << ")";
    if (!run_.waitUntilIdle(pingMs()))
      return ::testing::AssertionFailure()
             << (run_.running() ? "the program did not settle: a display, a paging or a worker never ended"
                                : "the program ended");
    if (!run_.ping(pingMs()))
      return ::testing::AssertionFailure() << (run_.running() ? "the program does not answer" : "the program ended");
    return faultsLogged();
  }

  // The warnings of a fault and the error lines written since the last look.
  ::testing::AssertionResult faultsLogged() {
    const QString output = run_.output();
    const QStringList lines = output.mid(std::min(outputSeen_, int(output.size()))).split(QLatin1Char('\n'));
    outputSeen_ = int(output.size());
    QStringList faults;
    for (const QString& line : lines) {
      bool fault = line.startsWith(QLatin1String("CRIT: ")) || line.startsWith(QLatin1String("FATAL: "));
      for (const char* warning : kFaultWarnings) fault = fault || line.contains(QLatin1String(warning));
      if (fault && !explained(line)) faults << line;
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program logged a fault:\n" << qPrintable(faults.join('\n'));
  }

  // An error line the run provoked on purpose: about one of its damaged
  // files.
  static bool explained(const QString& line) {
    for (const char* name : {"08.dng", "09.dng", "10.jpg", "notes.txt"})
      if (line.contains(QLatin1String(name))) return true;
    return false;
  }

  // A polite quit: dialogs are sent away first; the program must end with
  // exit code 0.
  ::testing::AssertionResult quit() {
    // A dialog that a step asked for may appear only after the request to
    // close has been ignored (a modal dialog already blocks the window while
    // the slow sanitizer build builds it): a few rounds of answering the
    // dialogs and asking again.
    QStringList trace;
    for (int round = 0; round < 3; ++round) {
      answerDialogs(&trace);
      if (run_.closePolitely(kQuitMs)) {
        if (run_.exitCode() != 0)
          return ::testing::AssertionFailure() << "the quit ended with exit code " << run_.exitCode();
        return faultsLogged();
      }
      trace << QStringLiteral("round %1: the close was not taken; windows: %2")
                   .arg(round + 1)
                   .arg(run_.windowTitles().join(QStringLiteral(", ")));
    }
    if (qEnvironmentVariableIntValue("KMO_RANDOM_STUCK_GDB") > 0) trace << stuckState();
    return ::testing::AssertionFailure() << "the program did not quit; its windows: "
                                         << qPrintable(run_.windowTitles().join(", ")) << "\n"
                                         << qPrintable(trace.join('\n'));
  }

  // The program's input state as the debugger reads it from the running
  // process.
  QString stuckState() const {
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(run_.pid()), QStringLiteral("-batch"),
                                      QStringLiteral("-x"), QStringLiteral(KMO_STUCK_STATE_GDB)});
    if (!gdb.waitForFinished(180000)) gdb.kill();
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(gdb.readAll()).split(QLatin1Char('\n')))
      if (!line.startsWith(QLatin1Char('[')) && !line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
  }

  // Sends the open dialogs away: a window blocked by one ignores the request
  // to close. Some boxes have no escape button (a file name conflict is
  // answered only by its buttons): every third answer is Return. The answers
  // go round the open dialogs, topmost first: a dialog blocked by another
  // modal one may lie on top and lose the keys typed into it.
  // With `trace`, each answer is noted: the dialogs seen, the key, whether
  // it was typed, and the window that held the focus then.
  void answerDialogs(QStringList* trace = nullptr) {
    for (int i = 0; i < 24 && run_.running(); ++i) {
      const QList<unsigned long> dialogs = run_.dialogIds();
      if (dialogs.isEmpty()) break;
      const QString key = i % 3 == 2 ? QStringLiteral("Return") : QStringLiteral("Escape");
      const unsigned long dialog = dialogs.at((i / 3) % dialogs.size());
      const bool typed = run_.sendKeys(key, dialog);
      if (trace)
        *trace << QStringLiteral("%1 dialog(s), %2 to 0x%3: %4, focus on 0x%5")
                      .arg(dialogs.size())
                      .arg(key)
                      .arg(dialog, 0, 16)
                      .arg(typed ? QStringLiteral("typed") : QStringLiteral("not typed"))
                      .arg(run_.inputFocusWindow(), 0, 16);
      run_.waitUntilIdle(pingMs());
      run_.ping(pingMs());
    }
  }

  // Clicks the command's menu in the menu bar, the entries of the submenus
  // on the way, then its own entry (the Alt keys of some menus are
  // commands' keys).
  ::testing::AssertionResult giveThroughMenu(const QString& id) {
    const int row = menuCommands_.value(id, -1);
    if (row < 0) return ::testing::AssertionFailure() << "no menu holds " << qPrintable(id);
    QPoint last;
    for (int depth = 0; depth < 5; ++depth) {
      if (!run_.waitUntilIdle(pingMs())) return ::testing::AssertionSuccess();  // settled() reports it
      QPoint centre;
      const QString place = run_.menuPlace(row, &centre);
      // Hidden in this state, or an entry that did not open its submenu
      // (disabled).
      if (place == QLatin1String("none") || centre == last) break;
      last = centre;
      run_.clickAtPoint(centre);
      if (place == QLatin1String("item")) {
        ++menuEntriesClicked_;
        return ::testing::AssertionSuccess();
      }
    }
    // Menus left open go away as a user would send them.
    run_.sendKeysToFocus(QStringLiteral("Escape Escape Escape"));
    return ::testing::AssertionSuccess();
  }

  // A point of the main window from per-mille fractions of its size.
  QPoint inWindow(int xPerMille, int yPerMille) const {
    const QRect r = run_.mainWindowRect();
    return r.topLeft() + QPoint(r.width() * xPerMille / 1000, r.height() * yPerMille / 1000);
  }

  // Carries out one step; the step's own failure (not the settling check).
  ::testing::AssertionResult perform(const QString& step) {
    const int colon = step.indexOf(QLatin1Char(':'));
    const QString kind = step.left(colon), what = step.mid(colon + 1);
    const QStringList numbers = what.split(QLatin1Char(','));
    if (kind == QLatin1String("action")) {
      if (!commands_.contains(what)) return ::testing::AssertionFailure() << "no key for " << qPrintable(what);
      run_.sendKeys(commands_.value(what));
    } else if (kind == QLatin1String("menu")) {
      return giveThroughMenu(what);
    } else if (kind == QLatin1String("key")) {
      run_.sendKeys(what);
    } else if (kind == QLatin1String("answer")) {
      answer(what);
    } else if (kind == QLatin1String("click") && numbers.size() == 3) {
      run_.clickAtPoint(inWindow(numbers[0].toInt(), numbers[1].toInt()), 1, numbers[2].toInt());
    } else if (kind == QLatin1String("drag") && numbers.size() == 4) {
      run_.drag(inWindow(numbers[0].toInt(), numbers[1].toInt()), inWindow(numbers[2].toInt(), numbers[3].toInt()));
    } else if (kind == QLatin1String("folder")) {
      const ::testing::AssertionResult quitted = quit();
      if (!quitted) return quitted;
      return startAt(what);
    } else {
      return ::testing::AssertionFailure() << "unknown step " << qPrintable(step);
    }
    return ::testing::AssertionSuccess();
  }

  // After a settled step: a program whose last opened folder lies outside
  // the photo folder's tree is started again inside it. No step of its
  // own: a replay does the same at the same place.
  ::testing::AssertionResult keepInside() {
    const QString folder = currentFolder();
    if (folder.isEmpty() || folder == folder_ || folder.startsWith(folder_ + QLatin1Char('/')))
      return ::testing::AssertionSuccess();
    ++returns_;
    const ::testing::AssertionResult quitted = quit();
    if (!quitted) return quitted;
    return startAt(QString());
  }

  int returns() const { return returns_; }
  int menuEntriesClicked() const { return menuEntriesClicked_; }

  // The folder the program opened last, from its log; empty when none.
  QString currentFolder() const {
    const QString mark = QLatin1String(kFolderOpenedMark);
    const QStringList lines = run_.logLines();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
      const int at = it->indexOf(mark);
      if (at >= 0) return QDir::cleanPath(it->mid(at + mark.size()).trimmed().remove(QLatin1Char('"')));
    }
    return {};
  }

  // The next step of a seeded choice: mostly commands, some plain keys,
  // mouse actions and commands through the menus, answers while a dialog is
  // open, now and then a folder change.
  QString choose(std::mt19937& random) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> perMille(10, 990);
    const bool dialog = run_.topDialogId() != 0;
    const int roll = percent(random);
    if (dialog && roll < 70) {
      // Mostly Escape or Return; sometimes a field or a check box is
      // changed first (Tab to it, a digit into a field, a space ticks a box).
      static const char* const answers[] = {"Escape", "Escape", "Escape", "Return", "Return",
                                            "Tab space Return", "Tab Tab space Return", "Tab 7 Return",
                                            "space Return", "Tab Tab Tab 2 Return"};
      std::uniform_int_distribution<int> pick(0, int(std::size(answers)) - 1);
      return QStringLiteral("answer:") + QLatin1String(answers[pick(random)]);
    }
    if (roll < 4) {
      std::uniform_int_distribution<int> place(0, int(std::size(kPlaces)) - 1);
      return QStringLiteral("folder:") + QLatin1String(kPlaces[place(random)]);
    }
    if (roll < 20) {
      static const char* const keys[] = {"Left",  "Right", "Up",    "Down",      "Home",  "End",   "Prior",
                                         "Next",  "Return", "Escape", "space",   "Tab",   "Delete", "BackSpace",
                                         "shift+Right", "ctrl+a", "F6", "g", "b", "y"};
      std::uniform_int_distribution<int> key(0, int(std::size(keys)) - 1);
      return QStringLiteral("key:") + QLatin1String(keys[key(random)]);
    }
    if (roll < 27) {
      const int clicks = percent(random) < 30 ? 2 : 1;
      const int x = perMille(random), y = perMille(random);
      return QStringLiteral("click:%1,%2,%3").arg(x).arg(y).arg(clicks);
    }
    if (roll < 30) {
      const int x1 = perMille(random), y1 = perMille(random), x2 = perMille(random), y2 = perMille(random);
      return QStringLiteral("drag:%1,%2,%3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    if (roll < 40) {
      const QStringList ids = menuCommands_.keys();
      std::uniform_int_distribution<int> id(0, int(ids.size()) - 1);
      return QStringLiteral("menu:") + ids.at(id(random));
    }
    const QStringList ids = commands_.keys();
    std::uniform_int_distribution<int> id(0, int(ids.size()) - 1);
    return QStringLiteral("action:") + ids.at(id(random));
  }

  QString report(const QString& what, unsigned seed, const QStringList& steps) const {
    QString text;
    QTextStream out(&text);
    out << what << "\nseed " << seed << ", " << steps.size() << " steps; replay with\n  KMO_RANDOM_REPLAY='"
        << steps.join(QLatin1Char(';')) << "'\n";
    const QStringList log = run_.logLines();
    out << "--- the program's windows ---\n" << run_.windowTitles().join('\n') << "\n";
    const QString crash = run_.crashReport();
    if (!crash.isEmpty()) out << "--- the crash ---\n" << crash << "\n";
    out << "--- the debug log's last lines ---\n" << log.mid(std::max(0, int(log.size()) - 40)).join('\n') << "\n";
    const QString output = run_.output();
    out << "--- the program's output (end) ---\n" << output.right(12000) << "\n";
    return text;
  }

  ProgramRun& program() { return run_; }

 private:
  ProgramRun run_;
  QString folder_;
  QMap<QString, QString> commands_;
  QMap<QString, int> menuCommands_;
  bool confined_ = false;
  int outputSeen_ = 0;
  int returns_ = 0;
  int menuEntriesClicked_ = 0;
};

void writeSteps(const QStringList& steps) {
  const QString path = qEnvironmentVariable("KMO_RANDOM_STEPS_OUT");
  if (!path.isEmpty()) writeBytes(path, steps.join(QLatin1Char('\n')).toUtf8() + '\n');
}

QStringList replaySteps() {
  const QString replay = qEnvironmentVariable("KMO_RANDOM_REPLAY");
  if (replay.isEmpty()) return {};
  QFile file(replay);
  if (!replay.contains(QLatin1Char(';')) && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QStringList steps;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) steps << QString::fromUtf8(line.trimmed());
    return steps;
  }
  return replay.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

TEST(RandomActionRun, EveryCommandHasAKeyTheRunCanType) {
  QMap<QString, QString> assigned;
  const QMap<QString, QString> commands = commandKeys(assigned);
  for (const char* id : {"Window_Filmstrip", "RefreshSubfolderTree", "Window_Layout2", "Window_CopyGoNext0",
                         "Window_ClearWindow2", "Batch_XmpRating3", "ClearThumbsDB"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(commands.contains(QLatin1String(id)));
  }
  EXPECT_EQ(commands.value("Window_Filmstrip"), "F6");
  EXPECT_EQ(commands.value("RefreshSubfolderTree"), "alt+shift+F4");
  EXPECT_EQ(commands.value("ZoomIn"), "ctrl+equal");
  for (const QString& id : excludedActions()) EXPECT_FALSE(commands.contains(id)) << qPrintable(id);
  // No two commands share an assigned key.
  QSet<QString> assignedKeys;
  for (const QString& key : assigned) assignedKeys << key;
  EXPECT_EQ(assignedKeys.size(), assigned.size());
  EXPECT_TRUE(assigned.contains("Window_ClearWindow2"));
}

// A program built in the temporary folder the run's folder lies in (a build
// under /tmp) starts in the confined run as anywhere else.
TEST(RandomActionRun, AProgramBuiltBesideTheRunFolderStartsConfined) {
  ProgramRun run;
  const QStringList launcher = confinedLauncher(run.root());
  if (launcher.isEmpty()) GTEST_SKIP() << "the run is confined only as root, with unshare";
  QTemporaryDir build(QDir(QFileInfo(run.root()).path()).filePath(QStringLiteral("kmo-build-XXXXXX")));
  ASSERT_TRUE(build.isValid());
  const QString program = QDir(build.path()).filePath(QStringLiteral("app/stand-in"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(KMO_PROGRAM_RUN_STAND_IN), program));
  run.setLauncher(launcher);
  run.setProgram(program);
  ASSERT_TRUE(run.start({QStringLiteral("box-after-ping")}));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return run.mainWindowId() != 0 || !run.running(); }, kStartMs));
  ASSERT_TRUE(run.running()) << qPrintable(run.output());
  EXPECT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

TEST(RandomActionRun, TheProgramLivesThroughSeededRandomActions) {
  const unsigned seed = unsigned(envInt("KMO_RANDOM_SEED", 1));
  const int count = envInt("KMO_RANDOM_ACTIONS", 300);
  const QStringList replay = replaySteps();
  RandomRun random;
  ASSERT_TRUE(random.prepare());
  if (!random.confined()) std::cout << "[ note ] not root: the program sees the whole file system writable\n";
  ASSERT_TRUE(random.startAt(QString())) << qPrintable(random.report("the first start failed", seed, {}));
  ASSERT_TRUE(random.keepInside());

  std::mt19937 generator(seed);
  QStringList steps;
  const int total = replay.isEmpty() ? count : int(replay.size());
  for (int i = 0; i < total; ++i) {
    const QString step = replay.isEmpty() ? random.choose(generator) : replay.at(i);
    steps << step;
    writeSteps(steps);
    const ::testing::AssertionResult done = random.perform(step);
    ASSERT_TRUE(done) << qPrintable(random.report(QStringLiteral("step %1 (%2) failed").arg(i + 1).arg(step), seed,
                                                  steps));
    const ::testing::AssertionResult settled = random.settled();
    ASSERT_TRUE(settled) << qPrintable(random.report(QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step),
                                                     seed, steps));
    const ::testing::AssertionResult inside = random.keepInside();
    ASSERT_TRUE(inside) << qPrintable(random.report(
        QStringLiteral("the return into the photo folder after step %1 (%2)").arg(i + 1).arg(step), seed, steps));
  }
  const QStringList windows = random.program().windowTitles();
  const ::testing::AssertionResult quitted = random.quit();
  EXPECT_TRUE(quitted) << qPrintable(random.report(QStringLiteral("the last quit"), seed, steps));
  std::cout << "[ random ] seed " << seed << ": " << steps.size() << " steps lived through, "
            << steps.filter(QStringLiteral("answer:")).size() << " of them answers, "
            << steps.filter(QStringLiteral("menu:")).size() << " through menus (" << random.menuEntriesClicked()
            << " entries clicked, the others disabled or hidden), "
            << (steps.filter(QStringLiteral("click:")).size() + steps.filter(QStringLiteral("drag:")).size())
            << " with the mouse, " << random.returns() << " returns into the photo folder; windows at the end: "
            << qPrintable(windows.join(", ")) << "\n";
}

// Starts in the photo folder and carries out a cut of a failed run's steps,
// each followed by the settling check.
::testing::AssertionResult replayed(RandomRun& random, const QStringList& steps) {
  if (!random.prepare()) return ::testing::AssertionFailure() << "the photo folder could not be written";
  if (!random.startAt(QString()))
    return ::testing::AssertionFailure() << qPrintable(random.report("the first start failed", 0, {}));
  for (int i = 0; i < steps.size(); ++i) {
    if (!random.perform(steps[i]))
      return ::testing::AssertionFailure() << qPrintable(random.report(steps[i], 0, steps.mid(0, i + 1)));
    if (!random.settled())
      return ::testing::AssertionFailure()
             << qPrintable(random.report(QStringLiteral("after ") + steps[i], 0, steps.mid(0, i + 1)));
  }
  return ::testing::AssertionSuccess();
}

// A copy of a damaged raw file made through the copy dialog, full screen,
// a panel dragged, then the filmstrip shown: the histogram panel's redraw
// at every resize asked for a new layout of the window, whose animated
// docks answered with the other of two heights, and the program never
// settled.
TEST(RandomActionRun, TheFilmstripToggleSettlesAfterAPanelDragInFullScreen) {
  const QStringList steps{"folder:08.dng",        "action:BatchCopyToSameFolder", "answer:Tab Tab Tab 2 Return",
                          "answer:Tab 7 Return",  "action:Fullscreen",            "drag:148,27,750,467",
                          "key:F6"};
  RandomRun random;
  ASSERT_TRUE(replayed(random, steps));
  EXPECT_TRUE(random.quit()) << qPrintable(random.report(QStringLiteral("the quit"), 0, steps));
}

// The preferences dialog, answered with keys that reach its default values
// and then its OK while a copy command's keys land in it too: the defaults
// turn the debug log off and its file goes. The program is idle and usable,
// and still answers that it has settled.
TEST(RandomActionRun, TheProgramSettlesAfterThePreferencesTurnTheDebugLogOff) {
  const QStringList steps{"action:Preferences",     "answer:Tab 7 Return", "action:BatchCopyToSameFolder4",
                          "answer:Return",          "answer:Return",       "answer:space Return",
                          "answer:Tab Tab Tab 2 Return"};
  RandomRun random;
  ASSERT_TRUE(replayed(random, steps));
  // The steps still reach the state they guard: no debug log any more.
  EXPECT_TRUE(random.program().logFileLines().isEmpty());
  EXPECT_TRUE(random.quit()) << qPrintable(random.report(QStringLiteral("the quit"), 0, steps));
}

// The same defaults restored, then a folder change: the program starts
// again on a file with the debug log off, and the start is still heard.
TEST(RandomActionRun, TheProgramStartsAgainAfterThePreferencesTurnTheDebugLogOff) {
  const QStringList steps{"action:Preferences", "answer:Tab 7 Return", "answer:Tab Tab Tab 2 Return",
                          "folder:07.dng"};
  RandomRun random;
  ASSERT_TRUE(replayed(random, steps));
  EXPECT_FALSE(QFile::exists(random.program().logFile()));
  EXPECT_TRUE(random.quit()) << qPrintable(random.report(QStringLiteral("the quit"), 0, steps));
}

}  // namespace
}  // namespace program_run_random_action_run_test
