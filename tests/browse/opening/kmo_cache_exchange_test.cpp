// The answers of the decode caches as the road's exchange with them takes
// them: whether a paired image is still wanted, and what a cancelled
// request hands back.
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "tests/support/opening/fake_image_caches.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_open_and_display.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/opening/fake_settings.h"
#include "vocab/file_type_detector.h"

namespace {

using namespace kmo::test;

// Puts the exchange in the middle of an open: the lock is already held and a page-turn is waiting,
// so a test can tell an answer that carries the open on from one that ends it.
struct ExchangeRig {
  FakeSettings settings;
  FakeLockKit kit;
  FakeImageCaches caches;
  FakeOpenAndDisplay display;
  FakeRoadInterface ui;
  KMO_OpeningState state;
  KMO_CacheExchange exchange{state, {caches, display, ui, kit.lock, settings, kit.log}};
  CorvidData_wrapper wrapper{0, nullptr, 0, nullptr, 2.2f, nullptr};

  ExchangeRig() {
    // The paired .heic names in the cases below depend on the detector knowing this extension.
    file_type_detector::init_HEIC(QStringLiteral("heic"));
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    // Gives the cancellation something to remove; with an empty queue, the later check that it is
    // empty would prove nothing.
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::PrevFile; });
  }
};

TEST(CacheExchange, PairedImageIsSkippedOrRequestedBySettingsAndWhatTheRawFileHolds) {
  struct Case {
    const char* what;
    const char* paired;
    const char* modeKey;
    int mode;
    QList<qint32> kinds;  // the wrapper's image list
    bool thumbnail;
    // What decides is the mode together with what the wrapper already holds. In mode 0 a decoded
    // image of kind 1, or for HEIC a thumbnail, is enough to skip the paired file, while kind 8
    // alone is not. Modes 1 and 2 request it with limit -1 even when the raw file is decoded; mode
    // 3 requests it with 64 for JPEG and 50 for HEIC.
    int limit;  // -2: skipped, no request
  };
  const QList<Case> cases = {
      {"JPEG, mode 0, raw decoded", "p.jpg", "ExternalJpegOpenMode", 0, {1}, false, -2},
      {"JPEG, mode 0, nothing decoded", "p.jpg", "ExternalJpegOpenMode", 0, {}, false, -1},
      {"JPEG on demand", "p.jpg", "ExternalJpegOpenMode", 1, {1}, false, -1},
      {"JPEG on file open", "p.jpg", "ExternalJpegOpenMode", 2, {1}, false, -1},
      {"JPEG on prefetch", "p.jpg", "ExternalJpegOpenMode", 3, {1}, false, 64},
      {"HEIC, mode 0, raw decoded", "p.heic", "HEICExternalOpenMode", 0, {1}, false, -2},
      {"HEIC, mode 0, thumbnail only", "p.heic", "HEICExternalOpenMode", 0, {}, true, -2},
      {"HEIC, mode 0, only unshowable raw data", "p.heic", "HEICExternalOpenMode", 0, {8}, false, -1},
      {"HEIC on prefetch", "p.heic", "HEICExternalOpenMode", 3, {1}, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeRig rig;
    rig.settings.values[QLatin1String(c.modeKey)] = c.mode;
    for (qint32 kind : c.kinds) rig.wrapper.imageSources << qMakePair(kind, QStringLiteral("/r/p.cr2"));
    rig.wrapper.imgdata.thumbnail.format = c.thumbnail ? 1 : 0;
    const QString paired = QStringLiteral("/r/") + QLatin1String(c.paired);
    // Taken before the call because a skipped pair is still recorded: the exchange appends one
    // entry of kind 0x10 with its path, so {1} grows from one entry to two.
    const int entriesBefore = rig.wrapper.imageSources.size();

    rig.exchange.openFileJpegExists("/r/p.cr2", paired, &rig.wrapper, 1, 0x4000000);

    if (c.limit == -2) {
      EXPECT_TRUE(rig.caches.jpegRequests.isEmpty());
      // Fatal on purpose: last() below must not run on an empty list.
      ASSERT_EQ(rig.wrapper.imageSources.size(), entriesBefore + 1);
      EXPECT_EQ(rig.wrapper.imageSources.last(), qMakePair(qint32(0x10), paired));
      ASSERT_EQ(rig.display.calls.size(), 1);
      EXPECT_EQ(rig.display.calls[0].wrapper, &rig.wrapper);
      // A null item tells the display that no paired image was decoded; the raw wrapper goes on
      // alone.
      EXPECT_EQ(rig.display.calls[0].item, nullptr);
      EXPECT_EQ(rig.display.calls[0].flags, 0x4000000u);
    } else {
      // A request and a display exclude each other: the display has to wait for the cache's
      // answer, and the wrapper's list stays as it was until then.
      EXPECT_TRUE(rig.display.calls.isEmpty());
      EXPECT_EQ(rig.wrapper.imageSources.size(), entriesBefore);
      ASSERT_EQ(rig.caches.jpegRequests.size(), 1);
      const auto& r = rig.caches.jpegRequests[0];
      EXPECT_EQ(r.file, "/r/p.cr2");
      EXPECT_EQ(r.imageFile, paired);
      EXPECT_EQ(r.wrapper, &rig.wrapper);
      EXPECT_EQ(r.limit, c.limit);
      EXPECT_EQ(r.flags, 0x4000000u);
    }
    // Both ways the open is still under way, so the lock must not be released here.
    EXPECT_TRUE(rig.kit.lock.isHeld());
  }
}

TEST(CacheExchange, DecodedAnswersGoOnToTheDisplayUnchanged) {
  ExchangeRig rig;
  JpegItem item;
  rig.exchange.openFileCorvidOnly("/r/a.cr2", &rig.wrapper, -1, 0x10000000);
  // The opposite case to the call before it: a file with a decoded item and no wrapper. The null
  // has to reach the display as null.
  rig.exchange.openFileCorvidAndJpeg("/r/b.jpg", nullptr, &item, 1, 0x8000);
  ASSERT_EQ(rig.display.calls.size(), 2);
  EXPECT_EQ(rig.display.calls[0].wrapper, &rig.wrapper);
  EXPECT_EQ(rig.display.calls[0].item, nullptr);
  EXPECT_EQ(rig.display.calls[0].direction, -1);
  EXPECT_EQ(rig.display.calls[1].wrapper, nullptr);
  EXPECT_EQ(rig.display.calls[1].item, &item);
  EXPECT_EQ(rig.display.calls[1].flags, 0x8000u);
  EXPECT_TRUE(rig.kit.log.contains("No external JPEG for /r/a.cr2"));
}

// Either cache's cancellation (the non-RAW cache's cancelledJpegFile among
// them) ends the open: the wrapper goes back once, the lock is free and the
// paging queue empty.
TEST(CacheExchange, CancelledRequestHandsBackTheWrapperAndReleasesTheLock) {
  for (const bool withWrapper : {true, false}) {
    SCOPED_TRACE(withWrapper ? "with wrapper" : "without wrapper");
    ExchangeRig rig;
    rig.exchange.cancelCorvidAndJpeg("/r/c.cr2", withWrapper ? &rig.wrapper : nullptr);
    EXPECT_EQ(rig.caches.rawUnlocks.value(&rig.wrapper), withWrapper ? 1 : 0);
    // The value looked up above is 0 for a missing key, so it could not show an unlock made with a
    // null pointer. The size does: without a wrapper no entry at all may be recorded.
    EXPECT_EQ(rig.caches.rawUnlocks.size(), withWrapper ? 1 : 0);
    EXPECT_EQ(rig.caches.unlockReasons,
              withWrapper ? QStringList{"Processing cancelled, return from JPEG processor"} : QStringList());
    EXPECT_FALSE(rig.kit.lock.isHeld());
    EXPECT_TRUE(rig.kit.lock.pagerQueue().isEmpty());
    // Exactly one release, so that the cancellation does not free a lock some later open might
    // have taken.
    EXPECT_EQ(rig.kit.log.count("Unlocking verbose mutex"), 1);
    EXPECT_TRUE(rig.display.calls.isEmpty());
  }
}

// Once the window is closing, every answer goes back as a cancelled one
// does: nothing reaches the display (whose broken-file box would hold up
// the close), the decoded images are handed back and the lock is free.
TEST(CacheExchange, AnswersWhileTheWindowClosesAreHandedBackUnshown) {
  ExchangeRig rig;
  rig.state.closing = true;
  JpegItem item;
  rig.exchange.openFileCorvidOnly("/r/a.cr2", &rig.wrapper, 1, 0);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  // Each handed-back answer frees the lock, so it is taken again before the next one. Without
  // this, the next check for a free lock would pass even if that answer released nothing.
  ASSERT_TRUE(rig.kit.lock.waitForProcessing(1, 0, QString(), false, false));
  rig.exchange.openFileJpegExists("/r/a.cr2", "/r/a.jpg", &rig.wrapper, 1, 0);
  EXPECT_FALSE(rig.kit.lock.isHeld());
  ASSERT_TRUE(rig.kit.lock.waitForProcessing(1, 0, QString(), false, false));
  rig.exchange.openFileCorvidAndJpeg("/r/a.cr2", &rig.wrapper, &item, 1, 0);
  EXPECT_TRUE(rig.display.calls.isEmpty());
  EXPECT_TRUE(rig.caches.jpegRequests.isEmpty());
  // One hand-back for each of the three answers, as all of them carried the wrapper; the item came
  // with the last answer only and is returned once.
  EXPECT_EQ(rig.caches.rawUnlocks.value(&rig.wrapper), 3);
  EXPECT_EQ(rig.caches.jpegUnlocks.value(&item), 1);
  EXPECT_FALSE(rig.kit.lock.isHeld());
}

}  // namespace
