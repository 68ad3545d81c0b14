// Every object the window's construction makes: when it cannot be made,
// its step reports the failure by name, construction stops there (the
// window reports it failed) and the window tears down what was made.
#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <string>

#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/log_capture.h"
#include "window/creation_check.h"

namespace app_mainwindow_failed_steps_test {

// Runs one test body per object name: the name is armed as the creation to fail, a window is built
// and destroyed under a log capture, and the captured lines are then checked. The armed name is
// set through a free function rather than on the window, so it outlives the window and TearDown
// resets it after each case.
class FailedStep : public testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { kmo_failCreationForTest(QString()); }
};

TEST_P(FailedStep, StopsConstructionWithItsMessage) {
  const QString object = QString::fromLatin1(GetParam());
  // Must come before the window exists, since the objects are made in its constructor.
  kmo_failCreationForTest(object);
  LogCapture log;
  {
    // The inner scope destroys the window before the log is read, so lines logged during teardown
    // are checked too.
    KMO_MainWindow window(false);
    EXPECT_TRUE(window.constructionFailed());
  }
  // Comparing the whole filtered list demands exactly one failure line, so a second failing step
  // also fails the test.
  EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("Start-up failed")),
            QStringList{QStringLiteral("Start-up failed: could not create the ") + object});
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("STARTUP: Main window created")));
}

// In the order construction makes them.
INSTANTIATE_TEST_SUITE_P(
    EveryObject, FailedStep,
    testing::Values("logging thread", "interface-state store", "desktop query", "folder watcher", "file icons",
                    "light file icons", "folder panel controller", "preferences controller", "view grid",
                    "metadata thread controller", "thumbnail-database writer", "metadata result receiver",
                    "raw-image cache", "main raw processor", "metadata worker", "thumbnail controller",
                    "metadata decoder", "animated white-balance timeline", "periodic timeline", "H.265 engine",
                    "non-RAW image cache", "file-name cache", "file-name cache thread", "browse modes controller",
                    "opening road", "filmstrip requests", "opening controller", "help controller",
                    "folders controller", "culling controller", "file operations controller",
                    "display controller", "windows controller", "thumbnails controller", "lifecycle controller",
                    "layout controller", "sleep and wake notifier"),
    [](const testing::TestParamInfo<const char*>& info) {
      // GoogleTest accepts no spaces or punctuation in parameter names, and they must be unique:
      // "H.265 engine" becomes "H265engine".
      std::string name;
      for (const char* c = info.param; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace app_mainwindow_failed_steps_test
