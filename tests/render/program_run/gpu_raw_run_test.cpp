// GPU raw processing in the built program: colour-bar raw files, linear
// and mosaic, are shown once rendered by the CPU and once by the GPU
// ("GPUProcessing2" 2); the bars look the same at their centres.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_gpu_raw_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
constexpr int kTolerance = 10;  // per channel, 8-bit

// The log lines of the latest start (the log of one user goes on from
// start to start).
QStringList linesSince(const ProgramRun& run, int first) { return run.logLines().mid(first); }

int displays(const ProgramRun& run, int first) {
  return linesSince(run, first).filter(QStringLiteral("OpenFileAndDisplay: finally unlocking processing")).size();
}

bool waitForDisplays(const ProgramRun& run, int first, int count) {
  return ProgramRun::pollUntil([&] { return displays(run, first) >= count; }, kDisplayMs);
}

// The centres of the coloured runs (at least a twentieth of the width)
// along the row two fifths down the window, the image view's middle.
std::vector<QPoint> barCentres(const QImage& screen, const QRect& window) {
  std::vector<QPoint> centres;
  const int y = window.top() + window.height() * 2 / 5;
  const auto coloured = [&](int x) {
    const QRgb p = screen.pixel(x, y);
    return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 40;
  };
  int start = -1;
  QRgb first = 0;
  for (int x = window.left(); x <= window.right() + 1; ++x) {
    const bool inside = x <= window.right() && coloured(x);
    const bool same = inside && start >= 0 && std::abs(qRed(screen.pixel(x, y)) - qRed(first)) < 40 &&
                      std::abs(qGreen(screen.pixel(x, y)) - qGreen(first)) < 40 &&
                      std::abs(qBlue(screen.pixel(x, y)) - qBlue(first)) < 40;
    if (same) continue;
    if (start >= 0 && x - start >= window.width() / 20) centres.push_back(QPoint((start + x) / 2, y));
    start = inside ? x : -1;
    if (inside) first = screen.pixel(x, y);
  }
  return centres;
}

// The screens of the files of `folder`, in order, with "GPUProcessing2" at
// `gpu`; `log` receives the start's log lines.
std::vector<QImage> showFiles(ProgramRun& run, const QString& folder, int files, int gpu, QRect* window,
                              QStringList* log) {
  const int first = run.logLines().size();
  run.setPref(pref_key::GPUProcessing2, gpu);
  // The software renderer of the test's X server counts as a weak GPU.
  run.setPref(pref_key::GPUCompatibilityOverride, 1);
  std::vector<QImage> screens;
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  if (!run.start({folder}) || !run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) return screens;
  for (int i = 0; i < files; ++i) {
    if (i > 0 && !run.sendKeys(QStringLiteral("Right"))) break;
    if (!waitForDisplays(run, first, i + 1)) break;
    *window = run.mainWindowRect();
    // The frame trails the log line: the screen is read once the view shows
    // four bars that differ from the last file's and has stopped changing.
    const QRect view = *window;
    const QImage* last = screens.empty() ? nullptr : &screens.back();
    run.waitForScreen(
        [&](const QImage& s) {
          const std::vector<QPoint> centres = barCentres(s, view);
          if (centres.size() != 4) return false;
          if (!last) return true;
          for (const QPoint& c : centres)
            if (s.pixel(c) != last->pixel(c)) return true;
          return false;
        },
        kDisplayMs);
    QImage screen = run.steadyScreen();
    screens.push_back(screen.isNull() ? run.grabScreen() : screen);
  }
  *log = linesSince(run, first);
  return screens;
}

TEST(GpuRawRun, RawFilesLookTheSameRenderedOnTheGPU) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout linear, mosaic;
  linear.bars = {"red", "green", "blue", "yellow"};
  mosaic.bars = {"cyan", "magenta", "grey", "red"};
  mosaic.mosaic = true;
  linear.width = mosaic.width = 400;
  linear.height = mosaic.height = 240;
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("01.dng").toStdString(), linear));
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("02.dng").toStdString(), mosaic));

  ProgramRun run;
  QRect cpuWindow, gpuWindow;
  QStringList log;
  const std::vector<QImage> cpu = showFiles(run, dir.path(), 2, 0, &cpuWindow, &log);
  ASSERT_EQ(cpu.size(), 2u) << qPrintable(log.join('\n'));
  EXPECT_TRUE(log.filter(QStringLiteral("GPU Generate finished")).isEmpty());
  ASSERT_TRUE(run.closePolitely());

  const std::vector<QImage> gpu = showFiles(run, dir.path(), 2, 2, &gpuWindow, &log);
  ASSERT_EQ(gpu.size(), 2u) << qPrintable(log.join('\n'));
  EXPECT_EQ(log.filter(QStringLiteral("GPU Generate finished true")).size(), 2) << qPrintable(log.join('\n'));
  EXPECT_TRUE(run.closePolitely());
  ASSERT_EQ(gpuWindow, cpuWindow);

  // The screens stay in the build tree for a look.
  for (size_t f = 0; f < cpu.size(); ++f) {
    SCOPED_TRACE(f == 0 ? "linear" : "mosaic");
    cpu[f].save(QDir::current().filePath(QStringLiteral("cpu%1.png").arg(f)));
    gpu[f].save(QDir::current().filePath(QStringLiteral("gpu%1.png").arg(f)));
    const std::vector<QPoint> centres = barCentres(cpu[f], cpuWindow);
    EXPECT_EQ(centres.size(), f == 0 ? 4u : 3u);  // the grey bar is not coloured
    for (const QPoint& p : centres) {
      SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
      const QRgb a = cpu[f].pixel(p), b = gpu[f].pixel(p);
      EXPECT_NEAR(qRed(a), qRed(b), kTolerance);
      EXPECT_NEAR(qGreen(a), qGreen(b), kTolerance);
      EXPECT_NEAR(qBlue(a), qBlue(b), kTolerance);
    }
  }
}

}  // namespace
}  // namespace program_run_gpu_raw_run_test
