// The program's close seen from outside: the interface state and the run
// statistics it writes, the second start that comes back to the same
// window, and a killed run reported at the next start.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_closing_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kCloseMs = 60000;
constexpr int kClosedVersion = 2097297;
const QString kCompleted = QStringLiteral("STARTUP COMPLETED in");
const QString kSplash = QStringLiteral("STARTUP: splash displayed");

// The log of an earlier run goes, so that waiting for a line sees this run's.
void startAfresh(ProgramRun& run) {
  run.clearLog();
  ASSERT_TRUE(run.start());
}

// Starts, waits for the completed start-up and closes as a user would.
void startAndClose(ProgramRun& run) {
  startAfresh(run);
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.closePolitely(kCloseMs)) << qPrintable(run.output());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
  EXPECT_FALSE(run.output().contains(QStringLiteral("QThread: Destroyed while thread is still running")));
}

// The share of pixels inside `rect` that two screen grabs have alike.
double sameShare(const QImage& a, const QImage& b, const QRect& rect) {
  const QRect area = rect.intersected(a.rect()).intersected(b.rect());
  if (area.isEmpty()) return 0.0;
  qint64 same = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) same += a.pixel(x, y) == b.pixel(x, y) ? 1 : 0;
  return double(same) / (double(area.width()) * area.height());
}

}  // namespace

TEST(ProgramClosing, CloseSavesTheInterfaceStateAndCountsTheRun) {
  ProgramRun run;
  const QString group = QStringLiteral("LastUsed");
  // The subfolder and rename dialogs are made on first use: a run that
  // never opens them saves the state they would have been made with (the
  // single-file box counts only with its use-last-used box checked).
  const QStringList history{QStringLiteral("{name}_1"), QStringLiteral("trip")};
  const struct {
    const char* key;
    QVariant stored, saved;
  } dialogKeys[] = {
      {"FastCopyCompleterEnabled", true, true},
      {"RenameCompleterEnabled", true, true},
      {"RenameUseLastUsed", false, false},
      {"RenameUseLastUsedSinge", true, false},
      {"RenameExtendedEnabled", true, true},
      {"RenameUseLastUsedPattern", QStringLiteral("{date}_{name}"), QStringLiteral("{date}_{name}")}};
  for (const auto& k : dialogKeys) run.setSetting(group, QString::fromLatin1(k.key), k.stored);
  run.setSetting(group, QStringLiteral("RenameHistoryList"), history);
  startAndClose(run);
  for (const auto& k : dialogKeys)
    EXPECT_EQ(run.setting(group, QString::fromLatin1(k.key)).toString(), k.saved.toString()) << k.key;
  EXPECT_EQ(run.setting(group, QStringLiteral("RenameHistoryList")).toStringList(), history);
  EXPECT_TRUE(run.hasSetting(group, QStringLiteral("oxs_dockWidgets")));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^1(;[01]){7}$"))
                  .match(run.setting(group, QStringLiteral("oxs_dockWidgetsVisibility")).toString())
                  .hasMatch());
  EXPECT_TRUE(run.setting(group, QStringLiteral("MainWinNormalGeometry")).toRect().isValid());
  EXPECT_EQ(run.setting(QString(), QStringLiteral("LastRunWasClosed")).toInt(), kClosedVersion);
  EXPECT_TRUE(run.hasSetting(QString(), QStringLiteral("RunStatHist")));
  ASSERT_FALSE(run.logFileLines().isEmpty());
  EXPECT_EQ(run.logFileLines().last(), QStringLiteral("=== SESSION FINISHED =="));

  // With "DebugLogUseFile" 1 the log goes with the close.
  run.setPref(pref_key::DebugLogUseFile, 1);
  startAndClose(run);
  EXPECT_FALSE(QFile::exists(run.logFile()));
}

// The Exit command (Ctrl+Q) runs the same closing sequence as a close by
// the window manager.
TEST(ProgramClosing, ExitCommandSavesTheStateAndCountsTheRun) {
  ProgramRun run;
  startAfresh(run);
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+q")));
  ASSERT_TRUE(run.waitForExit(kCloseMs)) << qPrintable(run.output());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
  EXPECT_TRUE(run.hasSetting(QStringLiteral("LastUsed"), QStringLiteral("oxs_dockWidgets")));
  EXPECT_EQ(run.setting(QString(), QStringLiteral("LastRunWasClosed")).toInt(), kClosedVersion);
  ASSERT_FALSE(run.logFileLines().isEmpty());
  EXPECT_EQ(run.logFileLines().last(), QStringLiteral("=== SESSION FINISHED =="));
  EXPECT_EQ(run.logCount(QStringLiteral("=== SESSION FINISHED ==")), 1);
}

TEST(ProgramClosing, SecondStartComesBackToTheSameWindowAndViewLock) {
  ProgramRun run;
  run.setPref(pref_key::MultiWindowZoomLockStateInitial, 2);
  // Both starts show the single-image view: the grid, which hides the
  // filmstrip, comes up only after the start-up is reported complete.
  run.setPref(pref_key::StartInGridMode, 0);
  // The second start would open the usage tips over the window, shortly
  // after the start-up is reported complete.
  run.setPref(pref_key::TipsShowAtStartup, 0);
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("multiWindowLock"), 5u);
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  const QRect first = run.mainWindowRect();
  const QImage firstScreen = run.grabScreen();
  ASSERT_TRUE(run.closePolitely(kCloseMs));
  // The restored lock was saved where the next start reads it.
  EXPECT_EQ(run.setting(QStringLiteral("LastUsed"), QStringLiteral("multiWindowLock")).toUInt(), 5u);
  EXPECT_FALSE(run.hasSetting(QStringLiteral("Prefs"), QStringLiteral("multiWindowLock")));

  startAfresh(run);
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  EXPECT_EQ(run.mainWindowRect(), first);
  const QImage second = run.grabScreen();
  ASSERT_TRUE(run.closePolitely(kCloseMs));
  ASSERT_FALSE(second.isNull());
  // The same panels in the same places: the window looks the same.
  EXPECT_GE(sameShare(firstScreen, second, first), 0.98);
  EXPECT_EQ(run.setting(QStringLiteral("LastUsed"), QStringLiteral("multiWindowLock")).toUInt(), 5u);
}

TEST(ProgramClosing, KilledRunIsReportedAtTheNextStart) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  EXPECT_TRUE(run.logContains(kSplash));
  run.kill9();
  EXPECT_EQ(run.setting(QString(), QStringLiteral("LastRunWasClosed")).toInt(), 0);

  startAfresh(run);
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  EXPECT_FALSE(run.logContains(kSplash));
  ASSERT_TRUE(run.closePolitely(kCloseMs));
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_EQ(run.setting(QString(), QStringLiteral("LastRunWasClosed")).toInt(), kClosedVersion);
}
}  // namespace program_run_closing_run_test
