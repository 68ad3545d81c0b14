#pragma once
// The real program under test control: starts the built `kelmora` on a
// private X server (Xvfb, picked free by the server itself) with temporary
// settings, data and cache folders, writes settings before a start, waits
// for lines of its log, grabs the screen, sends keys, closes its main
// window as a window manager would, or kills it.
//
// The program's log lines are read from its standard error, where under test
// control it mirrors every line at the full level whatever the debug log's
// settings: a run that turns the debug log off is still heard.
//
// One ProgramRun is one user: its folders and its X server live as long as
// the object, so a second start sees the settings and the screen of the
// first. The destructor kills a program still running.
//
// Use from a test program linked with `kmo_program_run_testkit` (see
// tests/support/CMakeLists.txt); it needs no X server of its own.
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace kmo::test {

class ProgramRun {
 public:
  // `screen` is the size of the X server's only screen (24-bit colour).
  explicit ProgramRun(QSize screen = QSize(1920, 1080));
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The built program (overridable with the environment variable
  // KMO_KELMORA_PROGRAM).
  static QString programPath();

  // --- folders ---
  // The temporary root; "config", "data" and "cache" below it are the
  // program's XDG folders.
  QString root() const;
  // The settings store ("corvid-llc/Kelmora.conf" under "config").
  QString settingsFile() const;
  // The debug log ("corvid-llc/Kelmora/KMO_DebugLog.txt" under "data").
  QString logFile() const;

  // --- settings, read and written while the program is not running ---
  // Writes `key` of `group` ("Prefs", "LastUsed", ... ; empty: top level).
  void setSetting(const QString& group, const QString& key, const QVariant& value);
  // Shorthand for group "Prefs".
  void setPref(const QString& key, const QVariant& value) { setSetting(QStringLiteral("Prefs"), key, value); }
  // The stored value; invalid when the key is absent.
  QVariant setting(const QString& group, const QString& key) const;
  // Whether the store holds the key.
  bool hasSetting(const QString& group, const QString& key) const;
  // The settings file's text as it stands.
  QString settingsText() const;

  // --- running ---
  // Starts the program with `args` (paths, options) and `env` ("NAME=value"
  // entries added to the environment); false when it could not be started
  // or another start of this object is still running. The X server starts
  // with the first start. Start-up logging and a kept debug log file are
  // switched on ("StartupLogging" 1, "DebugLog" 1, "DebugLogUseFile" 2,
  // "DebugLogFileSyncWrite" 1) unless the settings already name them, and
  // the update check and the check for installed external programs are off.
  bool start(const QStringList& args = {}, const QStringList& env = {});
  // Starts the program on `file` in the single-image view (a folder's grid
  // is not opened at start) and waits until the file shows and the program
  // has settled; false when it did not within generous times.
  bool startShowing(const QString& file, const QStringList& env = {});
  // A command the program is started through: the launcher's words come
  // first, then the program and its arguments. The launcher must end by
  // executing the program in its own process (so that pid() is the
  // program's). Empty (the default): the program is started directly.
  void setLauncher(const QStringList& launcher) { launcher_ = launcher; }
  // The program started from now on, in place of programPath() (an
  // installed copy, for example).
  void setProgram(const QString& path) { program_path_ = path; }
  // Launches the program once more for the same user on the same screen,
  // as a second start from the desktop would, while the first start may
  // still run. The launch is a process of its own, apart from the one the
  // other members follow; it is killed with this object when it still
  // runs then. Null when it could not be started.
  QProcess* launchAgain(const QStringList& args, const QStringList& env = {});
  bool running() const;
  qint64 pid() const;
  // Waits until a log line contains `text` (with stamps and level marks cut
  // off); false when the time passes or the program ends without writing it.
  bool waitForLogLine(const QString& text, int timeoutMs = 60000);
  // The log's lines without their stamps, of every start of this object
  // since the last clearLog(), with whatever else the program wrote to its
  // output among them.
  QStringList logLines() const;
  // Forgets the lines so far: the log reads and waits see only lines
  // written from now on.
  void clearLog();
  // The lines of the debug log file itself, without their stamps.
  QStringList logFileLines() const;
  // The absolute paths of the files the program started to open, in order.
  QStringList openedFiles() const;
  // Whether a log line contains `text`.
  bool logContains(const QString& text) const;
  // How many log lines contain `text`.
  int logCount(const QString& text) const;
  // How many displays of a file have ended so far.
  int displaysEnded() const;
  // Waits up to `timeoutMs` until at least `count` displays have ended.
  bool waitForDisplays(int count, int timeoutMs = 60000) const;
  // Waits up to `timeoutMs` until `path` is the file the program opened
  // last and at least `displays` displays have ended.
  bool waitForLastOpened(const QString& path, int displays, int timeoutMs = 60000) const;
  // Asks `done` every 100 ms for up to `timeoutMs`; whether it said yes.
  static bool pollUntil(const std::function<bool()>& done, int timeoutMs);
  // The input tool's key names that type `text` (letters, digits, '/', '.',
  // '-', '_' and spaces), for a file dialog's name field.
  static QString keysTyping(const QString& text);
  // Grabs the screen every 100 ms until `shows` accepts it or `timeoutMs`
  // pass; whether it did. `shown` (when given) receives the last screen
  // grabbed, the accepted one on success.
  bool waitForScreen(const std::function<bool(const QImage&)>& shows, int timeoutMs = 60000,
                     QImage* shown = nullptr) const;
  // The screen once it has stopped changing: two grabs 200 ms apart that
  // are equal. A null image when it still changes after `timeoutMs`.
  QImage steadyScreen(int timeoutMs = 60000) const;
  // What the program wrote to stdout and stderr so far.
  QString output() const;

  // --- the screen and the window ---
  // The whole screen; a null image when it cannot be grabbed.
  QImage grabScreen() const;
  // Writes the screen to `path` (PNG); false on failure.
  bool saveScreen(const QString& path) const;
  // The X window id of the program's main window (the largest mapped
  // top-level window of its process); 0 when none is mapped.
  unsigned long mainWindowId() const;
  // How many top-level windows of the process are mapped (a dialog adds one).
  int mappedWindowCount() const;
  // Whether the main window carries an icon for the desktop (_NET_WM_ICON).
  bool mainWindowHasIcon() const;
  // How many popups (menus, tool tips) of the process are mapped.
  int popupCount() const;
  // The topmost mapped top-level window of the process other than the main
  // window (a dialog, a box, a floating panel); 0 when there is none.
  unsigned long topDialogId() const;
  // All of them, topmost first. With no window manager on the test server,
  // the topmost is not always the one that takes keys: a dialog blocked by
  // another modal one may lie above it.
  QList<unsigned long> dialogIds() const;
  // The titles and sizes of the process's mapped top-level windows, in
  // stacking order; for failure reports.
  QStringList windowTitles() const;
  // The main window's rectangle on the screen; null when none is mapped.
  QRect mainWindowRect() const;
  // Waits until a mapped top-level window of the process has `title` as a
  // part of its name; for message boxes and dialogs.
  unsigned long waitForWindow(const QString& title, int timeoutMs = 60000) const;
  // The top-level window that holds the keyboard focus; 0 when none does.
  unsigned long inputFocusWindow() const;
  // Waits until a mapped top-level window of the process other than
  // `other` holds the keyboard focus, as a dialog does once it has opened
  // and taken it; that window, or 0 when none did within the time.
  unsigned long waitForFocusAwayFrom(unsigned long other, int timeoutMs = 60000) const;
  // Gives the keyboard focus to `window` (the main window when 0) and
  // types the keys, xdotool key names separated by blanks ("ctrl+q",
  // "Right", "Return").
  bool sendKeys(const QString& keys, unsigned long window = 0) const;
  // Types the keys into whatever window holds the keyboard focus, without
  // moving it: for a dialog the program focused itself, such as a frameless
  // one whose window has no title to find it by.
  bool sendKeysToFocus(const QString& keys) const;
  // Moves the pointer to `screenPoint` and clicks `button` there (1 left,
  // 3 right), after giving the main window the focus; then types `keysAfter`
  // (as sendKeys) to whatever the click opened, a popup menu included.
  bool clickAt(const QPoint& screenPoint, int button, const QString& keysAfter = QString()) const;
  // Drags with the left button held from `from` to `to` (screen points), as
  // drag() does, after giving the main window the focus.
  bool dragFrom(const QPoint& from, const QPoint& to) const;

  // --- ending ---
  // Asks the main window to close as a window manager does (the
  // WM_DELETE_WINDOW message) and waits for the process to end; true when
  // it ended within the time. A program that runs without a mapped main
  // window (one that is closing, or still starting) is waited for: it is
  // asked once its window shows, or ends by itself.
  bool closePolitely(int timeoutMs = 60000);
  // Sends the main window that request and returns at once; false when no
  // main window is mapped.
  bool requestClose() const;
  // Whether the program's interface thread answers: sends the main window a
  // window manager's ping (_NET_WM_PING) and waits up to `timeoutMs` for its
  // reply. False when no window is mapped, when the program ended or when
  // no reply came in time. A modal dialog does not keep it from answering.
  // While it waits, this object stands in for a window manager (there is
  // none on the test server): every map, resize and restacking request the
  // program makes meanwhile is carried out, those still queued behind the
  // reply included.
  bool ping(int timeoutMs = 10000) const;
  // Waits until the program has settled: every input sent before has been
  // handled, no display or paging is in progress and no dialog is still on
  // its way (a modal one that opened is shown and waits). False when it did
  // not settle within the time or has no window to ask through.
  bool waitUntilIdle(int timeoutMs = 60000) const;
  // What the program's memory holds, as it answers the memory query
  // ("rss_mb=... raw_slots=... ...", app/memory_report.h); empty when no
  // answer came.
  QString memoryReport(int timeoutMs = 60000) const;
  // Where to click in the open menus for the command of `row` of the action
  // table: "item" (its entry), "submenu" (the entry opening the submenu
  // that holds it), each with the entry's centre in `centre`, or "none".
  QString menuPlace(int row, QPoint* centre) const;
  // The state of the command of `row` of the action table: "enabled=E
  // checked=C visible=V" (each 0 or 1), "none" when the window has no such
  // command, or empty when no answer came.
  QString actionState(int row) const;
  // The same for the command `id`; "none" for an id the table does not hold.
  QString actionState(const char* id) const;
  // What the window shows as text, by field: "title" (the window title),
  // "message" (the message over the image, empty while none shows) and one
  // field per bottom-bar item that shows ("sb_WBPresets", ...), its texts
  // joined by "," and a button's text it cuts ending with "(cut)". Empty
  // when no answer came.
  QMap<QString, QString> shownTexts() const;
  // The file the program reports as shown, its folder and the file its
  // single-file commands act on (the shown file, else the grid's active
  // file while the grid shows without raw reading; each empty when none);
  // false when no answer came.
  bool shownFile(QString* file, QString* folder = nullptr, QString* target = nullptr) const;
  // One XMP write the program made (app/test_queries.h, "kmo-xmp").
  struct xmp_write_t {
    QString file;    // the image whose values were written
    QString paired;  // the JPEG of its pair that took them too; empty: none
    unsigned mask = 0;
    int rating = -2;
    int label = -2;
    bool written = false;
  };
  // The XMP writes made since the last call, oldest first; false when no
  // answer came.
  bool xmpWrites(std::vector<xmp_write_t>* writes) const;
  // The undo stack's newest record ("kmo-undo").
  struct undo_top_t {
    int count = 0;  // records on the stack
    int type = 0;   // the newest record's type (0: none)
    // Records pushed and undone, and clears of the stack, since the start.
    int pushes = 0;
    int pops = 0;
    int clears = 0;
    struct item_t {
      QString path;
      QList<QPair<QString, QString>> pairs;  // from, to
      // The rating and label the file held before the operation.
      int rating = -2;
      int label = -2;
    };
    QList<item_t> items;
    // The answer as it came, to tell two records apart.
    QString text;
  };
  bool undoTop(undo_top_t* top) const;
  // The main window as the program sees it ("kmo-geom"): "id", "x", "y",
  // "w", "h", "minw", "minh", "state", "visible"; empty when no answer came.
  QMap<QString, QString> windowGeometry() const;
  // The rectangle of the top-level window `id` on the screen; null when it
  // is not mapped.
  QRect windowRect(unsigned long id) const;
  // Types `text` (any characters, as a keyboard layout switched on the fly
  // would) into whatever holds the keyboard focus.
  bool typeText(const QString& text) const;
  // Turns the mouse wheel `clicks` notches at `screenPoint` (below 0 up,
  // above 0 down), `held` modifiers held as for clickAtPoint.
  bool wheelAt(const QPoint& screenPoint, int clicks, const QString& held = QString()) const;
  // Presses `key` `repeats` times as fast as a held key repeats (30 ms
  // apart), into whatever holds the keyboard focus.
  bool holdKey(const QString& key, int repeats) const;
  // Presses, or lets go of, the keys named (input tool names, chords joined
  // by '+', separated by blanks: "ctrl+alt+shift+F5", "F5 shift"), into
  // whatever holds the keyboard focus; pressed keys stay held until let go.
  bool keysDown(const QString& keys) const;
  bool keysUp(const QString& keys) const;
  // The row of the command `id` in the action table; -1 when none.
  static int actionRow(const char* id);
  // Clicks the menu bar's entry and the entries of the submenus on the way
  // to the command `id` until its own entry shows; that entry's centre, or
  // a null point when it is not reached (hidden, or behind a disabled
  // submenu). The menus stay open.
  QPoint openMenuFor(const char* id);
  // Opens the menus to the command `id` and clicks its entry; whether the
  // entry was reached.
  bool chooseMenuCommand(const char* id);
  // Moves the pointer to `screenPoint` and clicks `button` there `clicks`
  // times (2: a double click), without moving the keyboard focus first.
  // `held` names modifier keys held down through the clicks, as the input
  // tool writes them ("ctrl", "ctrl+shift").
  bool clickAtPoint(const QPoint& screenPoint, int button = 1, int clicks = 1, const QString& held = QString()) const;
  // Presses the left button at `from`, moves to `to` in steps and lets go,
  // without moving the keyboard focus first.
  bool drag(const QPoint& from, const QPoint& to) const;
  // Waits for the process to end by itself; true when it did.
  bool waitForExit(int timeoutMs = 60000);
  // Ends the process at once (SIGKILL) and waits for it.
  void kill9();
  // The exit code of the ended run; -1 while running, before a start or
  // after a crash or kill.
  int exitCode() const;
  // Milliseconds from the last start to the end of that run (-1 while running).
  qint64 runMs() const;
  // The evidence of a crash of the last run: how it ended, then the
  // program's own report of the fatal signal with its stack resolved to
  // functions and lines, or a sanitizer's report, from the run's output.
  // Empty when the run did not crash (ended normally without a sanitizer
  // report, still runs, or was killed by this object). The first time a run
  // is seen ended by a crash, this is printed to the standard error stream.
  QString crashReport() const;

 private:
  bool startDisplay();
  void stopDisplay();
  QStringList environment(const QStringList& extra) const;
  bool typeKeys(const QString& keys) const;
  // Raises the window, gives it the keyboard focus and waits until the
  // server reports the focus there.
  bool focusWindow(unsigned long window) const;
  // Sends the program the test query `question` (a few words; with its
  // token at most 20 bytes) and waits for the log line `answerMark` and the
  // token; the rest of that line, "yes" when there is none, or empty when
  // no answer came within the time.
  QString ask(const QByteArray& question, const QString& answerMark, int timeoutMs) const;
  // Runs the input tool on the test server with `args`.
  bool runInputTool(const QStringList& args) const;
  // Called whenever the process is found ended: notes the time and prints
  // the crash report once.
  void noteEnded() const;
  // The output of the last run alone.
  QString runOutput() const;

  QSize screen_;
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> display_;
  QString displayName_;
  std::unique_ptr<QProcess> program_;
  qint64 startedAt_ = 0;
  mutable qint64 endedAt_ = -1;
  // Where the last run's output starts in the output file.
  qint64 outputStart_ = 0;
  // Where the log's lines start in the output file.
  qint64 logStart_ = 0;
  bool killed_ = false;
  mutable bool endNoted_ = false;
  mutable QString output_;
  QStringList launcher_;
  QString program_path_;
  std::vector<std::unique_ptr<QProcess>> launches_;
};

// The hue of a screen pixel among the colour-bar files' bar colours: 'r',
// 'g', 'b', 'y', 'c', 'm'; 0 for a grey or dark pixel.
char barHue(QRgb p);

// The bar hues from left to right along row `y` of `screen` between `left`
// and `right`: runs of at least `minRun` pixels, each hue once per run.
QString barsOnRow(const QImage& screen, int y, int left, int right, int minRun);

}  // namespace kmo::test
