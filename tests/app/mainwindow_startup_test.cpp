// The deferred start-up inside the test process: a close that arrives while
// it processes events ends it there.
#include <QDateTime>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/kmo_mainwindow.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_events.h"

TEST(KMO_MainWindowStartup, ACloseWhileItProcessesEventsStopsTheStartUp) {
  KMO_MainWindow window;
  window.prefs.ints[QStringLiteral("StartupLogging")] = 1;
  window.prefs.ints[QStringLiteral("DebugLogUseFile")] = 0;
  window.startupPrompts.askYesNo = [](const QString&, const QString&) { return false; };
  window.show();
  LogCapture log;
  // Delivered by the first pass over pending events inside the start-up.
  QTimer::singleShot(0, &window, [&window] { window.close(); });
  window.programInit(QDateTime::currentMSecsSinceEpoch());
  kmo::test::settle(300);
  EXPECT_EQ(window.initialised, -1);
  EXPECT_TRUE(log.contains(QStringLiteral("STARTUP: ProgramInit started")));
  for (const char* later : {"STARTUP: OpenGL init started", "STARTUP: Final steps", "STARTUP COMPLETED in",
                            "Starting full mdecoder threads:"}) {
    SCOPED_TRACE(later);
    EXPECT_FALSE(log.contains(QString::fromLatin1(later)));
  }
}
