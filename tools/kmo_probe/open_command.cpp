// kmo_probe open FILE [--pair JPEG] [--shot OUT.png] [--json]: builds the
// opening road (both image caches, the main raw processor, the view grid,
// the file-name cache and the opening classes over their adapters), opens
// FILE as a drop does, waits for the display and writes the primary view.
// Prints the road's log marks, the image shown (index and type letter),
// the orientation, the shader and the colour name. Needs an X server
// (xvfb-run). With KMO_PROBE_LOG set, the log of the run goes to stderr.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "app/base/kmo_fontinfo.h"
#include "decode/kmo_h265_engine.h"
#include "metadata/metadata_metatypes.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/render/widget_frame.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "tools/kmo_probe/gl_window_road.h"
#include "tools/kmo_probe/image_cache_run.h"
#include "tools/kmo_probe/metadata_outcome.h"
#include "tools/kmo_probe/open_road.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/probe_log.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/dual_file_info.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace kmo_probe {
namespace {

// The road has this long to show the file.
constexpr int kOpenTimeoutMs = 120000;
// The log lines that mark the road's stages.
const char* const kMarks[] = {"openFilePart2: received file", "Primary window processing for file",
                              "OpenFileAndDisplay: finally unlocking processing"};
// Type letters of the shown image: raw data, embedded image, external image.
const char* const kTypeLetters[] = {"R", "I", "E"};

struct OpenArgs {
  QString file, pair, shot;
  bool json = false;
};

bool parseArgs(const Args& args, OpenArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      a.json = true;
    } else if (arg == "--pair" || arg == "--shot") {
      if (++i == args.size()) return false;
      (arg == "--pair" ? a.pair : a.shot) = QString::fromStdString(args[i]);
    } else if (arg.empty() || arg[0] == '-' || !a.file.isEmpty()) {
      return false;
    } else {
      a.file = QString::fromStdString(arg);
    }
  }
  return !a.file.isEmpty();
}

QJsonObject marks() {
  QJsonObject o;
  for (const char* mark : kMarks) o.insert(QString::fromLatin1(mark), countProbeLog(QString::fromLatin1(mark)));
  return o;
}

void runEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QJsonObject outcome(const OpenArgs& a, const OpenRoadRun& run) {
  const int index = run.shownIndex;
  QJsonArray boxes;
  for (const QString& box : run.boxes) boxes.append(box);
  QJsonArray listed;
  for (const QString& path : run.listed) listed.append(path);
  return {{"file", a.file},
          {"displayed", run.displayed},
          {"lockReleased", run.lockReleased},
          {"marks", marks()},
          {"shownIndex", index},
          {"type", index >= 0 && index <= 2 ? QString::fromLatin1(kTypeLetters[index]) : QString()},
          {"orientation", run.orientation},
          {"shaderMode", run.shaderMode},
          {"zoom", run.zoom},
          {"exposure", run.exposure},
          {"colourName", run.colourName},
          {"boxes", boxes},
          {"listed", listed},
          {"activeFile", run.activeFile}};
}

}  // namespace

int runOpen(const Args& args) {
  OpenArgs a;
  if (!parseArgs(args, a)) {
    fprintf(stderr, "usage: kmo_probe open FILE [--pair JPEG] [--shot OUT.png] [--json]\n");
    return 2;
  }
  if (!QFileInfo(a.file).isReadable() || (!a.pair.isEmpty() && !QFileInfo(a.pair).isReadable())) {
    fprintf(stderr, "kmo_probe open: cannot read %s\n", qPrintable(a.pair.isEmpty() ? a.file : a.pair));
    return 1;
  }
  KMO_Prefs prefs;
  const std::unique_ptr<QApplication> app =
      startGLApplication(kmo_prefInt(&prefs, pref_key::GPUCompatibilityMode3) > 0);
  const QtMessageHandler previous = qInstallMessageHandler(keepProbeLog);
  registerMetadataMetaTypes();
  registerThumbModelMetaTypes();
  registerFileListMetaTypes();
  publishMetadataDefaults();
  const std::unique_ptr<KMO_H265_Engine> engine = setUpStillImageReading();

  KMO_Shortcuts shortcuts;
  shortcuts.reindexActions();
  KMO_ViewGrid grid(0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
  const QSize screen = grid.screen()->availableGeometry().size();
  grid.resize(std::min(1200, screen.width()), std::min(800, screen.height()));
  grid.show();
  if (!kmo::test::waitForContext(grid.glWidget(-1))) {
    qInstallMessageHandler(previous);
    fprintf(stderr, "kmo_probe open: no OpenGL context\n");
    return 1;
  }
  const QStringList errors =
      grid.scene(-1)->initGL(true, 0, grid.funcs, true, false, 0, false, nullptr, nullptr, nullptr);
  runEvents(100);

  KMO_RawProcessor processor(&prefs);
  processor.procData.flags = 0;  // the CPU renders
  OpenRoadRun run;
  QImage frame;
  {
    OpenRoad road(prefs, processor, grid, shortcuts);
    run = road.open(QFileInfo(a.file).absoluteFilePath(), a.pair.isEmpty() ? QString() : QFileInfo(a.pair).absoluteFilePath(),
                    kOpenTimeoutMs);
    runEvents(300);
    // What the X server shows of the primary view: the GL window as composed.
    KMO_View* view = grid.view(-1);
    const QRect area(view->mapTo(&grid, QPoint(0, 0)), view->size());
    frame = grid.screen()->grabWindow(grid.winId(), area.x(), area.y(), area.width(), area.height()).toImage();
  }
  qInstallMessageHandler(previous);
  if (qEnvironmentVariableIsSet("KMO_PROBE_LOG"))
    for (const QString& line : probeLogLines()) fprintf(stderr, "%s\n", qPrintable(line));
  if (!errors.isEmpty()) fprintf(stderr, "%s\n", qPrintable(errors.join('\n')));

  const QJsonObject o = outcome(a, run);
  if (a.json)
    printf("%s", QJsonDocument(o).toJson(QJsonDocument::Indented).constData());
  else
    printf("%s: displayed %d, image %d %s, orientation %d, shader %d, colour %s\n", qPrintable(a.file), run.displayed,
           run.shownIndex, qPrintable(o.value("type").toString()), run.orientation, run.shaderMode,
           qPrintable(run.colourName));
  if (!a.shot.isEmpty() && !writeProbeImage(frame, a.shot, "open")) return 1;
  return run.displayed ? 0 : 1;
}

}  // namespace kmo_probe
