// Stored display-shader programs in the built program. The six programs of
// a data folder in which every picture drew as uniform grey (made by
// another build of the same driver, kept in the shared data folder beside
// the samples) are copied into a fresh data folder: a colour-bar picture is
// still drawn, and the programs are replaced by ones made here. The screen
// is kept in the test's build folder as stored_shaders.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_stored_shader_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;

// Four vertical bars: red, green, blue, yellow.
bool writeBars(const QString& path) {
  const QRgb bars[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
  QImage image(800, 480, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, bars[x / 200]);
  return image.save(path, "PNG");
}

QString barsShown(const QImage& screen, const QRect& window) {
  return kmo::test::barsOnRow(screen, window.top() + window.height() * 2 / 5, window.left(), window.right(),
                              window.width() / 20);
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StoredShaderRun, ProgramsStoredByAnotherDriverBuildStillDrawThePicture) {
  const std::string shared = kmo::test::sharedDataDir();
  if (shared.empty()) {
    if (kmo::test::samplesRequired())
      FAIL() << "shared data folder missing beside " << kmo::test::samplesDirWanted() << " (KMO_REQUIRE_SAMPLES=1)";
    GTEST_SKIP() << "shared data folder missing beside " << kmo::test::samplesDirWanted();
  }
  const QDir stored(QString::fromStdString(shared) + QStringLiteral("/blank-view-shaders"));
  const QStringList programs = stored.entryList({QStringLiteral("shader*.bin")}, QDir::Files);
  ASSERT_EQ(programs.size(), 6) << qPrintable(stored.path());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = QDir(dir.path()).filePath(QStringLiteral("bars.png"));
  ASSERT_TRUE(writeBars(picture));

  ProgramRun run;
  const QDir data = QFileInfo(run.logFile()).dir();
  ASSERT_TRUE(data.mkpath(QStringLiteral(".")));
  for (const QString& name : programs) {
    ASSERT_TRUE(QFile::copy(stored.filePath(name), data.filePath(name))) << qPrintable(name);
    // The user's own files, writable as the program left them.
    QFile::setPermissions(data.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
  }
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({picture}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kDisplayMs)) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  QImage screen;
  const bool drawn =
      run.waitForScreen([&](const QImage& s) { return barsShown(s, window) == QLatin1String("rgby"); }, kDisplayMs,
                        &screen);
  screen.save(QDir::current().filePath(QStringLiteral("stored_shaders.png")));
  EXPECT_TRUE(drawn) << "the view shows \"" << qPrintable(barsShown(screen, window)) << "\"";
  EXPECT_TRUE(run.closePolitely());

  // Compiled from source and stored again in their place.
  for (const QString& name : programs) {
    SCOPED_TRACE(qPrintable(name));
    const QByteArray now = contents(data.filePath(name));
    EXPECT_FALSE(now.isEmpty());
    EXPECT_TRUE(now != contents(stored.filePath(name))) << "the program that drew nothing is still there";
  }
}

}  // namespace
}  // namespace program_run_stored_shader_run_test
