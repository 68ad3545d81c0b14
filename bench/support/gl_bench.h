#pragma once
// What the GL benchmark programs share: the kind of context they draw on and
// the application they run their benchmarks in.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <functional>

#include "render/base/surface_format.h"
#include "vocab/cpu_features.h"

namespace kmo::bench {

// KMO_GL_CONTEXT=core draws on a 3.3 core context, otherwise on a 2.1
// compatibility one.
inline bool coreContext() { return qgetenv("KMO_GL_CONTEXT") == "core"; }

// Runs the registered benchmarks in an application on the xcb platform
// (unless QT_QPA_PLATFORM names another), its messages handed to `log`.
// `prepare` (when given) runs once the application exists, before the
// benchmarks are chosen: it may register more. `finish` runs after the
// benchmarks while the application still lives: GL objects are given back
// there, with their context.
inline int runGlBenchmarks(int argc, char** argv, QtMessageHandler log, const std::function<void()>& finish,
                           const std::function<void()>& prepare = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QSurfaceFormat::setDefaultFormat(kmo_surfaceFormat(!coreContext()));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  qInstallMessageHandler(log);
  kmo_detect_cpu();
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  finish();
  return 0;
}

}  // namespace kmo::bench
