// Launches from the desktop in the built program: a launch with a file
// while the program runs on the same desktop hands the file to it and ends,
// so one program shows the file; launches made at the same moment, as a
// file manager makes them for several selected files, leave one program
// whichever started first; a launch with a path that does not exist goes
// to the running program, which names it; a hung program is waited for
// only so long, after which the launch starts on its own and the late
// request is dropped.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_desktop_launch_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

// Two folders of one small DNG each.
struct Shoots {
  QTemporaryDir dir;
  QString first = dir.filePath(QStringLiteral("first"));
  QString second = dir.filePath(QStringLiteral("second"));
  QString firstFile = first + QStringLiteral("/01.dng");
  QString secondFile = second + QStringLiteral("/02.dng");

  bool make() {
    kmo::test::ColourBarLayout layout;
    layout.width = 240;
    layout.height = 160;
    return QDir().mkpath(first) && QDir().mkpath(second) &&
           kmo::test::writeColourBarDng(firstFile.toStdString(), layout) &&
           kmo::test::writeColourBarDng(secondFile.toStdString(), layout);
  }
};

void startOn(ProgramRun& run, const QString& folder, const QString& file) {
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(file, 1, kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(run.logContains(QStringLiteral("Launches on this desktop are handed to this program")));
}

}  // namespace

TEST(DesktopLaunchRun, ASecondLaunchHandsItsFileToTheRunningProgramAndEnds) {
  Shoots shoots;
  ASSERT_TRUE(shoots.make());
  ProgramRun run;
  startOn(run, shoots.first, shoots.firstFile);

  // "-newinstance" is taken and ignored: the file still goes to the running program.
  QProcess* launch = run.launchAgain({QStringLiteral("-newinstance"), shoots.secondFile});
  ASSERT_NE(launch, nullptr);
  ASSERT_TRUE(launch->waitForFinished(kWaitMs)) << "the launch did not end";
  EXPECT_EQ(launch->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(launch->exitCode(), 0);
  EXPECT_TRUE(launch->readAll().contains("opened in the program already running on this desktop"));

  ASSERT_TRUE(run.waitForLastOpened(shoots.secondFile, 2, kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(run.logContains(QStringLiteral("MacEvent: dropping file")));
  EXPECT_EQ(run.logCount(QStringLiteral("STARTUP COMPLETED in")), 1) << "one program";
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
  EXPECT_EQ(run.exitCode(), 0);
}

// A second launch with a folder hands the folder to the running program,
// which opens it in place of the one it showed.
TEST(DesktopLaunchRun, ASecondLaunchHandsItsFolderToTheRunningProgram) {
  Shoots shoots;
  ASSERT_TRUE(shoots.make());
  ProgramRun run;
  startOn(run, shoots.first, shoots.firstFile);

  QProcess* launch = run.launchAgain({shoots.second});
  ASSERT_NE(launch, nullptr);
  ASSERT_TRUE(launch->waitForFinished(kWaitMs)) << "the launch did not end";
  EXPECT_EQ(launch->exitCode(), 0);
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("MacEvent: dropping folder"), kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(run.waitForLastOpened(shoots.secondFile, 2, kWaitMs)) << qPrintable(logText(run));
  EXPECT_EQ(run.logCount(QStringLiteral("STARTUP COMPLETED in")), 1) << "one program";
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
  EXPECT_EQ(run.exitCode(), 0);
}

// Four launches of one folder at the same moment with no program running,
// the followed one started last: one program stays and the others hand the
// folder to it and end, whichever of them wins.
TEST(DesktopLaunchRun, LaunchesAtTheSameMomentLeaveOneProgram) {
  Shoots shoots;
  ASSERT_TRUE(shoots.make());
  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  std::vector<QProcess*> others;
  for (int i = 0; i < 3; ++i) others.push_back(run.launchAgain({shoots.first}));
  ASSERT_TRUE(run.start({shoots.first}));
  for (QProcess* other : others) ASSERT_NE(other, nullptr);

  std::vector<QByteArray> outputs(others.size());
  auto stillRunning = [&] {
    int n = run.running() ? 1 : 0;
    for (size_t i = 0; i < others.size(); ++i) {
      others[i]->waitForFinished(0);
      outputs[i] += others[i]->readAll();
      n += others[i]->state() != QProcess::NotRunning ? 1 : 0;
    }
    return n;
  };
  // Every launch has either handed over and ended or become the program.
  const bool settled = ProgramRun::pollUntil(
      [&] {
        int started = run.logCount(QStringLiteral("STARTUP COMPLETED in"));
        for (const QByteArray& out : outputs) started += out.count("STARTUP COMPLETED in");
        return stillRunning() == 1 && started >= 1;
      },
      kStartMs);
  ASSERT_TRUE(settled) << stillRunning() << " programs run\n" << qPrintable(logText(run));
  // None starts late: the program stays alone.
  ProgramRun::pollUntil([] { return false; }, 3000);
  EXPECT_EQ(stillRunning(), 1);
  int handedOver = run.running() ? 0 : 1;
  for (size_t i = 0; i < others.size(); ++i) {
    if (others[i]->state() != QProcess::NotRunning) continue;
    SCOPED_TRACE(outputs[i].constData());
    EXPECT_EQ(others[i]->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(others[i]->exitCode(), 0);
    EXPECT_TRUE(outputs[i].contains("opened in the program already running on this desktop"));
    ++handedOver;
  }
  EXPECT_EQ(handedOver, 3);
  if (run.running()) {
    EXPECT_TRUE(run.logContains(QStringLiteral("Launches on this desktop are handed to this program")));
    EXPECT_TRUE(run.closePolitely()) << qPrintable(run.output());
  } else {
    EXPECT_TRUE(run.output().contains(QStringLiteral("opened in the program already running on this desktop")));
  }
}

// A launch naming a file that does not exist, while the program runs: the
// running program names the missing file in a box, and no second program
// starts.
TEST(DesktopLaunchRun, ALaunchWithAMissingPathGoesToTheRunningProgramWhichNamesIt) {
  Shoots shoots;
  ASSERT_TRUE(shoots.make());
  ProgramRun run;
  startOn(run, shoots.first, shoots.firstFile);

  const QString missing = shoots.dir.filePath(QStringLiteral("_Rejected/DSC_9999.NEF"));
  QProcess* launch = run.launchAgain({missing});
  ASSERT_NE(launch, nullptr);
  const bool ended = launch->waitForFinished(kWaitMs);
  const QByteArray launchOutput = launch->readAll();
  ASSERT_TRUE(ended) << "the launch started a program of its own\n" << launchOutput.constData();
  EXPECT_EQ(launch->exitCode(), 0);
  EXPECT_TRUE(launchOutput.contains("opened in the program already running on this desktop"));

  const unsigned long box = run.waitForWindow(QStringLiteral("File or folder not found"), kWaitMs);
  ASSERT_NE(box, 0ul) << qPrintable(run.windowTitles().join('\n')) << qPrintable(logText(run));
  EXPECT_TRUE(run.logContains(QStringLiteral("Launch hand-over: no such file or folder")));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  EXPECT_TRUE(run.ping(kWaitMs));
  EXPECT_EQ(run.logCount(QStringLiteral("STARTUP COMPLETED in")), 1) << "one program";
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

TEST(DesktopLaunchRun, AHungProgramIsWaitedForOnlySoLongAndItsLateRequestIsDropped) {
  Shoots shoots;
  ASSERT_TRUE(shoots.make());
  ProgramRun run;
  startOn(run, shoots.first, shoots.firstFile);

  ASSERT_EQ(::kill(pid_t(run.pid()), SIGSTOP), 0);
  QElapsedTimer waited;
  waited.start();
  QProcess* launch = run.launchAgain({shoots.secondFile});
  ASSERT_NE(launch, nullptr);
  // The launch gives up on the hung program and starts one of its own,
  // which logs why to its own output.
  QByteArray launchOutput;
  const bool ownStart = ProgramRun::pollUntil(
      [&] {
        launch->waitForReadyRead(0);
        launchOutput += launch->readAll();
        return launchOutput.contains("did not answer within");
      },
      kStartMs);
  ::kill(pid_t(run.pid()), SIGCONT);
  ASSERT_TRUE(ownStart) << qPrintable(logText(run)) << launchOutput.constData();
  EXPECT_LT(waited.elapsed(), kStartMs);
  EXPECT_EQ(launch->state(), QProcess::Running) << launch->readAll().constData();
  launch->kill();
  launch->waitForFinished(kWaitMs);

  // Awake again, the first program drops the request its launch gave up on.
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Launch hand-over dropped"), kWaitMs)) << qPrintable(logText(run));
  EXPECT_TRUE(run.ping(kWaitMs));
  EXPECT_FALSE(run.logContains(QStringLiteral("Launch hand-over:"))) << qPrintable(logText(run));
  EXPECT_FALSE(run.logContains(QStringLiteral("MacEvent: dropping file"))) << qPrintable(logText(run));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

}  // namespace program_run_desktop_launch_run_test
