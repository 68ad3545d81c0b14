// The deferred start-up inside the test process: a close that arrives while
// it processes events ends it there.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QTimer>

#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/lifecycle/quiet_startup_prompts.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_events.h"
#include "vocab/pref_keys.h"

TEST(KMO_MainWindowStartup, ACloseWhileItProcessesEventsStopsTheStartUp) {
  KMO_MainWindow window;
  window.stateForTest().prefs.ints[pref_key::StartupLogging] = 1;
  window.stateForTest().prefs.ints[pref_key::DebugLogUseFile] = 0;
  auto prompts = std::make_shared<QuietStartupPrompts>();
  window.lifecycleController()->startupPrompts = prompts;
  window.show();
  LogCapture log;
  // Delivered by the first pass over pending events inside the start-up.
  QTimer::singleShot(0, &window, [&window] { window.close(); });
  window.lifecycleController()->programInit(QDateTime::currentMSecsSinceEpoch());
  kmo::test::settle(300);
  EXPECT_EQ(window.initialised(), -1);
  EXPECT_TRUE(log.contains(QStringLiteral("STARTUP: ProgramInit started")));
  for (const char* later : {"STARTUP: OpenGL init started", "STARTUP: Final steps", "STARTUP COMPLETED in",
                            "Starting full mdecoder threads:"}) {
    SCOPED_TRACE(later);
    EXPECT_FALSE(log.contains(QString::fromLatin1(later)));
  }
}

// On a platform without OpenGL (the offscreen one here) the start-up shows
// why the graphics cannot start and ends the run, instead of calling GL
// functions that were never resolved.
TEST(KMO_MainWindowStartup, WithoutAnOpenGLContextTheStartUpSaysSoAndEndsTheRun) {
  // The processor check reads the features the entry point fills.
  KMO_LifecycleController::initCPU();
  KMO_MainWindow window;
  window.stateForTest().prefs.ints[pref_key::StartupLogging] = 1;
  window.stateForTest().prefs.ints[pref_key::DebugLogUseFile] = 0;
  window.stateForTest().prefs.ints[pref_key::ProgramsSearchDate] = 1;
  window.stateForTest().prefs.ints[pref_key::ExtProgCheckStart] = 0;
  window.stateForTest().prefs.ints[pref_key::GlobalFoldersCheckStart] = 0;
  auto prompts = std::make_shared<QuietStartupPrompts>();
  window.lifecycleController()->startupPrompts = prompts;
  window.resize(800, 600);
  window.show();
  LogCapture log;
  window.lifecycleController()->programInit(QDateTime::currentMSecsSinceEpoch());
  kmo::test::settle(300);
  EXPECT_NE(window.initialised(), 1);
  EXPECT_TRUE(log.contains(QStringLiteral("OpenGL context validity: false")));
  EXPECT_EQ(prompts->shownErrors, QStringLiteral("No OpenGL context could be made for the image view"));
  EXPECT_EQ(prompts->shownTitle, QStringLiteral("Kelmora: OpenGL compile error"));
  EXPECT_FALSE(log.contains(QStringLiteral("OpenGL init finished")));
  EXPECT_FALSE(log.contains(QStringLiteral("STARTUP COMPLETED in")));
}
