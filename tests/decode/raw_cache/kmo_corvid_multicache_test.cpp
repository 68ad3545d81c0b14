// Requests and results of the raw image cache, with scripted decodes.
#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QRegularExpression>
#include <set>

#include "tests/decode/raw_cache/raw_cache_fixture.h"

namespace {

using namespace raw_cache_test;

using RawCache = RawCacheTest;

// The first argument of make adds to four workers, so 2 gives an array of six, of which five are
// started. One decoder is made ahead; the other slots stay free until a request needs them.
TEST_F(RawCache, StartsWithOneDecoderAndFiveWorkers) {
  make(2, 10);
  EXPECT_EQ(Peer::workerArraySize(*cache), 6);
  EXPECT_EQ(Peer::startedWorkers(*cache), 5);
  EXPECT_EQ(Peer::slotReserve(*cache), 50) << "8 GiB";
  EXPECT_EQ(Peer::slot(*cache, 0).state, RAW_SLOT_IDLE);
  EXPECT_NE(Peer::slot(*cache, 0).decoder, nullptr);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(Peer::slot(*cache, i).state, RAW_SLOT_FREE) << i;
  EXPECT_EQ(logCount("CorvidMultiCache: 10 buckets created 1 allocated"), 1);
  EXPECT_EQ(logCount("CorvidMultiCache: 6 threads allocated 5 started"), 1);
  make(2, 4, 32 * 1024);
  // By the same formula 8 GiB would give only 10, so the 50 expected above is a lower bound.
  EXPECT_EQ(Peer::slotReserve(*cache), 130) << "32 GiB: 5 x 32 - 30";
}

TEST_F(RawCache, SignalsAndSlotsKeepTheirMetaObjectOrder) {
  make(2, 4);
  const QMetaObject& mo = KMO_CorvidMultiCache::staticMetaObject;
  QStringList names;
  // Starting at methodOffset leaves out what is inherited from QObject. The meta-object lists
  // signals before slots, so a method added in between would move the index of those behind it.
  for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) names << QString::fromLatin1(mo.method(i).name());
  EXPECT_EQ(names, QStringList({"cancelledFile", "processedFile", "processedFileJpegExists", "processedFile2",
                                "processedFile2JpegExists", "corvidBusy", "corvidBusy2", "clearForVolume", "flushCache",
                                "prefetchFile3", "openFile2", "fileProcessed"}));
  // Qt must know the pointer type by this name to carry it as an argument of a queued signal.
  EXPECT_NE(QMetaType::type("CorvidData_wrapper*"), QMetaType::UnknownType);
}

TEST_F(RawCache, DisplayRequestDecodesOnceAndIsThenServedFromItsSlot) {
  make(2, 6);
  CorvidData_wrapper* d = display("/p/A.NEF");
  ASSERT_NE(d, nullptr);
  const Delivery first = sent->ready().back();
  EXPECT_EQ(first.signal, "processedFile");
  EXPECT_EQ(first.file, "/p/A.NEF");
  EXPECT_EQ(first.direction, 1);
  EXPECT_EQ(slotOf(d).state, RAW_SLOT_IN_USE);
  d->unlockProcessing("/p/A.NEF");
  EXPECT_EQ(slotOf(d).state, RAW_SLOT_IDLE);

  // A hit lends the slot to the display again, which is why another unlock follows.
  EXPECT_EQ(display("/P/a.nef"), d) << "names compare without case";
  EXPECT_EQ(script.started().size(), 1u);
  d->unlockProcessing("/p/A.NEF");

  // The slot was released just before, so the reload can use it. A slot still shown has to be left
  // alone, as the next test checks.
  EXPECT_EQ(display("/p/A.NEF", kReload), d) << "an idle slot is decoded again in place";
  EXPECT_EQ(script.started().size(), 2u);
  EXPECT_EQ(logCount("Reload flag set, clearing existing cached entry"), 1);
}

TEST_F(RawCache, ReloadWhileDisplayedNeverReusesTheDisplayedDecoder) {
  make(2, 6);
  CorvidData_wrapper* shown = display("/p/A.NEF");
  ASSERT_NE(shown, nullptr);
  CorvidData_wrapper* again = display("/p/A.NEF", kReload);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, shown);
  EXPECT_EQ(slotOf(shown).state, RAW_SLOT_IN_USE) << "the display still owns it";
  // The shown slot gives up its name, so that lookups of the file lead to the new decode.
  EXPECT_TRUE(slotOf(shown).lname.isEmpty());

  again->unlockProcessing("/p/A.NEF");
  EXPECT_NE(display("/p/B.NEF"), shown) << "still lent to the display";
  shown->unlockProcessing("/p/A.NEF");
  EXPECT_EQ(slotOf(shown).state, RAW_SLOT_IDLE);
  // Emptying sets the stamp to 0, the oldest possible, which puts this slot ahead of the idle one
  // that still holds a file.
  EXPECT_EQ(slotOf(shown).stamp, 0u);
  EXPECT_EQ(display("/p/C.NEF"), shown) << "once released, the emptied slot is reused first";
}

TEST_F(RawCache, ClearWhileDisplayedKeepsTheDecoderOutOfReuse) {
  // Two slots only, so a wrong reuse of the shown decoder could not be hidden by a spare slot.
  make(2, 2);
  CorvidData_wrapper* shown = display("/p/A.NEF");
  ASSERT_NE(shown, nullptr);
  // Clears the slot directly, without going through a reload. Its file is forgotten, but the state
  // must stay as it is until the display lets go.
  Peer::clearCacheIndex(*cache, shown->slotIndex);
  EXPECT_EQ(slotOf(shown).state, RAW_SLOT_IN_USE);
  EXPECT_TRUE(slotOf(shown).lname.isEmpty());
  EXPECT_TRUE(cache->cacheContents(nullptr).isEmpty());

  CorvidData_wrapper* b = display("/p/B.NEF");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, shown);
  b->unlockProcessing("/p/B.NEF");
  // B's file is given up for C, although the other slot has had no file for longer: lent slots are
  // no candidates.
  EXPECT_EQ(display("/p/C.NEF"), b) << "only the idle slot is reusable";
  b->unlockProcessing("/p/C.NEF");

  shown->unlockProcessing("/p/A.NEF");
  EXPECT_EQ(slotOf(shown).state, RAW_SLOT_IDLE);
}

// A busy slot belongs to its worker until the decode ends. Neither clearing it nor a release meant
// for the display may make it idle, or a second worker could be given the same decoder.
TEST_F(RawCache, EmptiedBusySlotStaysBusyAndANewRequestGetsItsOwnDecode) {
  make(2, 4);
  script.hold();
  cache->openFile2("/p/A.NEF", QString(), 1, 0, 0);
  ASSERT_TRUE(startedAtLeast(1));
  const int first = script.started()[0].slotIndex;
  Peer::clearCacheIndex(*cache, first);
  EXPECT_EQ(Peer::slot(*cache, first).state, RAW_SLOT_BUSY);
  cache->processingDone(first);
  EXPECT_EQ(Peer::slot(*cache, first).state, RAW_SLOT_BUSY) << "only the display's hold ends there";

  // The first decode no longer counts as one of this file, so the request starts another, and its
  // paired path and direction replace those of the waiting request.
  cache->openFile2("/p/A.NEF", "/p/A.JPG", -1, 0, 0);
  ASSERT_TRUE(startedAtLeast(2));
  CorvidData_wrapper* second = script.started()[1].decoder;
  EXPECT_NE(script.started()[1].slotIndex, first);
  script.release();
  ASSERT_TRUE(handled(2));
  settle();
  // Both decodes have ended, but the request is answered by the one whose slot still carries the
  // file's name.
  ASSERT_EQ(readyCount(), 1u) << "the stale decode is kept quiet";
  EXPECT_EQ(sent->ready()[0].decoder, second);
  EXPECT_EQ(sent->ready()[0].jpeg, "/p/A.JPG");
  EXPECT_EQ(Peer::slot(*cache, first).state, RAW_SLOT_IDLE);
  EXPECT_EQ(Peer::pendingCount(*cache), 0);
}

// The counterpart of the test above: with no second decode under way, the cleared one has to
// answer, or the request would wait for good.
TEST_F(RawCache, ClearedDecodeStillReachesARequestNoOtherDecodeServes) {
  make(2, 4);
  script.hold();
  cache->openFile2("/p/A.NEF", QString(), 1, 0, 0);
  ASSERT_TRUE(startedAtLeast(1));
  Peer::clearCacheIndex(*cache, script.started()[0].slotIndex);
  script.release();
  ASSERT_TRUE(waitFor([&] { return readyCount() == 1; }));
  EXPECT_EQ(sent->ready()[0].decoder, script.started()[0].decoder);
  EXPECT_EQ(slotOf(sent->ready()[0].decoder).state, RAW_SLOT_IN_USE);
}

TEST_F(RawCache, EightUncachedPrefetchesAtMaxParallelTwoStartTwo) {
  make(2, 10);
  script.hold();
  PrefetchItemList items;
  for (int i = 1; i <= 8; ++i) items.append({QString("/p/%1.NEF").arg(i), 0, i});
  // As the window's queued signal delivers it.
  registerPrefetchItemList();
  // A queued call stores its arguments until the event loop runs it, so the list type has to be
  // registered with Qt beforehand.
  QMetaObject::invokeMethod(cache.get(), "prefetchFile3", Qt::QueuedConnection, Q_ARG(PrefetchItemList, items),
                            Q_ARG(int, 2));
  // Both may wait on one worker: a worker counts as idle until its job runs.
  ASSERT_TRUE(startedAtLeast(1));
  const QStringList skipped = LogCapture::lines().filter("Thread limit reached, skipping prefetch of");
  // One line for eight files: the third meets the limit and ends the loop, so files 4 to 8 are not
  // even tried.
  ASSERT_EQ(skipped.size(), 1);
  EXPECT_TRUE(skipped[0].contains("/p/3.NEF"));
  EXPECT_EQ(logCount("prefetch= true"), 2);
  EXPECT_TRUE(LogCapture::lines().filter(QRegularExpression("thread [0-3] prefetch= true")).isEmpty())
      << "prefetches start at worker 4";
  // Starts at -1 so that the check on 2 shows the call has written it.
  int busy = -1;
  EXPECT_EQ(cache->cacheContents(&busy).size(), 2);
  EXPECT_EQ(busy, 2);

  script.release();
  ASSERT_TRUE(handled(2));
  settle();
  EXPECT_EQ(script.started().size(), 2u);
  EXPECT_EQ(readyCount(), 0u) << "prefetches notify nobody";
  // Contents are the same as during the decodes; only the busy count has dropped to 0.
  EXPECT_EQ(cache->cacheContents(&busy), (QSet<QString>{"/p/1.nef", "/p/2.nef"}));
  EXPECT_EQ(busy, 0);
}

TEST_F(RawCache, MemoryForTheNextDecodeIsMadeReadyOnceTheDecodesEnd) {
  make(2, 6);
  script.hold();
  prefetch("/p/1.NEF");
  ASSERT_TRUE(startedAtLeast(1));
  // Nothing is prepared while a decode is still running.
  EXPECT_EQ(logCount("Raw cache: memory for the next decode made ready"), 0);
  script.release();
  ASSERT_TRUE(handled(1));
  // A moment after the last one ends, once, on a worker.
  ASSERT_TRUE(waitFor([&] { return logCount("Raw cache: memory for the next decode made ready") == 1; }));
  CorvidData_wrapper* d = display("/p/3.NEF");
  ASSERT_NE(d, nullptr);
  d->unlockProcessing("/p/3.NEF");
  // The count goes up by one after each round of decodes, here after the display request.
  EXPECT_TRUE(waitFor([&] { return logCount("Raw cache: memory for the next decode made ready") == 2; }));
}

// Each failure costs a slot and lowers the number of parallel prefetches by one, but not below 1:
// from 3 to 2, then 1, then 1 again.
TEST_F(RawCache, OutOfMemorySwitchesTheSlotOffAndLowersThePrefetchLimit) {
  make(3, 8);
  const int expected[] = {2, 1, 1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QString file = QString("/p/oom%1.NEF").arg(i);
    script.set(file, Outcome::OutOfMemory);
    prefetch(file);
    ASSERT_TRUE(finishedAtLeast(i + 1));
    const int idx = script.started()[i].slotIndex;
    // The slot is switched off only after the decode has ended, so finishedAtLeast alone is not
    // enough.
    ASSERT_TRUE(waitFor([&] { return Peer::slot(*cache, idx).state == RAW_SLOT_OFF; }));
    const raw_cache_slot_t slot = Peer::slot(*cache, idx);
    EXPECT_EQ(slot.decoder, nullptr);
    // Only 15 below the largest 64-bit value. A switched-off slot thus sorts as the most recent
    // and does not look like the oldest one to reuse.
    EXPECT_EQ(slot.stamp, ~quint64(0xF));
    EXPECT_EQ(Peer::prefetchLimit(*cache), expected[i]);
  }
  EXPECT_EQ(logCount("MEMERROR! Corvid out of memory error, disabling slot"), 3);
}

// Both requests join the running prefetch instead of starting a decode. One request is kept per
// file, names compared without case, so the second replaces the first and the only answer carries
// A2.JPG.
TEST_F(RawCache, RequestForAPrefetchingFileGetsItsOwnPairedPathOnce) {
  make(2, 6);
  script.hold();
  prefetch("/p/A.NEF");
  ASSERT_TRUE(startedAtLeast(1));
  cache->openFile2("/p/A.NEF", "/p/A.JPG", -1, 0, 0x10);
  cache->openFile2("/p/a.nef", "/p/A2.JPG", 1, 0, kSecondWindow | 0x20);
  EXPECT_EQ(logCount("Corvid Cache: file in process now"), 2);
  script.release();
  ASSERT_TRUE(waitFor([&] { return readyCount() == 1; }));
  settle();
  ASSERT_EQ(readyCount(), 1u);
  const Delivery d = sent->ready()[0];
  // The second-window flag picks the processedFile2 form, and the paired path the JpegExists one.
  EXPECT_EQ(d.signal, "processedFile2JpegExists");
  EXPECT_EQ(d.jpeg, "/p/A2.JPG");
  EXPECT_EQ(d.direction, 1);
  // The flags come back unchanged, including the bit that chose the signal.
  EXPECT_EQ(d.flags, kSecondWindow | 0x20);
  EXPECT_EQ(logCount("Associated JPEG \"/p/A2.JPG\" recovered for"), 1);
  EXPECT_EQ(script.started().size(), 1u);
}

TEST_F(RawCache, CancelledDecodeWithARequestWaitingIsReportedAndEmptied) {
  make(2, 6);
  script.set("/p/A.NEF", Outcome::Cancelled);
  cache->openFile2("/p/A.NEF", QString(), 1, 0, 0);
  ASSERT_TRUE(startedAtLeast(1));
  CorvidData_wrapper* d = script.started()[0].decoder;
  // Set on the decoder itself, as opposed to stopping the whole cache.
  d->setCancelFlag();
  ASSERT_TRUE(waitFor([&] { return !sent->deliveries.empty(); }));
  EXPECT_EQ(sent->deliveries[0].signal, "cancelledFile");
  // The cancelled answer still names its decoder, but the slot is already idle: the receiver has
  // nothing to unlock.
  EXPECT_EQ(sent->deliveries[0].decoder, d);
  EXPECT_EQ(slotOf(d).state, RAW_SLOT_IDLE);
  EXPECT_TRUE(slotOf(d).lname.isEmpty());
}

// What a finished prefetch leaves in its slot.
// The listener hears of each kept prefetch, outside the cache's lock: the
// fast lookup it makes (which takes the lock) finds the file decoded.
TEST_F(RawCache, OnlyDisplayablePrefetchesAreKept) {
  make(2, 6);
  QStringList heard;
  int found = 0;
  // The lambda refers to local variables of this test, so it has to be taken out again before they
  // go out of scope.
  cache->setPrefetchListener([&](const QString& file) {
    heard << file;
    if (CorvidData_wrapper* d = cache->fastLookup(file, 0)) {
      ++found;
      // fastLookup lends the slot. Without this unlock it would stay in use, and the wait for an
      // idle slot below would fail.
      d->unlockProcessing("test");
    }
  });
  struct Case {
    const char* file;
    Outcome outcome;
    bool kept;
  } cases[] = {{"/p/ok.NEF", Outcome::Decoded, true},
               {"/p/preview.X3F", Outcome::PreviewOnly, false},
               {"/p/cancel.NEF", Outcome::Cancelled, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    script.set(c.file, c.outcome);
    prefetch(c.file);
    ASSERT_TRUE(startedAtLeast(++n));
    // The cancel flag can only be set once the decode has started and its decoder is known.
    if (c.outcome == Outcome::Cancelled) script.started().back().decoder->setCancelFlag();
    ASSERT_TRUE(finishedAtLeast(n));
    const int idx = script.started().back().slotIndex;
    // All three outcomes leave the slot idle; whether it still has the file's name is what tells
    // them apart.
    ASSERT_TRUE(waitFor([&] { return Peer::slot(*cache, idx).state == RAW_SLOT_IDLE; }));
    EXPECT_EQ(cache->cacheContents(nullptr).contains(QString(c.file).toLower()), c.kept);
  }
  settle();
  EXPECT_TRUE(sent->deliveries.empty());
  EXPECT_EQ(heard, QStringList{"/p/ok.NEF"});
  EXPECT_EQ(found, 1);

  // A decode a display request waits for goes to the request alone.
  CorvidData_wrapper* d = display("/p/shown.NEF");
  ASSERT_NE(d, nullptr);
  settle();
  // Still only the first file: the listener is not told of decodes that answer a display request.
  EXPECT_EQ(heard.size(), 1);
  d->unlockProcessing("test");
  cache->setPrefetchListener({});
}

TEST_F(RawCache, NoIdleSlotOrWorkerAnswersBusy) {
  // With 0 as the first argument only the four basic workers are set up, and two slots are soon
  // used up.
  make(0, 2);
  EXPECT_EQ(Peer::workerArraySize(*cache), 4);
  prefetch("/p/P.NEF", 1, 5);
  EXPECT_EQ(logCount("No free slots for Corvid prefetch, skipping prefetch of"), 1);
  // A and B are not unlocked, so both slots stay lent and the next requests find no idle one.
  ASSERT_NE(display("/p/A.NEF"), nullptr);
  ASSERT_NE(display("/p/B.NEF"), nullptr);
  cache->openFile2("/p/C.NEF", "/p/C.JPG", -1, 0, 0);
  cache->openFile2("/p/D.NEF", QString(), 1, 0, kSecondWindow);
  // Two decoded files and two busy answers. The skipped prefetch is only logged and sends nothing.
  ASSERT_TRUE(waitFor([&] { return sent->deliveries.size() == 4; }));
  EXPECT_EQ(sent->deliveries[2].signal, "corvidBusy");
  EXPECT_EQ(sent->deliveries[2].jpeg, "/p/C.JPG");
  EXPECT_EQ(sent->deliveries[2].direction, -1);
  EXPECT_EQ(sent->deliveries[3].signal, "corvidBusy2");
  EXPECT_EQ(logCount("No idle slots, signaling it"), 2);
}

TEST_F(RawCache, DisplayRequestsTakeWorkerFourWhenTheFirstFourAreBusy) {
  make(2, 10);
  script.hold();
  for (int i = 0; i < 5; ++i) {
    cache->openFile2(QString("/p/%1.NEF").arg(i), QString(), 1, 0, 0);
    // A worker counts as idle until its job runs. Waiting for each decode to start makes sure that
    // the next request sees that worker as busy, so file i lands on worker i.
    ASSERT_TRUE(startedAtLeast(i + 1));
    ASSERT_TRUE(waitFor([&] { return logCount(QString("thread %1 prefetch= false").arg(i)) == 1; }));
  }
  script.release();
  ASSERT_TRUE(waitFor([&] { return readyCount() == 5; }));
}

// With every slot holding a file, a new file takes the slot of the file
// shown longest ago; showing a held file again (from the cache) makes it
// recent, and a prefetch of a held file does too.
TEST_F(RawCache, ANewFileTakesTheSlotOfTheFileShownLongestAgo) {
  make(2, 3);
  CorvidData_wrapper* a = display("/p/A.NEF");
  ASSERT_NE(a, nullptr);
  a->unlockProcessing("/p/A.NEF");
  CorvidData_wrapper* b = display("/p/B.NEF");
  ASSERT_NE(b, nullptr);
  b->unlockProcessing("/p/B.NEF");
  CorvidData_wrapper* c = display("/p/C.NEF");
  ASSERT_NE(c, nullptr);
  c->unlockProcessing("/p/C.NEF");
  // Three different decoders mean that every slot holds a file, so the next new file has to push
  // one out.
  ASSERT_EQ(std::set<CorvidData_wrapper*>({a, b, c}).size(), 3u);
  ASSERT_EQ(script.started().size(), 3u);

  // After this hit the order from oldest to newest is B, C, A.
  EXPECT_EQ(display("/p/A.NEF"), a) << "served from its slot";
  a->unlockProcessing("/p/A.NEF");
  EXPECT_EQ(script.started().size(), 3u);
  EXPECT_EQ(display("/p/D.NEF"), b) << "B was shown longest ago";
  b->unlockProcessing("/p/D.NEF");
  ASSERT_TRUE(handled(4));

  // Before this the order is C, A, D. The prefetch decodes nothing, as C is held, but moves it to
  // the end, which leaves A as the oldest.
  prefetch("/p/C.NEF");
  EXPECT_EQ(display("/p/E.NEF"), a) << "the prefetch asked for C made it recent";
  a->unlockProcessing("/p/E.NEF");
  EXPECT_EQ(Peer::indexedSlot(*cache, "/p/c.nef"), c->slotIndex);
  EXPECT_EQ(Peer::indexedSlot(*cache, "/p/a.nef"), -1);
}

TEST_F(RawCache, FastLookupServesOnlyHeldFiles) {
  make(2, 6);
  EXPECT_EQ(cache->fastLookup("/p/A.NEF", kReload), nullptr);
  EXPECT_EQ(Peer::counter(*cache), 1u) << "a reload asks nothing";
  // Even a lookup that finds nothing moves the counter on by 2 x 6 slots + 1 = 13.
  EXPECT_EQ(cache->fastLookup("/p/A.NEF", 0), nullptr);
  EXPECT_EQ(Peer::counter(*cache), 14u) << "a miss still opens an epoch: 1 + 2 x 6 + 1";

  script.hold();
  cache->openFile2("/p/A.NEF", QString(), 1, 0, 0);
  ASSERT_TRUE(startedAtLeast(1));
  EXPECT_EQ(cache->fastLookup("/p/A.NEF", 0), nullptr) << "never a busy slot";
  script.release();
  CorvidData_wrapper* d = nullptr;
  ASSERT_TRUE(waitFor([&] { return readyCount() == 1; }));
  d = sent->ready()[0].decoder;
  d->unlockProcessing("/p/A.NEF");
  // Found without regard to case, and lent to the display like the answer to a normal request.
  EXPECT_EQ(cache->fastLookup("/p/a.NEF", 0), d);
  EXPECT_EQ(slotOf(d).state, RAW_SLOT_IN_USE);
  // The hit takes the newest stamp, so this slot is the last to be reused.
  EXPECT_EQ(slotOf(d).stamp, Peer::counter(*cache));

  cache->processingDone(-1);
  // With six slots the valid indexes are 0 to 5, so -1 and 6 lie just outside. Both are logged and
  // change no slot.
  cache->processingDone(6);
  EXPECT_EQ(logCount("Cannot clear state for idx="), 2);
  EXPECT_EQ(slotOf(d).state, RAW_SLOT_IN_USE);
}

}  // namespace

namespace {

TEST_F(RawCache, VendorDngOptionsReachEveryDecoder) {
  make(2, 4);
  CorvidData_wrapper* first = display("/p/A.NEF");
  ASSERT_NE(first, nullptr);
  // Vendor names are stored in lower case, so Leica is found as leica. The options reach this
  // decoder while it is still lent to the display.
  cache->setVendorDNGOptions("Leica:1;hasselblad:6");
  EXPECT_EQ(first->vendorDNGOptions.value("leica"), 1u) << "an existing decoder";
  first->unlockProcessing("/p/A.NEF");
  CorvidData_wrapper* second = display("/p/B.NEF");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->vendorDNGOptions.value("hasselblad"), 6u) << "a decoder made or started later";
}

}  // namespace
