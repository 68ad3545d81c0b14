// The wait of an opening road for the image-processing lock, over the real
// event loop: the holder's completion arrives as a queued call and frees
// the lock while the waiter loops.
#include <QTimer>

#include <gtest/gtest.h>

#include "mainwindow/base/kmo_clock_port.h"
#include "mainwindow/base/kmo_event_pass_port.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "tests/support/opening/fake_beep.h"
#include "tests/support/opening/fake_log.h"
#include "tests/support/opening/fake_processing_lock_host.h"

namespace {

TEST(OpeningWait, QueuedCompletionOfTheHolderReachesTheWaiter) {
  KMO_SystemClock clock;
  KMO_EventLoopPass events;
  kmo::test::FakeLog log;
  kmo::test::FakeBeep beep;
  kmo::test::FakeProcessingLockHost host;
  KMO_ProcessingLock lock(clock, log, beep, events, host);

  ASSERT_TRUE(lock.waitForProcessing(199, 30, QString(), false, false));
  QTimer::singleShot(120, [&] { lock.clearProcessingLocks_ex(true, false, false); });
  EXPECT_TRUE(lock.waitForProcessing(199, 30, "openDroppedFile: waiting for processing mutex", false, false));
  EXPECT_TRUE(lock.isHeld());
  EXPECT_EQ(log.count("Unlocking verbose mutex"), 1);
  EXPECT_EQ(log.countContaining("Forcing"), 0);
  EXPECT_GE(log.count("openDroppedFile: waiting for processing mutex"), 1);
}

}  // namespace
