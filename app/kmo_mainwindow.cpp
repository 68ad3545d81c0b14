/*
 * Builds the main window and shuts the run down again. The constructor starts the logger, loads
 * the preferences and hands values from them to the AVX2 switch and the file-type table, then
 * connects sleep and wake and reads the run counts. The deferred start-up later checks the
 * processor and marks the window ready. Closing flips that same state word to -1, stops the log as
 * the preferences ask, records the close and ends the event loop.
 */
#include "app/kmo_mainwindow.h"

#include <QCloseEvent>
#include <QDebug>
#include <QCoreApplication>

#include <algorithm>

#include "app/base/file_type_detector.h"
#include "app/power_notifier.h"
#include "app/run_statistics.h"
#include "app/base/kmo_settings.h"

namespace {

bool hasEnableRawOption(int argc, char** argv) {
  // Index 0 is the program name; the null test covers the constructor's default argv.
  for (int i = 1; i < argc && argv; ++i)
    if (QString::fromUtf8(argv[i]).compare(QLatin1String("-enableraw"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

KMO_MainWindow::KMO_MainWindow(bool noCommandLine, int graphicsMode, bool startupLogging, int argc, char** argv,
                               QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), slideshow(this), graphicsMode(graphicsMode) {
  Q_UNUSED(noCommandLine);
  KMO_Logger::startThread();
  if (startupLogging) qDebug() << "STARTUP: Main window and splash created";
  if (hasEnableRawOption(argc, argv)) disableRawAllowed = false;
  setWindowTitle(QStringLiteral("Kelmora"));
  setMinimumSize(400, 300);
  // Must precede the reads of prefs below.
  prefsLoadReport = prefs.loadPrefs();
  // Negative values become 0: -3 is passed on as 0.
  setAVX2Switch(std::clamp(prefs.ints.value(QStringLiteral("UseAVX2")), 0, 999999));
  file_type_detector::initExtTable(prefs.ints.value(QStringLiteral("analyzeRGBFileContent")) > 0,
                                   prefs.ints.value(QStringLiteral("TIFFSupport")) > 0,
                                   prefs.ints.value(QStringLiteral("PNGSupport")) > 0,
                                   prefs.ints.value(QStringLiteral("HEICSupport")) > 0,
                                   prefs_string_value(prefs, QStringLiteral("AdditionalTIFFExts")),
                                   prefs_string_value(prefs, QStringLiteral("HEICExtensions")),
                                   prefs_string_value(prefs, QStringLiteral("TIFFKnownRAWs2")));
  PowerNotifier* power = PowerNotifier::getInstance();
  // Signatures given as text are matched at run time, so a renamed signal or slot still compiles
  // but no longer connects.
  connect(power, SIGNAL(SystemSleep()), this, SLOT(asleep()));
  connect(power, SIGNAL(SystemWake()), this, SLOT(awake()));
  readRunStats();
  resize(1280, 800);
}

KMO_MainWindow::~KMO_MainWindow() = default;

void KMO_MainWindow::programInit(qint64 startTime) {
  Q_UNUSED(startTime);
  checkCPU();
  initialised = 1;
}

void KMO_MainWindow::setSplashPalete(const QPalette& palette) { Q_UNUSED(palette); }

void KMO_MainWindow::closeEvent(QCloseEvent* event) {
  // The sequence runs once: a second close request while or after it ran
  // must not stop the log twice or count the run twice.
  if (initialised < 0) {
    event->accept();
    return;
  }
  // Set before events are processed, since a close delivered there re-enters this handler.
  initialised = -1;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  const qint32 useFile = prefs.ints.value(QStringLiteral("DebugLogUseFile"));
  if (useFile > 0) {
    qDebug() << "=== SESSION FINISHED ==";
    logger_close_file(useFile == 1);
  }
  logger_set_mode(0);
  // With useFile 1 both logger calls get true, with 2 both get false; with 0 the file close is
  // skipped and this gets true.
  logger_stop(useFile != 2);
  {
    // The inner scope destroys the store before exit is requested.
    KMO_Settings store;
    run_stats::recordClose(store, run_stats::today());
  }
  event->accept();
  QCoreApplication::exit(0);
}
