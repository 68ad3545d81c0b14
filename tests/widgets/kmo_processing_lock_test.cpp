/*
 * Checks how KMO_ProcessingLock is waited for, forced and cleared. Most tests use FakeLockKit,
 * whose clock, log, beep, event pass and host are fakes, so time moves only when the test or the
 * lock asks for it and every effect can be counted. A waiter alternates lock attempts with event
 * passes in which the holder may finish; when the last recorded lock time is too long ago, it goes
 * ahead without owning the lock. One test runs the same exchange over the real clock and event
 * loop, and the last one checks that another thread may not use the lock.
 */
#include "browse/opening/base/kmo_processing_lock.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_event_pass_port.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

using kmo::test::FakeLockKit;

const QString kMessage = QStringLiteral("openDroppedFile: waiting for processing mutex");
// This is the common beginning of the attempt lines. The time-out and the result follow it, so it
// counts successful and refused attempts alike.
const QString kTry = QStringLiteral("Trylocking verbose mutex");
const QString kForcing = QStringLiteral("Forcing waitForProcessing due to too long delay");

// How the lock came to be held before the waiter asks.
enum class Holder { Paging, WaitedTwoSecondsAgo };

// The direct trylock takes the lock without recording a time, whereas waitForProcessing() stamps
// it. The 2000 ms added afterwards are therefore the age of the lock when the test's waiter
// arrives.
void takeAs(FakeLockKit& kit, Holder holder) {
  if (holder == Holder::Paging) {
    ASSERT_TRUE(kit.lock.verbose_mutex_trylock(0, true));
  } else {
    ASSERT_TRUE(kit.lock.waitForProcessing(1, 25, QString(), false, false));
    kit.clock.advanceMs(2000);
  }
  // Drops the lines of this setup so that the tests count only the waiter's own.
  kit.log.lines.clear();
}

TEST(ProcessingLock, BusyWaiterMakesItsAttemptsAndCyclesByTries) {
  // Between 5 and 99 the expected attempts follow tries + 2, as 5 gives 7. From 100 on the hundred
  // is taken off first: 100 gives 2, 120 gives 22 and 199 gives 101. Event passes happen only
  // above 100, one for each attempt.
  const struct {
    int tries;
    Holder holder;
    int msPerPass;  // time the events of one pass take
    bool result;
    int attempts, messages, passes;
    bool forced;
  } cases[] = {
      {0, Holder::Paging, 0, false, 1, 1, 0, false},
      {1, Holder::Paging, 0, false, 1, 1, 0, false},
      {5, Holder::Paging, 0, false, 7, 7, 0, false},
      {100, Holder::Paging, 0, false, 2, 2, 0, false},
      {120, Holder::WaitedTwoSecondsAgo, 0, false, 22, 22, 22, false},
      {150, Holder::WaitedTwoSecondsAgo, 0, false, 52, 52, 52, false},
      {199, Holder::WaitedTwoSecondsAgo, 0, false, 101, 101, 101, false},
      // A holder from the paging road left no time: the first check forces.
      {199, Holder::Paging, 0, true, 1, 1, 1, true},
      // 2 s, then cycles of a 70 ms pass and a 30 ms refused attempt: the
      // 81st check is the first past 10 s.
      {199, Holder::WaitedTwoSecondsAgo, 70, true, 81, 81, 81, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tries=" << c.tries << " holder=" << int(c.holder));
    FakeLockKit kit;
    takeAs(kit, c.holder);
    // The fake pass takes no time by itself. With 70 ms per pass and 30 ms per attempt, 80 cycles
    // reach 2000 + 8000 = 10000 ms, which is not yet past the limit; the 81st makes 10100 and
    // forces.
    kit.events.everyPass = [&] { kit.clock.advanceMs(c.msPerPass); };

    EXPECT_EQ(kit.lock.waitForProcessing(c.tries, 30, kMessage, true, false), c.result);
    EXPECT_EQ(kit.log.countContaining(kTry), c.attempts);
    EXPECT_EQ(kit.log.count(kMessage), c.messages);
    EXPECT_EQ(kit.beep.beeps, c.messages);
    EXPECT_EQ(kit.events.passes, c.passes);
    // Each pass is asked to run for 50 ms, whatever time the test lets it take on the clock.
    EXPECT_EQ(kit.events.totalMs, 50 * c.passes);
    EXPECT_EQ(kit.log.count(kForcing), c.forced ? 1 : 0);
    // Every refused attempt waits out its time-out.
    EXPECT_EQ(kit.clock.sleptMs, 30 * c.attempts);
    // A forced pass leaves the lock with its holder but records the time.
    EXPECT_TRUE(kit.lock.isHeld());
    if (c.forced) {
      EXPECT_EQ(kit.lock.lastProcessingLockMs(), kit.clock.nowMs());
    }
  }
}

TEST(ProcessingLock, FreeLockIsTakenAtOnceAndStampedWithTheTime) {
  for (int tries : {0, 1, 5, 100, 199}) {
    SCOPED_TRACE(tries);
    FakeLockKit kit;
    EXPECT_TRUE(kit.lock.waitForProcessing(tries, 30, kMessage, true, false));
    EXPECT_TRUE(kit.lock.isHeld());
    EXPECT_EQ(kit.lock.lastProcessingLockMs(), kit.clock.nowMs());
    // A first attempt that succeeds logs just its own line: no waiting message, no beep and no
    // event pass, even for 199 tries.
    EXPECT_EQ(kit.log.lines, QStringList{"Trylocking verbose mutex tm= 30 result= true"});
    EXPECT_EQ(kit.beep.beeps, 0);
    EXPECT_EQ(kit.events.passes, 0);
  }
}

TEST(ProcessingLock, HolderReleasedDuringAnEventPassLetsTheNextAttemptWin) {
  FakeLockKit kit;
  takeAs(kit, Holder::WaitedTwoSecondsAgo);
  // The holder's queued completion runs in the waiter's third event pass.
  kit.events.plan[3] = [&] { kit.lock.clearProcessingLocks_ex(false, false, true); };

  EXPECT_TRUE(kit.lock.waitForProcessing(199, 30, kMessage, false, false));
  EXPECT_TRUE(kit.lock.isHeld());
  EXPECT_EQ(kit.events.passes, 3);
  // Attempts 1 to 3 are refused and each is followed by a pass. The third pass frees the lock, so
  // attempt 4 succeeds.
  EXPECT_EQ(kit.log.count("Trylocking verbose mutex tm= 30 result= false"), 3);
  EXPECT_EQ(kit.log.count("Trylocking verbose mutex tm= 30 result= true"), 1);
  EXPECT_EQ(kit.log.count(kForcing), 0);
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), kit.clock.nowMs());
}

// Over the real event loop: the holder's completion arrives as a queued
// call during the waiter's event pass.
TEST(ProcessingLock, QueuedCompletionOfTheHolderReachesTheWaiter) {
  // Clock and event pass are the real ones here; log, beep and host remain fakes so that the
  // messages can be counted.
  KMO_SystemClock clock;
  KMO_EventLoopPass events;
  kmo::test::FakeLog log;
  kmo::test::FakeBeep beep;
  kmo::test::FakeProcessingLockHost host;
  KMO_ProcessingLock lock(clock, log, beep, events, host);

  ASSERT_TRUE(lock.waitForProcessing(199, 30, QString(), false, false));
  // Everything runs on one thread, so this timer can fire only while the waiter's pass processes
  // events. At roughly 80 ms a cycle it comes due after a cycle or two, well before the attempts
  // run out.
  QTimer::singleShot(120, [&] { lock.clearProcessingLocks_ex(true, false, false); });
  EXPECT_TRUE(lock.waitForProcessing(199, 30, kMessage, false, false));
  EXPECT_TRUE(lock.isHeld());
  EXPECT_EQ(log.count("Unlocking verbose mutex"), 1);
  EXPECT_EQ(log.count(kForcing), 0);
  // The exact number of waiting messages depends on real timing, so only a lower bound is checked.
  EXPECT_GE(log.count(kMessage), 1);
}

TEST(ProcessingLock, BusyThumbnailDisplayRefusesWithoutTouchingTheLock) {
  for (const QString& message : {kMessage, QString()}) {
    SCOPED_TRACE(message.toStdString());
    FakeLockKit kit;
    kit.host.thumbQueuePaths = 3;
    // The last argument asks for the thumbnail queue to be checked first. With 3 paths waiting the
    // call returns before any attempt, so no attempt line is logged, yet it beeps even when the
    // message is empty.
    EXPECT_FALSE(kit.lock.waitForProcessing(1, 25, message, true, true));
    EXPECT_FALSE(kit.lock.isHeld());
    EXPECT_EQ(kit.beep.beeps, 1);
    EXPECT_EQ(kit.log.lines, message.isEmpty() ? QStringList()
                                               : QStringList{"Thumbnail display queue not empty " + message});
  }
  // An empty queue lets the attempt go on.
  FakeLockKit kit;
  EXPECT_TRUE(kit.lock.waitForProcessing(1, 25, kMessage, true, true));
}

TEST(ProcessingLock, EmptyMessageLogsOnlyTheAttempts) {
  FakeLockKit kit;
  takeAs(kit, Holder::Paging);
  EXPECT_FALSE(kit.lock.waitForProcessing(5, 5, QString(), true, false));
  // Five tries make seven attempts, as in the table above. An empty message suppresses the waiting
  // line but not the beeps.
  EXPECT_EQ(kit.log.lines, QStringList(QVector<QString>(7, "Trylocking verbose mutex tm= 5 result= false").toList()));
  EXPECT_EQ(kit.beep.beeps, 7);
}

TEST(ProcessingLock, ClearingFreesTheLockAndEmptiesTheQueueAsAsked) {
  const struct {
    bool held, clearPager, quiet, restartFilmstrip, fetcherPaused;
    // Clearing first tries the lock itself with a 1 ms time-out. That succeeds if the lock was
    // free and fails if it was held, and in both cases the unlock follows.
    const char* tryLine;
    bool queueEmptied;
    // A restart needs both the request and a paused fetcher: the third row has both and gives 1,
    // the last two rows have one each and give 0.
    int filmstripRestarts;
  } cases[] = {
      {false, false, false, false, false, "Trylocking verbose mutex tm= 1 result= true", false, 0},
      {true, false, false, false, false, "Trylocking verbose mutex tm= 1 result= false", false, 0},
      {true, true, false, true, true, "Trylocking verbose mutex tm= 1 result= false", true, 1},
      {false, true, true, true, false, "Trylocking verbose mutex tm= 1 result= true", true, 0},
      {true, false, true, false, true, "Trylocking verbose mutex tm= 1 result= false", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "held=" << c.held << " clearPager=" << c.clearPager << " quiet=" << c.quiet);
    FakeLockKit kit;
    if (c.held) {
      ASSERT_TRUE(kit.lock.waitForProcessing(1, 30, QString(), false, false));
    }
    // Two queued operations make an emptied queue, size 0, distinguishable from one left alone,
    // size 2.
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile << paging_ops::PrevFile; });
    kit.host.fetcherPaused = c.fetcherPaused;
    kit.log.lines.clear();

    kit.lock.clearProcessingLocks_ex(c.clearPager, c.restartFilmstrip, c.quiet);

    QStringList expected;
    if (!c.quiet) expected << QStringLiteral("clearProcessingLocks, pager clearing: ") + (c.clearPager ? "true" : "false");
    expected << c.tryLine << "Unlocking verbose mutex";
    EXPECT_EQ(kit.log.lines, expected);
    EXPECT_FALSE(kit.lock.isHeld());
    // The recorded time goes back to 0 together with the lock, so no old age is left for a later
    // waiter.
    EXPECT_EQ(kit.lock.lastProcessingLockMs(), 0);
    EXPECT_EQ(kit.lock.pagerQueue().size(), c.queueEmptied ? 0 : 2);
    EXPECT_EQ(kit.host.cursorRestores, 1);
    EXPECT_EQ(kit.host.thumbQueueStarts, 1);
    EXPECT_EQ(kit.host.filmstripRestarts, c.filmstripRestarts);
    // Free again: the next road takes it at once.
    EXPECT_TRUE(kit.lock.waitForProcessing(1, 30, QString(), false, false));
  }
}

TEST(ProcessingLockDeathTest, UseFromAnotherThreadStopsTheProgram) {
  // In this style the death test starts the test program anew for the child process instead of
  // continuing from a bare fork, which suits a statement that starts threads.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The kit is built inside the statement, so in the child process the lock belongs to that
  // process's main thread and `other` is the foreign one. The text must match what the child
  // prints to standard error as it dies.
  EXPECT_DEATH(
      {
        FakeLockKit kit;
        std::thread other([&] { kit.lock.waitForProcessing(1, 30, QString(), false, false); });
        other.join();
      },
      "thread other than the one that owns it");
}

}  // namespace
