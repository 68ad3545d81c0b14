// The display scene in a 1920 x 1080 window: setPhoto of a 24-megapixel
// (6000 x 4000) 8-bit image, uploaded directly or through pixel buffers,
// with new data, with data already on the GPU (skipped) and with data in
// the spare slot (swap only); drawBackground of display modes 0 to 5 at
// zoom 0.25, 1 and 2, and the page to an image whose textures and frame
// were drawn ahead into the spare slot. Uploads and frames end with glFinish, so the times
// include the GPU's work. KMO_GL_CONTEXT=core runs on a 3.3 core context,
// otherwise on a 2.1 compatibility one.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" kmo_bench_render
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <memory>

#include "bench/support/gl_bench.h"
#include "processing/kmo_processing_data.h"
#include "render/base/surface_format.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "tests/support/render/scene_image.h"
#include "tests/support/render/widget_frame.h"

namespace {

int framesStarted = 0;

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String("frame started"))) ++framesStarted;
  if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(text));
}

// One window with its scene, made on first use.
struct Bench {
  opengl_caps_t caps;
  opengl_load_save_funcs_t funcs;
  KMO_Scene_SharedBlock block;
  QGraphicsView view;
  QOpenGLWidget* widget = new QOpenGLWidget;
  KMO_Scene scene{&caps, &block, widget, nullptr};
  KMO_Processing_data_t processing;
  kmo::test::SceneImage a{kmo::test::fourQuadrants(6000, 4000)};
  kmo::test::SceneImage b{kmo::test::fourQuadrants(6000, 4000)};

  Bench() {
    caps.setCompatibilityMode(kmo::bench::coreContext() ? 0 : 1);
    kmo::test::showInGLView(view, widget, &scene, QSize(1920, 1080));
    kmo::test::waitForContext(widget);
    scene.initGL(true, 0, funcs, true, false, 0, false, nullptr, nullptr, nullptr);
    scene.reporter = [](const QString&, const QString& text) { fprintf(stderr, "%s\n", qPrintable(text)); };
    // Sharp and smooth textures, and glFinish after uploads and frames.
    scene.textureFlags = TEXFLAG_MIPMAP | TEXFLAG_LINEAR | TEXFLAG_SHADER_SAMPLES | TEXFLAG_SYNC_UPLOAD;
  }
  ~Bench() { scene.deinitGL(); }

  void show(kmo::test::SceneImage& image, unsigned parallel) {
    scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, parallel);
  }
  void paint() {
    const int before = framesStarted;
    kmo::test::paintOnce(widget, [before] { return framesStarted > before; });
  }
};

// Made on first use, gone before the application object.
std::unique_ptr<Bench> instance;

Bench& bench() {
  if (!instance) instance = std::make_unique<Bench>();
  return *instance;
}

void newGeneration(kmo::test::SceneImage& image) {
  image.image.sliced.planes[PLANE_RGBA].generation = KMO_DataGenerator::dataGeneration();
}

// Arg 0: 0 direct, 2 through pixel buffers.
void BM_SetPhotoNewData(benchmark::State& state) {
  Bench& w = bench();
  const unsigned parallel = unsigned(state.range(0));
  for (auto _ : state) {
    newGeneration(w.a);
    w.show(w.a, parallel);
  }
  state.SetBytesProcessed(state.iterations() * 6000LL * 4000 * 4 * 2);  // sharp and smooth
}
BENCHMARK(BM_SetPhotoNewData)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SetPhotoSkipped(benchmark::State& state) {
  Bench& w = bench();
  newGeneration(w.a);
  w.show(w.a, 0);
  for (auto _ : state) w.show(w.a, 0);
}
BENCHMARK(BM_SetPhotoSkipped)->Unit(benchmark::kMicrosecond);

// A and B alternate: each call finds its image in the spare slot.
void BM_SetPhotoSwapOnly(benchmark::State& state) {
  Bench& w = bench();
  newGeneration(w.a);
  newGeneration(w.b);
  w.show(w.a, 0);
  w.show(w.b, 0);
  bool toA = true;
  for (auto _ : state) {
    w.show(toA ? w.a : w.b, 0);
    toA = !toA;
  }
}
BENCHMARK(BM_SetPhotoSwapOnly)->Unit(benchmark::kMicrosecond);

// Args: display mode, zoom in hundredths.
void BM_DrawBackground(benchmark::State& state) {
  Bench& w = bench();
  newGeneration(w.a);
  w.show(w.a, 0);
  const int mode = int(state.range(0));
  const double zoom = double(state.range(1)) / 100.0;
  w.scene.setCurrentShader(unsigned(mode));
  // The resampling modes with their downsampling: median in mode 4, area in mode 5.
  const unsigned kept = TEXFLAG_MIPMAP | TEXFLAG_LINEAR | TEXFLAG_SHADER_SAMPLES | TEXFLAG_SYNC_UPLOAD;
  w.scene.textureFlags = kept | (mode == 4 ? TEXFLAG_BICUBIC | TEXFLAG_MEDIAN : 0u) |
                         (mode == 5 ? TEXFLAG_BICUBIC | TEXFLAG_AREA : 0u);
  w.scene.setFocus(0.5f, mode >= 1 ? 8u : 0u);
  w.view.setTransform(QTransform::fromScale(zoom, zoom));
  w.view.centerOn(0, 0);
  w.paint();
  for (auto _ : state) w.paint();
  w.scene.textureFlags = kept;
}
BENCHMARK(BM_DrawBackground)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {25, 100, 200}})
    ->Unit(benchmark::kMillisecond);

// A and B alternate; each is drawn ahead (untimed) before the page that
// shows it: setPhoto swaps the slots and the paint copies the frame.
void BM_PagePrepared(benchmark::State& state) {
  Bench& w = bench();
  w.scene.setCurrentShader(0);
  w.scene.setFocus(0.0f, 0u);
  w.view.setTransform(QTransform::fromScale(0.25, 0.25));
  w.view.centerOn(0, 0);
  newGeneration(w.a);
  newGeneration(w.b);
  w.show(w.a, 0);
  w.paint();
  bool toB = true;
  for (auto _ : state) {
    kmo::test::SceneImage& next = toB ? w.b : w.a;
    state.PauseTiming();
    if (!w.scene.prepareSpareSlot(2, &next.image, &w.processing, 0)) {
      state.SkipWithError("nothing drawn ahead");
      return;
    }
    state.ResumeTiming();
    w.show(next, 0);
    w.paint();
    toB = !toB;
  }
}
BENCHMARK(BM_PagePrepared)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return kmo::bench::runGlBenchmarks(argc, argv, quietLog, [] { instance.reset(); });
}
