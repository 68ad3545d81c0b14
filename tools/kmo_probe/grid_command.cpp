// kmo_probe grid --windows N [--file F] --out OUT.png: builds a view grid in
// a window with N image windows (1 to 4: the primary window and N - 1
// secondary windows, each with its title bar), shows an image in window 1
// (the primary window) and writes the whole grid as painted. The image is
// the synthetic four-quadrant picture or, with --file, a file through the
// display's processing road. Needs an X server (xvfb-run).
#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "app/base/kmo_fontinfo.h"
#include "processing/prefs_lookup.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/render/widget_frame.h"
#include "tools/kmo_probe/gl_window_road.h"
#include "tools/kmo_probe/probe_commands.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace kmo_probe {
namespace {

struct GridArgs {
  int windows = 0;
  QString file, out;
};

bool parseArgs(const Args& args, GridArgs& a) {
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    const QString v = QString::fromStdString(args[i + 1]);
    bool ok = true;
    if (args[i] == "--windows")
      a.windows = v.toInt(&ok);
    else if (args[i] == "--file")
      a.file = v;
    else if (args[i] == "--out")
      a.out = v;
    else
      return false;
    if (!ok) return false;
  }
  return args.size() % 2 == 0 && a.windows >= 1 && a.windows <= 4 && !a.out.isEmpty();
}

// A dark interface, so the title bars and their light icons stand out.
QHash<QString, QString> probeStyles() {
  const QString bar = QStringLiteral("background-color: #2b2b2b; color: #e8e8e8;");
  const QString button = QStringLiteral("QPushButton { background-color: #3c3c3c; color: #f0f0f0; border: none; }");
  return {{"multiWindowTitleBarStyle", bar},
          {"multiWindowWhiteButtonStyle", button},
          {"multiWindowWhiteIconStyle", button},
          {"multiWindowWhiteIconStyleSameBG", button},
          {"multiWindowWhiteBlackButtonStyle", button},
          {"gridMessageStyle", bar}};
}

// Lets events run for `ms` milliseconds.
void runEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int showAndWrite(KMO_ViewGrid& grid, SubImage_data& image, KMO_Processing_data_t* processing, const GridArgs& a) {
  KMO_Scene* scene = grid.scene(-1);
  scene->setPhoto(2, 0, &image, QStringLiteral("srgb"), processing, 0);
  if (!scene->imageShown) {
    fprintf(stderr, "kmo_probe grid: the image was not shown\n");
    return 1;
  }
  scene->setOrientationAndFrame(std::max(1, image.orientation));
  KMO_View* view = grid.view(-1);
  view->fitMode = KMO_FIT_SCREEN;
  view->fitImageToScreenSize(view->viewport()->size(), false);
  grid.title(-1)->setFilename0(a.file.isEmpty() ? QStringLiteral("synthetic") : a.file);
  runEvents(300);
  // What the X server shows of the window: the GL windows as composed.
  const QImage frame = grid.screen()->grabWindow(grid.winId()).toImage();
  int initialised = 0;
  for (int i = 0; i < 3; ++i) initialised += grid.scene(i)->glInitialised ? 1 : 0;
  printf("windows %d, secondary scenes initialised %d, grid %dx%d, zoom %.4f\n", a.windows, initialised,
         frame.width(), frame.height(), view->currentZoom());
  return writeProbeImage(frame, a.out, "grid") ? 0 : 1;
}

}  // namespace

int runGrid(const Args& args) {
  GridArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr, "usage: kmo_probe grid --windows N [--file F] --out OUT.png\n");
    return 2;
  }
  KMO_Prefs prefs;
  const std::unique_ptr<QApplication> app =
      startGLApplication(kmo_prefInt(&prefs, pref_key::GPUCompatibilityMode3) > 0);

  KMO_Shortcuts shortcuts;
  shortcuts.reindexActions();
  KMO_ViewGrid grid(0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
  grid.applyInterface(probeStyles(), {}, kmo_fontinfo_t());
  // The whole window on the screen, which the picture is read from.
  const QSize screen = grid.screen()->availableGeometry().size();
  grid.resize(std::min(1600, screen.width()), std::min(1000, screen.height()));
  grid.show();
  if (!kmo::test::waitForContext(grid.glWidget(-1))) {
    fprintf(stderr, "kmo_probe grid: no OpenGL context\n");
    return 1;
  }
  const QStringList errors =
      grid.scene(-1)->initGL(true, 0, grid.funcs, true, false, 0, false, nullptr, nullptr, nullptr);
  if (!errors.isEmpty()) fprintf(stderr, "%s\n", qPrintable(errors.join('\n')));
  grid.setMultiWindowState(unsigned(a.windows - 1), true, false, false);
  for (int i = 0; i < a.windows - 1; ++i) kmo::test::waitForContext(grid.glWidget(i));
  runEvents(100);

  return showProbeImage(a.file, [&](SubImage_data& image, KMO_Processing_data_t* processing) {
    return showAndWrite(grid, image, processing, a);
  });
}

}  // namespace kmo_probe
