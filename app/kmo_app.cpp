/*
 * Builds the main window, picks what it opens first and routes later requests to open a path.
 * Command-line paths are sorted once, and one of them becomes the start-up target. System open
 * events and paths handed over by later launches meet in openDocument, which drops those that come
 * too close together. The window's initialised() value then decides: above zero the path is opened
 * at once, otherwise it becomes the start-up target. If the window cannot be built, the
 * constructor stops early and exec returns 1 without entering the event loop.
 */
#include "app/kmo_app.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QIcon>
#include <QMetaObject>
#include <QNetworkProxyFactory>
#include <QOperatingSystemVersion>
#include <QSysInfo>

#include "app/base/documents_folder.h"
#include "app/base/launch_handover.h"
#include "browse/opening/base/kmo_message_box.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "lifecycle/lifecycle_controller.h"
#include "window/kmo_window_services.h"

// Stays null until the constructor has a built window and a chosen start-up target, so after a
// failed construction it is still null.
KMO_App* KMO_App::_instance = nullptr;

// The members are built in the order of the class declaration, not of this list: launches_ and
// listening_, then the share context, then the window. QApplication runs before them and takes the
// options it knows out of argc and argv, so argc < 2 counts what is left.
KMO_App::KMO_App(int& argc, char** argv, int graphicsMode, bool startupLogging, qint64 startTime,
                 const launch_handover::claimed_socket_t& launchSocket, int flags)
    : QApplication(argc, argv, flags),
      listening_(launches_.serve(launchSocket)),
      window_(argc < 2, graphicsMode, startupLogging, argc, argv, nullptr, Qt::WindowFlags()) {
  _appleDropped = 0;
  // A window that could not be built is neither shown nor started.
  if (window_.constructionFailed()) return;
  if (startupLogging) qDebug() << "STARTUP: starting KMO_App";
  qDebug() << "Launches on this desktop" << (listening_ ? "are handed to this program" : "start programs of their own");
  // A closing window takes no more paths: the launch waits for this program
  // to end and starts on its own.
  window_.installEventFilter(this);
  connect(this, &QCoreApplication::aboutToQuit, this, [this] { launches_.setAccepting(false); });
  connect(&launches_, &KMO_LaunchReceiver::openRequested, this, &KMO_App::openLaunchedPath);
  setProgramIcon();
  command_line_t paths = readCommandLine(argc, argv);
  // Has to come before the decode below, which works on the start-up file chosen here.
  chooseStartupTarget(paths);
  // The start-up file's decode runs while the window is shown.
  window_.lifecycleController()->decodeStartupFileAhead();
  _instance = this;
  connect(this, &QGuiApplication::applicationStateChanged, window_.lifecycleController(),
          &KMO_LifecycleController::aStateChanged);
  connect(this, &QGuiApplication::paletteChanged, &window_, &KMO_MainWindow::setSplashPalette);
  if (startupLogging) qDebug() << "STARTUP: started KMO_App";
  window_.show();
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  if (startupLogging) qDebug() << "STARTUP: Main window opened, switching to programInit";
  KMO_LifecycleController* lifecycle = window_.lifecycleController();
  // Queued, so programInit runs from the event loop, after this constructor has returned and exec
  // has started. Open events handled before initialised() rises above zero can still replace the
  // start-up target.
  QMetaObject::invokeMethod(
      lifecycle, [lifecycle, startTime] { lifecycle->programInit(startTime); }, Qt::QueuedConnection);
}

KMO_App::~KMO_App() {
  if (_instance == this) _instance = nullptr;
}

// Hides the static QApplication::exec, so it must be called on this object for the failed window
// to be noticed. The 1 becomes the program's exit code in kelmoraMain.
int KMO_App::exec() {
  if (window_.constructionFailed()) return 1;
  return QApplication::exec();
}

// Starts at 1 to pass over the program name and keeps the order of the command line within each
// list. An argument that is neither a readable folder nor a readable file is logged and left out.
KMO_App::command_line_t KMO_App::readCommandLine(int argc, char** argv) {
  command_line_t out;
  for (int i = 1; i < argc && argv; ++i) {
    const QString arg = QString::fromUtf8(argv[i]);
    if (launch_handover::isOption(arg)) continue;
    qDebug() << "Got ARGV[i]/utf8" << i << arg;
    const QString path = QDir::fromNativeSeparators(arg);
    const launch_handover::path_kind kind = launch_handover::classify(path);
    if (kind == launch_handover::path_kind::folder) {
      out.folders.append(path);
      qDebug() << "Pushed to folder list:" << path;
    } else if (kind == launch_handover::path_kind::file) {
      out.files.append(path);
      qDebug() << "Pushed to files list:" << path;
    } else {
      qDebug() << "Not file/folder, or marked as unreadable:" << path;
    }
  }
  return out;
}

void KMO_App::chooseStartupTarget(command_line_t& paths) {
  if (!paths.folders.isEmpty()) {
    hideSplash();
    qDebug() << "Set startup folder to" << paths.folders.first();
    window_.setStartupFile(paths.folders.takeFirst());
  } else if (!paths.files.isEmpty()) {
    hideSplash();
    qDebug() << "Set startup file to" << paths.files.first();
    window_.setStartupFile(paths.files.first());
  } else {
    window_.setWorkDir();
    window_.lifecycleController()->setRunStartupOptions(true);
  }
}

void KMO_App::setProgramIcon() {
  // The desktop entry's name: the desktop finds the entry, and its icon,
  // for the program's windows.
  setDesktopFileName(QStringLiteral("kelmora"));
  // An icon file wins over the icon theme; the theme is asked only when the file name comes back
  // empty.
  const QString file = programIconFile();
  if (!file.isEmpty()) {
    qDebug() << "Program icon:" << file;
    setWindowIcon(QIcon(file));
  } else if (QIcon::hasThemeIcon(QStringLiteral("kelmora"))) {
    qDebug() << "Program icon: from the icon theme";
    setWindowIcon(QIcon::fromTheme(QStringLiteral("kelmora")));
  } else {
    qDebug() << "Program icon not found";
  }
}

void KMO_App::openLaunchedPath(const QString& path) {
  // Clears just the minimized bit, so a maximized window that was minimized comes back maximized.
  window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window_.raise();
  window_.activateWindow();
  if (!QFileInfo::exists(path)) {
    qDebug() << "Launch hand-over: no such file or folder" << path;
    // A closing window shows no more boxes.
    if (window_.initialised() < 0) return;
    KMO_MessageBox box;
    box.icon = KMO_MessageBox::Warning;
    box.title = QStringLiteral("File or folder not found");
    // The box text is markup, so the path is escaped: a name holding < or & is shown as written
    // instead of being read as a tag.
    box.text = QStringLiteral("Cannot open <b>%1</b>: there is no such file or folder.")
                   .arg(QDir::toNativeSeparators(path).toHtmlEscaped());
    window_.root().dialogs.services().prompts.exec(box);
    return;
  }
  // Handed-over paths share the quiet periods with system events, so a second file arriving within
  // two seconds of the first is ignored.
  openDocument(path, QDateTime::currentMSecsSinceEpoch());
}

// Runs before the window handles its close. The event is passed on, not consumed, so the window
// still gets it.
bool KMO_App::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &window_ && e->type() == QEvent::Close) launches_.setAccepting(false);
  return QApplication::eventFilter(watched, e);
}

void KMO_App::hideSplash() {
  if (window_.root().splash) window_.root().splash->hide();
}

// A refused event restarts the period too. With the last folder at 10000, one at 11500 is refused
// and moves the mark to 11500, so one at 13000 is refused as well, although 3000 ms have passed
// since 10000.
bool KMO_App::open_event_times_t::admitFolder(qint64 nowMs) {
  const bool handled = nowMs > lastFolder + openEventQuietMs;
  lastFolder = nowMs;
  // Files that arrive just after a folder are ignored as part of the same request; a file, in
  // turn, does not hold back a folder.
  lastFile = nowMs;
  return handled;
}

// The comparison is strict: with the last file at 10000, one at 12000 is refused and one at 12001
// would be handled.
bool KMO_App::open_event_times_t::admitFile(qint64 nowMs) {
  const bool handled = nowMs > lastFile + openEventQuietMs;
  lastFile = nowMs;
  return handled;
}

// Returns true for an open event even when the quiet period drops it, so it is not offered to the
// base class.
bool KMO_App::event(QEvent* e) {
  if (e->type() != QEvent::FileOpen) return QApplication::event(e);
  openDocument(static_cast<QFileOpenEvent*>(e)->file(), QDateTime::currentMSecsSinceEpoch());
  return true;
}

void KMO_App::openDocument(const QString& path, qint64 nowMs) {
  hideSplash();
  qDebug() << "Event FileOpen:" << path;
  const QFileInfo info(path);
  // Resolves links and relative parts. Qt gives an empty string for a path that does not exist;
  // openLaunchedPath tests for that before it comes here.
  const QString canonical = info.canonicalFilePath();
  // Zero and negative values both count as not started.
  const bool inited = window_.initialised() > 0;
  qDebug() << "Is inited" << (inited ? "true" : "false") << path << "canonized to" << canonical;
  if (info.isDir()) {
    if (eventTimes_.admitFolder(nowMs)) {
      if (!inited) {
        qDebug() << "MacEvent: set as startup folder" << canonical;
        window_.setStartupFile(canonical);
      } else {
        qDebug() << "MacEvent: dropping folder" << path;
        window_.openingController()->openCommands().openRequestedFolder(canonical);
      }
    }
  } else {
    if (eventTimes_.admitFile(nowMs)) {
      if (!inited) {
        qDebug() << "MacEvent: set as startup file" << path << canonical << _appleDropped.load();
        window_.setStartupFile(canonical);
      } else {
        qDebug() << "MacEvent: dropping file" << canonical;
        // The road can be null even after the start, in which case the file is not opened.
        if (KMO_OpeningRoad* road = window_.openingRoad()) road->opening().openRequested(canonical);
      }
    } else {
      qDebug() << "MacEvent: Ignoring file" << path;
    }
  }
  const qint32 was = _appleDropped.exchange(1);
  Q_UNUSED(was);
  qDebug() << "_appleDropped changed to" << _appleDropped.load();
}

QString KMO_App::osArch() { return QStringLiteral("x64"); }

// Gives three numbers on either way out, which osVersion relies on when it indexes 0 to 2. Qt
// reports an unknown part as -1, and it becomes 0 here.
QVector<int> KMO_App::osVersionNumbers() {
  const QOperatingSystemVersion v = QOperatingSystemVersion::current();
  if (v.majorVersion() >= 0) return {v.majorVersion(), std::max(v.minorVersion(), 0), std::max(v.microVersion(), 0)};
  // Elsewhere the kernel release carries the numbers ("6.1.0-18-amd64").
  QVector<int> out{0, 0, 0};
  // "6.1.0-18-amd64" splits into "6", "1" and "0-18-amd64"; keeping the leading digits of each
  // gives 6, 1, 0. A missing part, or one without leading digits, stays or becomes 0.
  const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
  for (int i = 0; i < 3 && i < parts.size(); ++i) {
    int digits = 0;
    while (digits < parts[i].size() && parts[i][digits].isDigit()) ++digits;
    out[i] = parts[i].left(digits).toInt();
  }
  return out;
}

// Joins the numbers and the architecture with dots: 6, 1, 0 gives "6.1.0.x64".
QString KMO_App::osVersion() {
  const QVector<int> n = osVersionNumbers();
  const QString numbers = QStringLiteral("%1.%2.%3").arg(n[0]).arg(n[1]).arg(n[2]);
  return QStringLiteral("%1.%2").arg(numbers, osArch());
}
