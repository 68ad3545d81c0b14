// kmo_probe scene [--context core|compat] [--mode N] [--orientation N]
// [--zoom Z] [--file F] [--out OUT.png]: shows an image in a real display
// scene in a window (a graphics view with an OpenGL viewport) and writes the
// frame the view painted. The image is a synthetic four-quadrant picture
// (red top left, green top right, white bottom right, blue bottom left) or,
// with --file, a file through the display's processing road. Without
// --zoom the image is fitted into the window. Needs an X server (xvfb-run).
#include <QApplication>
#include <QGraphicsView>
#include <QOpenGLWidget>
#include <algorithm>
#include <cstdio>

#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "tests/support/render/widget_frame.h"
#include "tools/kmo_probe/gl_window_road.h"
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {
namespace {

struct SceneArgs {
  bool core = false;
  int mode = 0;
  int orientation = 0;  // 0: the image's own
  double zoom = 0;      // 0: fit
  QString file, out;
};

bool parseArgs(const Args& args, SceneArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (i + 1 == args.size()) return false;
    const QString v = QString::fromStdString(args[++i]);
    bool ok = true;
    if (arg == "--context" && (v == "core" || v == "compat"))
      a.core = v == "core";
    else if (arg == "--mode")
      a.mode = v.toInt(&ok);
    else if (arg == "--orientation")
      a.orientation = v.toInt(&ok);
    else if (arg == "--zoom")
      a.zoom = v.toDouble(&ok);
    else if (arg == "--file")
      a.file = v;
    else if (arg == "--out")
      a.out = v;
    else
      return false;
    if (!ok) return false;
  }
  return a.mode >= 0 && a.mode <= 5 && a.orientation >= 0 && a.orientation <= 8 && a.zoom >= 0;
}

// The frames the scene finished, counted from its log lines.
int framesFinished = 0;
QtMessageHandler previousHandler = nullptr;
void countFrames(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("frame finished"))) {
    ++framesFinished;
    fprintf(stderr, "%s\n", qPrintable(text));
  }
  if (type != QtDebugMsg && previousHandler) previousHandler(type, context, text);
}

class SceneWindow {
 public:
  explicit SceneWindow(bool core) : widget(new QOpenGLWidget), scene(&caps, &block, widget, nullptr) {
    caps.setCompatibilityMode(core ? 0 : 1);
    kmo::test::showInGLView(view, widget, &scene, QSize(1200, 900));
    scene.reporter = [](const QString& title, const QString& text) {
      fprintf(stderr, "kmo_probe scene: %s: %s\n", qPrintable(title), qPrintable(text));
    };
  }
  ~SceneWindow() { scene.deinitGL(); }

  opengl_caps_t caps;
  opengl_load_save_funcs_t funcs;
  KMO_Scene_SharedBlock block;
  QGraphicsView view;
  QOpenGLWidget* widget;
  KMO_Scene scene;
};

int show(SceneWindow& w, SubImage_data& image, KMO_Processing_data_t* processing, const SceneArgs& a) {
  if (a.mode > 0) w.scene.textureFlags |= TEXFLAG_SHADER_SAMPLES;  // the modes that sample the sharp tiles
  w.scene.setPhoto(2, 0, &image, QStringLiteral("srgb"), processing, 0);
  if (!w.scene.imageShown) return 1;
  w.scene.setCurrentShader(unsigned(a.mode));
  w.scene.setOrientationAndFrame(a.orientation > 0 ? a.orientation : std::max(1, image.orientation));
  const QSizeF size = w.scene.currentImageSize();
  const double fit = std::min(w.view.viewport()->width() / size.width(), w.view.viewport()->height() / size.height());
  const double zoom = a.zoom > 0 ? a.zoom : fit;
  w.view.setTransform(QTransform::fromScale(zoom, zoom));
  w.view.centerOn(0, 0);
  const int before = framesFinished;
  const QImage frame = kmo::test::paintAndReadFrame(w.widget, [before] { return framesFinished > before; });
  printf("mode %d (current %d), orientation %d, zoom %.4f, image %.0fx%.0f, tiles %d, frame %dx%d\n", a.mode,
         w.scene.currentShader, w.scene.orientation, zoom, size.width(), size.height(), w.scene.slices.tileCount(),
         frame.width(), frame.height());
  return a.out.isEmpty() || writeProbeImage(frame, a.out, "scene") ? 0 : 1;
}

}  // namespace

int runScene(const Args& args) {
  SceneArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr,
            "usage: kmo_probe scene [--context core|compat] [--mode N] [--orientation N] [--zoom Z] [--file F] "
            "[--out OUT.png]\n");
    return 2;
  }
  const std::unique_ptr<QApplication> app = startGLApplication(!a.core);
  previousHandler = qInstallMessageHandler(countFrames);

  SceneWindow w(a.core);
  if (!kmo::test::waitForContext(w.widget)) {
    fprintf(stderr, "kmo_probe scene: no OpenGL context\n");
    return 1;
  }
  const QStringList errors =
      w.scene.initGL(true, 0, w.funcs, true, false, 0, false, nullptr, nullptr, nullptr);
  printf("%s\nshader mask %u\n", qPrintable(w.caps.versionString), w.scene.getShaderMask());
  if (!errors.isEmpty()) fprintf(stderr, "%s\n", qPrintable(errors.join('\n')));

  return showProbeImage(a.file, [&](SubImage_data& image, KMO_Processing_data_t* processing) {
    return show(w, image, processing, a);
  });
}

}  // namespace kmo_probe
