// kmo_probe ui --bar [--width W] [--shot OUT.png] [FILE]: builds and starts
// the main window as the program does (without a splash), over settings in
// a fresh temporary folder, opens FILE when given, sets the window W pixels
// wide (1600 when not given), fits the bottom bar and prints its items in
// bar order: one line "item NAME shown|hidden WIDTH" each, after a line
// "bar WIDTH". --shot writes what the X server shows of the window. Needs
// an X server (xvfb-run).
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cstdio>

#include "decode/h265_library.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bottom_bar.h"
#include "processing/baseline_exposure.h"
#include "tools/kmo_probe/gl_window_road.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/probe_log.h"
#include "tools/kmo_probe/widget_commands.h"
#include "window/entry_metatypes.h"
#include "xmp/xmp_toolkit.h"

namespace kmo_probe {
namespace {

constexpr int kDisplayWaitMs = 60000;

struct bar_args_t {
  int width = 1600;
  QString shot;
  QString file;
};

bool parseBarArgs(const Args& args, bar_args_t& out) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--width" && i + 1 < args.size()) {
      bool ok = false;
      out.width = QString::fromStdString(args[++i]).toInt(&ok);
      if (!ok || out.width < 200 || out.width > 10000) return false;
    } else if (arg == "--shot" && i + 1 < args.size()) {
      out.shot = QString::fromStdString(args[++i]);
    } else if (arg.rfind("--", 0) != 0 && out.file.isEmpty()) {
      out.file = QString::fromStdString(arg);
    } else {
      return false;
    }
  }
  return true;
}

void runEvents(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs events until `done` or the time is up; false when the time ran out.
template <typename Done>
bool runEventsUntil(int ms, Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace

int runUiBar(const Args& args) {
  bar_args_t options;
  if (!parseBarArgs(args, options)) {
    fprintf(stderr, "usage: kmo_probe ui --bar [--width W] [--shot OUT.png] [FILE]\n");
    return 2;
  }
  if (!options.file.isEmpty() && !QFileInfo(options.file).isFile()) {
    fprintf(stderr, "kmo_probe ui --bar: no such file %s\n", qPrintable(options.file));
    return 1;
  }
  QTemporaryDir settings;
  if (!settings.isValid()) {
    fprintf(stderr, "kmo_probe ui --bar: no temporary settings folder\n");
    return 1;
  }
  useTemporaryProgramFolders(settings);

  // What the program's entry prepares before its window.
  const std::unique_ptr<QApplication> app = startGLApplication(true);
  QCoreApplication::setOrganizationName(QStringLiteral("corvid-llc"));
  QCoreApplication::setApplicationName(QStringLiteral("Kelmora"));
  KMO_LifecycleController::initCPU();
  h265_library_init();
  if (!xmp_toolkit_init()) {
    fprintf(stderr, "kmo_probe ui --bar: the XMP toolkit could not be initialised\n");
    return 1;
  }
  initBaselineExpTable();
  registerEntryMetaTypes();
  const QtMessageHandler previous = qInstallMessageHandler(keepProbeLog);
  int result = 0;
  {
    KMO_MainWindow window(false);
    if (window.constructionFailed()) {
      qInstallMessageHandler(previous);
      fprintf(stderr, "kmo_probe ui --bar: the main window could not be built\n");
      return 1;
    }
    if (!options.file.isEmpty())
      window.setStartupFile(QFileInfo(options.file).absoluteFilePath());
    window.resize(options.width, 1000);
    window.show();
    window.lifecycleController()->programInit(QDateTime::currentMSecsSinceEpoch());
    if (options.file.isEmpty()) {
      runEvents(1500);
    } else if (!runEventsUntil(kDisplayWaitMs, [] {
                 return countProbeLog(QStringLiteral("OpenFileAndDisplay: finally unlocking processing")) > 0;
               })) {
      fprintf(stderr, "kmo_probe ui --bar: %s was not shown in time\n", qPrintable(options.file));
      result = 1;
    }
    // The start-up may have placed the window; the bar follows the width asked for.
    window.showNormal();
    window.resize(options.width, 1000);
    runEvents(800);
    window.layoutController()->setStatusBarVisibility();
    runEvents(300);

    printf("window %d\n", window.width());
    printf("bar %d\n", window.statusBar()->width());
    for (QWidget* item : window.gui().bottomBar.items())
      printf("item %s %s %d\n", qPrintable(item->objectName()), item->isVisible() ? "shown" : "hidden",
             item->width());
    if (!options.shot.isEmpty()) {
      QImage frame = window.screen()->grabWindow(window.winId()).toImage();
      if (frame.isNull()) frame = window.grab().toImage();
      if (frame.save(options.shot, "PNG"))
        printf("shot %s\n", qPrintable(options.shot));
      else
        fprintf(stderr, "kmo_probe ui --bar: %s could not be written (%dx%d)\n", qPrintable(options.shot),
                frame.width(), frame.height()), result = 1;
    }
    fflush(stdout);
    window.close();
  }
  qInstallMessageHandler(previous);
  return result;
}

}  // namespace kmo_probe
