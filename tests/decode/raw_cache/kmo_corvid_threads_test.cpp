// The raw cache's worker pool and its shutdown.
#include <gtest/gtest.h>

#include <memory>

#include "tests/decode/raw_cache/raw_cache_fixture.h"

namespace {

using namespace raw_cache_test;

TEST(RawCacheThreads, SetThreadingCountsUsableSlots) {
  // The expected counts fit 4 plus the prefetch threads, with the prefetch part cut to the slot
  // count less 2 but kept at 1 or more: 3 threads on 4 slots give 4 + 2 = 6, and 0 threads on 10
  // slots give 4 + 1 = 5.
  struct Case {
    int prefetch, slotCount, threads;
  } cases[] = {{3, 10, 7}, {3, 4, 6}, {3, 3, 5}, {0, 10, 5}, {8, 40, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefetch << " threads, " << c.slotCount << " slots");
    std::unique_ptr<KMO_CorvidMultiCache> cache(makeCache(2, c.slotCount));
    cache->setThreading(c.prefetch);
    EXPECT_EQ(Peer::threadCount(*cache), c.threads);
    EXPECT_EQ(Peer::workerArraySize(*cache), std::max(6, c.threads));
  }
}

TEST(RawCacheThreads, LoweringTheCountKeepsTheArrays) {
  LogCapture log;
  std::unique_ptr<KMO_CorvidMultiCache> cache(makeCache(2, 40));
  cache->setThreading(8);
  cache->setThreading(3);
  // Only the count drops, to 4 + 3 = 7; the array keeps the 12 entries of the first call.
  EXPECT_EQ(Peer::threadCount(*cache), 7);
  EXPECT_EQ(Peer::workerArraySize(*cache), 12);
  EXPECT_EQ(logCount("Changing Corvid cache size from  6 to 12"), 1);
  EXPECT_EQ(logCount("Changing Corvid cache size from  12 to 7"), 1);
}

TEST(RawCacheThreads, MakeThreadOnlyStartsMissingThreadsInRange) {
  std::unique_ptr<KMO_CorvidMultiCache> cache(makeCache(2, 4));
  EXPECT_FALSE(cache->makeThread(0)) << "already running";
  EXPECT_FALSE(cache->makeThread(-1));
  EXPECT_FALSE(cache->makeThread(6));
  EXPECT_TRUE(cache->makeThread(5));
  EXPECT_FALSE(cache->makeThread(5));
  // Entry 5 was the one without a thread, so the single successful call brings the started workers
  // from 5 to 6.
  EXPECT_EQ(Peer::startedWorkers(*cache), 6);
}

TEST(RawCacheShutdown, DestroyingWhileDecodesRunCancelsAndWaitsForEveryThread) {
  ScriptedDecodes script;
  LogCapture log;
  // Held decodes can end only through a cancel request, so the destructor has to send one to each.
  // The cache is declared after the script and is therefore destroyed first if an assertion
  // returns early.
  script.hold();
  std::unique_ptr<KMO_CorvidMultiCache> cache(makeCache(2, 6));
  // Each request waits until its decode runs, so that all three run at once.
  const char* files[] = {"/p/A.NEF", "/p/B.NEF", "/p/C.NEF"};
  for (size_t i = 0; i < 3; ++i) {
    cache->openFile_ex(files[i], QString(), 1, i == 2, 0, i == 2 ? 1 : 0, 0, 5);
    ASSERT_TRUE(waitFor([&] { return script.started().size() == i + 1; }));
  }
  cache.reset();
  // Read without waiting: the count must be 3 as soon as the destructor returns.
  EXPECT_EQ(script.finished(), 3) << "every decode saw its cancel request and ended";
  EXPECT_EQ(logCount("QThread: Destroyed while thread is still running"), 0);

  // The cancelled results never reach a later cache of the same process.
  script.release();
  cache.reset(makeCache(2, 6));
  SignalLog sent(*cache);
  cache->openFile2("/p/D.NEF", QString(), 1, 0, 0);
  ASSERT_TRUE(waitFor([&] { return !sent.deliveries.empty(); }));
  // Gives a stale result time to show up before exactly one delivery is asserted.
  settle(100);
  ASSERT_EQ(sent.deliveries.size(), 1u);
  EXPECT_EQ(sent.deliveries[0].file, "/p/D.NEF");
  EXPECT_EQ(logCount("Forwarding corvid processed signal for"), 1);
}

}  // namespace
