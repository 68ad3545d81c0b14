/*
 * Sets up the Qt application for OpenGL windows, hands the caller's function an image to show, and
 * saves the painted result as PNG. The application has to exist before a window is made, so
 * startGLApplication comes first.
 */
#include "tools/kmo_probe/gl_window_road.h"

#include <QSurfaceFormat>
#include <cstdio>

#include "processing/raw_processor.h"
#include "render/base/surface_format.h"
#include "tests/support/render/scene_image.h"
#include "tools/kmo_probe/render_road.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {

std::unique_ptr<QApplication> startGLApplication(bool legacy) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The default format and context sharing must be set before the application object is
  // constructed.
  QSurfaceFormat::setDefaultFormat(kmo_surfaceFormat(legacy));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Static, because QApplication keeps a reference to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "kmo_probe";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

int showProbeImage(const QString& file, const std::function<int(SubImage_data&, KMO_Processing_data_t*)>& show) {
  if (file.isEmpty()) {
    kmo::test::SceneImage image(kmo::test::fourQuadrants(3000, 2000));
    return show(image.image, nullptr);
  }
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  p.procData.flags = 0;  // the CPU renders
  // Stays 1 if the display road never calls the function below.
  int result = 1;
  const DisplayRoadRun run = runDisplayRoad(p, file, QString(), -1, [&] {
    // The lowest of slots 0 and 1 that holds data is shown, otherwise slot 2.
    const int index = p.images[0].holdsData() ? 0 : (p.images[1].holdsData() ? 1 : 2);
    result = show(p.images[index], &p.procData);
  });
  printf("%s: %s, result %d\n", qPrintable(file), qPrintable(run.answer), run.result);
  return result;
}

bool writeProbeImage(const QImage& frame, const QString& out, const char* command) {
  if (!frame.save(out, "PNG")) {
    fprintf(stderr, "kmo_probe %s: cannot write %s\n", command, qPrintable(out));
    return false;
  }
  printf("%s\n", qPrintable(out));
  return true;
}

}  // namespace kmo_probe
