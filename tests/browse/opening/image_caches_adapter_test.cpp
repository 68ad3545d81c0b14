// The road's side of the two decode caches: each cache answer reaches its
// own receiver, later on the event loop, with what the cache sent; a busy
// raw cache is reported through the function given; a fast lookup runs the
// hook before it asks the raw cache.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>

#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/image_caches_adapter.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/jpeg_item.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "tests/support/opening/fake_image_caches.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_open_and_display.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/opening/fake_settings.h"

namespace image_caches_adapter_test {

namespace {

using namespace kmo::test;

TEST(ImageCachesAdapter, EachCacheAnswerReachesItsReceiverOnTheEventLoop) {
  FakeSettings settings;
  FakeLockKit kit;
  FakeImageCaches fakeCaches;
  FakeOpenAndDisplay display;
  FakeRoadInterface ui;
  KMO_OpeningState state;
  KMO_CacheExchange exchange{state, {fakeCaches, display, ui, kit.lock, settings, kit.log}};
  KMO_CorvidMultiCache raw(2, 4, 160, 0u, nullptr, 2.2f);
  KMO_JpegCache jpeg(3, 6);
  KMO_ImageCachesAdapter adapter(raw, jpeg);
  QStringList busy;
  adapter.connectAnswers(exchange, [&](const QString& file, const QString& paired, int direction) {
    busy << QStringLiteral("%1 %2 %3").arg(file, paired).arg(direction);
  });
  CorvidData_wrapper wrapper{0, nullptr, 0, nullptr, 2.2f, nullptr};
  JpegItem item;

  emit raw.processedFile(QStringLiteral("/r/a.cr2"), &wrapper, 1, 0x40u);
  emit jpeg.processedJpegFile(QStringLiteral("/r/b.cr2"), &wrapper, &item, -1, 0x80u);
  emit raw.corvidBusy(QStringLiteral("/r/c.cr2"), QStringLiteral("/r/c.jpg"), 2);
  EXPECT_TRUE(display.calls.isEmpty()) << "the answers wait for the event loop";
  EXPECT_TRUE(busy.isEmpty());
  QCoreApplication::processEvents();
  ASSERT_EQ(display.calls.size(), 2);
  EXPECT_EQ(display.calls[0].file, QStringLiteral("/r/a.cr2"));
  EXPECT_EQ(display.calls[0].wrapper, &wrapper);
  EXPECT_EQ(display.calls[0].item, nullptr);
  EXPECT_EQ(display.calls[0].direction, 1);
  EXPECT_EQ(display.calls[0].flags, 0x40u);
  EXPECT_EQ(display.calls[1].file, QStringLiteral("/r/b.cr2"));
  EXPECT_EQ(display.calls[1].item, &item);
  EXPECT_EQ(display.calls[1].direction, -1);
  EXPECT_EQ(display.calls[1].flags, 0x80u);
  EXPECT_EQ(busy, QStringList{"/r/c.cr2 /r/c.jpg 2"});

  // A raw file with a paired image and nothing of its own asks the image
  // cache for the pair.
  emit raw.processedFileJpegExists(QStringLiteral("/r/d.cr2"), QStringLiteral("/r/d.jpg"), &wrapper, 1, 0u);
  QCoreApplication::processEvents();
  ASSERT_EQ(fakeCaches.jpegRequests.size(), 1);
  EXPECT_EQ(fakeCaches.jpegRequests[0].file, QStringLiteral("/r/d.cr2"));
  EXPECT_EQ(display.calls.size(), 2);

  // Either cache's cancellation hands the raw data back and lets the lock go.
  struct {
    const char* name;
    std::function<void()> cancel;
  } cancels[] = {{"raw", [&] { emit raw.cancelledFile(QStringLiteral("/r/e.cr2"), &wrapper); }},
                 {"image", [&] { emit jpeg.cancelledJpegFile(QStringLiteral("/r/e.cr2"), &wrapper); }}};
  int unlocks = fakeCaches.rawUnlocks.value(&wrapper);
  for (const auto& c : cancels) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kit.lock.waitForProcessing(1, 0, QString(), false, false));
    c.cancel();
    EXPECT_TRUE(kit.lock.isHeld());
    QCoreApplication::processEvents();
    EXPECT_EQ(fakeCaches.rawUnlocks.value(&wrapper), ++unlocks);
    EXPECT_FALSE(kit.lock.isHeld());
  }
  EXPECT_EQ(display.calls.size(), 2);
}

TEST(ImageCachesAdapter, AFastLookupRunsTheHookFirstAndFindsNothingInAnEmptyCache) {
  KMO_CorvidMultiCache raw(2, 4, 160, 0u, nullptr, 2.2f);
  KMO_JpegCache jpeg(3, 6);
  KMO_ImageCachesAdapter adapter(raw, jpeg);
  int hooks = 0;
  adapter.beforeLookup = [&] { ++hooks; };
  EXPECT_EQ(adapter.fastLookup(QStringLiteral("/r/none.cr2"), 0u), nullptr);
  EXPECT_EQ(hooks, 1);
  adapter.unlockRaw(nullptr, QStringLiteral("nothing to hand back"));
}

}  // namespace

}  // namespace image_caches_adapter_test
