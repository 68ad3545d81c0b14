/*
 * Pins the rules behind the performance preferences as plain value checks, with no window or
 * settings store involved. Most tests walk a table of inputs and expected results, and the
 * streamed input or label tells which row failed. The program-slot test builds its flag arrays
 * from one-based slot numbers through a small helper.
 */
#include "prefs/base/performance_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace performance_rules;

TEST(PerformanceRules, MemorySetsTheCacheAndDepthBounds) {
  struct Case {
    qint64 mib;
    int raw, rgb, depth, thumbCache;
  };
  // From 16 GiB up the rows fit raw = 5 * (GiB - 8), rgb = raw + 10 and depth = rgb / 2 rounded
  // down. For 17 GiB that is 45, 55 and 27.
  const Case cases[] = {
      {8 * 1024, 40, 50, 25, 500},        // small machine: fixed bounds
      {16 * 1024 - 500, 40, 50, 25, 2000},  // rounded up to 16 GiB
      {16 * 1024, 40, 50, 25, 2000},
      {17 * 1024, 45, 55, 27, 2000},
      {32 * 1024, 120, 130, 65, 2000},
      {64 * 1024, 280, 290, 145, 2000},
  };
  for (const Case& c : cases) {
    const machine_bounds_t b = machineBounds(c.mib);
    EXPECT_EQ(b.rawCacheMax, c.raw) << c.mib;
    EXPECT_EQ(b.rgbCacheMax, c.rgb) << c.mib;
    EXPECT_EQ(b.depthMax, c.depth) << c.mib;
    EXPECT_EQ(b.thumbCacheMax, c.thumbCache) << c.mib;
  }
}

TEST(PerformanceRules, MapValuesAndTiedLimits) {
  EXPECT_EQ(depthMapValue(0), 1);
  EXPECT_EQ(depthMapValue(6), 6);
  // The flag picks the second argument when true and the third when false.
  EXPECT_EQ(effectiveParallel(true, 7, 3), 7);
  EXPECT_EQ(effectiveParallel(false, 7, 3), 3);
  EXPECT_EQ(limitMapValue(false, 4), -1);
  EXPECT_EQ(limitMapValue(true, 4), 4);

  // Lowering a single-file limit drags the thumbnail limit; raising a
  // thumbnail limit pushes the single-file limit.
  EXPECT_EQ(singleLimitChanged({60, 100}).thumbnail, 60);
  // A thumbnail limit already below the single-file limit stays put: 20 is kept under 60.
  EXPECT_EQ(singleLimitChanged({60, 20}).thumbnail, 20);
  EXPECT_EQ(thumbnailLimitChanged({40, 100}).single, 100);
  EXPECT_EQ(thumbnailLimitChanged({40, 20}).single, 40);

  EXPECT_EQ(thumbnailCompression(0, 0), 1);  // largest thumbnails never uncompressed
  EXPECT_EQ(thumbnailCompression(1, 0), 0);
  // The floor of 1 applies just to size 0 with compression 0; a higher setting passes through.
  EXPECT_EQ(thumbnailCompression(0, 2), 2);
}

TEST(PerformanceRules, DebugLogEnables) {
  struct Case {
    int log, file;
    bool fileMode, flush;
  };
  // Flushing needs both settings non-zero in these rows, while file mode follows the log setting
  // alone.
  for (const Case& c : {Case{0, 2, false, false}, Case{1, 0, true, false}, Case{2, 1, true, true}}) {
    const debug_log_enables_t e = debugLogEnables(c.log, c.file);
    EXPECT_EQ(e.fileMode, c.fileMode) << c.log << c.file;
    EXPECT_EQ(e.flush, c.flush) << c.log << c.file;
  }
}

// Slot numbers here run from 1 to programSlots; a 0 would index outside the array.
std::array<bool, programSlots> hiddenFrom(std::initializer_list<int> slots1) {
  std::array<bool, programSlots> h{};
  for (int n : slots1) h[size_t(n - 1)] = true;
  return h;
}

TEST(PerformanceRules, EmptyTrailingProgramSlotsAreHidden) {
  struct Case {
    const char* what;
    QStringList paths;
    std::array<bool, programSlots> hidden, expected;
  };
  // The first three slots stay visible even when empty. Beyond them, hiding starts after the last
  // filled slot, so a path in slot 7 also keeps the empty slots 4 to 6 in view.
  const Case cases[] = {
      {"slots 1 and 2", {"/a", "/b"}, {}, hiddenFrom({4, 5, 6, 7, 8, 9, 10})},
      {"slot 7 alone", {"", "", "", "", "", "", "/g"}, {}, hiddenFrom({8, 9, 10})},
      {"none", {}, {}, hiddenFrom({4, 5, 6, 7, 8, 9, 10})},
      {"all ten", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {}, {}},
      // A slot hidden earlier stays hidden even once it holds a path.
      {"hidden earlier", {"/a", "", "", "", "", "", "", "", "/i"}, hiddenFrom({9, 10}), hiddenFrom({9, 10})},
  };
  for (const Case& c : cases) EXPECT_EQ(slotsHiddenAtOpening(c.paths, c.hidden), c.expected) << c.what;

  EXPECT_EQ(firstHiddenSlot(hiddenFrom({})), -1);
  // The result is a zero-based index, so slot 5 comes back as 4.
  EXPECT_EQ(firstHiddenSlot(hiddenFrom({5, 9})), 4);
}

}  // namespace
