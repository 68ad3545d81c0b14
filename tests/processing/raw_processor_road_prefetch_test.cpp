// A raw file shown from a decode the raw image cache made ahead of the
// page-turn (prefetch) gives the processor exactly the planes, histogram and
// rendering parameters of the same file decoded on request.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "processing/raw_processor.h"
#include "tests/support/processing/shown_processor.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "vocab/kmo_prefs.h"
#include "vocab/prefetch_item.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_road_prefetch_test {

namespace {

using kmo::test::Shown;
using kmo::test::shownOf;

class PrefetchedRoadTest : public testing::Test {
 protected:
  PrefetchedRoadTest() { registerPrefetchItemList(); }

  // The file through a new cache and processor: prefetched first, or
  // decoded when asked for.
  Shown open(const QString& file, bool prefetched) {
    KMO_Prefs prefs;
    KMO_CorvidMultiCache cache(2, 4, 160, 0u, nullptr, 2.2f);
    CorvidData_wrapper* handed = nullptr;
    QObject::connect(&cache, &KMO_CorvidMultiCache::processedFile, &cache,
                     [&](QString, CorvidData_wrapper* decoder, int, uint) { handed = decoder; });
    if (prefetched) {
      cache.prefetchFile3({PrefetchItem{file, 0, 1}}, 0);
      EXPECT_TRUE(kmo::test::waitFor([&] {
        int busy = 0;
        return cache.cacheContents(&busy).contains(file.toLower()) && busy == 0;
      }));
      EXPECT_EQ(handed, nullptr) << "a prefetch is not handed to the display";
    }
    cache.openFile_ex(file, QString(), 1, false, 0, 0, 0u, 0);
    if (prefetched) EXPECT_NE(handed, nullptr) << "a prefetched file is handed over at once";
    EXPECT_TRUE(kmo::test::waitFor([&] { return handed != nullptr; }));
    if (!handed) return {};
    KMO_RawProcessor p(&prefs);
    const xmp_whitebalance_t wb;
    EXPECT_EQ(p.processFile(handed, nullptr, 0, wb, false), 0);
    handed->unlockProcessing(QStringLiteral("test: shown"));
    return shownOf(p);
  }

  QTemporaryDir dir;
};

TEST_F(PrefetchedRoadTest, APrefetchedFileGivesThePlanesAndHistogramOfADecodeOnRequest) {
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    bool mosaic;
  } cases[] = {{"bayer.dng", true}, {"linear.dng", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmo::test::ColourBarLayout layout;
    layout.bars = {"red", "green", "blue", "cyan", "magenta", "yellow", "white", "grey"};
    layout.width = 1500;  // two tiles across
    layout.height = 700;
    layout.mosaic = c.mosaic;
    const QString file = dir.filePath(c.name);
    ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));

    const Shown direct = open(file, false);
    const Shown prefetched = open(file, true);
    ASSERT_GT(direct.tiles, 1);
    EXPECT_EQ(prefetched.tiles, direct.tiles);
    for (int k = 0; k < PLANE_COUNT; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(prefetched.planes[k].size(), direct.planes[k].size());
      EXPECT_TRUE(prefetched.planes[k] == direct.planes[k]);
    }
    EXPECT_FALSE(direct.planes[PLANE_FLOAT].isEmpty());
    EXPECT_FALSE(direct.planes[PLANE_RGBA].isEmpty()) << "rendered on the processor";
    EXPECT_TRUE(prefetched.histogram == direct.histogram);
    EXPECT_EQ(prefetched.wb, direct.wb);
    EXPECT_EQ(prefetched.whiteLevel, direct.whiteLevel);
  }
}

}  // namespace

}  // namespace processing_raw_processor_road_prefetch_test
