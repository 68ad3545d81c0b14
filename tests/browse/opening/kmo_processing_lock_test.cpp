// The image-processing lock over fake ports: who gets it, how long a
// waiter tries, when a holder is passed by force, and what its release
// resets.
#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include <functional>
#include <thread>

#include "tests/support/opening/fake_lock_kit.h"

namespace kmo_processing_lock_test {

namespace {

using kmo::test::FakeLockKit;

// A free lock is taken at once and stamped with the time; a busy one costs
// the time-out and is refused, the message logged and the beep sounded.
// The lock belongs to the thread that made it: taking, waiting for (even a
// wait refused before the lock is tried) and releasing it from another
// thread ends the program at once.
TEST(ProcessingLockDeathTest, AnotherThreadEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QList<QPair<const char*, std::function<void(FakeLockKit&)>>> uses = {
      {"take", [](FakeLockKit& k) { k.lock.verbose_mutex_trylock(0, false); }},
      {"wait refused by the thumbnails",
       [](FakeLockKit& k) {
         k.host.thumbQueuePaths = 1;
         k.lock.waitForProcessing(1, 0, QString(), false, true);
       }},
      {"release", [](FakeLockKit& k) { k.lock.clearProcessingLocks_ex(false, false, true); }},
  };
  for (const auto& [what, use] : uses) {
    SCOPED_TRACE(what);
    EXPECT_DEATH(
        {
          FakeLockKit kit;
          std::thread other([&] { use(kit); });
          other.join();
        },
        "thread other than the one that owns it");
  }
}

TEST(ProcessingLock, OneAttemptTakesAFreeLockAndRefusesABusyOne) {
  FakeLockKit kit;
  const qint64 start = kit.clock.nowMs();
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), 0);
  ASSERT_TRUE(kit.lock.waitForProcessing(1, 7, QStringLiteral("opening"), true, false));
  EXPECT_TRUE(kit.lock.isHeld());
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), start);
  EXPECT_EQ(kit.clock.sleptMs, 0);
  EXPECT_EQ(kit.log.count("Trylocking verbose mutex tm= 7 result= true"), 1);
  EXPECT_EQ(kit.beep.beeps, 0);

  kit.clock.advanceMs(20);
  EXPECT_FALSE(kit.lock.waitForProcessing(0, 7, QStringLiteral("opening"), true, false));
  EXPECT_TRUE(kit.lock.isHeld());
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), start) << "a refusal does not restamp the holder";
  EXPECT_EQ(kit.clock.sleptMs, 7);
  EXPECT_EQ(kit.log.count("Trylocking verbose mutex tm= 7 result= false"), 1);
  EXPECT_EQ(kit.log.count("opening"), 1);
  EXPECT_EQ(kit.beep.beeps, 1);
  EXPECT_EQ(kit.events.passes, 0);

  // Silent refusals: no message, no beep.
  EXPECT_FALSE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
  EXPECT_EQ(kit.beep.beeps, 1);
  EXPECT_FALSE(kit.log.lines.contains(QString()));
}

// Thumbnails still waiting to be shown refuse a waiter that asks about
// them before the lock is looked at; one that does not ask gets the lock.
TEST(ProcessingLock, WaitingThumbnailsRefuseBeforeTheLockIsTried) {
  FakeLockKit kit;
  kit.host.thumbQueuePaths = 2;
  EXPECT_FALSE(kit.lock.waitForProcessing(105, 5, QStringLiteral("paging"), true, true));
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_EQ(kit.log.count("Thumbnail display queue not empty paging"), 1);
  EXPECT_FALSE(kit.log.contains("Trylocking"));
  EXPECT_EQ(kit.beep.beeps, 1);
  EXPECT_EQ(kit.events.passes, 0);
  EXPECT_FALSE(kit.lock.waitForProcessing(1, 5, QString(), false, true));
  EXPECT_EQ(kit.beep.beeps, 1);
  EXPECT_TRUE(kit.lock.waitForProcessing(1, 5, QString(), false, false));
  EXPECT_TRUE(kit.lock.isHeld());
  kit.host.thumbQueuePaths = 0;
  kit.lock.clearProcessingLocks_ex(false, false, true);
  EXPECT_TRUE(kit.lock.waitForProcessing(1, 5, QString(), false, true));
}

// Against a holder that stays, the last two digits of `tries` bound the
// retries: one attempt, then one more per retry and a last failed cycle;
// from 101 on each cycle runs the event loop first, for 50 ms at most.
TEST(ProcessingLock, ABusyLockIsRetriedAsOftenAsTheTriesSay) {
  const struct {
    int tries;
    int attempts, passes;
  } cases[] = {{1, 1, 0}, {2, 4, 0}, {3, 5, 0}, {100, 2, 0}, {101, 3, 3}, {103, 5, 5}, {199, 101, 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tries);
    FakeLockKit kit;
    ASSERT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    EXPECT_FALSE(kit.lock.waitForProcessing(c.tries, 3, QStringLiteral("busy"), true, false));
    EXPECT_EQ(kit.log.count("Trylocking verbose mutex tm= 3 result= false"), c.attempts);
    EXPECT_EQ(kit.clock.sleptMs, 3 * c.attempts);
    EXPECT_EQ(kit.beep.beeps, c.tries < 2 ? 1 : c.attempts);
    EXPECT_EQ(kit.events.passes, c.passes);
    EXPECT_EQ(kit.events.totalMs, 50 * c.passes);
    EXPECT_TRUE(kit.lock.isHeld());
  }
}

// A holder that lets go during an event pass leaves the lock to the next
// attempt of the waiter, which becomes the holder.
TEST(ProcessingLock, AHolderThatLetsGoDuringAnEventPassHandsTheLockToTheWaiter) {
  FakeLockKit kit;
  ASSERT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
  kit.events.plan.insert(2, [&] { kit.lock.clearProcessingLocks_ex(false, false, true); });
  kit.clock.advanceMs(500);
  EXPECT_TRUE(kit.lock.waitForProcessing(110, 1, QString(), false, false));
  EXPECT_EQ(kit.events.passes, 2);
  EXPECT_TRUE(kit.lock.isHeld());
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), kit.clock.nowMs());
  EXPECT_FALSE(kit.log.contains("Forcing"));
}

// A holder of more than ten seconds is passed by a waiter that allows
// forcing (from 101 tries), never by one that does not; exactly ten
// seconds is not yet too long.
TEST(ProcessingLock, OnlyAHolderOfMoreThanTenSecondsIsPassedByForce) {
  const struct {
    int tries;
    qint64 heldMs;
    bool forced;
  } cases[] = {{101, 10001, true}, {101, 10000, false}, {100, 60000, false}, {99, 60000, false}, {1, 60000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 tries, held %2 ms").arg(c.tries).arg(c.heldMs).toStdString());
    FakeLockKit kit;
    ASSERT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    const qint64 taken = kit.lock.lastProcessingLockMs();
    kit.clock.advanceMs(c.heldMs);
    EXPECT_EQ(kit.lock.waitForProcessing(c.tries, 0, QString(), false, false), c.forced);
    EXPECT_EQ(kit.log.count("Forcing waitForProcessing due to too long delay"), c.forced ? 1 : 0);
    EXPECT_EQ(kit.lock.lastProcessingLockMs(), c.forced ? taken + c.heldMs : taken);
    EXPECT_TRUE(kit.lock.isHeld());
  }
}

// The lock taken straight, without a waiter, carries no time: a waiter that
// allows forcing passes it at its first cycle.
TEST(ProcessingLock, ALockTakenWithoutAWaiterIsPassedByTheFirstForcingCycle) {
  FakeLockKit kit;
  ASSERT_TRUE(kit.lock.verbose_mutex_trylock(0, false));
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), 0);
  EXPECT_FALSE(kit.lock.verbose_mutex_trylock(4, true));
  EXPECT_EQ(kit.clock.sleptMs, 4);
  EXPECT_TRUE(kit.lock.waitForProcessing(101, 0, QString(), false, false));
  EXPECT_EQ(kit.events.passes, 1);
  EXPECT_EQ(kit.lock.lastProcessingLockMs(), kit.clock.nowMs());
}

// A release frees the lock whoever holds it, restores the cursor, resumes
// the thumbnail fetcher and clears the holder's time; the paging queue is
// emptied and the filmstrip refreshed only when asked, the latter only
// after a paused fetcher.
TEST(ProcessingLock, AReleaseFreesResetsAndRestartsWhatItWasAskedTo) {
  for (const bool clearPager : {true, false})
    for (const bool restart : {true, false})
      for (const bool paused : {true, false}) {
        SCOPED_TRACE(QStringLiteral("pager %1 restart %2 paused %3").arg(clearPager).arg(restart).arg(paused)
                         .toStdString());
        FakeLockKit kit;
        kit.host.fetcherPaused = paused;
        ASSERT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
        kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
        kit.lock.clearProcessingLocks_ex(clearPager, restart, false);
        EXPECT_FALSE(kit.lock.isHeld());
        EXPECT_EQ(kit.lock.lastProcessingLockMs(), 0);
        EXPECT_EQ(kit.lock.pagerQueue().isEmpty(), clearPager);
        EXPECT_EQ(kit.host.cursorRestores, 1);
        EXPECT_EQ(kit.host.thumbQueueStarts, 1);
        EXPECT_EQ(kit.host.filmstripRestarts, restart && paused ? 1 : 0);
        EXPECT_EQ(kit.log.count(QStringLiteral("clearProcessingLocks, pager clearing: ") +
                                (clearPager ? "true" : "false")),
                  1);
        EXPECT_EQ(kit.log.count("Unlocking verbose mutex"), 1);
        // Free again: the next waiter takes it at once.
        EXPECT_TRUE(kit.lock.waitForProcessing(1, 9, QString(), false, false));
        EXPECT_EQ(kit.log.count("Trylocking verbose mutex tm= 9 result= true"), 1);
      }
  // A quiet release says nothing of the pager.
  FakeLockKit kit;
  kit.lock.clearProcessingLocks_ex(true, true, true);
  EXPECT_FALSE(kit.log.contains("clearProcessingLocks"));
  EXPECT_EQ(kit.log.count("Unlocking verbose mutex"), 1);
}

}  // namespace

}  // namespace kmo_processing_lock_test
