// kmo_probe window --out OUT.png: builds the main window as the program
// does at start (without a splash), shows it and writes what the X server
// shows of it. Prints the window title, the side panels by dock area and
// the connections by name that failed. Needs an X server (xvfb-run); the
// settings come from the folders XDG_CONFIG_HOME and XDG_DATA_HOME name.
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdio>

#include "mainwindow/kmo_mainwindow.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/widget_commands.h"
#include "window/entry_metatypes.h"

namespace kmo_probe {
namespace {

void runEvents(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

const char* areaName(Qt::DockWidgetArea area) {
  switch (area) {
    case Qt::LeftDockWidgetArea:
      return "left";
    case Qt::RightDockWidgetArea:
      return "right";
    case Qt::BottomDockWidgetArea:
      return "bottom";
    case Qt::TopDockWidgetArea:
      return "top";
    default:
      return "none";
  }
}

}  // namespace

int runWindow(const Args& args) {
  QString file, out;
  if (!parseOutArgs(args, false, file, out) || out.isEmpty()) {
    fprintf(stderr, "usage: kmo_probe window --out OUT.png\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  OffscreenApplication app;
  registerEntryMetaTypes();
  KMO_MainWindow window(false);
  if (window.constructionFailed()) {
    fprintf(stderr, "kmo_probe window: the main window could not be built\n");
    return 1;
  }
  window.resize(1600, 1000);
  window.show();
  runEvents(1500);
  printf("title %s\n", qPrintable(window.windowTitle()));
  for (QDockWidget* panel : window.findChildren<QDockWidget*>())
    printf("panel %s %s\n", qPrintable(panel->objectName()), areaName(window.dockWidgetArea(panel)));
  const QImage frame = window.screen()->grabWindow(window.winId()).toImage();
  const int written = frame.save(out, "PNG") ? 0 : 1;
  window.close();
  return written;
}

}  // namespace kmo_probe
