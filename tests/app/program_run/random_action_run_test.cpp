// A seeded random-action run of the built program: started on a folder of
// colour-bar raw files, JPEG, PNG, TIFF and HEIF images, a raw+JPEG pair, a
// cut and a truncated raw file, a cut JPEG, subfolders and names with
// blanks, other scripts' letters and nearly the longest length
// (random_run_folder.h), it is given commands of the action table (every
// one that has a key, every keyless one through a key this run assigns in
// the settings, and every command of the menu bar through its menu, opened
// with its Alt key and clicked), plain and held keys, mouse clicks of
// either button with Ctrl or Shift held, double clicks, the wheel and drags
// anywhere on the main window (thumbnails, the view, the folder tree, the
// panels' buttons, context menus), answers to dialogs (Escape, Return, a
// changed field or check box, typed names, rename patterns with tokens and
// captions with markup characters), folder changes (a polite quit and a new
// start on another folder, file or subfolder, or a second launch that hands
// a place to the running program), another process changing, replacing
// and deleting files under the folder, and, where it may mount, a
// loop-mounted volume coming and going inside it.
//
// After every step the run waits until the program has settled (every
// input handled, no display in progress, no dialog still opening), so the
// next step is chosen from the same state each time and a seed replays.
// The program must then still run and answer a window manager's ping, and
// the step must have left no Qt warning of a fault and no error or warning
// line in the log that the run's damaged files and the other process do
// not explain. Then the run checks what the step did (random_run_disk.h):
// the folder tree (names and content hashes) changed only as the undo
// stack's newest record and the XMP writes the program reports say (a copy,
// move, reject or rename put its files where its record says, an undo
// brought them back as they were, the sidecar of the file the program says
// it rated holds that rating and no other file changed); the window title
// names the file the program reports as shown; the main window is not
// smaller on the screen than its minimum size. Every quit must end with
// exit code 0 (under the address sanitizer this includes the leak check). A
// crash, a hang, a warning, a failed check or a failed quit prints the
// seed, the whole action list, which replays as it stands, and the crash's
// stack. The program never leaves the photo folder's tree for long: when a
// step took it out, it is started again inside.
//
// At a human's pace (KMO_RANDOM_PACE=human) the steps come as fast as a
// quick user gives them, without waiting for the program to settle: keys
// during decodes, held paging keys, folder changes while thumbnails are
// made, a quit during a copy. A seed then does not replay, and only the
// program's life, its log, a ping now and then and its end are checked
// (the window's checks once it has settled at the end); every failure still
// prints the steps and the stack.
//
// Environment:
//   KMO_RANDOM_SEED     the seed (default 1)
//   KMO_RANDOM_ACTIONS  how many steps (default 300)
//   KMO_RANDOM_PACE     "human": steps at a human's fastest pace (above)
//   KMO_RANDOM_FOLDER   "full": the users' folder: every rebuilt camera
//                       container (generated once into the build folder),
//                       the test encoders' containers of a camera's size,
//                       the real sample files (KMO_SAMPLES) and a subfolder
//                       of 1,000 entries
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
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <random>

#include <stdio.h>
#include <unistd.h>

#include "shortcuts/base/menu_action_defaults.h"
#include "tests/app/program_run/random_run_disk.h"
#include "tests/app/program_run/random_run_folder.h"
#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_random_action_run_test {

using kmo::test::ProgramRun;
namespace rr = kmo::test::random_run;

namespace {

constexpr int kStartMs = 180000;
constexpr int kQuitMs = 60000;
// How long a change on disk may still be on its way once the program has
// settled (a copy in a worker, a folder reread) before it counts as a fault.
constexpr int kSettleChangesMs = 30000;

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool humanPace() { return qEnvironmentVariable("KMO_RANDOM_PACE") == QLatin1String("human"); }
bool usersFolder() { return qEnvironmentVariable("KMO_RANDOM_FOLDER") == QLatin1String("full"); }

// Texts typed into dialog fields: names, rename patterns with tokens and
// captions with markup characters (no ';', which separates replayed steps).
const char* const kTypedTexts[] = {
    "Anna & Bartholomew 2024",
    "Zürich – été, 夜景 №5",
    "/Fn/_/yyyyMMdd/",
    "/yyyyMMdd/-/hhmmss/ /fn/",
    "/FN/ copy /NFF/",
    "<b>Bold</b> & <i>italic</i> \"quoted\" 'single' &amp; ]]> <br/>",
    "Caption: sunset over the old mill, light rain, 1/250 s at f/8, ISO 400 - the couple's favourite",
    "../outside",
    "  ",
};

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

// The start of the thread sanitizer's report of a race, after which the
// program runs on.
constexpr char kRaceReportMark[] = "WARNING: ThreadSanitizer:";

// The log line that names a folder the program lists, in quotes.
constexpr char kFolderOpenedMark[] = "FileNameCache: refreshing directory cache for ";

// ---- the run ----

class RandomRun {
 public:
  RandomRun() : folder_(QDir(run_.root()).filePath(QStringLiteral("photos"))) {}

  ::testing::AssertionResult prepare() {
    QString why;
    if (!rr::writePhotos(folder_, usersFolder(), &why))
      return ::testing::AssertionFailure() << "the photo folder could not be written: " << qPrintable(why);
    QMap<QString, QString> assigned;
    commands_ = commandKeys(assigned);
    menuCommands_ = menuCommands();
    for (auto it = assigned.cbegin(); it != assigned.cend(); ++it)
      run_.setSetting(QStringLiteral("Shortcuts"), it.key(), QStringList{it.value()});
    // The copy and move commands "to the same destination" have targets
    // inside the photo folder, as after a user's earlier copies and moves.
    QDir(folder_).mkpath(QStringLiteral("copies"));
    QDir(folder_).mkpath(QStringLiteral("moved"));
    const auto inside = [&](const QStringList& names) {
      QStringList paths;
      for (const QString& name : names) paths << QDir(folder_).filePath(name);
      return paths;
    };
    run_.setSetting(QString(), QStringLiteral("recentCopyFolders"), inside({"copies", "sub", "sub/deeper"}));
    run_.setSetting(QString(), QStringLiteral("recentMoveFolders"), inside({"moved", "sub", "copies"}));
    const QStringList launcher = confinedLauncher(run_.root());
    if (!launcher.isEmpty()) {
      run_.setLauncher(launcher);
      confined_ = true;
      // A memory card's volume, mounted inside the program's mount
      // namespace (where it alone sees it) and taken away again.
      // A card's own file system where the kernel has it, else ext2.
      const QString image = QDir(run_.root()).filePath(QStringLiteral("card.img"));
      QFile filesystems(QStringLiteral("/proc/filesystems"));
      const bool fat = filesystems.open(QIODevice::ReadOnly) && filesystems.readAll().contains("\tvfat\n");
      QFile file(image);
      QProcess mkfs;
      if (file.open(QIODevice::WriteOnly) && file.resize(8 << 20)) {
        file.close();
        if (fat)
          mkfs.start(QStringLiteral("mkfs.vfat"), {image});
        else
          mkfs.start(QStringLiteral("mkfs.ext2"), {QStringLiteral("-q"), QStringLiteral("-F"), image});
      }
      volumeImage_ = mkfs.waitForFinished(60000) && mkfs.exitCode() == 0 ? image : QString();
    }
    tree_ = reader_.read(folder_);
    damagedContents_ = rr::damagedContents(tree_);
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
    // A new program: an empty undo stack, no XMP writes yet, no volume.
    undo_ = ProgramRun::undo_top_t();
    disk_.forget();
    volumeIn_ = false;
    if (humanPace()) return ::testing::AssertionSuccess();
    return settled();
  }

  // Keys to the topmost dialog, else to whatever holds the focus; "text:"
  // and a text: the focused field's text is selected and typed over, then
  // Return.
  void answer(const QString& keys) {
    const unsigned long dialog = run_.topDialogId();
    if (keys.startsWith(QLatin1String("text:"))) {
      if (dialog ? run_.sendKeys(QStringLiteral("ctrl+a"), dialog) : run_.sendKeysToFocus(QStringLiteral("ctrl+a"))) {
        run_.typeText(keys.mid(5));
        run_.sendKeysToFocus(QStringLiteral("Return"));
      }
      return;
    }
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

  // At a human's pace: the program runs and logged no fault; with `ping`
  // it also answers a window manager's ping (a modal dialog does not keep
  // it from answering).
  ::testing::AssertionResult alive(bool ping) {
    if (!run_.running())
      return ::testing::AssertionFailure() << "the program ended (exit code " << run_.exitCode() << ")";
    if (ping && !run_.ping(pingMs()))
      return ::testing::AssertionFailure() << (run_.running() ? "the program does not answer" : "the program ended");
    return faultsLogged();
  }

  // The warnings of a fault and the error lines written since the last look.
  // A sanitizer's report that lets the program go on (a data race) is one
  // too, given whole: it is waited for up to its summary line.
  ::testing::AssertionResult faultsLogged() {
    QString output = run_.output();
    const int from = std::min(outputSeen_, int(output.size()));
    const int report = output.indexOf(QLatin1String(kRaceReportMark), from);
    if (report >= 0) {
      ProgramRun::pollUntil(
          [&] {
            output = run_.output();
            return output.indexOf(QLatin1String("SUMMARY: ThreadSanitizer"), report) >= 0 || !run_.running();
          },
          30000);
    }
    const QStringList lines = output.mid(from).split(QLatin1Char('\n'));
    outputSeen_ = int(output.size());
    QStringList faults;
    if (report >= 0) {
      const int summary = output.indexOf(QLatin1String("SUMMARY: ThreadSanitizer"), report);
      const int end = summary < 0 ? -1 : output.indexOf(QLatin1Char('\n'), summary);
      faults << output.mid(report, end < 0 ? -1 : end - report);
    }
    for (const QString& line : lines) {
      bool fault = line.startsWith(QLatin1String("CRIT: ")) || line.startsWith(QLatin1String("FATAL: ")) ||
                   line.startsWith(QLatin1String("WARN: "));
      for (const char* warning : kFaultWarnings) fault = fault || line.contains(QLatin1String(warning));
      if (fault && !explained(line) && !aboutDamagedContent(line)) faults << line;
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program logged a fault:\n" << qPrintable(faults.join('\n'));
  }

  // An error line about a file that holds what a damaged file held, under
  // the name a copy, move or rename of the program gave it: read from the
  // folder as it is now, since the line may come before the step's check.
  bool aboutDamagedContent(const QString& line) {
    return rr::namesDamagedContent(line, readTree(), damagedContents_);
  }

  // An error line the run provoked on purpose: about one of its damaged
  // files.
  static bool explained(const QString& line) {
    for (const QString& name : rr::damagedNames())
      if (line.contains(name)) return true;
    // A display control's new rendering of an image without raw data (a
    // JPEG, a raw file shown by its preview) is declined with a warning.
    for (const char* declined : {"reprocessFile_internal: no slices passed", "calcAutoWB: no slices passed",
                                 "setCustomWB: no slices passed"})
      if (line.contains(QLatin1String(declined))) return true;
    // A thumbnail's opening that waited its time for a display still in
    // progress (a slow decode, a sanitizer build) is given up with a warning.
    if (line.contains(QLatin1String("openFileQueuedByThumbView: cannot lock mutex, skipping file"))) return true;
    // The run's machine has no web browser: a click that lands on a link of
    // the EXIF panel (a place's map) finds none.
    if (line.contains(QLatin1String("Unable to detect a web browser to launch"))) return true;
    // Run as root, the program sees everything outside the run's folder
    // read-only: a copy or move dropped onto another folder of the tree (a
    // drag that lands on "/" while the tree still scrolls) is refused there
    // and said so, which is the program doing right.
    if (line.contains(QLatin1String("Read-only file system"))) return true;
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
    outsideChanged_.clear();
    if (kind == QLatin1String("action")) {
      if (!commands_.contains(what)) return ::testing::AssertionFailure() << "no key for " << qPrintable(what);
      run_.sendKeys(commands_.value(what));
    } else if (kind == QLatin1String("menu")) {
      return giveThroughMenu(what);
    } else if (kind == QLatin1String("key")) {
      run_.sendKeys(what);
    } else if (kind == QLatin1String("held") && numbers.size() == 2) {
      // A paging key held down: it repeats as fast as the keyboard does.
      if (run_.sendKeys(QString())) run_.holdKey(numbers[0], numbers[1].toInt());
    } else if (kind == QLatin1String("answer")) {
      answer(what);
    } else if (kind == QLatin1String("click") && numbers.size() >= 3) {
      // x, y, clicks, then optionally the button and the modifiers held.
      run_.clickAtPoint(inWindow(numbers[0].toInt(), numbers[1].toInt()), numbers.value(3, "1").toInt(),
                        numbers[2].toInt(), numbers.value(4));
    } else if (kind == QLatin1String("wheel") && numbers.size() >= 3) {
      run_.wheelAt(inWindow(numbers[0].toInt(), numbers[1].toInt()), numbers[2].toInt(), numbers.value(3));
    } else if (kind == QLatin1String("context") && numbers.size() == 3) {
      // The right button's menu, then keys into it when one opened there.
      const int before = run_.popupCount();
      run_.clickAtPoint(inWindow(numbers[0].toInt(), numbers[1].toInt()), 3);
      if (!humanPace()) run_.waitUntilIdle(pingMs());
      if (humanPace() || run_.popupCount() > before) run_.sendKeysToFocus(numbers[2]);
    } else if (kind == QLatin1String("drag") && numbers.size() == 4) {
      run_.drag(inWindow(numbers[0].toInt(), numbers[1].toInt()), inWindow(numbers[2].toInt(), numbers[3].toInt()));
    } else if (kind == QLatin1String("folder")) {
      const ::testing::AssertionResult quitted = quit();
      if (!quitted) return quitted;
      return startAt(what);
    } else if (kind == QLatin1String("open")) {
      return handOver(what);
    } else if (kind == QLatin1String("outside") && numbers.size() == 2) {
      changeOutside(numbers[0], numbers[1]);
    } else if (kind == QLatin1String("volume")) {
      return volume(what == QLatin1String("in"));
    } else {
      return ::testing::AssertionFailure() << "unknown step " << qPrintable(step);
    }
    return ::testing::AssertionSuccess();
  }

  // A second launch from the desktop with a place of the photo folder: the
  // running program opens it, whatever it is doing.
  ::testing::AssertionResult handOver(const QString& place) {
    if (!run_.running()) return ::testing::AssertionSuccess();
    QProcess* launch = run_.launchAgain({QDir(folder_).filePath(place)});
    if (!launch) return ::testing::AssertionFailure() << "the second launch could not start";
    if (!launch->waitForFinished(std::max(kQuitMs, pingMs()))) {
      // No program took the place over: this one runs on its own.
      launch->kill();
      launch->waitForFinished(10000);
      if (run_.running())
        return ::testing::AssertionFailure() << "the second launch did not hand its place over to the running program";
    }
    return ::testing::AssertionSuccess();
  }

  // Another process changes a file of the folder: "replace" (a new file
  // written beside it, then renamed over it, as editors save), "cut" (its
  // second half goes, in place), "delete" or "create".
  void changeOutside(const QString& how, const QString& name) {
    const QString path = QDir(folder_).filePath(name);
    const bool raw = name.endsWith(QLatin1String(".dng"));
    ++outsideCount_;
    if (how == QLatin1String("replace")) {
      const QString temporary = path + QStringLiteral(".saving");
      writeBytes(temporary, raw ? rr::smallDng(outsideCount_) : rr::smallJpeg(outsideCount_));
      ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
      outsideChanged_ << temporary;
    } else if (how == QLatin1String("cut")) {
      QFile file(path);
      if (file.exists()) file.resize(file.size() / 2);
    } else if (how == QLatin1String("delete")) {
      QFile::remove(path);
    } else if (!QFile::exists(path)) {
      QDir().mkpath(QFileInfo(path).path());
      writeBytes(path, raw ? rr::smallDng(outsideCount_) : rr::smallJpeg(outsideCount_));
    }
    outsideChanged_ << path;
  }

  // The memory card's volume goes in (mounted on the card folder, with a
  // few photos on it the first time) or is pulled out (detached at once,
  // whatever the program still reads from it).
  ::testing::AssertionResult volume(bool in) {
    if (volumeImage_.isEmpty() || !run_.running() || in == volumeIn_) return ::testing::AssertionSuccess();
    const QString card = QDir(folder_).filePath(rr::volumeFolder());
    QString script;
    if (in) {
      script = QStringLiteral("mount -o loop '%1' '%2'").arg(volumeImage_, card);
      if (!volumeFilled_)
        script += QStringLiteral(
                      " && mkdir -p '%1/DCIM/100CARD' && cp '%2/01.dng' '%1/DCIM/100CARD/CARD0001.dng' && "
                      "cp '%2/04.jpg' '%1/DCIM/100CARD/CARD0002.jpg' && cp '%2/07.dng' '%2/07.jpg' "
                      "'%1/DCIM/100CARD/'")
                      .arg(card, folder_);
    } else {
      script = QStringLiteral("umount -l '%1'").arg(card);
    }
    QProcess enter;
    enter.setProcessChannelMode(QProcess::MergedChannels);
    enter.start(QStringLiteral("nsenter"), {QStringLiteral("-t"), QString::number(run_.pid()), QStringLiteral("-m"),
                                            QStringLiteral("sh"), QStringLiteral("-c"), script});
    if (!enter.waitForFinished(60000) || enter.exitCode() != 0) {
      // Not allowed here (no loop devices): the run goes on without it.
      std::cout << "[ note ] the volume could not be " << (in ? "mounted" : "taken away") << ": "
                << enter.readAll().trimmed().constData() << "\n";
      volumeImage_.clear();
      return ::testing::AssertionSuccess();
    }
    volumeIn_ = in;
    volumeFilled_ = volumeFilled_ || in;
    ++volumeChanges_;
    return ::testing::AssertionSuccess();
  }

  // The tree as the program sees it: through its own mount namespace when
  // it runs in one (a volume mounted there is seen by it alone).
  QString through() const {
    return confined_ && run_.running() ? QStringLiteral("/proc/%1/root").arg(run_.pid()) : QString();
  }
  rr::tree_t readTree() { return reader_.read(folder_, through()); }

  // Before a step: what the disk check compares with.
  void noteBefore() {
    if (!humanPace()) stepLogStart_ = int(run_.logLines().size());
  }

  // After a settled step: the program reported what it did, and the disk
  // and the window show it. A change still on its way (a copy in a
  // worker) is waited for before it counts as a fault.
  ::testing::AssertionResult checked(const QString& step) {
    if (!run_.running()) return ::testing::AssertionSuccess();
    rr::step_facts_t facts;
    facts.before = tree_;
    facts.undoBefore = undo_;
    // What a step that ended in a dialog left open and unexplained is held
    // against the steps that follow, until the dialog's work is done.
    facts.writes = carried_.writes;
    outsideChanged_ << carried_.outside;
    facts.outsidePrefixes = carried_.outsidePrefixes;
    if (step.startsWith(QLatin1String("volume:")))
      facts.outsidePrefixes << QDir(folder_).filePath(rr::volumeFolder()) + QLatin1Char('/');
    const int logStart = carried_.held ? carried_.logStart : stepLogStart_;
    carried_ = carried_t();
    QStringList faults;
    rr::DiskChecker trial;
    const bool others = !outsideChanged_.isEmpty() || !facts.outsidePrefixes.isEmpty();
    ProgramRun::pollUntil(
        [&] {
          if (!run_.waitUntilIdle(pingMs())) {
            faults = QStringList{QStringLiteral("the program did not settle")};
            return true;
          }
          std::vector<ProgramRun::xmp_write_t> writes;
          if (!run_.undoTop(&facts.undoAfter) || !run_.xmpWrites(&writes)) {
            faults = QStringList{QStringLiteral("the program did not answer what it did")};
            return true;
          }
          facts.writes.insert(facts.writes.end(), writes.begin(), writes.end());
          facts.through = through();
          facts.root = folder_;
          facts.after = readTree();
          // A record's files outside the photo folder (a drop onto another
          // folder of the tree) are read where the program put them.
          for (const ProgramRun::undo_top_t* record : {&facts.undoBefore, &facts.undoAfter})
            for (const auto& item : record->items)
              for (const auto& pair : item.pairs)
                for (const QString& path : {pair.first, pair.second})
                  if (!path.startsWith(folder_ + QLatin1Char('/'))) reader_.add(facts.after, path, facts.through);
          facts.log = run_.logLines().mid(logStart);
          facts.outside = outsideChanged_;
          trial = disk_;
          if (others) trial.taint(outsideChanged_);
          faults = trial.check(facts);
          return faults.isEmpty();
        },
        kSettleChangesMs);
    if (!faults.isEmpty() && run_.topDialogId() != 0) {
      // A batch with its progress dialog, or a dialog that waits for its
      // answer before the rest of its work: judged once it has gone.
      carried_ = {true, facts.writes, outsideChanged_, facts.outsidePrefixes, logStart};
      faults.clear();
    } else if (faults.isEmpty()) {
      disk_ = trial;
      tree_ = facts.after;
      for (auto it = tree_.begin(); it != tree_.end();)
        it = it.key().startsWith(folder_ + QLatin1Char('/')) ? std::next(it) : tree_.erase(it);
      undo_ = facts.undoAfter;
      if (others) disk_.taint(outsideChanged_);
    }
    faults << settledWindowFaults();
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the step did not do what the program reports:\n"
                                         << qPrintable(faults.join('\n'));
  }

  // The window's faults that stay: a title or a geometry that the program
  // corrects once a timer of its own has run is not one.
  QStringList settledWindowFaults() const {
    QStringList faults;
    ProgramRun::pollUntil(
        [&] {
          faults = windowFaults();
          return faults.isEmpty() || !run_.waitUntilIdle(pingMs());
        },
        kSettleChangesMs);
    return faults;
  }

  // The window title names the shown file (the grid's active file while
  // the grid shows without raw reading), and the main window is not
  // smaller on the screen than its minimum size.
  QStringList windowFaults() const {
    QStringList faults;
    QString shown, target;
    if (!run_.shownFile(&shown, nullptr, &target))
      return {QStringLiteral("the program did not say which file it shows")};
    if (shown.isEmpty()) shown = target;
    const QString title = run_.shownTexts().value(QStringLiteral("title"));
    if (!shown.isEmpty() && QFileInfo(title).completeBaseName() != QFileInfo(shown).completeBaseName())
      faults << QStringLiteral("the window title is \"%1\" while the program shows %2").arg(title, shown);
    const QMap<QString, QString> g = run_.windowGeometry();
    if (g.isEmpty()) return faults << QStringLiteral("the program did not say where its window is");
    const int state = g.value(QStringLiteral("state")).toInt();
    if (g.value(QStringLiteral("visible")) == QLatin1String("1") && !(state & 1)) {
      const QRect rect = run_.windowRect(g.value(QStringLiteral("id")).toULong());
      const QSize minimum(g.value(QStringLiteral("minw")).toInt(), g.value(QStringLiteral("minh")).toInt());
      if (rect.isNull())
        faults << QStringLiteral("the main window is visible to the program but not mapped on the screen");
      else if (rect.width() < minimum.width() || rect.height() < minimum.height())
        faults << QStringLiteral(
                      "the main window is %1x%2 on the screen, smaller than its minimum %3x%4 "
                      "(the program sees %5x%6, state %7)")
                      .arg(rect.width())
                      .arg(rect.height())
                      .arg(minimum.width())
                      .arg(minimum.height())
                      .arg(g.value(QStringLiteral("w")), g.value(QStringLiteral("h")))
                      .arg(state);
    }
    return faults;
  }

  int volumeChanges() const { return volumeChanges_; }
  int outsideChanges() const { return outsideCount_; }
  const rr::DiskChecker& disk() const { return disk_; }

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

  // The next step of a seeded choice: mostly commands, some plain and held
  // keys, mouse actions and commands through the menus, answers while a
  // dialog is open, now and then a folder change, a hand-over, another
  // process's change or the volume.
  QString choose(std::mt19937& random, const QString& last) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> perMille(10, 990);
    const auto pickOf = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const bool dialog = run_.topDialogId() != 0;
    const int roll = percent(random);
    if (dialog && roll < 70) {
      // Mostly Escape or Return; sometimes a field or a check box is
      // changed first (Tab to it, a digit into a field, a space ticks a box),
      // or a text is typed over the focused field's.
      if (percent(random) < 25)
        return QStringLiteral("answer:text:") + QString::fromUtf8(kTypedTexts[pickOf(int(std::size(kTypedTexts)))]);
      static const char* const answers[] = {"Escape",
                                            "Escape",
                                            "Escape",
                                            "Return",
                                            "Return",
                                            "Tab space Return",
                                            "Tab Tab space Return",
                                            "Tab 7 Return",
                                            "space Return",
                                            "Tab Tab Tab 2 Return"};
      return QStringLiteral("answer:") + QLatin1String(answers[pickOf(int(std::size(answers)))]);
    }
    const QStringList places = rr::places(usersFolder());
    // A user often takes back what the last command did.
    static const QRegularExpression undoable(QStringLiteral("Copy|Move|Rename|Delete|Rating|Label|Rotate|Flip"));
    if (roll < 25 && !dialog && last.contains(undoable)) return QStringLiteral("action:UndoFileOp");
    // A quick user quits right after starting a copy or a move.
    if (humanPace() && (last.contains(QLatin1String("Copy")) || last.contains(QLatin1String("Move"))) && roll < 30)
      return QStringLiteral("folder:") + places.at(pickOf(int(places.size())));
    if (roll < 3) return QStringLiteral("folder:") + places.at(pickOf(int(places.size())));
    if (roll < 5) return QStringLiteral("open:") + places.at(pickOf(int(places.size())));
    if (roll < 7) {
      static const char* const hows[] = {"replace", "replace", "cut", "delete", "create"};
      const QStringList files = rr::outsideFiles();
      return QStringLiteral("outside:%1,%2")
          .arg(QLatin1String(hows[pickOf(int(std::size(hows)))]), files.at(pickOf(int(files.size()))));
    }
    if (roll < 8 && !volumeImage_.isEmpty())
      return volumeIn_ ? QStringLiteral("volume:out") : QStringLiteral("volume:in");
    if (roll < 20) {
      static const char* const keys[] = {"Left",        "Right",  "Up",     "Down",  "Home", "End",    "Prior",
                                         "Next",        "Return", "Escape", "space", "Tab",  "Delete", "BackSpace",
                                         "shift+Right", "ctrl+a", "F6",     "g",     "b",    "y"};
      if (percent(random) < 20) {
        static const char* const paging[] = {"Right", "Left", "Next", "Prior", "Down"};
        return QStringLiteral("held:%1,%2")
            .arg(QLatin1String(paging[pickOf(int(std::size(paging)))]))
            .arg(5 + pickOf(25));
      }
      return QStringLiteral("key:") + QLatin1String(keys[pickOf(int(std::size(keys)))]);
    }
    if (roll < 27) {
      const int clicks = percent(random) < 30 ? 2 : 1;
      const int x = perMille(random), y = perMille(random);
      const int kind = percent(random);
      // Mostly plain left clicks; some with Ctrl or Shift held (adding to
      // or extending a selection), some of the right button.
      if (kind < 15) return QStringLiteral("click:%1,%2,1,1,ctrl").arg(x).arg(y);
      if (kind < 25) return QStringLiteral("click:%1,%2,1,1,shift").arg(x).arg(y);
      if (kind < 35) return QStringLiteral("click:%1,%2,1,3").arg(x).arg(y);
      return QStringLiteral("click:%1,%2,%3").arg(x).arg(y).arg(clicks);
    }
    if (roll < 29) {
      const int notches = (1 + pickOf(4)) * (percent(random) < 50 ? -1 : 1);
      const int x = perMille(random), y = perMille(random);
      return percent(random) < 25 ? QStringLiteral("wheel:%1,%2,%3,ctrl").arg(x).arg(y).arg(notches)
                                  : QStringLiteral("wheel:%1,%2,%3").arg(x).arg(y).arg(notches);
    }
    if (roll < 31) {
      // A context menu, left with Escape or one of its first entries taken.
      static const char* const into[] = {"Escape", "Down Return", "Down Down Return", "Down Down Down Return",
                                         "Up Return"};
      const int x = perMille(random), y = perMille(random);
      return QStringLiteral("context:%1,%2,%3").arg(x).arg(y).arg(QLatin1String(into[pickOf(int(std::size(into)))]));
    }
    if (roll < 34) {
      const int x1 = perMille(random), y1 = perMille(random), x2 = perMille(random), y2 = perMille(random);
      return QStringLiteral("drag:%1,%2,%3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    if (roll < 44) {
      const QStringList ids = menuCommands_.keys();
      return QStringLiteral("menu:") + ids.at(pickOf(int(ids.size())));
    }
    const QStringList ids = commands_.keys();
    return QStringLiteral("action:") + ids.at(pickOf(int(ids.size())));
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
  // What the disk check follows: the tree after the last checked step,
  // the undo stack's newest record then, the checker's record of the stack.
  rr::TreeReader reader_;
  rr::tree_t tree_;
  // What the damaged files held when the run began.
  QSet<QByteArray> damagedContents_;
  ProgramRun::undo_top_t undo_;
  rr::DiskChecker disk_;
  int stepLogStart_ = 0;
  // What another process changed in this step.
  QStringList outsideChanged_;
  int outsideCount_ = 0;
  // What a step left to judge once its dialog has gone.
  struct carried_t {
    bool held = false;
    std::vector<ProgramRun::xmp_write_t> writes;
    QStringList outside;
    QStringList outsidePrefixes;
    int logStart = 0;
  };
  carried_t carried_;
  // The volume's image (empty: no volume here), whether it is in.
  QString volumeImage_;
  bool volumeIn_ = false;
  bool volumeFilled_ = false;
  int volumeChanges_ = 0;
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
  const bool human = humanPace();
  RandomRun random;
  ASSERT_TRUE(random.prepare());
  if (!random.confined()) std::cout << "[ note ] not root: the program sees the whole file system writable\n";
  ASSERT_TRUE(random.startAt(QString())) << qPrintable(random.report("the first start failed", seed, {}));
  if (!human) {
    ASSERT_TRUE(random.keepInside());
  }

  std::mt19937 generator(seed);
  // A human's pace: between 60 and 300 ms from one input to the next.
  std::uniform_int_distribution<int> pause(60, 300);
  QStringList steps;
  const int total = replay.isEmpty() ? count : int(replay.size());
  for (int i = 0; i < total; ++i) {
    const QString step =
        replay.isEmpty() ? random.choose(generator, steps.isEmpty() ? QString() : steps.last()) : replay.at(i);
    steps << step;
    writeSteps(steps);
    random.noteBefore();
    const ::testing::AssertionResult done = random.perform(step);
    ASSERT_TRUE(done) << qPrintable(
        random.report(QStringLiteral("step %1 (%2) failed").arg(i + 1).arg(step), seed, steps));
    if (human) {
      // No waiting for the program: it must live, log no fault and answer
      // a ping now and then while the inputs keep coming.
      const ::testing::AssertionResult alive = random.alive(i % 20 == 19);
      ASSERT_TRUE(alive) << qPrintable(
          random.report(QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step), seed, steps));
      QThread::msleep(unsigned(pause(generator)));
      continue;
    }
    const ::testing::AssertionResult settled = random.settled();
    ASSERT_TRUE(settled) << qPrintable(
        random.report(QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step), seed, steps));
    const ::testing::AssertionResult checked = random.checked(step);
    ASSERT_TRUE(checked) << qPrintable(
        random.report(QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step), seed, steps));
    const ::testing::AssertionResult inside = random.keepInside();
    ASSERT_TRUE(inside) << qPrintable(random.report(
        QStringLiteral("the return into the photo folder after step %1 (%2)").arg(i + 1).arg(step), seed, steps));
  }
  if (human) {
    // Once the inputs stop, the program settles, and its window is right.
    const ::testing::AssertionResult settled = random.settled();
    ASSERT_TRUE(settled) << qPrintable(random.report(QStringLiteral("the settling after the last step"), seed, steps));
    const QStringList faults = random.settledWindowFaults();
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(random.report(faults.join('\n'), seed, steps));
  }
  const QStringList windows = random.program().windowTitles();
  const ::testing::AssertionResult quitted = random.quit();
  EXPECT_TRUE(quitted) << qPrintable(random.report(QStringLiteral("the last quit"), seed, steps));
  std::cout << "[ random ] seed " << seed << (human ? " at a human's pace" : "") << ": " << steps.size()
            << " steps lived through, " << steps.filter(QStringLiteral("answer:")).size() << " of them answers ("
            << steps.filter(QStringLiteral("answer:text:")).size() << " typed), "
            << steps.filter(QStringLiteral("menu:")).size() << " through menus (" << random.menuEntriesClicked()
            << " entries clicked, the others disabled or hidden), "
            << (steps.filter(QStringLiteral("click:")).size() + steps.filter(QStringLiteral("drag:")).size() +
                steps.filter(QStringLiteral("wheel:")).size() + steps.filter(QStringLiteral("context:")).size())
            << " with the mouse, " << random.outsideChanges() << " changes by another process, "
            << random.volumeChanges() << " of the volume, " << random.returns()
            << " returns into the photo folder; checked: " << random.disk().recordsChecked() << " file operations, "
            << random.disk().undosChecked() << " undos, " << random.disk().ratingsChecked()
            << " ratings; windows at the end: " << qPrintable(windows.join(", ")) << "\n";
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
