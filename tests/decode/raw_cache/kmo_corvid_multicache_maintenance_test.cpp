// Sizing, re-stamping, renames, forgetting and pausing of the raw image
// cache, with scripted decodes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/decode/raw_cache/raw_cache_fixture.h"

namespace {

using namespace raw_cache_test;

// Adds helpers that bring a slot into a known state, so that each test can set up a mix of idle,
// shown and decoding slots before it resizes, clears or stops the cache.
class RawCacheMaintenance : public RawCacheTest {
 protected:
  // A display request answered and released at once: the slot stays idle
  // holding the file.
  CorvidData_wrapper* cacheIdle(const QString& file) {
    CorvidData_wrapper* d = display(file);
    // Unlocking ends only the display's hold. The slot keeps its decoder and file, so the returned
    // pointer still leads to the slot through slotIndex.
    if (d) d->unlockProcessing(file);
    return d;
  }
  // A display request whose decode is held; returns once it runs.
  CorvidData_wrapper* startHeld(const QString& file) {
    // Counted before the request, because a worker may start the decode before openFile2 returns.
    // Callers hold the script first; otherwise the decode could end before they look at the busy
    // slot.
    const size_t before = script.started().size();
    cache->openFile2(file, QString(), 1, 0, 0);
    if (!startedAtLeast(before + 1)) return nullptr;
    return script.started().back().decoder;
  }
  int state(int idx) { return Peer::slot(*cache, idx).state; }
  bool hasDecoder(int idx) { return Peer::slot(*cache, idx).decoder != nullptr; }
};

// The expected caps fit 5 x GiB - 40, with a started GiB counted whole and 40 as the floor: 8 and
// 16 GiB give 40, one MiB above 16 GiB counts as 17 and gives 45, and 32 GiB gives 120. A request
// for 2 still leaves 4 usable slots, and the array stays at its first size of 10.
TEST_F(RawCacheMaintenance, SlotCountFollowsTheMemoryCap) {
  struct Case {
    qint64 memoryMiB;
    int requested, arraySize, usable;
  } cases[] = {{8 * 1024, 100, 40, 40},       {16 * 1024, 100, 40, 40},       {16 * 1024 + 1, 100, 45, 45},
               {32 * 1024, 999999, 120, 120}, {32 * 1024, 100, 100, 100},     {8 * 1024, 2, 10, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memoryMiB << " MiB, setCacheSize(" << c.requested << ")");
    make(2, 10, c.memoryMiB);
    cache->setCacheSize(c.requested);
    EXPECT_EQ(Peer::slotCount(*cache), c.arraySize);
    EXPECT_EQ(Peer::usableSlots(*cache), c.usable);
  }
  // The log is counted over all the cases, and just one of them grows to 120.
  EXPECT_EQ(logCount("Corvid cache size increased from 10 to 120"), 1);
  EXPECT_EQ(logCount("Corvid cache shrinked to 4 full array size 10"), 1);
}

TEST_F(RawCacheMaintenance, ResizingUpOrToTheArraySizeTurnsOffSlotsFree) {
  make(2, 10);
  // The cache starts with one decoder, in slot 0, and nine free slots. Dropping two slots
  // therefore costs no decoder.
  cache->setCacheSize(8);
  EXPECT_EQ(state(8), RAW_SLOT_OFF);
  EXPECT_EQ(state(9), RAW_SLOT_OFF);
  EXPECT_EQ(state(0), RAW_SLOT_IDLE) << "the slot with a decoder ranks above the free ones";
  EXPECT_TRUE(hasDecoder(0));

  // A size equal to the array size switches the two slots on again. It is logged with the shrink
  // message, although the usable count rises from 8 to 10.
  cache->setCacheSize(10);
  EXPECT_EQ(Peer::usableSlots(*cache), 10);
  EXPECT_EQ(logCount("Corvid cache shrinked to 10 full array size 10"), 1);

  // Shrinking first makes sure that slots 8 and 9 are off when the array grows, so the loop checks
  // that they become free again along with the new slots 10 and 11.
  cache->setCacheSize(8);
  cache->setCacheSize(12);
  EXPECT_EQ(Peer::slotCount(*cache), 12);
  EXPECT_EQ(Peer::usableSlots(*cache), 12);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(state(i), RAW_SLOT_FREE) << i;
  EXPECT_EQ(logCount("Corvid cache size increased from 10 to 12"), 1);
}

// Surplus slots go in a fixed order: free ones first, then idle ones from the oldest stamp up.
// Slots in use or busy are passed over, even if the requested size is then not reached.
TEST_F(RawCacheMaintenance, ShrinkingKeepsLentSlotsAndTheMostRecentlyUsed) {
  make(2, 10);
  // Slots 0-4 idle (stamps rising), 5 in use, 6 and 7 busy, 8 and 9 free.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(cacheIdle(QString("/p/I%1.NEF").arg(i))->slotIndex, i);
  CorvidData_wrapper* shown = display("/p/U.NEF");
  ASSERT_EQ(shown->slotIndex, 5);
  // Held from here on, so that the next two decodes keep their slots busy through both resizes.
  script.hold();
  ASSERT_EQ(startHeld("/p/B1.NEF")->slotIndex, 6);
  ASSERT_EQ(startHeld("/p/B2.NEF")->slotIndex, 7);

  // Ten slots down to six: the free slots 8 and 9 go first, then 0 and 1, the idle slots used
  // longest ago.
  cache->setCacheSize(6);
  const int after6[] = {RAW_SLOT_OFF,    RAW_SLOT_OFF,  RAW_SLOT_IDLE, RAW_SLOT_IDLE, RAW_SLOT_IDLE,
                        RAW_SLOT_IN_USE, RAW_SLOT_BUSY, RAW_SLOT_BUSY, RAW_SLOT_OFF,  RAW_SLOT_OFF};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(state(i), after6[i]) << i;
    // Switching a slot off also gives up its decoder, which is where the memory is saved.
    EXPECT_EQ(hasDecoder(i), after6[i] != RAW_SLOT_OFF) << i;
  }
  EXPECT_EQ(logCount("Corvid cache shrinked to 6 full array size 10"), 1);
  // Names are reported in lower case, and files still being decoded count as contents.
  EXPECT_EQ(cache->cacheContents(nullptr),
            (QSet<QString>{"/p/i2.nef", "/p/i3.nef", "/p/i4.nef", "/p/u.nef", "/p/b1.nef", "/p/b2.nef"}));

  // Three busy (6, 7 and 2, the oldest idle), two in use (5, then 4 shown
  // again later), 3 idle.
  CorvidData_wrapper* again = display("/p/I4.NEF");
  ASSERT_EQ(again->slotIndex, 4);
  ASSERT_EQ(startHeld("/p/B3.NEF")->slotIndex, 2);
  // Six slots are on and four are wanted. Only slot 3 is idle, so one surplus slot remains and
  // five stay on.
  cache->setCacheSize(4);
  EXPECT_EQ(state(5), RAW_SLOT_IN_USE) << "not releasable: still shown";
  EXPECT_TRUE(hasDecoder(5));
  EXPECT_EQ(state(4), RAW_SLOT_IN_USE);
  EXPECT_EQ(state(3), RAW_SLOT_OFF);
  EXPECT_FALSE(hasDecoder(3));
  for (int i : {2, 6, 7}) EXPECT_EQ(state(i), RAW_SLOT_BUSY) << i;
  EXPECT_EQ(logCount("Unable to release 1 Corvid cache slots: in use"), 1);
  // Still the one message from the resize to 6: a resize that falls short logs what it could not
  // release instead.
  EXPECT_EQ(logCount("Corvid cache shrinked to"), 1);

  // Once everything is back, a later resize releases the surplus slot.
  script.release();
  // Ten display answers in all: I0 to I4, U, B1, B2, I4 shown again and B3. Waiting for them means
  // that no slot is busy when the holds are ended.
  ASSERT_TRUE(waitFor([&] { return readyCount() == 10; }));
  for (int i : {2, 4, 5, 6, 7}) Peer::slot(*cache, i).decoder->unlockProcessing("/p");
  // The same size is asked for again, since the cache did not finish the earlier shrink by itself
  // when the slots came back. Slot 5 goes because U was requested before the files in the other
  // four.
  cache->setCacheSize(4);
  EXPECT_EQ(Peer::usableSlots(*cache), 4);
  EXPECT_EQ(state(5), RAW_SLOT_OFF) << "the least recently used";
}

// The slot states in their order of use, and new slots, reports and
// waiting requests as the cache starts from them.
TEST(RawCacheRecords, StatesKeepTheirOrderAndNewRecordsStartEmpty) {
  const int states[] = {RAW_SLOT_FREE, RAW_SLOT_OFF, RAW_SLOT_IDLE, RAW_SLOT_IN_USE, RAW_SLOT_BUSY};
  // The values run from -2 for a free slot to 2 for a busy one, with idle at 0. Reordering the
  // states would change how they compare with each other.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(states[i], i - 2);
  // A const object without an initializer compiles only if its type initializes its own members,
  // so this also guards the defaults.
  const raw_cache_slot_t slot;
  EXPECT_EQ(slot.stamp, 0u);
  EXPECT_TRUE(slot.name.isEmpty() && slot.lname.isEmpty());
  EXPECT_EQ(slot.state, RAW_SLOT_FREE);
  EXPECT_EQ(slot.decoder, nullptr);
  const raw_cache_memory_t held;
  EXPECT_EQ(held.usableSlots + held.decoders + held.holding + held.busy, 0);
  EXPECT_EQ(held.bytes, 0);
  const raw_cache_request_t request;
  EXPECT_TRUE(request.second.isEmpty());
  EXPECT_EQ(request.direction, 0);
  EXPECT_EQ(request.flags, 0u);
}

// What the cache reports holding against its budget: slots switched off
// are outside it; idle, shown and decoding slots each hold their file.
TEST_F(RawCacheMaintenance, MemoryHeldCountsTheBudgetDecodersFilesAndDecodes) {
  make(2, 10);
  ASSERT_NE(cacheIdle("/p/A.NEF"), nullptr);
  ASSERT_NE(cacheIdle("/p/B.NEF"), nullptr);
  ASSERT_NE(display("/p/C.NEF"), nullptr);
  script.hold();
  ASSERT_NE(startHeld("/p/D.NEF"), nullptr);
  // Switches off two free slots. The four slots with files stay: A and B idle, C shown and D
  // decoding.
  cache->setCacheSize(8);
  int decoders = 0;
  for (int i = 0; i < 10; ++i) decoders += hasDecoder(i) ? 1 : 0;
  const raw_cache_memory_t held = cache->memoryHeld();
  EXPECT_EQ(held.usableSlots, 8);
  // Compared with a count over the slots instead of a fixed number; the next line needs only one
  // decoder for each of the four files.
  EXPECT_EQ(held.decoders, decoders);
  EXPECT_GE(held.decoders, 4);
  EXPECT_EQ(held.holding, 4);
  EXPECT_EQ(held.busy, 1);
  EXPECT_GE(held.bytes, 0);
  script.release();
  ASSERT_TRUE(waitFor([&] { return cache->memoryHeld().busy == 0; }));
  // Once decoded, D passes from busy to shown, so the number of slots holding a file does not
  // change.
  EXPECT_EQ(cache->memoryHeld().holding, 4);
}

TEST_F(RawCacheMaintenance, RefreshLARestampsOnlyListedFiles) {
  make(2, 10);
  for (const char* f : {"/p/A.NEF", "/p/B.NEF", "/p/C.NEF"}) ASSERT_NE(cacheIdle(f), nullptr);
  const quint64 before = Peer::counter(*cache);
  const quint64 stampC = Peer::slot(*cache, 2).stamp;
  // An epoch moves the counter on by 2 x 10 slots + 1 = 21. Each step of distance, in either
  // direction, takes 2 off the stamp, so b at -3 lands 6 below a. The uncached x opens no epoch
  // although its distance is 0.
  cache->refreshLA({{"/p/a.nef", 0}, {"/p/b.nef", -3}, {"/p/x.nef", 0}});
  EXPECT_EQ(Peer::counter(*cache), before + 21) << "one epoch for the one cached file at distance 0";
  EXPECT_EQ(Peer::slot(*cache, 0).stamp, before + 21);
  EXPECT_EQ(Peer::slot(*cache, 1).stamp, before + 21 - 6);
  EXPECT_EQ(Peer::slot(*cache, 2).stamp, stampC);
}

TEST_F(RawCacheMaintenance, RenamesAreFollowedWithoutRegardToCase) {
  make(2, 6);
  CorvidData_wrapper* a = cacheIdle("/P/Photo.NEF");
  ASSERT_NE(a, nullptr);
  // Keeps B decoding during the rename, so that both an idle and a busy slot are renamed.
  script.hold();
  prefetch("/p/B.NEF");
  ASSERT_TRUE(startedAtLeast(2));
  rename_result_t r;
  r.renameMap.insert("/p/photo.nef", "/Q/New.NEF");
  r.renameMap.insert("/p/b.nef", "/q/b2.nef");
  cache->renameCacheItems(r);
  EXPECT_EQ(Peer::slot(*cache, a->slotIndex).name, "/Q/New.NEF");
  // The decoder keeps its own copy of the path, which has to follow the slot's name.
  EXPECT_EQ(a->imageSources.value(0).second, "/Q/New.NEF");
  EXPECT_EQ(Peer::indexedSlot(*cache, "/q/new.nef"), a->slotIndex);
  EXPECT_EQ(Peer::indexedSlot(*cache, "/p/photo.nef"), -1);

  // The renamed busy slot keeps its name when its decode ends.
  script.release();
  ASSERT_TRUE(handled(2));
  settle();
  EXPECT_EQ(cache->cacheContents(nullptr), (QSet<QString>{"/q/new.nef", "/q/b2.nef"}));

  // Found under the new name in yet another case, with no third decode.
  EXPECT_EQ(display("/q/NEW.nef"), a);
  EXPECT_EQ(script.started().size(), 2u);
  a->unlockProcessing("/q/NEW.nef");
  ASSERT_NE(display("/P/Photo.NEF"), nullptr);
  EXPECT_EQ(script.started().size(), 3u) << "the old name is decoded afresh";

  // A listed name that the cache does not hold is passed over without harm to the rest.
  cache->clearCacheList({"/Q/NEW.NEF", "/p/not-cached.nef"});
  EXPECT_EQ(cache->cacheContents(nullptr), (QSet<QString>{"/q/b2.nef", "/p/photo.nef"}));
}

TEST_F(RawCacheMaintenance, ClearForVolumeMatchesWithoutRegardToCase) {
  make(2, 10);
  ASSERT_NE(cacheIdle("/Media/Card/A.NEF"), nullptr);
  ASSERT_NE(cacheIdle("/media/other/C.NEF"), nullptr);
  CorvidData_wrapper* shown = display("/media/card/D.NEF");
  ASSERT_NE(shown, nullptr);
  script.hold();
  CorvidData_wrapper* decoding = startHeld("/MEDIA/CARD/dcim/B.NEF");
  ASSERT_NE(decoding, nullptr);

  // Called by name through the meta-object. The effects are checked right after it, with no wait
  // for an event loop.
  QMetaObject::invokeMethod(cache.get(), "clearForVolume", Q_ARG(QString, "/media/Card"));
  EXPECT_EQ(logCount("CorvidCache::clearForVolume \"/media/Card\""), 1);
  // The three removed files are A (idle), D (shown) and B (decoding); the waiting request is the
  // one for B.
  EXPECT_EQ(logCount("Corvid cache clear for volume  \"/media/Card\" removed cached 3 ;cleared waiting 1"), 1);
  EXPECT_EQ(cache->cacheContents(nullptr), QSet<QString>{"/media/other/c.nef"});
  EXPECT_EQ(slotOf(shown).state, RAW_SLOT_IN_USE) << "the display keeps what it shows";
  EXPECT_EQ(slotOf(decoding).state, RAW_SLOT_BUSY);

  script.release();
  ASSERT_TRUE(handled(4));
  settle();
  // The answers for A, C and D, all sent before the volume was cleared.
  EXPECT_EQ(sent->deliveries.size(), 3u) << "the dropped request hears nothing";
  EXPECT_EQ(slotOf(decoding).state, RAW_SLOT_IDLE);
  // The finished decode does not put its file back: the slot lost its name while busy and comes
  // back empty.
  EXPECT_TRUE(slotOf(decoding).lname.isEmpty());
  shown->unlockProcessing("/media/card/D.NEF");
  EXPECT_EQ(slotOf(shown).state, RAW_SLOT_IDLE);
}

TEST_F(RawCacheMaintenance, FlushForgetsFilesAndWaitingRequests) {
  make(2, 6);
  ASSERT_NE(cacheIdle("/p/A.NEF"), nullptr);
  script.hold();
  CorvidData_wrapper* decoding = startHeld("/p/B.NEF");
  ASSERT_NE(decoding, nullptr);
  QMetaObject::invokeMethod(cache.get(), "flushCache");
  // Empty at once, although B is still being decoded: forgetting a file does not wait for its
  // worker.
  EXPECT_TRUE(cache->cacheContents(nullptr).isEmpty());
  EXPECT_EQ(Peer::pendingCount(*cache), 0);
  EXPECT_EQ(slotOf(decoding).state, RAW_SLOT_BUSY) << "its decode runs on";
  script.release();
  ASSERT_TRUE(handled(2));
  settle();
  // Only A was ever answered. B's request went with the flush, so the end of its decode reaches
  // nobody.
  EXPECT_EQ(readyCount(), 1u);
  EXPECT_TRUE(cache->cacheContents(nullptr).isEmpty());
}

TEST_F(RawCacheMaintenance, StopCancelsDecodesUntilStart) {
  make(2, 6);
  ASSERT_NE(cacheIdle("/p/A.NEF"), nullptr);
  script.hold();
  CorvidData_wrapper* running = startHeld("/p/B.NEF");
  ASSERT_NE(running, nullptr);
  cache->stopProcessing();
  // The script is still held here, so it is the cancel request that ends this decode.
  ASSERT_TRUE(handled(2)) << "the running decode saw its cancel request";
  settle();
  EXPECT_EQ(sent->deliveries.size(), 1u) << "its request was dropped";
  EXPECT_TRUE(cache->cacheContents(nullptr).isEmpty());
  EXPECT_EQ(slotOf(running).state, RAW_SLOT_IDLE);

  // Requests made while stopped end at their first check.
  cache->openFile2("/p/C.NEF", QString(), 1, 0, 0);
  // Answered although the script is still held. The request is reported as cancelled and not left
  // waiting.
  ASSERT_TRUE(waitFor([&] { return sent->deliveries.size() == 2; }));
  EXPECT_EQ(sent->deliveries[1].signal, "cancelledFile");

  // Started before the release, so that D is not cancelled at its first check.
  cache->startProcessing();
  script.release();
  ASSERT_NE(display("/p/D.NEF"), nullptr);
  EXPECT_EQ(sent->deliveries.back().signal, "processedFile");
}

TEST_F(RawCacheMaintenance, OpenModeReachesDecodersAlsoWhileTheyDecode) {
  make(2, 4);
  script.hold();
  CorvidData_wrapper* running = startHeld("/p/A.NEF");
  ASSERT_NE(running, nullptr);
  {
    // A decode reads the flag while the mode changes. (A plain thread as
    // well as the worker: the sanitizer's suppressions hide what runs inside
    // Qt's event loops.)
    std::atomic<bool> stop{false};
    // A plain int is enough: only the thread writes it, and it is read after join.
    int reads = 0;
    std::thread decode([&] {
      while (!stop) reads += running->previewFirst ? 1 : 0;
    });
    cache->setInternalJpegOpenMode(true);
    settle(20);
    stop = true;
    decode.join();
    // Nonzero only if the thread saw the new mode while the decode was still held.
    EXPECT_GT(reads, 0);
  }
  script.release();
  ASSERT_TRUE(waitFor([&] { return readyCount() == 1; }));
  // This decode had already started when the mode changed.
  EXPECT_TRUE(script.started()[0].previewFirst);
  running->unlockProcessing("/p/A.NEF");
  ASSERT_NE(display("/p/B.NEF"), nullptr);
  EXPECT_TRUE(script.started()[1].previewFirst) << "a decoder made later";
  cache->setInternalJpegOpenMode(false);
  // An existing decoder also follows the switch back, with no new decode.
  EXPECT_FALSE(running->previewFirst);
}

// New decoder options reach idle decoders at once; a decoder a worker
// holds keeps its options until its decode has ended.
TEST_F(RawCacheMaintenance, OptionWordWaitsUntilABusyDecoderIsBack) {
  make(2, 4);
  CorvidData_wrapper* idle = display("/p/A.NEF");
  ASSERT_NE(idle, nullptr);
  // Without this the decoder would still be lent to the display, and the test is about an idle
  // one.
  idle->unlockProcessing("/p/A.NEF");
  script.hold();
  CorvidData_wrapper* running = startHeld("/p/B.NEF");
  ASSERT_NE(running, nullptr);
  ASSERT_NE(running, idle);
  const quint32 before = running->optionBits;
  // Flipping one bit gives a word that differs from the old one whatever the starting value was.
  const quint32 bits = before ^ 0x40u;
  cache->setOptionWord(bits);
  EXPECT_EQ(cache->optionWord(), bits);
  EXPECT_EQ(idle->optionBits, bits) << "an idle decoder";
  // The cache already reports the new word, while the worker's decoder goes on with the old one
  // for the whole decode.
  EXPECT_EQ(running->optionBits, before) << "a decoder a worker holds";
  script.release();
  ASSERT_TRUE(waitFor([&] { return readyCount() == 2; }));
  running->unlockProcessing("/p/B.NEF");
  CorvidData_wrapper* later = display("/p/C.NEF");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->optionBits, bits) << "the decoder of a later decode";
}

TEST_F(RawCacheMaintenance, RawPixelLimitReachesDecodersAlsoWhileTheyDecode) {
  make(2, 4);
  ASSERT_NE(cacheIdle("/p/A.NEF"), nullptr);
  script.hold();
  CorvidData_wrapper* running = startHeld("/p/B.NEF");
  ASSERT_NE(running, nullptr);
  {
    // A decode checks its limit while the preferences change it.
    std::atomic<bool> stop{false};
    // Atomic because the thread writes it while the test polls it.
    std::atomic<qint64> seen{0};
    std::thread decode([&] {
      while (!stop) seen = running->maxRawPixels.load();
    });
    cache->setRawMpixLimit(50);
    // The reading thread may not have run at all yet on a loaded machine.
    EXPECT_TRUE(waitFor([&] { return seen == 52428800; })) << seen;
    stop = true;
    decode.join();
  }
  script.release();
  ASSERT_TRUE(waitFor([&] { return readyCount() == 2; }));
  running->unlockProcessing("/p/B.NEF");
  EXPECT_EQ(cache->rawMpixLimit(), 50);
  int decoders = 0;
  for (int i = 0; i < Peer::slotCount(*cache); ++i) {
    const raw_cache_slot_t slot = Peer::slot(*cache, i);
    // Slots that have not needed a decoder yet have nothing to check.
    if (!slot.decoder) continue;
    ++decoders;
    EXPECT_EQ(slot.decoder->maxRawPixels, 52428800) << "slot " << i;
  }
  EXPECT_GE(decoders, 2);
  // The largest limit needs all 64 bits; a decoder made later takes it too.
  cache->setRawMpixLimit(999999);
  ASSERT_NE(display("/p/C.NEF"), nullptr);
  // 999999 x 1048576 = 1048574951424, far above what 32 bits can hold.
  EXPECT_EQ(sent->ready().back().decoder->maxRawPixels, 1048574951424ll);
  EXPECT_EQ(running->maxRawPixels, 1048574951424ll);
}

}  // namespace
