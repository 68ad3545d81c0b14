/*
 * Checks that the platform's answer stays the same from call to call and is logged at most once,
 * that 0 and 1 force the result, and that -1 restores the platform's answer.
 */
#include <gtest/gtest.h>

#include "metadata/threaded_pixmaps.h"
#include "tests/support/log_capture.h"

TEST(ThreadedPixmaps, PlatformAnswerIsLoggedOnceAndCanBeForced) {
  bool platform = false;
  {
    LogCapture log;
    kmo_setThreadedPixmapsForTest(-1);
    platform = kmo_threadedPixmaps();
    EXPECT_EQ(kmo_threadedPixmaps(), platform);
    EXPECT_LE(LogCapture::count("Threaded pixmaps:"), 1);
  }
  kmo_setThreadedPixmapsForTest(0);
  EXPECT_FALSE(kmo_threadedPixmaps());
  kmo_setThreadedPixmapsForTest(1);
  EXPECT_TRUE(kmo_threadedPixmaps());
  kmo_setThreadedPixmapsForTest(-1);
  EXPECT_EQ(kmo_threadedPixmaps(), platform);
}
