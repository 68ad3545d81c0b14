// The filmstrip's show-and-hide command in the built program: with fresh
// settings a folder opens in the thumbnail grid; G goes to the single-image
// view, where F6 hides and shows the filmstrip, each press once; on a folder
// of raw files whole and cut, a DNG and a JPEG the program lives through it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_filmstrip_command_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

TEST(FilmstripCommandRun, F6HidesAndShowsTheFilmstripOncePerPress) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue"},
                                            {"blue", "yellow", "red"}, 300, 200));
  ProgramRun run;
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.ping(kWaitMs));

  const QString shown = QStringLiteral("Filmstrip panel shown"), hidden = QStringLiteral("Filmstrip panel hidden");
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.logCount(shown) >= 1; }, kWaitMs))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.ping(kWaitMs));
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE(press);
    const int shownBefore = run.logCount(shown), hiddenBefore = run.logCount(hidden);
    ASSERT_TRUE(run.sendKeys(QStringLiteral("F6")));
    ASSERT_TRUE(run.ping(kWaitMs)) << qPrintable(run.output());
    const bool hides = press % 2 == 1;
    EXPECT_TRUE(ProgramRun::pollUntil(
        [&] { return run.logCount(hides ? hidden : shown) == (hides ? hiddenBefore : shownBefore) + 1; }, kWaitMs))
        << qPrintable(run.logLines().join('\n'));
    ASSERT_TRUE(run.ping(kWaitMs));
    const QStringList states = run.logLines().filter(QStringLiteral("Filmstrip panel "));
    EXPECT_TRUE(states.last().contains(hides ? hidden : shown)) << qPrintable(states.join('\n'));
    EXPECT_EQ(run.logCount(hides ? hidden : shown), (hides ? hiddenBefore : shownBefore) + 1);
  }
  EXPECT_TRUE(run.closePolitely(30000));
  EXPECT_EQ(run.exitCode(), 0);
}

// The views change while the folder's files are still being read and their
// thumbnails made, some of them failing; the program must live through it
// and quit cleanly.
TEST(FilmstripCommandRun, TheTogglesLiveThroughAFolderOfWholeAndCutRaws) {
  KMO_NEED_GENERATORS();
  const std::string whole = kmo::test::completeRaw("crw_300d", "crw");
  ASSERT_FALSE(whole.empty()) << "complete_raw.py crw_300d failed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(QFile::link(QString::fromStdString(whole), folder.filePath("01.crw")));
  struct {
    const char* sample;
    const char* name;
  } const links[] = {{"canon/CanonRaw.crw", "02.crw"}, {"dng/canon_eos_6d.dng", "03.dng"},
                     {"jpeg/Canon_40D.jpg", "04.jpg"}};
  for (const auto& l : links)
    ASSERT_TRUE(QFile::link(QString::fromStdString(kmo::test::samplePath(l.sample)), folder.filePath(l.name)));

  ProgramRun run;
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  // No wait for the folder's reading to end before the keys: the crash this
  // guards against came from the toggles meeting the readers' answers.
  for (const char* key : {"g", "F6", "F6"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(run.sendKeys(QLatin1String(key)));
    ASSERT_TRUE(run.waitUntilIdle(kStartMs)) << qPrintable(run.crashReport() + run.output().right(8000));
  }
  EXPECT_TRUE(run.ping(kWaitMs)) << qPrintable(run.crashReport());
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.crashReport() + run.output().right(8000));
}

}  // namespace
}  // namespace program_run_filmstrip_command_run_test
