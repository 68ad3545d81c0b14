// A file processed ahead of its display in a spare processor (a raw file,
// or a lone image the non-RAW cache decoded) and handed to the display's
// processor gives exactly what the display's processor makes of the same
// file itself; a change of settings after the preparation and a page-turn to
// another file leave the processing to the display's processor, so the
// prepared result is never shown for the wrong file or under the wrong
// settings.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "processing/kmo_processing_data.h"
#include "processing/prepared_raw.h"
#include "processing/raw_processor.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/processing/shown_processor.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_prepared_raw_test {

namespace {

using kmo::test::Shown;
using kmo::test::shownOf;

class PreparedRawTest : public testing::Test {
 protected:
  PreparedRawTest() {
    registerPrefetchItemList();
    const char* const orders[][4] = {{"red", "green", "blue", "white"},
                                     {"cyan", "magenta", "yellow", "grey"},
                                     {"blue", "white", "red", "green"}};
    for (int i = 0; i < 3; ++i) {
      kmo::test::ColourBarLayout layout;
      layout.bars = {orders[i][0], orders[i][1], orders[i][2], orders[i][3]};
      layout.width = 1500;  // two tiles across
      layout.height = 600;
      layout.mosaic = i != 1;
      files << dir.filePath(QString("IMG_%1.dng").arg(i));
      EXPECT_TRUE(kmo::test::writeColourBarDng(files.last().toStdString(), layout));
    }
  }

  // Hands the decoder of `file`, fresh from a cache of its own, to `use`.
  void withDecoder(const QString& file, const std::function<void(CorvidData_wrapper*)>& use) {
    KMO_CorvidMultiCache cache(2, 4, 160, 0u, nullptr, 2.2f);
    CorvidData_wrapper* handed = nullptr;
    QObject::connect(&cache, &KMO_CorvidMultiCache::processedFile, &cache,
                     [&](QString, CorvidData_wrapper* decoder, int, uint) { handed = decoder; });
    cache.openFile_ex(file, QString(), 1, false, 0, 0, 0u, 0);
    ASSERT_TRUE(kmo::test::waitFor([&] { return handed != nullptr; }));
    use(handed);
    handed->unlockProcessing(QStringLiteral("test: done"));
  }

  // The display's own processing of `file`.
  void process(KMO_RawProcessor& p, const QString& file, const xmp_whitebalance_t& wb = {}) {
    withDecoder(file, [&](CorvidData_wrapper* raw) { EXPECT_EQ(p.processFile(raw, nullptr, 0, wb, false), 0); });
  }

  bool prepare(KMO_PreparedRaw& prepared, const KMO_RawProcessor& shown, const QString& file,
               const xmp_whitebalance_t& wb = {}) {
    bool ok = false;
    withDecoder(file, [&](CorvidData_wrapper* raw) { ok = prepared.prepare(file, raw, shown, wb, 0, false); });
    return ok;
  }

  QTemporaryDir dir;
  QStringList files;
  KMO_Prefs prefs;
};

TEST_F(PreparedRawTest, APreparedFileGivesThePlanesHistogramAndStatisticsOfItsProcessingOnRequest) {
  ASSERT_TRUE(dir.isValid());
  // Each step shows files[0] first, then pages to `next`: once processed on
  // request, once prepared ahead; a Bayer mosaic and linear data.
  for (int next : {1, 2}) {
    SCOPED_TRACE(next);
    KMO_RawProcessor direct(&prefs), shown(&prefs);
    process(direct, files[0]);
    process(shown, files[0]);
    process(direct, files[next]);

    KMO_PreparedRaw prepared(&prefs);
    ASSERT_TRUE(prepare(prepared, shown, files[next]));
    EXPECT_EQ(shown.images[0].name, files[0]) << "preparing leaves the shown file alone";
    ASSERT_TRUE(prepared.takeInto(shown, files[next], {}, 0, false));
    EXPECT_FALSE(prepared.holds());

    const Shown a = shownOf(direct), b = shownOf(shown);
    ASSERT_GT(a.tiles, 1);
    EXPECT_FALSE(a.planes[PLANE_FLOAT].isEmpty());
    b.expectEqual(a);

    // The processor that took the prepared file renders it again as one
    // that processed it: the same exposure change gives the same planes.
    direct.manualExposure = shown.manualExposure = 1.0f;
    EXPECT_EQ(direct.reprocessFile_internal(), shown.reprocessFile_internal());
    shownOf(shown).expectEqual(shownOf(direct));
  }
}

TEST_F(PreparedRawTest, ABackgroundPreparationTellsTheLayoutOfACPURenderingBeforeItEnds) {
  ASSERT_TRUE(dir.isValid());
  // A Bayer mosaic and linear data, rendered on the CPU, then with the GPU
  // rendering their kind.
  for (bool gpu : {false, true}) {
    for (int file : {0, 1}) {
      SCOPED_TRACE(testing::Message() << gpu << " " << file);
      KMO_RawProcessor shown(&prefs);
      if (gpu) shown.procData.flags |= KIND_BAYER3 | KIND_LINEAR3;
      KMO_PreparedRaw prepared(&prefs);
      std::vector<std::pair<int, int>> told;
      withDecoder(files[file], [&](CorvidData_wrapper* raw) {
        prepared.prepareInBackground(files[file], raw, shown, {}, 0, false,
                                     [&](int tiles, int side) { told.push_back({tiles, side}); });
        prepared.settle();
      });
      ASSERT_TRUE(prepared.takeInto(shown, files[file], {}, 0, false));
      if (gpu) {
        EXPECT_TRUE(shown.images[0].flags & SUBIMAGE_GPU_RENDERED);
        EXPECT_TRUE(told.empty());
        continue;
      }
      const sliced_image_t& rgba = shown.images[0].sliced.planes[PLANE_RGBA];
      ASSERT_FALSE(rgba.slices.isEmpty());
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].first, shown.images[0].sliced.descr.tileCount());
      EXPECT_EQ(told[0].first, rgba.slices.size());
      EXPECT_EQ(told[0].second, rgba.slices.first().size);
    }
  }
  // The listener belongs to that preparation only; asking whether a file is
  // held without waiting leaves the worker running.
  KMO_RawProcessor shown(&prefs);
  KMO_PreparedRaw prepared(&prefs);
  int calls = 0;
  withDecoder(files[0], [&](CorvidData_wrapper* raw) {
    prepared.prepareInBackground(files[0], raw, shown, {}, 0, false, [&](int, int) { ++calls; });
    EXPECT_FALSE(prepared.holdsSettled());
    EXPECT_TRUE(prepared.inBackground());
    ASSERT_TRUE(kmo::test::waitFor([&] { return prepared.workerEnded(); }));
    EXPECT_TRUE(prepared.inBackground()) << "an ended worker is still waited for once";
    EXPECT_FALSE(prepared.holdsSettled());
    prepared.settle();
    EXPECT_TRUE(prepared.holdsSettled());
  });
  EXPECT_TRUE(prepare(prepared, shown, files[1]));
  EXPECT_EQ(calls, 1);
}

TEST_F(PreparedRawTest, AChangeOfInputsAfterThePreparationLeavesTheProcessingToTheDisplay) {
  ASSERT_TRUE(dir.isValid());
  struct Change {
    const char* what;
    std::function<void(KMO_RawProcessor&, KMO_Prefs&)> make;
    QString file;  // empty: the prepared one
    xmp_whitebalance_t wb;
  };
  xmp_whitebalance_t custom;
  custom.kind = XMP_WB_MULTIPLIERS;
  custom.multipliers = {2.0f, 1.0f, 1.5f, 1.0f};
  const std::vector<Change> changes = {
      {"exposure", [](KMO_RawProcessor& p, KMO_Prefs&) { p.manualExposure = 0.5f; }, {}, {}},
      {"tone curve", [](KMO_RawProcessor& p, KMO_Prefs&) { p.toneCurve = 2; }, {}, {}},
      {"white-balance mode", [](KMO_RawProcessor& p, KMO_Prefs&) { p.wbIndex += 1; }, {}, {}},
      {"colour matrix", [](KMO_RawProcessor& p, KMO_Prefs&) { p.customMatrix = QVector<float>(12, 0.5f); }, {}, {}},
      {"GPU rendering", [](KMO_RawProcessor& p, KMO_Prefs&) { p.procData.flags ^= PROC_FLAG_HALF_FLOAT; }, {}, {}},
      {"preference", [](KMO_RawProcessor&, KMO_Prefs& s) { s.ints[pref_key::UseCameraCrop] ^= 1; }, {}, {}},
      {"XMP white balance", [](KMO_RawProcessor&, KMO_Prefs&) {}, {}, custom},
      {"another file", [](KMO_RawProcessor&, KMO_Prefs&) {}, "other", {}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    KMO_Prefs local;
    KMO_RawProcessor shown(&local);
    process(shown, files[0]);
    KMO_PreparedRaw prepared(&local);
    ASSERT_TRUE(prepare(prepared, shown, files[1]));
    c.make(shown, local);
    const Shown before = shownOf(shown);
    const QString asked = c.file.isEmpty() ? files[1] : files[2];
    EXPECT_FALSE(prepared.takeInto(shown, asked, c.wb, 0, false));
    EXPECT_FALSE(prepared.holds()) << "a refused preparation is dropped";
    shownOf(shown).expectEqual(before);
  }
}

// The processing on a worker: the display's processor and the preferences
// stay free for the caller meanwhile (a change made to them then is seen at
// the take-over, never by the worker), and whatever call comes next waits
// for the worker and sees its result.
TEST_F(PreparedRawTest, APreparationOnAWorkerGivesWhatTheDisplayMakesAndEveryCallWaitsForIt) {
  ASSERT_TRUE(dir.isValid());
  struct Next {
    const char* what;
    std::function<void(KMO_RawProcessor&, KMO_Prefs&)> meanwhile;
    std::function<bool(KMO_PreparedRaw&, KMO_RawProcessor&)> call;
    bool shown;  // whether the prepared file is then shown
  };
  const std::vector<Next> nexts = {
      {"take-over", {}, [&](KMO_PreparedRaw& p, KMO_RawProcessor& s) { return p.takeInto(s, files[1], {}, 0, false); },
       true},
      {"take-over after the caller's own work", [](KMO_RawProcessor& s, KMO_Prefs&) { s.processingInputs({}, 0, false); },
       [&](KMO_PreparedRaw& p, KMO_RawProcessor& s) { return p.takeInto(s, files[1], {}, 0, false); }, true},
      {"holds, then take-over", {},
       [&](KMO_PreparedRaw& p, KMO_RawProcessor& s) {
         EXPECT_TRUE(p.holds());
         EXPECT_EQ(p.file(), files[1]);
         return p.takeInto(s, files[1], {}, 0, false);
       },
       true},
      {"preference changed meanwhile", [](KMO_RawProcessor&, KMO_Prefs& s) { s.ints[pref_key::UseCameraCrop] ^= 1; },
       [&](KMO_PreparedRaw& p, KMO_RawProcessor& s) { return p.takeInto(s, files[1], {}, 0, false); }, false},
      {"exposure changed meanwhile", [](KMO_RawProcessor& s, KMO_Prefs&) { s.manualExposure = 0.5f; },
       [&](KMO_PreparedRaw& p, KMO_RawProcessor& s) { return p.takeInto(s, files[1], {}, 0, false); }, false},
      {"another file asked", {},
       [&](KMO_PreparedRaw& p, KMO_RawProcessor& s) { return p.takeInto(s, files[2], {}, 0, false); }, false},
      {"dropped", {},
       [](KMO_PreparedRaw& p, KMO_RawProcessor&) {
         p.drop();
         return false;
       },
       false},
  };
  KMO_RawProcessor direct(&prefs);
  process(direct, files[1]);
  for (const Next& n : nexts) {
    SCOPED_TRACE(n.what);
    KMO_Prefs local;
    KMO_RawProcessor shown(&local);
    process(shown, files[0]);
    KMO_PreparedRaw prepared(&local);
    withDecoder(files[1], [&](CorvidData_wrapper* raw) {
      prepared.prepareInBackground(files[1], raw, shown, {}, 0, false);
      EXPECT_TRUE(prepared.inBackground());
      if (n.meanwhile) n.meanwhile(shown, local);
      const Shown before = shownOf(shown);
      EXPECT_EQ(n.call(prepared, shown), n.shown);
      EXPECT_FALSE(prepared.inBackground());
      if (n.shown)
        shownOf(shown).expectEqual(shownOf(direct));
      else
        shownOf(shown).expectEqual(before);
    });
  }
  // A preparation nobody waited for ends before its processor goes.
  KMO_RawProcessor shown(&prefs);
  withDecoder(files[1], [&](CorvidData_wrapper* raw) {
    KMO_PreparedRaw prepared(&prefs);
    prepared.prepareInBackground(files[1], raw, shown, {}, 0, false);
  });
}

// A file that gives nothing to show (raw decoding switched off, and the
// file has no preview) is not held, whether prepared on the caller's thread
// or on a worker: the preparation names no file once it is known to have
// failed, and the display is left to process the file itself.
TEST_F(PreparedRawTest, AFailedPreparationHoldsNoFileAndNamesNone) {
  ASSERT_TRUE(dir.isValid());
  for (bool background : {false, true}) {
    SCOPED_TRACE(background);
    CorvidData_wrapper off{0, nullptr, CORVID_FLAG_DISABLE_RAW, nullptr, 2.2f, nullptr};
    off.corvidProcessFile(files[0], 64);
    KMO_RawProcessor shown(&prefs);
    process(shown, files[1]);
    const Shown before = shownOf(shown);
    KMO_PreparedRaw prepared(&prefs);
    if (background) {
      prepared.prepareInBackground(files[0], &off, shown, {}, 0, false);
      EXPECT_EQ(prepared.target(), files[0]) << "the file on the worker";
      prepared.settle();
    } else {
      EXPECT_FALSE(prepared.prepare(files[0], &off, shown, {}, 0, false));
    }
    EXPECT_FALSE(prepared.holdsSettled());
    EXPECT_FALSE(prepared.holds());
    EXPECT_TRUE(prepared.file().isEmpty());
    EXPECT_TRUE(prepared.target().isEmpty());
    EXPECT_FALSE(prepared.processor().holdsDecodedImage());
    EXPECT_FALSE(prepared.takeInto(shown, files[0], {}, 0, false));
    shownOf(shown).expectEqual(before);
    // The spare processor is used again for a file that does show.
    ASSERT_TRUE(prepare(prepared, shown, files[2]));
    EXPECT_EQ(prepared.file(), files[2]);
    EXPECT_TRUE(prepared.takeInto(shown, files[2], {}, 0, false));
  }
}

// A smaller tile side asked for while the display still holds its image:
// the display's slices keep their side until it is emptied, the spare's
// follow at once, and slices of another side are never handed over.
TEST_F(PreparedRawTest, APreparationOfAnotherSliceSideIsNotTakenOver) {
  ASSERT_TRUE(dir.isValid());
  KMO_RawProcessor shown(&prefs);
  process(shown, files[0]);
  const int side = shown.sliceMemory.sliceSize;
  shown.setMaxTileSide(side / 2);
  EXPECT_EQ(shown.sliceMemory.sliceSize, side);
  const Shown before = shownOf(shown);
  KMO_PreparedRaw prepared(&prefs);
  ASSERT_TRUE(prepare(prepared, shown, files[1]));
  EXPECT_EQ(prepared.processor().sliceMemory.sliceSize, side / 2);
  EXPECT_FALSE(prepared.takeInto(shown, files[1], {}, 0, false));
  EXPECT_FALSE(prepared.holds());
  shownOf(shown).expectEqual(before);
}

TEST_F(PreparedRawTest, PagingQuicklyPastPreparedFilesShowsEachFileItself) {
  ASSERT_TRUE(dir.isValid());
  // The page-turns: prepared ahead for the file paged to (true) or for its
  // neighbour while the key went elsewhere (false), over and again, with
  // the spare processor reused all the while.
  struct Turn {
    int preparedFor, shownFile;
  } turns[] = {{1, 1}, {2, 0}, {2, 2}, {0, 1}, {1, 1}, {0, 0}, {2, 0}, {1, 2}};
  // `direct` processes every file it shows itself.
  KMO_RawProcessor shown(&prefs), direct(&prefs);
  KMO_PreparedRaw prepared(&prefs);
  process(shown, files[0]);
  process(direct, files[0]);
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.preparedFor * 10 + t.shownFile);
    ASSERT_TRUE(prepare(prepared, shown, files[t.preparedFor]));
    if (!prepared.takeInto(shown, files[t.shownFile], {}, 0, false)) {
      EXPECT_NE(t.preparedFor, t.shownFile);
      process(shown, files[t.shownFile]);
    } else {
      EXPECT_EQ(t.preparedFor, t.shownFile);
    }
    process(direct, files[t.shownFile]);
    shownOf(shown).expectEqual(shownOf(direct));
  }
}

// A lone image the non-RAW cache decoded (a JPEG over several tiles, a
// 16-bit PNG, a grey TIFF), prepared ahead while a raw file is shown, gives
// the display's processor the image, records and colour profile that
// processing the cache's slot on request gives, and the raw file shown
// before is given up (its rendering data stays, as such an open leaves
// it); a raw decoder's request for the same file does not take it over.
TEST_F(PreparedRawTest, ALoneImagePreparedFromTheImageCacheGivesWhatItsProcessingGives) {
  ASSERT_TRUE(dir.isValid());
  const QString jpeg = dir.filePath("lone.jpg"), png = dir.filePath("lone.png"), tiff = dir.filePath("lone.tif");
  kmo::test::JpegRecipe jpegRecipe;
  jpegRecipe.width = 1500;
  jpegRecipe.height = 600;
  ASSERT_FALSE(kmo::test::writeBytes(jpeg, kmo::test::makeJpeg(jpegRecipe)).isEmpty());
  kmo::test::PngRecipe pngRecipe;
  pngRecipe.width = 700;
  pngRecipe.height = 300;
  pngRecipe.bitDepth = 16;
  ASSERT_FALSE(kmo::test::writeBytes(png, kmo::test::makePng(pngRecipe)).isEmpty());
  ASSERT_TRUE(kmo::test::writeTiffWithSubIfds(tiff.toStdString(), 640, 480, {}));

  KMO_JpegCache cache(3, 6);
  cache.startProcessing();
  PrefetchItemList ahead;
  int distance = 1;
  for (const QString& file : {jpeg, png, tiff}) ahead.append(PrefetchItem{file, 64, distance++});
  cache.prefetchJpegFiles(ahead, 3);

  for (const QString& file : {jpeg, png, tiff}) {
    SCOPED_TRACE(qPrintable(file));
    JpegItem* item = nullptr;
    ASSERT_TRUE(kmo::test::waitFor([&] { return (item = cache.lendDecoded(file)) != nullptr; }));
    KMO_RawProcessor direct(&prefs), shown(&prefs);
    process(direct, files[0]);
    process(shown, files[0]);
    EXPECT_EQ(direct.processFile(nullptr, item, 0, {}, false), 0);

    KMO_PreparedRaw prepared(&prefs);
    ASSERT_TRUE(prepared.prepareImage(file, item, shown, {}, 0));
    EXPECT_FALSE(prepared.takeInto(shown, file, {}, 0, false)) << "a raw decoder's request";
    ASSERT_TRUE(prepared.prepareImage(file, item, shown, {}, 0));
    EXPECT_EQ(shown.images[0].name, files[0]) << "preparing leaves the shown file alone";
    ASSERT_TRUE(prepared.takeInto(shown, file, {}, 0, false, true));
    KMO_PreparedRaw next(&prefs);
    ASSERT_TRUE(next.prepareImage(file, item, shown, {}, 0));
    cache.unlockCacheEntry(item);

    const Shown a = shownOf(direct, 1), b = shownOf(shown, 1);
    EXPECT_EQ(a.name, file);
    EXPECT_FALSE(a.planes[PLANE_RGBA].isEmpty());
    b.expectEqual(a);
    EXPECT_FALSE(shown.images[0].holdsData());

    // A raw file prepared in the background after a held image replaces
    // it and is handed over as the raw decoder's file it is.
    withDecoder(files[1], [&](CorvidData_wrapper* raw) {
      next.prepareInBackground(files[1], raw, shown, {}, 0, false);
      next.settle();
    });
    ASSERT_TRUE(next.takeInto(shown, files[1], {}, 0, false));
    EXPECT_EQ(shown.images[0].name, files[1]);
  }
}

// Forgetting a prepared file empties the spare processor at once: a dropped
// preparation, one refused for another file and one handed over leave no
// image behind in the spare, which is then prepared again as new.
TEST_F(PreparedRawTest, EveryWayOfForgettingAPreparationLeavesTheSpareEmpty) {
  ASSERT_TRUE(dir.isValid());
  KMO_RawProcessor shown(&prefs);
  process(shown, files[0]);
  KMO_PreparedRaw prepared(&prefs);
  const std::function<void()> forget[] = {
      [&] { prepared.drop(); },
      [&] { EXPECT_FALSE(prepared.takeInto(shown, files[2], {}, 0, false)); },
      [&] { EXPECT_FALSE(prepared.takeInto(shown, files[1], {}, 0, false, true)); },
      [&] { EXPECT_TRUE(prepared.takeInto(shown, files[1], {}, 0, false)); },
  };
  for (std::size_t i = 0; i < std::size(forget); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(prepare(prepared, shown, files[1]));
    ASSERT_TRUE(prepared.processor().holdsDecodedImage());
    forget[i]();
    EXPECT_FALSE(prepared.holds());
    EXPECT_TRUE(prepared.file().isEmpty());
    EXPECT_FALSE(prepared.processor().holdsAnyImage());
    EXPECT_FALSE(prepared.processor().holdsDecodedImage());
  }
  EXPECT_EQ(shown.images[0].name, files[1]);
}

}  // namespace

}  // namespace processing_prepared_raw_test
