/*
 * Checks which files the prefetch planner asks the RAW cache and the other image cache to load, in
 * what order, with what decode limit and how many at a time. The rig plays the port: the planner
 * reads rows, cache contents and worker counts from it and hands its requests back to it, where
 * they are recorded for comparison. Settings and opening state live in the rig too, so a test sets
 * them first, then runs a pass and reads the records. The streak in the state outlives a pass,
 * which makes the order of passes matter. The pure helpers for row order, volume caps and drive
 * types are tested without a rig.
 */
#include "browse/opening/base/kmo_prefetch_planner.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_prefetch_ports.h"
#include "tests/support/opening/fake_log.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

// A list of files by row (a RAW file, or a RAW file with its paired image
// after a "+"), two caches with chosen contents, and every request and
// distance refresh they received.
class PrefetchRig : public KMO_PrefetchPort {
 public:
  // The initialiser moves from the parameter, which hides the member of the same name. The caches
  // are marked as running here because the planner sends nothing to stopped ones.
  explicit PrefetchRig(QStringList files, int active = 0) : files(std::move(files)), active(active) {
    state.cachesRunning = true;
  }

  int rowCount() override { return files.size(); }
  int activeRow() override { return active; }
  // "/p/1.dng+/p/1.jpg" gives both paths. Without a "+" the list has one part, and value(1) then
  // returns an empty string where at(1) would be out of range.
  bool rowFiles(int row, QString& path, QString& paired) override {
    const QStringList parts = files.at(row).split(QLatin1Char('+'));
    path = parts.at(0);
    paired = parts.value(1);
    return true;
  }
  // The contents and the number of files still decoding come back from one call, so a test can
  // make the cache look busy without putting a path in the held set.
  QSet<QString> rawContents(int* decoding) override {
    *decoding = rawDecoding;
    return rawHeld;
  }
  QSet<QString> jpegContents(int* decoding) override {
    *decoding = jpegDecoding;
    return jpegHeld;
  }
  // A refresh replaces the distances of the one before, whereas requests are appended. A test that
  // reads distances sees the last refresh.
  void refreshRawLA(const QHash<QString, int>& d) override { rawDistances = d; }
  void refreshJpegLA(const QHash<QString, int>& d) override { jpegDistances = d; }
  // Each call adds one entry to both lists, so raw[i] and rawParallel[i] describe the same call.
  // An empty list means that the port was not called, not that it was called with nothing.
  void prefetchRaw(const PrefetchItemList& items, int maxParallel) override {
    raw << items;
    rawParallel << maxParallel;
  }
  void prefetchJpeg(const PrefetchItemList& items, int maxParallel) override {
    jpeg << items;
    jpegParallel << maxParallel;
  }
  int activeMetadataWorkers() override { return metadataWorkers; }
  // The kind follows the suffix in lower case. A ".dng" falls through to Other, and the tests
  // expect such files in the RAW cache.
  Kind fileKind(const QString& path) override {
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("jpg")) return Jpeg;
    if (suffix == QLatin1String("png")) return Png;
    if (suffix == QLatin1String("heic")) return Heif;
    if (suffix == QLatin1String("tif")) return Tiff;
    return Other;
  }
  // A path counts as raw when it contains "raw" in lower case, so "/p/1raw.tif" is a raw TIFF and
  // "/p/1.tif" an image. "/p/1.dng" gets false here and is still requested as RAW, so those
  // requests do not depend on this answer.
  bool isRaw(const QString& path, int tiffMode) override {
    rawModes << tiffMode;
    return path.contains(QLatin1String("raw"));
  }
  QList<int> rawModes;  // the TIFF mode of every raw question

  // "path limit distance" of every request to a cache.
  static QStringList text(const QList<PrefetchItemList>& lists) {
    // The calls are joined into one list in the order they came. In "/p/6.jpg 64 -1" the limit is
    // 64 and the file lies one row before the current one; a limit of -1 is what files get that
    // are not decoded ahead.
    QStringList out;
    for (const PrefetchItemList& list : lists)
      for (const PrefetchItem& item : list) out << QStringLiteral("%1 %2 %3").arg(item.path).arg(item.mpix).arg(item.distance);
    return out;
  }
  QStringList rawText() const { return text(raw); }
  QStringList jpegText() const { return text(jpeg); }
  // Clears the requests alone. Distances, raw questions, cache contents and the streak stay, so a
  // test can look at one pass of a longer run.
  void clearRequests() {
    raw.clear();
    jpeg.clear();
    rawParallel.clear();
    jpegParallel.clear();
  }

  QStringList files;
  int active;
  QSet<QString> rawHeld, jpegHeld;
  int rawDecoding = 0, jpegDecoding = 0, metadataWorkers = 0;
  QHash<QString, int> rawDistances, jpegDistances;
  QList<PrefetchItemList> raw, jpeg;
  QList<int> rawParallel, jpegParallel;
  // The road's state: whether the caches run (they do, unless the test
  // says otherwise), and the prefetch streak.
  KMO_OpeningState state;
  kmo::test::FakeSettings settings;
  kmo::test::FakeLog log;
  // Must stay the last member: members are built in the order of their declaration, and the
  // planner is given references to the state, settings and log above it.
  KMO_PrefetchPlanner planner{state, settings, *this, log};
};

// The file name is the row number, so "/p/6.dng" in an expectation is row 6.
QStringList rawFiles(int n) {
  QStringList files;
  for (int i = 0; i < n; ++i) files << QStringLiteral("/p/%1.dng").arg(i);
  return files;
}

// With step 0 the order alternates, forward side first, and when one side runs out the other fills
// the remaining depth. From row 8 of 10 at depth 4 it takes 9, then 7, finds no row 10 and goes on
// with 6 and 5. With step 1 or -1 it stays on its side, so from row 7 it ends after 8 and 9, two
// short of the depth.
TEST(PrefetchPlan, RowsAroundTheCurrentOneNearestFirst) {
  const struct {
    const char* name;
    int cur, rows, depth, step;
    // The current row takes one of the places of the depth: depth 3 gives 5, 6, 4 and not a fourth
    // row. At depth 0 it is still returned, alone.
    bool current;
    QList<int> order;
  } cases[] = {
      {"both ways, the backward side ends", 1, 10, 4, 0, false, {2, 0, 3, 4}},
      {"both ways in the middle", 5, 10, 4, 0, false, {6, 4, 7, 3}},
      {"both ways, the forward side ends", 8, 10, 4, 0, false, {9, 7, 6, 5}},
      {"both ways from the last row", 9, 10, 3, 0, false, {8, 7, 6}},
      {"both ways, current first", 5, 10, 3, 0, true, {5, 6, 4}},
      {"current only with depth 0", 5, 10, 0, 0, true, {5}},
      {"nothing at depth 0 without the current file", 5, 10, 0, 0, false, {}},
      {"forward to the end", 7, 10, 4, 1, false, {8, 9}},
      {"backward", 3, 10, 2, -1, false, {2, 1}},
      {"forward at depth 0", 3, 10, 0, 1, false, {}},
      {"a one-row list", 0, 1, 4, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(prefetchRowOrder(c.cur, c.rows, c.depth, c.step, c.current), c.order);
  }
}

TEST(PrefetchPlan, StreakRaisesTheParallelismWhilePagingOneWay) {
  PrefetchRig rig(rawFiles(30), 10);
  // Depth, cache size and volume cap are far above the two to four files expected, so the parallel
  // count alone decides the result.
  rig.settings.values = {{"PrefetchDepth2", 10}, {"RawCacheSize2", 40}, {"ParallelPrefetchGeneric", 2}};
  rig.planner.setVolumeCap(10);
  // The rows build on each other and cannot be reordered. The parallel count is the stored 2 plus
  // the length of the streak less one: the third pass forward gives 2 + 2 = 4. Turning round
  // starts again at -1 with 2 files, and a pass without direction sets the streak to 0.
  const struct {
    int direction, streak, parallel;
  } passes[] = {{1, 1, 2}, {1, 2, 3}, {1, 3, 4}, {-1, -1, 2}, {-1, -2, 2 + 1}, {0, 0, 2}};
  for (const auto& p : passes) {
    SCOPED_TRACE(testing::Message() << "direction " << p.direction << " to streak " << p.streak);
    rig.clearRequests();
    rig.planner.runPrefetch(p.direction, 0, 0);
    EXPECT_EQ(rig.state.prefetchStreak, p.streak);
    // An assertion that stops the test, because the next lines read element 0.
    ASSERT_EQ(rig.rawParallel.size(), 1);
    EXPECT_EQ(rig.rawParallel[0], p.parallel);
    EXPECT_EQ(rig.raw[0].size(), p.parallel);
  }

  // Without extending, and under the volume's and the depth's caps.
  rig.settings.values[pref_key::ParallelPrefetchGenericExtendEnable] = 0;
  // With extending on, a streak of 3 already gave 4 files; here a longer one must leave the stored
  // 2 as it is.
  rig.state.prefetchStreak = 5;
  rig.clearRequests();
  rig.planner.runPrefetch(1, 0, 0);
  EXPECT_EQ(rig.rawParallel, QList<int>{2});
  // The stored count is now 8 and the depth still 10, so the 3 that comes out is the volume's cap.
  rig.settings.values[pref_key::ParallelPrefetchGeneric] = 8;
  rig.planner.setVolumeCap(3);
  rig.clearRequests();
  rig.planner.runPrefetch(1, 0, 0);
  EXPECT_EQ(rig.rawParallel, QList<int>{3});
  rig.clearRequests();
  // The second argument is a depth that replaces the stored one; the 0 in the earlier passes
  // leaves the stored depth in force. Depth 1 leaves one row to load, so the count falls from 3 to
  // 1.
  rig.planner.runPrefetch(1, 1, 0);
  EXPECT_EQ(rig.rawParallel, QList<int>{1});
}

TEST(PrefetchPlan, OneRowListPrefetchesOnlyWithTheCurrentFile) {
  PrefetchRig rig(rawFiles(1), 0);
  rig.settings.values[pref_key::RawCacheSize2] = 4;
  rig.planner.runPrefetch(0, 0, 0);
  EXPECT_TRUE(rig.raw.isEmpty());
  // The third argument adds the current file, requested at distance 0. Without it a single row has
  // no neighbour and the cache is not called.
  rig.planner.runPrefetch(0, 1, 1);
  EXPECT_EQ(rig.rawText(), QStringList{"/p/0.dng -1 0"});
}

// The expected counts match half the cache size, rounded down: 3 gives 1, 4 gives 2, 8 gives 4. A
// file still decoding counts against this, which leaves nothing of the single request at size 3.
TEST(PrefetchPlan, RawCacheSizeBoundsTheBudgetAndTheFreeSlots) {
  const struct {
    const char* name;
    int cacheSize, decoding;
    QStringList requested;
    QStringList refreshed;
  } cases[] = {
      {"size 3: one request", 3, 0, {"/p/6.dng -1 1"}, {}},
      {"size 3 with a slot decoding: none", 3, 1, {}, {}},
      {"size 4: budget 2, 2 slots", 4, 0, {"/p/6.dng -1 1", "/p/4.dng -1 -1"}, {}},
      {"size 8: budget 4, 4 slots", 8, 0, {"/p/6.dng -1 1", "/p/4.dng -1 -1", "/p/7.dng -1 2", "/p/3.dng -1 -2"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefetchRig rig(rawFiles(10), 5);
    // Depth and parallel count are both 4, the largest number expected, so that the cache size is
    // what cuts the list short.
    rig.settings.values = {{"PrefetchDepth2", 4}, {"RawCacheSize2", c.cacheSize}, {"ParallelPrefetchGeneric", 4}};
    rig.rawDecoding = c.decoding;
    rig.planner.runPrefetch(0, 0, 0);
    EXPECT_EQ(rig.rawText(), c.requested);
  }

  // The other cache's budget follows its size the same way.
  const struct {
    int cacheSize;
    QStringList requested;
  } jpegCases[] = {{3, {"/p/6.jpg 64 1"}}, {4, {"/p/6.jpg 64 1", "/p/4.jpg 64 -1"}}};
  for (const auto& c : jpegCases) {
    SCOPED_TRACE(testing::Message() << "other cache size " << c.cacheSize);
    QStringList files;
    for (int i = 0; i < 10; ++i) files << QStringLiteral("/p/%1.jpg").arg(i);
    PrefetchRig rig(files, 5);
    // The open mode has to be set, since lone JPEGs are not prefetched without it and the list
    // would be empty for the wrong reason.
    rig.settings.values = {{"PrefetchDepth2", 4}, {"JpegCacheSize2", c.cacheSize}, {"ParallelPrefetchGeneric", 4},
                           {"AloneJpegOpenMode", 1}};
    rig.planner.runPrefetch(0, 0, 0);
    EXPECT_EQ(rig.jpegText(), c.requested);
  }

  // Without a stored parallel count one file is decoded at a time, and
  // paging on one way adds to that one.
  {
    PrefetchRig rig(rawFiles(10), 5);
    rig.settings.values = {{"PrefetchDepth2", 4}, {"RawCacheSize2", 8}};
    rig.planner.runPrefetch(0, 0, 0);
    EXPECT_EQ(rig.rawParallel, QList<int>{1});
    EXPECT_EQ(rig.rawText(), QStringList{"/p/6.dng -1 1"});
    // This pass brings the streak to 1, which adds nothing yet. The one after the clearing makes
    // it 2, hence 1 + 1 = 2 files.
    rig.planner.runPrefetch(1, 0, 0);
    rig.clearRequests();
    rig.planner.runPrefetch(1, 0, 0);
    EXPECT_EQ(rig.rawParallel, QList<int>{2});
  }

  // Held files are refreshed, not requested, and still use the budget.
  PrefetchRig rig(rawFiles(10), 5);
  // Depth 2 reaches rows 6 and 4. Row 6 is held, and row 7 does not take its place.
  rig.settings.values = {{"PrefetchDepth2", 2}, {"RawCacheSize2", 8}, {"ParallelPrefetchGeneric", 2}};
  rig.rawHeld = {"/p/6.dng"};
  rig.planner.runPrefetch(0, 0, 0);
  EXPECT_EQ(rig.rawText(), QStringList{"/p/4.dng -1 -1"});
  EXPECT_EQ(rig.rawDistances, (QHash<QString, int>{{"/p/6.dng", 1}}));
}

// Without stored depth and cache sizes the prefetch reaches one file ahead
// and keeps the other cache (room for one file) for the file shown.
TEST(PrefetchPlan, WithoutStoredSizesOneRawFileAheadAndNoOtherFile) {
  PrefetchRig raws(rawFiles(10), 5);
  // The cache size of 8 would allow four requests, so the single file ahead comes from the missing
  // depth.
  raws.settings.values = {{"RawCacheSize2", 8}, {"ParallelPrefetchGeneric", 4}};
  raws.planner.runPrefetch(0, 0, 0);
  EXPECT_EQ(raws.rawText(), QStringList{"/p/6.dng -1 1"});

  QStringList files;
  for (int i = 0; i < 10; ++i) files << QStringLiteral("/p/%1.jpg").arg(i);
  PrefetchRig jpegs(files, 5);
  // Here the depth is stored and the cache size is not. Half of one slot, rounded down, is no
  // budget at all.
  jpegs.settings.values = {{"PrefetchDepth2", 4}, {"ParallelPrefetchGeneric", 4}, {"AloneJpegOpenMode", 1}};
  jpegs.planner.runPrefetch(0, 0, 0);
  EXPECT_TRUE(jpegs.jpegText().isEmpty());
}

TEST(PrefetchPlan, PairedImagesFollowTheirOpenModes) {
  const struct {
    const char* name;
    const char* file;
    // Each mode governs its own kind of paired image: the HEIF is decoded with the JPEG mode at 0,
    // and left out with the JPEG mode at 3. Mode 0 requests nothing, 1 requests the file with
    // limit -1, and 3 sets a decode limit, 64 for JPEG and 50 for HEIF.
    int jpegMode, heicMode;
    QStringList jpeg;
  } cases[] = {
      {"JPEG read ahead", "/p/1.dng+/p/1.jpg", 1, 1, {"/p/1.jpg -1 1"}},
      {"JPEG decoded ahead", "/p/1.dng+/p/1.jpg", 3, 1, {"/p/1.jpg 64 1"}},
      {"JPEG not prefetched", "/p/1.dng+/p/1.jpg", 0, 1, {}},
      {"HEIF decoded ahead", "/p/1.dng+/p/1.heic", 0, 3, {"/p/1.heic 50 1"}},
      {"HEIF off", "/p/1.dng+/p/1.heic", 3, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 0 is current and no depth is stored, so a forward pass reaches row 1 and nothing else.
    PrefetchRig rig({"/p/0.dng", QString::fromLatin1(c.file)}, 0);
    rig.settings.values = {{"JpegCacheSize2", 4}, {"RawCacheSize2", 4}, {"ExternalJpegOpenMode", c.jpegMode},
                           {"HEICExternalOpenMode", c.heicMode}};
    rig.planner.runPrefetch(1, 0, 0);
    // The RAW half is requested in the same way whatever happens to its paired image.
    EXPECT_EQ(rig.rawText(), QStringList{"/p/1.dng -1 1"});
    EXPECT_EQ(rig.jpegText(), c.jpeg);
  }
}

TEST(PrefetchPlan, EmbeddedPreviewLimitOfRawRequests) {
  const struct {
    const char* name;
    const char* file;
    // Mode 3 puts the limit of 64 on the RAW request. When the second setting is 1, a paired JPEG
    // takes that limit away again; a file without a pair is not affected by it.
    int internalMode, disableIfExternal;
    QString raw;
  } cases[] = {
      {"previews not decoded ahead", "/p/1.dng", 1, 1, "/p/1.dng -1 1"},
      {"previews decoded ahead", "/p/1.dng", 3, 1, "/p/1.dng 64 1"},
      {"not for a file with its own JPEG", "/p/1.dng+/p/1.jpg", 3, 1, "/p/1.dng -1 1"},
      {"unless that is allowed", "/p/1.dng+/p/1.jpg", 3, 0, "/p/1.dng 64 1"},
      {"a lone raw TIFF", "/p/1raw.tif", 3, 1, "/p/1raw.tif 64 1"},
      {"a lone JPEG the raw decoder takes", "/p/1raw.jpg", 3, 1, "/p/1raw.jpg 64 1"},
      {"a lone raw TIFF, previews not decoded ahead", "/p/1raw.tif", 1, 1, "/p/1raw.tif -1 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefetchRig rig({"/p/0.dng", QString::fromLatin1(c.file)}, 0);
    // TryJPEGRawDecode matters for "/p/1raw.jpg" alone: it sends that JPEG to the RAW cache, where
    // the preview limit applies as for other RAW files.
    rig.settings.values = {{"InternalJpegOpenMode", c.internalMode},
                           {"DisableIntJpegIfExtJpeg", c.disableIfExternal},
                           {"TryJPEGRawDecode", 1},
                           {"RawCacheSize2", 4}};
    rig.planner.runPrefetch(1, 0, 0);
    EXPECT_EQ(rig.rawText(), QStringList{c.raw});
  }
}

TEST(PrefetchPlan, CachedPairHalfCostsNoBudgetButACachedLoneFileDoes) {
  // One unit of non-RAW budget (a cache of 2 slots), prefetch depth 2.
  const QHash<QString, int> settings = {{"PrefetchDepth2", 2}, {"JpegCacheSize2", 2}, {"RawCacheSize2", 8},
                                        {"ParallelPrefetchGeneric", 2}, {"AloneJpegOpenMode", 1}};
  // The held "/p/1.jpg" is refreshed but not charged, so the single unit is left for "/p/2.jpg".
  PrefetchRig pairs({"/p/0.dng", "/p/1.dng+/p/1.jpg", "/p/2.dng+/p/2.jpg"}, 0);
  pairs.settings.values = settings;
  pairs.jpegHeld = {"/p/1.jpg"};
  pairs.planner.runPrefetch(1, 0, 0);
  EXPECT_EQ(pairs.jpegDistances, (QHash<QString, int>{{"/p/1.jpg", 1}}));
  EXPECT_EQ(pairs.jpegText(), QStringList{"/p/2.jpg -1 2"});

  // The same settings and the same held path, now as a lone file: it uses up the unit, and
  // "/p/2.jpg" is not requested.
  PrefetchRig lone({"/p/0.jpg", "/p/1.jpg", "/p/2.jpg"}, 0);
  lone.settings.values = settings;
  lone.jpegHeld = {"/p/1.jpg"};
  lone.planner.runPrefetch(1, 0, 0);
  EXPECT_EQ(lone.jpegDistances, (QHash<QString, int>{{"/p/1.jpg", 1}}));
  EXPECT_TRUE(lone.jpegText().isEmpty());
}

TEST(PrefetchPlan, LoneFilesByKind) {
  const struct {
    const char* name;
    const char* file;
    // Holds just what the case is about; the cache sizes are added below. Cases with "the other
    // kinds on" show that one kind's mode does not switch on another. A configured limit is passed
    // on, as 7 for the PNG, but -5 comes out as 0, which keeps it apart from the -1 of files not
    // decoded ahead.
    QHash<QString, int> settings;
    QStringList raw, jpeg;
  } cases[] = {
      {"lone JPEG off", "/p/1.jpg", {}, {}, {}},
      {"lone JPEG off, the other kinds on", "/p/1.jpg",
       {{"AlonePNGOpenMode", 1}, {"HEICAloneOpenMode", 1}, {"AloneTIFFOpenMode", 1}}, {}, {}},
      {"PNG off, the other kinds on", "/p/1.png", {{"HEICAloneOpenMode", 1}, {"AloneTIFFOpenMode", 1}}, {}, {}},
      {"HEIF off, TIFF on", "/p/1.heic", {{"AloneTIFFOpenMode", 1}}, {}, {}},
      {"image TIFF off", "/p/1.tif", {}, {}, {}},
      {"lone JPEG decoded", "/p/1.jpg", {{"AloneJpegOpenMode", 1}}, {}, {"/p/1.jpg 64 1"}},
      {"JPEG the raw decoder takes", "/p/1raw.jpg", {{"TryJPEGRawDecode", 1}}, {"/p/1raw.jpg -1 1"}, {}},
      {"PNG", "/p/1.png", {{"AlonePNGOpenMode", 1}, {"MaxPNGMpix", 7}}, {}, {"/p/1.png 7 1"}},
      {"HEIF", "/p/1.heic", {{"HEICAloneOpenMode", 1}}, {}, {"/p/1.heic 50 1"}},
      {"raw TIFF", "/p/1raw.tif", {}, {"/p/1raw.tif -1 1"}, {}},
      {"image TIFF", "/p/1.tif", {{"AloneTIFFOpenMode", 1}, {"MaxTIFFMpix", -5}}, {}, {"/p/1.tif 0 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefetchRig rig({"/p/0.dng", QString::fromLatin1(c.file)}, 0);
    rig.settings.values = c.settings;
    // Needed for the cases that expect a request, as without a stored size this cache has no
    // budget for prefetching.
    rig.settings.values[pref_key::JpegCacheSize2] = 4;
    rig.settings.values[pref_key::RawCacheSize2] = 4;
    rig.planner.runPrefetch(1, 0, 0);
    EXPECT_EQ(rig.rawText(), c.raw);
    EXPECT_EQ(rig.jpegText(), c.jpeg);
  }
  // A JPEG is asked about as a raw file in TIFF mode 2; a TIFF in the
  // configured mode, 1 when none is.
  const struct {
    const char* file;
    int tiffMode;  // 0: not configured
    QList<int> asked;
  } modes[] = {{"/p/1raw.jpg", 0, {2}}, {"/p/1.tif", 0, {1}}, {"/p/1.tif", 3, {3}}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.file);
    PrefetchRig rig({"/p/0.dng", QString::fromLatin1(m.file)}, 0);
    rig.settings.values["TryJPEGRawDecode"] = 1;
    // Left unset for 0, so that the default is tested and not a stored zero.
    if (m.tiffMode) rig.settings.values["TIFFSupportMode"] = m.tiffMode;
    rig.settings.values[pref_key::JpegCacheSize2] = 4;
    rig.settings.values[pref_key::RawCacheSize2] = 4;
    rig.planner.runPrefetch(1, 0, 0);
    // The exact list also shows that the file ahead is asked about once and the current one not at
    // all.
    EXPECT_EQ(rig.rawModes, m.asked);
  }
}

TEST(PrefetchPlan, SignalsCarryTheLimitThePassReceived) {
  PrefetchRig rig({"/p/0.dng", "/p/1.dng+/p/1.jpg", "/p/2.dng"}, 0);
  rig.settings.values = {{"PrefetchDepth2", 4}, {"RawCacheSize2", 8}, {"JpegCacheSize2", 8}};
  // Rows and parallel limit are given directly here, without the choice made by runPrefetch. The
  // limit of 3 reaches both caches unchanged though there are two RAW files and one JPEG, and the
  // distances 1 and 2 are counted from row 0.
  rig.planner.doPrefetch2({1, 2}, 0, 3);
  EXPECT_EQ(rig.rawParallel, QList<int>{3});
  EXPECT_EQ(rig.jpegParallel, QList<int>{3});
  EXPECT_EQ(rig.rawText(), (QStringList{"/p/1.dng -1 1", "/p/2.dng -1 2"}));

  // Stopped caches get nothing.
  rig.clearRequests();
  rig.state.cachesRunning = false;
  rig.planner.doPrefetch2({1, 2}, 0, 3);
  EXPECT_TRUE(rig.raw.isEmpty());
  EXPECT_TRUE(rig.jpeg.isEmpty());
}

TEST(PrefetchPlan, IdlePassRunsOnlyWhenAdmittedAndEverythingIsIdle) {
  const struct {
    const char* name;
    // onIdle 1 admits the single view and 2 the grid as well. Frames 20 and 40 start a pass, frame
    // 21 does not.
    int onIdle, frame;
    bool grid;
    int rawDecoding, workers;
    QStringList raw;
    // Last and with a default, so that the rows which do not need it can leave it out.
    int jpegDecoding = 0;
  } cases[] = {
      {"off", 0, 20, false, 0, 0, {}},
      {"single view", 1, 20, false, 0, 0, {"/p/3.dng -1 1"}},
      {"1 leaves the grid out", 1, 20, true, 0, 0, {}},
      {"2 in the grid: the current file first", 2, 40, true, 0, 0, {"/p/2.dng -1 0"}},
      {"between two idle frames", 2, 21, false, 0, 0, {}},
      {"a cache decoding", 2, 20, false, 1, 0, {}},
      {"the other cache decoding", 2, 20, false, 0, 0, {}, 1},
      {"metadata readers busy", 2, 20, false, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefetchRig rig(rawFiles(6), 2);
    // No parallel count is stored, so a pass that runs requests one file: the next row in the
    // single view, the current one in the grid.
    rig.settings.values = {{"ParallelPrefetchOnIdle", c.onIdle}, {"RawCacheSize2", 8}, {"PrefetchDepth2", 2}};
    rig.rawDecoding = c.rawDecoding;
    rig.jpegDecoding = c.jpegDecoding;
    rig.metadataWorkers = c.workers;
    rig.planner.idlePrefetch(c.frame, c.grid);
    EXPECT_EQ(rig.rawText(), c.raw);
  }
}

TEST(PrefetchPlan, VolumeCapsAndNetworkPaths) {
  const struct {
    const char* name;
    QHash<QString, int> settings;
    // Drive 1 is a local disk, 2 removable, 3 a network volume and 4 an optical disc. The reach is
    // cut to the limit of the drive, 6 to 2 for a network value of 2, and stays at 6 when the
    // network limit is off. Without extending, the plain count takes the place of the extended
    // reach.
    int drive, cap;
  } cases[] = {
      {"extended reach on a local disk", {{"ParallelPrefetchGenericExtendTo", 6}}, 1, 6},
      {"plain reach without extending",
       {{"ParallelPrefetchGenericExtendEnable", 0}, {"ParallelPrefetchGeneric", 3}}, 1, 3},
      {"network limit", {{"ParallelPrefetchGenericExtendTo", 6}, {"ParallelPrefetchNetworkValue", 2}}, 3, 2},
      {"network limit off",
       {{"ParallelPrefetchGenericExtendTo", 6}, {"ParallelPrefetchNetworkLimit", 0}}, 3, 6},
      {"removable", {{"ParallelPrefetchGenericExtendTo", 6}, {"ParallelPrefetchRemovableValue", 2}}, 2, 2},
      {"optical disc", {{"ParallelPrefetchGenericExtendTo", 6}}, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kmo::test::FakeSettings settings;
    settings.values = c.settings;
    EXPECT_EQ(volumeParallelCap(settings, c.drive), c.cap);
  }
  // Gives the same 3 that volumeParallelCap takes for a network volume; -1 means that the path
  // does not tell. A path of just 8 characters is too short, and "://" further inside a local path
  // does not count.
  EXPECT_EQ(driveTypeByScheme(QStringLiteral("smb://srv/photos")), 3);
  EXPECT_EQ(driveTypeByScheme(QStringLiteral("smb://ab")), -1);  // 8 characters
  EXPECT_EQ(driveTypeByScheme(QStringLiteral("/media/x://y")), -1);
  EXPECT_EQ(driveTypeByScheme(QStringLiteral("/home/photos")), -1);
}

}  // namespace
