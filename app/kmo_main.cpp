// The program's run from the first step of the entry point to its exit code.
#include <QDateTime>
#include <QDebug>
#include <QSettings>
#include <QSurfaceFormat>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>

#include "app/base/crash_report.h"
#include "app/base/graphics_driver_pin.h"
#include "app/base/launch_handover.h"
#include "app/base/share_context_start.h"
#include "app/kmo_app.h"
#include "app/kmo_main.h"
#include "decode/h265_library.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "processing/baseline_exposure.h"
#include "render/base/local_data_folder.h"
#include "render/base/surface_format.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/local_file_names.h"
#include "vocab/qt_calendars.h"
#include "widgets/debug_log_path.h"
#include "window/kmo_logger.h"
#include "xmp/xmp_toolkit.h"

namespace {

const char* const scalingVariables[] = {
    "QT_AUTO_SCREEN_SCALE_FACTOR",      "QT_SCALE_FACTOR",       "QT_SCREEN_SCALE_FACTORS",
    "QT_ENABLE_HIGHDPI_SCALING",        "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DEVICE_PIXEL_RATIO"};

void startLogging(QSettings& prefs) {
  const int level = prefs.value(pref_key::DebugLog, 0).toInt();
  const int useFile = prefs.value(pref_key::DebugLogUseFile, 0).toInt();
  logger_set_mode(level);
  if (level == 0 || useFile == 0) return;
  logger_open_file(debug_log_path(), true);
  setCrashReportLogFile(debug_log_path());
  logger_set_sync_write(prefs.value(pref_key::DebugLogFileSyncWrite, 0).toInt() != 0);
}

void setDefaultSurfaceFormat(QSettings& prefs) {
  const QString key = pref_key::GPUCompatibilityMode3;
  const bool legacy = !prefs.contains(key) || prefs.value(key, 1).toInt() > 0;
  qDebug() << "start/main: Legacy GL set to" << (legacy ? 1 : 0);
  QSurfaceFormat::setDefaultFormat(kmo_surfaceFormat(legacy));
}

void applyInterfaceScaling(QSettings& prefs) {
  const int enable = prefs.value(pref_key::InterfaceScaleEnable).toInt();
  if (enable == 0 || prefs.value(pref_key::InterfaceScaleMode).toInt() != 2)
    for (const char* name : scalingVariables) qunsetenv(name);
  if (prefs.value(pref_key::InterfaceScaleEnable).toInt() == 0) return;
  const QVariant mode = prefs.value(pref_key::InterfaceScaleMode);
  if (!mode.isValid()) return;
  if (mode.toInt() == 0) {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
  } else if (mode.toInt() == 1) {
    const int percent = std::clamp(prefs.value(pref_key::InterfaceScaleValue).toInt(), 50, 400);
    const float factor = static_cast<float>(percent) / 100.0f;
    qputenv("QT_SCREEN_SCALE_FACTORS", QStringLiteral("%1").arg(factor, 0, 'f', 2, QLatin1Char(' ')).toLatin1());
  }
}

// How long a launch keeps asking while the program it found is closing:
// the socket is free once that program has ended.
constexpr int kClosingProgramWaitMs = 10000;
constexpr int kClosingProgramPollMs = 100;

// Every launch asks for this desktop's socket before the program starts:
// the one that gets it is the program of the desktop. A launch naming
// files or folders that finds a program there hands them over and ends
// (true). Otherwise `claimed` holds the socket when this launch got it, and
// `note` says why this launch starts a program of its own without it, for
// the debug log once it is open.
bool handedToRunningProgram(int argc, char* argv[], launch_handover::claimed_socket_t& claimed, QString& note) {
  const QString socket = launch_handover::socketPath();
  const QStringList paths = launch_handover::launchPaths(argc, argv);
  const qint64 closingDeadline = QDateTime::currentMSecsSinceEpoch() + kClosingProgramWaitMs;
  for (;;) {
    claimed = launch_handover::claimSocket(socket);
    if (!claimed.heldElsewhere) return false;
    // A launch without a path starts a program of its own.
    if (paths.isEmpty()) return false;
    switch (launch_handover::handOver(socket, paths)) {
      case launch_handover::outcome_t::delivered:
        std::fprintf(stderr, "Kelmora: opened in the program already running on this desktop\n");
        return true;
      case launch_handover::outcome_t::busy:
        // It is closing: once it has ended the socket is this launch's.
        if (QDateTime::currentMSecsSinceEpoch() < closingDeadline) {
          QThread::msleep(kClosingProgramPollMs);
          continue;
        }
        note = QStringLiteral("The program running on this desktop is closing: starting on its own");
        return false;
      case launch_handover::outcome_t::no_answer:
        note = QStringLiteral("The program running on this desktop did not answer within %1 ms: starting on its own")
                   .arg(launch_handover::kAnswerWaitMs);
        return false;
      case launch_handover::outcome_t::none_running:
        // It ended between the two looks: ask for the socket again.
        if (QDateTime::currentMSecsSinceEpoch() < closingDeadline) continue;
        note = QStringLiteral("The program running on this desktop could not be reached: starting on its own");
        return false;
    }
  }
}

}  // namespace

int kelmoraMain(int argc, char* argv[]) {
  const qint64 startTime = QDateTime::currentMSecsSinceEpoch();
  prepareQtCalendars();
  // Before any path of the command line is read or any folder listed.
  kmo_install_local_file_names();
  QString handOverNote;
  launch_handover::claimed_socket_t launchSocket;
  if (handedToRunningProgram(argc, argv, launchSocket, handOverNote)) return 0;
  QCoreApplication::setOrganizationName(QString::fromLatin1(KMO_Settings::organizationName));
  QCoreApplication::setApplicationName(QString::fromLatin1(KMO_Settings::applicationName));
  // Under test control the tests read the log on standard error.
  if (qEnvironmentVariableIsSet("KMO_TEST_QUERIES")) KMO_Logger::mirrorToStandardError();
  qInstallMessageHandler(&KMO_Logger::myloggerfunction);
  installCrashReport();

  int exitCode = 0;
  {
    // Before anything reads the store: a damaged file is set aside, the
    // store and the data folder (debug log, thumbnail database, caches)
    // are made the user's alone.
    KMO_Settings::prepareStore();
    kmo_makeLocalDataFolder();
    KMO_Settings prefs("Prefs");
    startLogging(prefs);
    if (!handOverNote.isEmpty()) qDebug() << handOverNote;
    const bool startupLogging = prefs.value(pref_key::StartupLogging, 0).toInt() != 0;
    if (startupLogging) qDebug() << "STARTUP: graphics mode selected" << KMO_MainWindow::OpenGL21;
    setDefaultSurfaceFormat(prefs);
    // The image windows' GL contexts share their textures, so a shown image
    // is copied into another window without uploading it again.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The share context itself is made beside the window's construction.
    KMO_ShareContextStart::reserve();
    applyInterfaceScaling(prefs);
    KMO_LifecycleController::initCPU();
    h265_library_init();
    if (!xmp_toolkit_init()) {
      qCritical() << "XMP toolkit could not be initialised";
      // No window will start the writer: start it here so the queued lines
      // still reach the log.
      KMO_Logger::startThread();
      KMO_Logger::joinThread();
      return 1;
    }
    initBaselineExpTable();
    if (startupLogging) qDebug() << "STARTUP: SXMP and CoreApp initialized";

    KMO_App app(argc, argv, KMO_MainWindow::OpenGL21, startupLogging, startTime, launchSocket);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    exitCode = app.exec();
    // Before the application object closes the display, which unloads the
    // GL driver.
    kmo_keepGraphicsDriverMapped();
  }
  // The writer thread ends after the requests the closing posted; wait for it
  // so that the last lines reach the file.
  KMO_Logger::joinThread();
  return exitCode;
}
