// The close of a window whose primary scene has its GL resources: what the
// run built on workers is finished before the window has closed.
#include <gtest/gtest.h>
#include <QDir>

#include "mainwindow/kmo_mainwindow.h"
#include "render/base/local_data_folder.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/log_capture.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "vocab/pref_keys.h"
#include "window/kmo_logger.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_mainwindow_closing_gl_test {

namespace {

// The grading maps built in the run are written to their files on a
// worker; the close waits for the writes, so that every map is on disk
// whole, and its write logged, by the time the window has closed.
TEST(MainWindowClosingGL, TheCloseWaitsForTheGradingMapsBeingWritten) {
  const QDir data(kmo_localDataFolder());
  QDir(data).removeRecursively();
  {
    KMO_MainWindow window;
    ASSERT_TRUE(kmo::test::showWithGL(window));
    window.stateForTest().prefs.ints[pref_key::ColorManagement] = 1;
    window.stateForTest().prefs.ints[pref_key::LegacyColordataInit] = 0;
    LogCapture log;
    window.displayController()->colourProfiles().makeDisplayProfiles(true, -1, nullptr);
    ASSERT_TRUE(log.contains(QStringLiteral("End of profiles build errcnt= 0 created CNT 2")))
        << qPrintable(LogCapture::lines().join('\n'));
    window.close();
    EXPECT_TRUE(log.contains(QStringLiteral("Saved profile data for 2 profiles")));
    EXPECT_EQ(data.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 2);
  }
  KMO_Logger::joinThread();
  logger_set_mode(1);
}

}  // namespace
}  // namespace gl_mainwindow_closing_gl_test
