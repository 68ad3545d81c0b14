#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/decode/jpeg_cache/jpeg_cache_fixture.h"
#include "vocab/kmo_prefs.h"

namespace {

using namespace jpeg_cache_test;

PrefetchItemList prefetchList(const QStringList& files, int firstDistance = 1) {
  PrefetchItemList list;
  int d = firstDistance;
  for (const QString& f : files) list.append({f, 10, d++});
  return list;
}

class JpegCache : public testing::Test {
 protected:
  LogCapture log;
  ScriptedDecodes script;
};

// Waits until the decode in the first slot has read its header and
// publishes rows.
bool rowsArrive(KMO_JpegCache& cache) {
  return waitFor([&] {
    const auto& p = Peer::slot(cache, 0).progress;
    return p && p->state() == KMO_DecodeProgress::Rows;
  });
}

TEST_F(JpegCache, EveryDisplayRequestGetsExactlyOneAnswer) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  AnswerLog answers(*cache);

  // Not cached: decoded at once; then found in the cache.
  cache->openJpegFile("main.cr2", "/p/a.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.count("main.cr2"), 1);
  JpegItem* first = answers.answers[0].item;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->state, 1);
  EXPECT_EQ(cache->busyDecodes(), 0) << "a decode at once counts as busy only while it runs";
  cache->unlockCacheEntry(first);
  cache->openJpegFile("again.cr2", "/P/A.JPG", nullptr, -1, 10, JPEGCACHE_ANSWER_SECOND);
  settle();
  ASSERT_EQ(answers.count("again.cr2"), 1);
  EXPECT_EQ(answers.answers[1].signal, "processedJpegFile2");
  EXPECT_EQ(answers.answers[1].item, first);
  EXPECT_EQ(answers.answers[1].direction, -1);
  EXPECT_EQ(script.started().size(), 1u);
  cache->unlockCacheEntry(first);

  // Reload: decoded anew, one answer.
  cache->openJpegFile("reload.cr2", "/p/a.jpg", nullptr, 1, 10, JPEGCACHE_NOCACHE);
  settle();
  EXPECT_EQ(answers.count("reload.cr2"), 1);
  EXPECT_EQ(script.started().size(), 2u);
  EXPECT_EQ(logCount("NoCache flags for found item, clearing entry"), 1);

  // A failed decode answers with no image.
  script.fail("/p/bad.jpg");
  cache->openJpegFile("bad.cr2", "/p/bad.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.count("bad.cr2"), 1);
  EXPECT_EQ(answers.answers.back().item, nullptr);
  EXPECT_EQ(cache->busyDecodes(), 0);
}

// The index names one slot per file; a second slot that still holds the
// file (here a released one after the first) sends the lookup to the scan of
// all slots, which serves the cached copy and clears it only on a reload.
TEST_F(JpegCache, AFileTheIndexMissesIsServedFromItsSlotAndDecodedAnewOnlyOnReload) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(0, 4));
  AnswerLog answers(*cache);
  cache->openJpegFile("main.cr2", "/p/a.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.count("main.cr2"), 1);
  JpegItem* cached = answers.answers[0].item;
  ASSERT_EQ(cached, &Peer::slot(*cache, 0));
  cache->unlockCacheEntry(cached);
  Peer::set(*cache, 1, -1, 0, "/p/a.jpg");

  cache->openJpegFile("again.cr2", "/p/a.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.count("again.cr2"), 1);
  EXPECT_EQ(answers.answers.back().item, cached);
  EXPECT_EQ(script.started().size(), 1u);
  EXPECT_EQ(Peer::name(*cache, 0), "/p/a.jpg");
  cache->unlockCacheEntry(cached);

  cache->openJpegFile("reload.cr2", "/p/a.jpg", nullptr, 1, 10, JPEGCACHE_NOCACHE);
  settle();
  ASSERT_EQ(answers.count("reload.cr2"), 1);
  EXPECT_EQ(answers.answers.back().item, cached);
  EXPECT_EQ(script.started().size(), 2u);
  EXPECT_EQ(logCount("JpegCache loop: NoCache flags for found item, clearing entry"), 1);
}

TEST_F(JpegCache, ARequestForADecodingFileWaitsAndASecondOneReplacesItWithAnAnswer) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  AnswerLog answers(*cache);
  script.hold();
  cache->prefetchJpegFiles(prefetchList({"/p/b.jpg"}), 2);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 1; }));
  cache->openJpegFile("first.cr2", "/p/b.jpg", nullptr, 1, 10, 0);
  cache->openJpegFile("second.cr2", "/p/B.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.answers.size(), 1u);
  EXPECT_EQ(answers.answers[0].signal, "cancelledJpegFile");
  EXPECT_EQ(answers.answers[0].file, "first.cr2");
  script.release();
  ASSERT_TRUE(waitFor([&] { return answers.answers.size() == 2; }));
  settle();
  EXPECT_EQ(answers.answers.size(), 2u);
  EXPECT_EQ(answers.answers[1].signal, "processedJpegFile");
  EXPECT_EQ(answers.answers[1].file, "second.cr2");
  ASSERT_NE(answers.answers[1].item, nullptr);
  EXPECT_EQ(answers.answers[1].item->state, 1);
  EXPECT_EQ(script.started().size(), 1u);
}

// The file about to be shown is decoded ahead on a reader as a display
// request decodes it; a neighbour's decode is a background one. The
// display request that follows takes the decode over: one decode, one
// answer.
TEST_F(JpegCache, ADecodeAheadForDisplayRunsAsADisplayRequestAndIsTakenOver) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  AnswerLog answers(*cache);
  EXPECT_TRUE(cache->prefetchJpegSingleFile("/p/shown.jpg", 0, 10, true));
  ASSERT_TRUE(waitFor([&] { return script.finished() == 1; }));
  EXPECT_TRUE(cache->prefetchJpegSingleFile("/p/next.jpg", 1, 10));
  ASSERT_TRUE(waitFor([&] { return script.finished() == 2; }));
  const auto started = script.started();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], std::make_pair(QString("/p/shown.jpg"), true));
  EXPECT_EQ(started[1], std::make_pair(QString("/p/next.jpg"), false));
  ASSERT_TRUE(waitFor([&] { return cache->busyDecodes() == 0; }));
  cache->openJpegFile("/p/shown.jpg", "/p/shown.jpg", nullptr, 1, 10, 0);
  ASSERT_TRUE(waitFor([&] { return answers.answers.size() == 1; }));
  settle();
  ASSERT_EQ(answers.answers.size(), 1u);
  EXPECT_EQ(answers.answers[0].signal, "processedJpegFile");
  EXPECT_NE(answers.answers[0].item, nullptr);
  EXPECT_EQ(script.started().size(), 2u);
}

// A lone image's display request takes a slot whose rows its reader is
// decoding as soon as the header is read, before or after the request; the
// slot stays the reader's until its decode ends, and then the display's
// until it is given back. A paired image waits for the end.
TEST_F(JpegCache, ALoneImageTakesTheSlotWhileItsRowsDecode) {
  struct Case {
    const char* what;
    bool requestBeforeHeader;
    bool givenBackBeforeTheEnd;
  } cases[] = {
      {"asked after the header, given back before the end", false, true},
      {"asked before the header, given back after the end", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
    AnswerLog answers(*cache);
    script.streamRows(true);
    const size_t startedBefore = script.started().size();
    // A neighbour's decode waits while held; the one ahead of the display does not.
    if (c.requestBeforeHeader) script.hold();
    ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/s.jpg", c.requestBeforeHeader ? 1 : 0, 10,
                                              !c.requestBeforeHeader));
    if (c.requestBeforeHeader) {
      cache->openJpegFile("/p/s.jpg", "/p/s.jpg", nullptr, 1, 10, 0);
      settle();
      EXPECT_TRUE(answers.answers.empty());
      script.release();
    } else {
      ASSERT_TRUE(rowsArrive(*cache));
      cache->openJpegFile("/p/s.jpg", "/p/s.jpg", nullptr, 1, 10, 0);
    }
    ASSERT_TRUE(waitFor([&] { return answers.answers.size() == 1; }));
    JpegItem* item = answers.answers[0].item;
    ASSERT_EQ(item, &Peer::slot(*cache, 0));
    EXPECT_TRUE(item->progress->running());
    EXPECT_EQ(Peer::state(*cache, 0), 2);
    EXPECT_TRUE(Peer::lent(*cache, 0));
    // A paired request for the same file waits for the decode's end.
    cache->openJpegFile("/p/raw.cr2", "/p/s.jpg", nullptr, 1, 10, 0);
    settle();
    EXPECT_EQ(answers.answers.size(), 1u);
    if (c.givenBackBeforeTheEnd) {
      cache->unlockCacheEntry(item);
      EXPECT_EQ(Peer::state(*cache, 0), 2);
    }
    script.releaseRows();
    ASSERT_TRUE(item->progress->waitForEnd());
    ASSERT_TRUE(waitFor([&] { return answers.answers.size() == 2; }));
    EXPECT_EQ(answers.answers[1].file, "/p/raw.cr2");
    EXPECT_EQ(answers.answers[1].item, item);
    EXPECT_EQ(Peer::state(*cache, 0), 1);
    EXPECT_FALSE(Peer::lent(*cache, 0));
    cache->unlockCacheEntry(item);
    if (!c.givenBackBeforeTheEnd) cache->unlockCacheEntry(item);
    EXPECT_EQ(Peer::state(*cache, 0), 0);
    EXPECT_EQ(Peer::name(*cache, 0), "/p/s.jpg");
    EXPECT_EQ(script.started().size(), startedBefore + 1);
  }
}

// A paired request waits for the decode's end; a lone request for the same
// file that takes the slot while its rows decode calls the waiting one off,
// which then gets no second answer when the decode ends.
TEST_F(JpegCache, ALoneRequestTakingTheSlotCallsOffTheWaitingPairedOneOnce) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  AnswerLog answers(*cache);
  script.streamRows(true);
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/s.jpg", 0, 10, true));
  ASSERT_TRUE(rowsArrive(*cache));
  cache->openJpegFile("/p/raw.cr2", "/p/s.jpg", nullptr, 1, 10, 0);
  settle();
  EXPECT_TRUE(answers.answers.empty());
  cache->openJpegFile("/p/s.jpg", "/p/s.jpg", nullptr, 1, 10, 0);
  ASSERT_TRUE(waitFor([&] { return answers.answers.size() == 2; }));
  EXPECT_EQ(answers.answers[0].signal, "cancelledJpegFile");
  EXPECT_EQ(answers.answers[0].file, "/p/raw.cr2");
  EXPECT_EQ(answers.answers[1].file, "/p/s.jpg");
  JpegItem* item = answers.answers[1].item;
  ASSERT_EQ(item, &Peer::slot(*cache, 0));
  script.releaseRows();
  ASSERT_TRUE(item->progress->waitForEnd());
  ASSERT_TRUE(waitFor([&] { return Peer::state(*cache, 0) != 2; }));
  settle();
  EXPECT_EQ(answers.answers.size(), 2u);
  EXPECT_EQ(answers.count("/p/raw.cr2"), 1);
  cache->unlockCacheEntry(item);
  EXPECT_EQ(Peer::state(*cache, 0), 0);
}

TEST_F(JpegCache, ASlotTakenWhileDecodingIsEmptiedWhenItsDecodeFails) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  AnswerLog answers(*cache);
  script.streamRows(true);
  script.fail("/p/bad.jpg");
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/bad.jpg", 0, 10, true));
  ASSERT_TRUE(rowsArrive(*cache));
  cache->openJpegFile("/p/bad.jpg", "/p/bad.jpg", nullptr, 1, 10, 0);
  ASSERT_TRUE(waitFor([&] { return answers.answers.size() == 1; }));
  JpegItem* item = answers.answers[0].item;
  ASSERT_NE(item, nullptr);
  script.releaseRows();
  EXPECT_FALSE(item->progress->waitForEnd());
  ASSERT_TRUE(waitFor([&] { return Peer::state(*cache, 0) == 1; }));
  EXPECT_EQ(Peer::name(*cache, 0), "");
  cache->unlockCacheEntry(item);
  EXPECT_EQ(Peer::state(*cache, 0), 0);
  EXPECT_EQ(answers.answers.size(), 1u);
}

// After a decode the cache makes a block of its size ahead; the next decode
// into a slot without memory takes it, and another is made after it.
TEST_F(JpegCache, ABlockOfTheLastDecodedSizeWaitsForTheNextEmptySlot) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  const auto decoded = [&](const QString& file, int slot) {
    return waitFor([&] {
      return cache->cacheContents(nullptr).contains(file) && Peer::state(*cache, slot) == 0 &&
             cache->busyDecodes() == 0;
    });
  };
  // Too small for a block ahead.
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/small.jpg", 1, 10));
  ASSERT_TRUE(decoded("/p/small.jpg", 0));
  settle();
  EXPECT_EQ(Peer::warmCapacity(*cache), 0u);
  script.bitmapRows(1200);
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/1.jpg", 2, 10));
  ASSERT_TRUE(decoded("/p/1.jpg", 1));
  settle();
  const quint32 capacity = Peer::slot(*cache, 1).image.bitmap.capacity;
  ASSERT_GE(capacity, KMO_WarmBlock::minimumBytes);
  // Made a while after the decode.
  ASSERT_TRUE(waitFor([&] { return Peer::warmCapacity(*cache) == capacity; }));
  const void* ahead = nullptr;
  script.setProbe([&](KMO_JPEG_Reader&) { ahead = Peer::slot(*cache, 2).image.bitmap.memory; });
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/2.jpg", 3, 10));
  ASSERT_TRUE(decoded("/p/2.jpg", 2));
  settle();
  EXPECT_NE(ahead, nullptr);
  EXPECT_EQ(Peer::slot(*cache, 2).image.bitmap.memory, ahead);
  EXPECT_EQ(Peer::slot(*cache, 2).image.bitmap.capacity, capacity);
  ASSERT_TRUE(waitFor([&] { return Peer::warmCapacity(*cache) == capacity; }));
}

TEST_F(JpegCache, APrefetchListStartsAtMostMaxparallelDecodes) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(4, 10));
  script.hold();
  cache->prefetchJpegFiles(prefetchList({"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/5.jpg"}), 2);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 2; }));
  settle();
  EXPECT_EQ(script.started().size(), 2u);
  // Files cached or in progress are skipped and do not count.
  cache->prefetchJpegFiles(prefetchList({"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}), 1);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 3; }));
  settle();
  EXPECT_EQ(script.started().size(), 3u);
  EXPECT_EQ(script.started()[2].first, "/p/3.jpg");
  script.release();
  ASSERT_TRUE(waitFor([&] { return cache->busyDecodes() == 0 && script.finished() == 3; }));
}

TEST_F(JpegCache, ReaderThreadsGrowOnDemandUpToTheThreadCount) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 10));
  EXPECT_EQ(Peer::readerCount(*cache), 1);
  cache->setThreading(4);
  script.hold();
  cache->prefetchJpegFiles(prefetchList({"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}), 3);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 3; }));
  EXPECT_EQ(Peer::readerCount(*cache), 3);
  EXPECT_EQ(logCount("Started additional JPEG decode thread at slot 2"), 1);
  // A lower count leaves the threads alive but unused.
  cache->setThreading(1);
  EXPECT_FALSE(cache->prefetchJpegSingleFile("/p/4.jpg", 4, 10));
  EXPECT_EQ(Peer::readerCount(*cache), 3);
  script.release();
  ASSERT_TRUE(waitFor([&] { return script.finished() == 3 && cache->busyDecodes() == 0; }));
}

TEST_F(JpegCache, PrefetchStampsRankNeighboursByDistance) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(0, 6));
  struct Case {
    int distance;
    quint64 stamp;
  } cases[] = {{3, 5}, {-3, 4}, {5, 1}, {-5, 1}, {7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Peer::setCounter(*cache, 10);
    Peer::set(*cache, 0, 0, 0, "/p/x.jpg");
    QHash<QString, int> table;
    table.insert("/p/x.jpg", c.distance);
    cache->refreshLA(table);
    EXPECT_EQ(Peer::stamp(*cache, 0), c.stamp);
  }
  // A cached file's stamp is only raised by a prefetch.
  Peer::setCounter(*cache, 10);
  Peer::set(*cache, 0, 0, 7, "/p/x.jpg");
  EXPECT_FALSE(cache->prefetchJpegSingleFile("/p/x.jpg", 3, 10));
  EXPECT_EQ(Peer::stamp(*cache, 0), 7u);
  EXPECT_EQ(logCount("JPEG/PNG prefetch, file already in cache="), 1);
  // A file decoding in any slot, the first or a later one, is not decoded
  // again: a nearer prefetch raises its stamp, a farther one leaves it.
  for (int i : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "decoding in slot " << i);
    Peer::setCounter(*cache, 10);
    Peer::set(*cache, i, 2, 3, "/p/busy.jpg");
    EXPECT_FALSE(cache->prefetchJpegSingleFile("/p/busy.jpg", 1, 10));
    EXPECT_EQ(Peer::stamp(*cache, i), 9u);
    EXPECT_FALSE(cache->prefetchJpegSingleFile("/p/busy.jpg", 5, 10));
    EXPECT_EQ(Peer::stamp(*cache, i), 9u);
    EXPECT_EQ(logCount("JPEG/PNG prefetch, file in progress="), 2 * (i == 0 ? 1 : 2));
    Peer::set(*cache, i, 0, 0, QString());
  }
  // Without reader threads nothing is prefetched.
  EXPECT_FALSE(cache->prefetchJpegSingleFile("/p/y.jpg", 1, 10));
  EXPECT_EQ(logCount("JPEG/PNG prefetch, no free slots for file"), 1);
}

// With every slot holding a file, a new file is decoded into the slot of
// the file shown longest ago; showing a held file again makes it recent.
TEST_F(JpegCache, ANewFileTakesTheSlotOfTheFileShownLongestAgo) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(0, 3));
  AnswerLog answers(*cache);
  const auto show = [&](const QString& file) {
    const int before = int(answers.answers.size());
    cache->openJpegFile("main.cr2", file, nullptr, 1, 10, 0);
    settle();
    if (int(answers.answers.size()) != before + 1) return static_cast<JpegItem*>(nullptr);
    JpegItem* item = answers.answers.back().item;
    if (item) cache->unlockCacheEntry(item);
    return item;
  };
  JpegItem* a = show("/p/a.jpg");
  JpegItem* b = show("/p/b.jpg");
  JpegItem* c = show("/p/c.jpg");
  ASSERT_TRUE(a && b && c);
  ASSERT_TRUE(a != b && b != c && a != c);
  EXPECT_EQ(show("/p/a.jpg"), a) << "served from its slot";
  EXPECT_EQ(script.started().size(), 3u);
  EXPECT_EQ(show("/p/d.jpg"), b) << "b was shown longest ago";
  EXPECT_EQ(show("/p/e.jpg"), c);
  EXPECT_EQ(show("/p/f.jpg"), a);
  EXPECT_EQ(script.started().size(), 6u);
  EXPECT_EQ(Peer::name(*cache, 0) + Peer::name(*cache, 1) + Peer::name(*cache, 2),
            QStringLiteral("/p/f.jpg/p/d.jpg/p/e.jpg"));
}

TEST_F(JpegCache, ADisplayRequestNeverDecodesIntoAHeldSlot) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 2));
  AnswerLog answers(*cache);
  script.hold();
  cache->prefetchJpegFiles(prefetchList({"/p/1.jpg", "/p/2.jpg"}), 2);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 2; }));
  cache->openJpegFile("busy.cr2", "/p/3.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.count("busy.cr2"), 1);
  EXPECT_EQ(answers.answers[0].item, nullptr);
  EXPECT_EQ(script.started().size(), 2u);
  // Clearing leaves both slots with their readers.
  cache->clearAll();
  cache->openJpegFile("cleared.cr2", "/p/4.jpg", nullptr, 1, 10, 0);
  settle();
  EXPECT_EQ(answers.answers.back().item, nullptr);
  EXPECT_EQ(Peer::state(*cache, 0), 2);
  EXPECT_EQ(Peer::state(*cache, 1), 2);
  script.release();
  ASSERT_TRUE(waitFor([&] { return Peer::state(*cache, 0) == 0 && Peer::state(*cache, 1) == 0; }));
  // A slot the display holds is not reused either.
  cache->openJpegFile("a.cr2", "/p/5.jpg", nullptr, 1, 10, 0);
  cache->openJpegFile("b.cr2", "/p/6.jpg", nullptr, 1, 10, 0);
  cache->openJpegFile("c.cr2", "/p/7.jpg", nullptr, 1, 10, 0);
  settle();
  EXPECT_NE(answers.answers[answers.answers.size() - 3].item, nullptr);
  EXPECT_NE(answers.answers[answers.answers.size() - 2].item, nullptr);
  EXPECT_EQ(answers.answers.back().item, nullptr);
  EXPECT_EQ(logCount("every slot is busy"), 3);
  // A reload of a file the display still shows decodes into another slot.
  JpegItem* shown = answers.answers[answers.answers.size() - 3].item;
  cache->unlockCacheEntry(answers.answers[answers.answers.size() - 2].item);
  cache->openJpegFile("reload.cr2", "/p/5.jpg", nullptr, 1, 10, JPEGCACHE_NOCACHE);
  settle();
  ASSERT_EQ(answers.count("reload.cr2"), 1);
  EXPECT_NE(answers.answers.back().item, nullptr);
  EXPECT_NE(answers.answers.back().item, shown);
  EXPECT_EQ(shown->state, 1);
}

TEST_F(JpegCache, AStoppedCacheCancels) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(1, 4));
  AnswerLog answers(*cache);
  cache->openJpegFile("m.cr2", "/p/a.jpg", nullptr, 1, 10, 0);
  settle();
  cache->unlockCacheEntry(answers.answers[0].item);
  cache->stopProcessing();
  cache->openJpegFile("m2.cr2", "/p/b.jpg", nullptr, 1, 10, 0);
  settle();
  EXPECT_EQ(answers.answers.back().signal, "cancelledJpegFile");
  EXPECT_EQ(answers.answers.size(), 2u);

  // A file a slot holds is not lent while stopped: the slot stays idle.
  Peer::set(*cache, 0, 0, 5, "/p/c.jpg");
  cache->openJpegFile("m3.cr2", "/p/c.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.answers.size(), 3u);
  EXPECT_EQ(answers.answers.back().signal, "cancelledJpegFile");
  EXPECT_EQ(answers.answers.back().file, "m3.cr2");
  EXPECT_EQ(Peer::state(*cache, 0), 0);
  // Started again, the same request is served from the slot.
  cache->startProcessing();
  cache->openJpegFile("m4.cr2", "/p/c.jpg", nullptr, 1, 10, 0);
  settle();
  ASSERT_EQ(answers.answers.size(), 4u);
  EXPECT_EQ(answers.answers.back().signal, "processedJpegFile");
  EXPECT_EQ(answers.answers.back().item, &Peer::slot(*cache, 0));
  EXPECT_EQ(Peer::state(*cache, 0), 1);
}

// One cache at a time: the result queue is process-wide, and each cache's
// receiver ends at the first quit item it pops.
TEST_F(JpegCache, SizeFollowsMemoryAndShrinkingKeepsBusySlots) {
  EXPECT_EQ(KMO_JpegCache::slotCap(16384), 50);
  EXPECT_EQ(KMO_JpegCache::slotCap(17 * 1024), 55);
  EXPECT_EQ(KMO_JpegCache::slotCap(32 * 1024), 130);
  // Without a memory size the system's memory caps the slots.
  {
    KMO_JpegCache sized(0, 100000, 0);
    EXPECT_EQ(Peer::slotCount(sized), KMO_JpegCache::slotCap(KMO_Prefs::systemMemory()));
  }
  {
    std::unique_ptr<KMO_JpegCache> cache(makeCache(0, 10));
    cache->setCacheSize(100);
    EXPECT_EQ(Peer::slotCount(*cache), 50);
    EXPECT_EQ(logCount("JPEG cache size increased from 10 to 50"), 1);
    cache->setCacheSize(1);
    EXPECT_EQ(Peer::slotCount(*cache), 50);
    EXPECT_EQ(logCount("JPEG cache shrinked to 2 full array size 50"), 1);
  }
  {
    std::unique_ptr<KMO_JpegCache> ten(makeCache(0, 10));
    for (int i = 0; i < 10; i++) Peer::set(*ten, i, 0, quint64(100 + i), QString("/p/%1.jpg").arg(i));
    Peer::set(*ten, 0, 1, 1, "/p/0.jpg");
    Peer::set(*ten, 1, 1, 2, "/p/1.jpg");
    Peer::set(*ten, 2, 2, 3, "/p/2.jpg");
    ten->setCacheSize(4);
    EXPECT_EQ(logCount("JPEG cache shrinked to 4 full array size 10"), 1);
    std::vector<int> states;
    for (int i = 0; i < 10; i++) states.push_back(Peer::state(*ten, i));
    EXPECT_EQ(states, (std::vector<int>{1, 1, 2, -1, -1, -1, -1, -1, -1, 0}));
    // What the cache reports holding: the four slots kept, each with its
    // file, and the file buffer of one of them.
    Peer::slot(*ten, 9).fileBuffer = static_cast<quint8*>(std::malloc(300));
    Peer::slot(*ten, 9).fileBufferSize = 300;
    const jpeg_cache_memory_t held = ten->memoryHeld();
    EXPECT_EQ(held.usableSlots, 4);
    EXPECT_EQ(held.holding, 4);
    EXPECT_EQ(held.fileBytes, 300);
    EXPECT_EQ(held.pixelBytes, 0);
    // Growing to 8 with the vector at 10 takes the shrinking road.
    ten->setCacheSize(8);
    int released = 0;
    for (int i = 0; i < 10; i++) released += Peer::state(*ten, i) == -1 ? 1 : 0;
    EXPECT_EQ(released, 2);
    // Growing beyond the vector appends idle slots.
    ten->setCacheSize(12);
    EXPECT_EQ(Peer::slotCount(*ten), 12);
    EXPECT_EQ(Peer::state(*ten, 11), 0);
  }
  std::unique_ptr<KMO_JpegCache> busy(makeCache(0, 10));
  for (int i = 0; i < 3; i++) Peer::set(*busy, i, 1, 5, "/p/u.jpg");
  Peer::set(*busy, 3, 2, 5, "/p/d.jpg");
  busy->setCacheSize(2);
  EXPECT_EQ(logCount("Unable to release 2 JPEG cache slots: in use"), 1);
  for (int i = 4; i < 10; i++) EXPECT_EQ(Peer::state(*busy, i), -1);
}

TEST_F(JpegCache, ClearingRenamingAndContents) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(0, 6));
  Peer::set(*cache, 0, 0, 5, "/Vol/A/x.jpg");
  Peer::set(*cache, 1, 1, 6, "/vol/ab/y.jpg");
  Peer::set(*cache, 2, 0, 7, "/other/z.jpg");
  int decoding = -1;
  EXPECT_EQ(cache->cacheContents(&decoding).size(), 3);
  EXPECT_EQ(decoding, 0);
  rename_result_t rename;
  rename.renameMap.insert("/other/z.jpg", "/other/Renamed.jpg");
  cache->renameCacheItems(rename);
  EXPECT_TRUE(cache->cacheContents(nullptr).contains("/other/renamed.jpg"));
  EXPECT_FALSE(cache->prefetchJpegSingleFile("/OTHER/renamed.JPG", 1, 10));
  EXPECT_EQ(logCount("file already in cache"), 1);
  // A plain prefix also takes the sibling folder.
  cache->clearForVolume("/VOL/A");
  EXPECT_EQ(logCount("JPEG cache cleaned 2 files"), 1);
  EXPECT_EQ(Peer::state(*cache, 1), 1);  // still the display's
  cache->clearJpegCacheList({"/OTHER/RENAMED.JPG", "/nothing.jpg"});
  EXPECT_EQ(logCount("JPEG cache partially cleaned: 2 files passed, 1 files removed"), 1);
  EXPECT_TRUE(cache->cacheContents(nullptr).isEmpty());
  // An emptied slot ranks below every file a prefetch placed: it is the
  // first taken again.
  for (int i : {0, 1, 2}) EXPECT_EQ(Peer::stamp(*cache, i), 0u) << i;
}

TEST_F(JpegCache, ConversionChangesAndShutdownDuringDecodes) {
  std::atomic<int> torn{0};
  script.setProbe([&](KMO_JPEG_Reader& reader) {
    for (int i = 0; i < 200; i++) {
      const auto c = reader.conversion();
      if (c->white[0] != c->white[1] || c->gamma != c->white[0]) torn++;
    }
  });
  std::unique_ptr<KMO_JpegCache> cache(makeCache(3, 12));
  LAB2RGB_data_t start;
  cache->setColorConversion(start, false);
  QStringList files;
  for (int i = 0; i < 9; i++) files << QString("/p/c%1.jpg").arg(i);
  cache->prefetchJpegFiles(prefetchList(files.mid(0, 3)), 3);
  // A plain thread reads as well: the sanitizer's suppressions hide what
  // runs inside Qt's event loops, where the readers decode.
  std::atomic<bool> stop{false};
  std::thread decode([&, reader = Peer::reader(*cache, 0)] {
    while (!stop) {
      const auto c = reader->conversion();
      if (c->white[0] != c->white[1] || c->gamma != c->white[0]) torn++;
    }
  });
  for (int i = 0; i < 300; i++) {
    LAB2RGB_data_t c;
    c.white[0] = c.white[1] = c.gamma = float(i);
    cache->setColorConversion(c, i % 2);
  }
  stop = true;
  decode.join();
  ASSERT_TRUE(waitFor([&] { return script.finished() == 3; }));
  EXPECT_EQ(torn.load(), 0);
  // Shutdown while decodes are held: the readers are stopped and joined.
  script.hold();
  settle();
  cache->prefetchJpegFiles(prefetchList(files.mid(3, 3)), 3);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 6; }));
  cache.reset();
  EXPECT_EQ(script.finished(), 6);
}

// A slot is lent to one holder at a time, only once its image decoded
// without error, and only by a running cache.
TEST_F(JpegCache, OnlyADecodedSlotNoOneHoldsIsLent) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 6));
  script.fail("/p/bad.jpg");
  script.hold();
  cache->prefetchJpegFiles(prefetchList({"/p/a.jpg", "/p/bad.jpg"}), 2);
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 2; }));
  EXPECT_EQ(cache->lendDecoded("/p/a.jpg"), nullptr) << "still decoding";
  script.release();
  ASSERT_TRUE(waitFor([&] { return script.finished() == 2; }));
  settle();

  JpegItem* lent = cache->lendDecoded("/P/A.JPG");
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(lent->fileName, "/p/a.jpg");
  EXPECT_EQ(lent->state, 1);
  EXPECT_EQ(cache->lendDecoded("/p/a.jpg"), nullptr) << "lent already";
  cache->unlockCacheEntry(lent);
  EXPECT_EQ(cache->lendDecoded("/p/a.jpg"), lent);
  cache->unlockCacheEntry(lent);

  EXPECT_EQ(cache->lendDecoded("/p/bad.jpg"), nullptr);
  EXPECT_EQ(cache->lendDecoded("/p/never.jpg"), nullptr);
  // A renamed file is lent under its new name only.
  rename_result_t rename;
  rename.renameMap.insert("/p/a.jpg", "/p/Moved.jpg");
  cache->renameCacheItems(rename);
  EXPECT_EQ(cache->lendDecoded("/p/a.jpg"), nullptr);
  EXPECT_EQ(cache->lendDecoded("/P/MOVED.jpg"), lent);
  cache->unlockCacheEntry(lent);
  cache->stopProcessing();
  EXPECT_EQ(cache->lendDecoded("/p/a.jpg"), nullptr);
}

}  // namespace

namespace {

// A slot taken by the next file follows the new decode from its start, not
// the finished decode of the file it held before.
TEST_F(JpegCache, AReusedSlotFollowsItsNewDecodeFromTheStart) {
  std::unique_ptr<KMO_JpegCache> cache(makeCache(2, 1));
  script.streamRows(false);
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/a.jpg", 1, 10));
  ASSERT_TRUE(waitFor([&] { return script.finished() == 1; }));
  settle();
  JpegItem& slot = Peer::slot(*cache, 0);
  ASSERT_TRUE(slot.progress);
  EXPECT_EQ(slot.progress->state(), KMO_DecodeProgress::Done);
  script.hold();
  ASSERT_TRUE(cache->prefetchJpegSingleFile("/p/b.jpg", 1, 10));
  ASSERT_TRUE(waitFor([&] { return script.started().size() == 2; }));
  EXPECT_EQ(Peer::name(*cache, 0), "/p/b.jpg");
  ASSERT_TRUE(slot.progress);
  EXPECT_EQ(slot.progress->state(), KMO_DecodeProgress::Waiting);
  script.release();
  ASSERT_TRUE(waitFor([&] { return script.finished() == 2; }));
  settle();
  EXPECT_EQ(slot.progress->state(), KMO_DecodeProgress::Done);
}

}  // namespace
