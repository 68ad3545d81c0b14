/*
 * Runs the preference blocks for colour, sharpening, decoding, caches, menu actions and XMP one at
 * a time, against a recording port instead of the application. A test builds an old and a new set
 * of preferences, or just the new one where the block takes no other, sets the state the port
 * reports, and calls one block. The block answers through calls logged as text lines in the port,
 * through marks that ask for later work, and in colour management also through its return value.
 * Most tests are tables of rows, with a fresh port and fresh marks for each row so that nothing
 * carries over. Log lines are mostly compared as a whole list, so their order and number count as
 * much as their text.
 */
#include "prefs/base/apply_processing_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/base/corvid_flags.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "tests/prefs/recording_processing_ports.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// The names are plain C strings, which keeps the tables short; prefsWith turns them into
// preference keys. A row lists only the settings it is about.
typedef std::vector<std::pair<const char*, qint32>> Ints;

// Preferences holding only the given integers (a new KMO_Prefs holds the
// defaults).
KMO_Prefs prefsWith(Ints ints) {
  // The defaults have to go first, or a row that leaves a key out would be tested with the default
  // value instead of with a missing key. Several rows rely on how a block reads a missing key,
  // such as the one where a radius of 1.0 becomes absent. Floats and strings start empty too, so
  // tests that need them add them afterwards.
  KMO_Prefs p;
  p.ints.clear();
  p.floats.clear();
  p.strings.clear();
  for (const auto& kv : ints) p.ints.insert(pref_key_t(QLatin1String(kv.first)), kv.second);
  return p;
}

// Marks as a short word, for readable failures: o reopen, l reload,
// d redisplay, p reprocess, j clear JPEG cache.
QString marksOf(const KMO_PrefsApplyMarks& m) {
  // The letters are appended in a fixed order, o l d p j, and expected words must be written the
  // same way: reopen with reprocess is "op", never "po". An unexpected mark shows up as an extra
  // letter, so comparing the word also checks that the other marks stayed off.
  QString s;
  if (m.reopenRaw) s += 'o';
  if (m.reloadFolder) s += 'l';
  if (m.redisplay) s += 'd';
  if (m.reprocessRaw) s += 'p';
  if (m.clearJpegCache) s += 'j';
  return s;
}

// One block call's surroundings: the port it talks to, the log and the marks. Declare a new one
// for each call, because both the log and the marks accumulate.
struct BlockRun {
  RecordingProcessingPorts port;
  // A reference into the port above, so it must stay declared after it. Do not copy a BlockRun:
  // the copy's reference would still point at the log of the first object.
  QStringList& calls = port.calls;
  KMO_PrefsApplyMarks marks;
};

// ---- Colour management ----

TEST(ApplyColourManagement, MarksByDisplayStateAndShownFileKind) {
  // The fields after the preferences are what the port reports before the call; the last three are
  // the expected outcome.
  struct Case {
    const char* name;
    Ints old, now;
    int internal;     // the main processor's working space before
    int file;         // the open file's own space
    bool withoutRaw;  // a JPEG without raw data is shown
    QStringList calls;
    QString marks;
    bool regenerated;
  };
  // With management off, the file decides the mark: own space 1 gives "p", while -1 gives "d" as
  // long as the working space was already 0. A former working space of 2 gives "p" even with -1,
  // since the raw data has to be processed again for space 0. With management on, a changed
  // working space gives "p" for a raw file and "op" for a JPEG. In the displayProfiles lines the
  // second number is the previous working space, 0 or 2, and -1 in the rows where the space stays
  // the same.
  const Case cases[] = {
      {"off, file with its own profile: reprocess", {{"ColorManagement", 0}}, {{"ColorManagement", 0}}, 0, 1, false,
       {"sceneCM 0", "internalProfile 0"}, "p", false},
      {"off, file without a profile: redisplay", {{"ColorManagement", 0}}, {{"ColorManagement", 0}}, 0, -1, false,
       {"sceneCM 0", "internalProfile 0"}, "d", false},
      {"switched off with a working space: reprocess only", {{"ColorManagement", 1}, {"RAWInternalProfile", 2}},
       {{"ColorManagement", 0}, {"RAWInternalProfile", 2}}, 2, -1, false, {"sceneCM 0", "internalProfile 0"}, "p",
       false},
      {"switched off while a JPEG is shown: also reopened", {{"ColorManagement", 1}}, {{"ColorManagement", 0}}, 0, -1,
       true, {"sceneCM 0", "internalProfile 0"}, "od", false},
      {"switched on: maps rebuilt with progress, redisplay", {{"ColorManagement", 0}}, {{"ColorManagement", 1}}, 0, -1,
       false, {"displayProfiles 1 -1 1", "sceneCM 1"}, "d", true},
      {"on, nothing changed: nothing asked", {{"ColorManagement", 1}, {"CMDefaultProfile", 1}},
       {{"ColorManagement", 1}, {"CMDefaultProfile", 1}}, 0, -1, false, {"sceneCM 1"}, "", false},
      {"default display profile chosen: maps rebuilt", {{"ColorManagement", 1}, {"CMDefaultProfile", 0}},
       {{"ColorManagement", 1}, {"CMDefaultProfile", 1}}, 0, -1, false, {"displayProfiles 1 -1 1", "sceneCM 1"}, "d",
       true},
      {"working space 0 -> 2 with a raw file: reprocess", {{"ColorManagement", 1}, {"RAWInternalProfile", 0}},
       {{"ColorManagement", 1}, {"RAWInternalProfile", 2}}, 0, -1, false,
       {"displayProfiles 0 0 0", "sceneCM 1", "internalProfile 2"}, "p", false},
      {"working space 2 -> 1 with a JPEG: reopen", {{"ColorManagement", 1}, {"RAWInternalProfile", 2}},
       {{"ColorManagement", 1}, {"RAWInternalProfile", 1}}, 2, -1, true,
       {"displayProfiles 0 2 0", "sceneCM 1", "internalProfile 1"}, "op", false},
  };
  for (const Case& c : cases) {
    BlockRun r;
    r.port.internal = c.internal;
    r.port.file = c.file;
    r.port.withoutRaw = c.withoutRaw;
    // The result tells whether the display maps were rebuilt. It is checked apart from the marks
    // because a working space change also logs a displayProfiles line, yet returns false.
    const bool regenerated = apply_colour_management(prefsWith(c.old), prefsWith(c.now), r.port, r.marks);
    EXPECT_EQ(r.calls, c.calls) << c.name;
    EXPECT_EQ(marksOf(r.marks), c.marks) << c.name;
    EXPECT_EQ(regenerated, c.regenerated) << c.name;
  }
}

TEST(ApplyColourManagement, AManualProfilePathCountsOnlyWhileTheManualProfileIsUsed) {
  // With 1 the default display profile is in use and the changed path must not matter; with 0 the
  // manual profile is in use and the new path rebuilds the maps.
  for (const int defaultProfile : {1, 0}) {
    BlockRun r;
    KMO_Prefs old = prefsWith({{"ColorManagement", 1}, {"CMDefaultProfile", defaultProfile}});
    // Copied before the paths are set, so the two sides differ in the path and in nothing else.
    KMO_Prefs now = old;
    old.strings[pref_key::CMManualProfilePath] = "/icc/a.icc";
    now.strings[pref_key::CMManualProfilePath] = "/icc/b.icc";
    EXPECT_EQ(apply_colour_management(old, now, r.port, r.marks), defaultProfile == 0) << defaultProfile;
  }
}

// ---- On-screen sharpening ----

TEST(ApplyScreenSharpening, LooksAtTheOtherSettingsOnlyWhileSharpeningIsOn) {
  // The floats hook exists because Ints can only carry integers; it may change either side.
  struct Case {
    const char* name;
    Ints old, now;
    std::function<void(KMO_Prefs&, KMO_Prefs&)> floats;
    bool available;
    bool redisplay;
  };
  const auto none = [](KMO_Prefs&, KMO_Prefs&) {};
  // The amount 50 -> 80 counts only in the row where sharpening is on. A radius of 1.0 on the old
  // side against none on the new side is no change, so a missing radius is read as 1.0; the second
  // radius of 1.5 against none is a change. The last row switches sharpening on, but the scene
  // cannot sharpen, so no redisplay is asked for.
  const Case cases[] = {
      {"switched on", {{"OnScreenUSMEnable", 0}}, {{"OnScreenUSMEnable", 1}}, none, true, true},
      {"amount while off", {{"OnScreenUSMAmount", 50}}, {{"OnScreenUSMAmount", 80}}, none, true, false},
      {"amount while on",
       {{"OnScreenUSMEnable", 1}, {"OnScreenUSMAmount", 50}},
       {{"OnScreenUSMEnable", 1}, {"OnScreenUSMAmount", 80}},
       none,
       true,
       true},
      {"raw-only switch while on",
       {{"OnScreenUSMEnable", 1}},
       {{"OnScreenUSMEnable", 1}, {"SharpenRawOnly", 1}},
       none,
       true,
       true},
      {"radius 1.0 -> absent is no change",
       {{"OnScreenUSMEnable", 1}},
       {{"OnScreenUSMEnable", 1}},
       [](KMO_Prefs& o, KMO_Prefs&) { o.floats[pref_key::OnScreenUSMRadius] = 1.0f; },
       true,
       false},
      {"second radius while on",
       {{"OnScreenUSMEnable", 1}},
       {{"OnScreenUSMEnable", 1}},
       [](KMO_Prefs&, KMO_Prefs& n) { n.floats[pref_key::OnScreenUSM2Radius] = 1.5f; },
       true,
       true},
      {"scene without sharpening",
       {{"OnScreenUSMEnable", 0}},
       {{"OnScreenUSMEnable", 1}},
       none,
       false,
       false},
  };
  for (const Case& c : cases) {
    BlockRun r;
    // Says whether the scene can sharpen at all, which overrides whatever the preferences ask for.
    r.port.usm = c.available;
    KMO_Prefs old = prefsWith(c.old), now = prefsWith(c.now);
    // Must run after prefsWith, which empties the floats.
    c.floats(old, now);
    apply_screen_sharpening(old, now, r.port, r.marks);
    EXPECT_EQ(r.marks.redisplay, c.redisplay) << c.name;
  }
}

// ---- Decoder option bits ----

TEST(ApplyCorvidFlags, NewBitsReachTheCacheAndReloadTheFolder) {
  const KMO_Prefs now = prefsWith({{"DisableRAWDecoding", 1}, {"DNGSDKForAll", 1}});
  // The expected word comes from the same function the application uses, so this test is about
  // passing the word on and not about which bit belongs to which setting.
  const quint32 bits = corvidFlags(now, true);
  BlockRun same;
  // The port already holds the word the preferences give, so the block must neither send it again
  // nor ask for a reload.
  same.port.optionWord = bits;
  apply_corvid_flags(now, same.port, same.marks);
  EXPECT_EQ(same.calls, QStringList{});
  EXPECT_EQ(marksOf(same.marks), "");

  BlockRun changed;
  // Flipping one bit makes the held word differ whatever value corvidFlags returned, so the test
  // keeps working when the option bits change.
  changed.port.optionWord = bits ^ 0x100;
  apply_corvid_flags(now, changed.port, changed.marks);
  // The whole new word is sent, not just the bit that differs. The folder is reloaded as well as
  // the open file.
  EXPECT_EQ(changed.calls, QStringList{QStringLiteral("rawOptions %1").arg(bits)});
  EXPECT_EQ(marksOf(changed.marks), "ol");
}

// ---- GPU refresh ----

TEST(ApplyGpuColourRefresh, RunsTheTextureTestWhenSomethingIsSwitchedOn) {
  // The full sequence in order. Events are processed after each of the three steps, and a missing
  // or moved processEvents fails the comparison.
  const QStringList refresh{"anisoTest", "processEvents", "forceRefreshNow", "processEvents", "updateAllViews",
                            "processEvents"};
  struct Case {
    const char* name;
    Ints old, now;
    bool fbo;
    bool runs;
  };
  // Switching something off never starts the refresh. GPU processing 2 -> 1 does, because the new
  // value is still on, while 1 -> 0 does not. Sharpening needs frame buffers as well, so the same
  // change runs with fbo true and does nothing with fbo false.
  const Case cases[] = {
      {"colour management on", {{"ColorManagement", 0}}, {{"ColorManagement", 1}}, true, true},
      {"colour management off", {{"ColorManagement", 1}}, {{"ColorManagement", 0}}, true, false},
      {"GPU processing 2 -> 1", {{"GPUProcessing2", 2}}, {{"GPUProcessing2", 1}}, true, true},
      {"GPU processing 1 -> 0", {{"GPUProcessing2", 1}}, {{"GPUProcessing2", 0}}, true, false},
      {"sharpening on with frame buffers", {{"OnScreenUSMEnable", 0}}, {{"OnScreenUSMEnable", 1}}, true, true},
      {"sharpening on without frame buffers", {{"OnScreenUSMEnable", 0}}, {{"OnScreenUSMEnable", 1}}, false, false},
  };
  for (const Case& c : cases) {
    BlockRun r;
    r.port.fbo = c.fbo;
    apply_gpu_colour_refresh(prefsWith(c.old), prefsWith(c.now), r.port, r.marks);
    EXPECT_EQ(r.calls, c.runs ? refresh : QStringList{}) << c.name;
    // The raw file is reprocessed exactly when the refresh runs, so one flag covers both
    // expectations.
    EXPECT_EQ(r.marks.reprocessRaw, c.runs) << c.name;
  }
}

// ---- Colour data ----

bool sameRecord(const LAB2RGB_data_t& a, const LAB2RGB_data_t& b) {
  // Compares the white point and matrix byte for byte and the gamma values with ==. There is no
  // tolerance, which works because both records come from the same conversion function with the
  // same arguments. Only these four members take part.
  return memcmp(a.white, b.white, sizeof a.white) == 0 && memcmp(a.matrix, b.matrix, sizeof a.matrix) == 0 &&
         a.gamma == b.gamma && a.useGammaTable == b.useGammaTable;
}

// Three separate runs in one test. A failed ASSERT leaves the whole test function, so the scopes
// after it are not run either.
TEST(ApplyColourData, ThumbnailAndImageConversionData) {
  {
    SCOPED_TRACE("thumbnail space 0 -> Adobe RGB with colour management on");
    BlockRun r;
    apply_colour_data(prefsWith({{"ColorManagement", 1}}), prefsWith({{"ColorManagement", 1}, {"CMProfileForThumbnails", 2}}),
                      r.port, r.marks);
    // An ASSERT and not an EXPECT, because the next line reads the first entry and would go out of
    // range on an empty log.
    ASSERT_EQ(r.calls.size(), 1);
    EXPECT_TRUE(r.calls[0].startsWith("thumbConversion"));
    // The setting counts from one and the conversion spaces from zero: a thumbnail setting of 2
    // becomes space 1 here. Setting 0, or none, stands for unmanaged thumbnails.
    EXPECT_TRUE(sameRecord(r.port.thumbData, LAB2RGB_data_t::getLabAndFloatConversionData(1, true, true)));
    EXPECT_EQ(marksOf(r.marks), "");
  }
  {
    SCOPED_TRACE("colour management switched off");
    BlockRun r;
    // The thumbnail setting 3 and the working space 2 are the same on both sides, so the new data
    // is due to the colour management switch alone. The CMYK switch rides along to show that it is
    // handed over with the image data.
    apply_colour_data(prefsWith({{"ColorManagement", 1}, {"CMProfileForThumbnails", 3}, {"RAWInternalProfile", 2}}),
                      prefsWith({{"ColorManagement", 0}, {"CMProfileForThumbnails", 3}, {"RAWInternalProfile", 2},
                                 {"TIFFCMYKasGray", 1}}),
                      r.port, r.marks);
    ASSERT_EQ(r.calls.size(), 2);
    EXPECT_TRUE(r.calls[1].endsWith("cmyk=1"));
    // Thumbnails fall back to sRGB; images keep their space, unmanaged.
    EXPECT_TRUE(sameRecord(r.port.thumbData, LAB2RGB_data_t::getLabAndFloatConversionData(0, false, true)));
    // The working space stays 2 and only the managed flag drops to false, unlike the thumbnails,
    // whose space goes back to 0.
    EXPECT_TRUE(sameRecord(r.port.imageData, LAB2RGB_data_t::getLabAndFloatConversionData(2, false, false)));
    EXPECT_EQ(marksOf(r.marks), "oj");
  }
  {
    SCOPED_TRACE("only the CMYK switch");
    BlockRun r;
    apply_colour_data(prefsWith({{"ColorManagement", 1}}), prefsWith({{"ColorManagement", 1}, {"TIFFCMYKasGray", 1}}),
                      r.port, r.marks);
    // The CMYK switch alone sends no data and sets no mark. It reaches the port only together with
    // image data that is sent for another reason, as in the scope above.
    EXPECT_EQ(r.calls, QStringList{});
    EXPECT_EQ(marksOf(r.marks), "");
  }
}

// ---- Thumbnail colour profile ----

TEST(ApplyThumbnailProfile, PublishesTheThumbnailSpaceOrNone) {
  // Wrapped around a profile change: the position is remembered before it, then restored, and the
  // visible thumbnails are refreshed last.
  const QStringList around{"rememberPosition", "restorePosition", "visibleThumbnails"};
  struct Case {
    const char* name;
    Ints old, now;
    bool regenerated;
    int displayBytes;
    // The space the port says is in use for thumbnails before the call, -1 for none.
    int published;
    QString profileCall;  // empty: the profile is left alone
  };
  // A profile line holds the space, the profile bytes and the display profile's size, so two
  // spaces in a row mean empty profile bytes. The space is the setting less one: 1 gives "0  64"
  // and 3 gives "2 icc2 64". A display profile of only 10 bytes counts as none and publishes -1
  // with size 0. When nothing is published and management goes off, or when the settings stay the
  // same, no profile line is logged.
  const Case cases[] = {
      {"sRGB: no profile bytes", {{"ColorManagement", 1}}, {{"ColorManagement", 1}, {"CMProfileForThumbnails", 1}},
       false, 64, -1, "thumbProfile 0  64"},
      {"ProPhoto: its profile", {{"ColorManagement", 1}}, {{"ColorManagement", 1}, {"CMProfileForThumbnails", 3}},
       false, 64, -1, "thumbProfile 2 icc2 64"},
      {"display profile of 10 bytes: none", {{"ColorManagement", 1}},
       {{"ColorManagement", 1}, {"CMProfileForThumbnails", 2}}, false, 10, -1, "thumbProfile -1  0"},
      {"maps rebuilt, thumbnails unmanaged: none", {{"ColorManagement", 1}}, {{"ColorManagement", 1}}, true, 64, 0,
       "thumbProfile -1  0"},
      {"switched off while published: none", {{"ColorManagement", 1}, {"CMProfileForThumbnails", 1}},
       {{"ColorManagement", 0}, {"CMProfileForThumbnails", 1}}, false, 64, 0, "thumbProfile -1  0"},
      {"off and nothing published", {{"ColorManagement", 1}}, {{"ColorManagement", 0}}, false, 64, -1, ""},
      {"on, unchanged", {{"ColorManagement", 1}, {"CMProfileForThumbnails", 2}},
       {{"ColorManagement", 1}, {"CMProfileForThumbnails", 2}}, false, 64, 1, ""},
  };
  for (const Case& c : cases) {
    BlockRun r;
    // Only the length matters to the rows; the bytes are filler.
    r.port.display = QByteArray(c.displayBytes, 'd');
    r.port.publishedSpace = c.published;
    apply_thumbnail_profile(prefsWith(c.old), prefsWith(c.now), c.regenerated, r.port);
    QStringList expected;
    if (!c.profileCall.isEmpty()) expected << around[0] << c.profileCall << around[1] << around[2];
    // The program labels are refreshed in every row, even when the profile is left alone, and
    // always last.
    expected << "programLabels";
    EXPECT_EQ(r.calls, expected) << c.name;
  }
}

// ---- Cache sizes ----

TEST(ApplyCacheSizes, MetadataCacheLimits) {
  BlockRun r;
  apply_metadata_cache_sizes(prefsWith({{"ThumbnailCacheSize2", 100}, {"MetadataCacheSize", 1000000}}),
                             prefsWith({{"ThumbnailCacheSize2", 200}, {"MetadataCacheSize", 999999}}), r.port);
  // The thumbnail budget is the setting times 1024: 200 gives 204800. The metadata size adds no
  // line, because 1000000 and 999999 count as the same size.
  EXPECT_EQ(r.calls, QStringList{"thumbBudget 204800"});
}

TEST(ApplyCacheSizes, SlotCountsAndParallelDecodes) {
  // Memory is given to the port in MiB, so one GiB is 1024 of them and 16 * GiB is 16384.
  constexpr qint64 GiB = 1024;
  struct Case {
    const char* name;
    qint64 memoryMiB;
    Ints old, now;
    QStringList calls;
  };
  // The expected thread count is the requested number, held to half the cache budget and at least
  // 1. Raw size 2 has a budget of 4, so a request of 3 becomes 2; JPEG size 0 has a budget of 1
  // and still gets one thread. A size of 500 is capped for this purpose only: 45 and 55 at 17 GiB
  // give 22 and 27, 40 and 50 at 16 GiB give 20 and 25. With the extension on, a target of 8 gives
  // 5 threads for raw size 10 and the full 8 for JPEG size 20.
  const Case cases[] = {
      {"raw 10 -> 12 on 32 GiB", 32 * GiB, {{"RawCacheSize2", 10}, {"ParallelPrefetchGeneric", 3}},
       {{"RawCacheSize2", 12}, {"ParallelPrefetchGeneric", 3}}, {"rawCacheSize 12", "rawThreading 3"}},
      {"raw 2: budget 4", 16 * GiB, {{"RawCacheSize2", 10}, {"ParallelPrefetchGeneric", 3}},
       {{"RawCacheSize2", 2}, {"ParallelPrefetchGeneric", 3}}, {"rawCacheSize 2", "rawThreading 2"}},
      {"JPEG 0: budget 1", 16 * GiB, {{"JpegCacheSize2", 10}, {"ParallelPrefetchGeneric", 3}},
       {{"JpegCacheSize2", 0}, {"ParallelPrefetchGeneric", 3}}, {"jpegCacheSize 0", "jpegThreading 1"}},
      {"caps 45 and 55 at 17 GiB", 17 * GiB, {{"RawCacheSize2", 1}, {"JpegCacheSize2", 1}},
       {{"ParallelPrefetchGeneric", 99}, {"RawCacheSize2", 500}, {"JpegCacheSize2", 500}},
       {"rawCacheSize 500", "rawThreading 22", "jpegCacheSize 500", "jpegThreading 27"}},
      {"caps 40 and 50 with large caches", 16 * GiB, {{"RawCacheSize2", 1}, {"JpegCacheSize2", 1}},
       {{"ParallelPrefetchGeneric", 99}, {"RawCacheSize2", 500}, {"JpegCacheSize2", 500}},
       {"rawCacheSize 500", "rawThreading 20", "jpegCacheSize 500", "jpegThreading 25"}},
      {"extension switched on", 16 * GiB,
       {{"ParallelPrefetchGeneric", 2}, {"ParallelPrefetchGenericExtendTo", 8}, {"RawCacheSize2", 10},
        {"JpegCacheSize2", 20}},
       {{"ParallelPrefetchGeneric", 2}, {"ParallelPrefetchGenericExtendTo", 8}, {"RawCacheSize2", 10},
        {"JpegCacheSize2", 20}, {"ParallelPrefetchGenericExtendEnable", 1}},
       {"rawThreading 5", "jpegThreading 8"}},
      {"extension target while off", 16 * GiB,
       {{"ParallelPrefetchGeneric", 2}, {"RawCacheSize2", 10}, {"JpegCacheSize2", 20}},
       {{"ParallelPrefetchGeneric", 2}, {"RawCacheSize2", 10}, {"JpegCacheSize2", 20},
        {"ParallelPrefetchGenericExtendTo", 8}},
       {"rawThreading 2", "jpegThreading 2"}},
      {"1000000 -> 999999 is no change", 16 * GiB, {{"RawCacheSize2", 1000000}}, {{"RawCacheSize2", 999999}}, {}},
  };
  for (const Case& c : cases) {
    BlockRun r;
    r.port.memoryMiB = c.memoryMiB;
    apply_cache_parallelism(prefsWith(c.old), prefsWith(c.now), r.port);
    // An unchanged cache logs no size line, but a changed thread setting logs both threading
    // lines, even for an extension target that is not switched on.
    EXPECT_EQ(r.calls, c.calls) << c.name;
  }
}

// ---- Non-RAW opening ----

TEST(ApplyJpegOpenModes, TheSwitchIsAlwaysGivenAndChangesReopen) {
  struct Case {
    const char* name;
    Ints old, now;
    QString call;
    bool reopen;
  };
  // An internal open mode of 2 gives previewFirst 1, and a missing one gives 0. The first row
  // shows that the switch is sent without any change, and that only a change reopens the file.
  const Case cases[] = {
      {"nothing changed", {{"InternalJpegOpenMode", 2}}, {{"InternalJpegOpenMode", 2}}, "previewFirst 1", false},
      {"orientation analysis only", {{"AnalyzeExternalJpegOrientation", 0}}, {{"AnalyzeExternalJpegOrientation", 1}},
       "previewFirst 0", true},
      {"external mode", {{"ExternalJpegOpenMode", 1}}, {{"ExternalJpegOpenMode", 3}}, "previewFirst 0", true},
  };
  for (const Case& c : cases) {
    BlockRun r;
    apply_jpeg_open_modes(prefsWith(c.old), prefsWith(c.now), r.port, r.marks);
    EXPECT_EQ(r.calls, QStringList{c.call}) << c.name;
    EXPECT_EQ(r.marks.reopenRaw, c.reopen) << c.name;
  }
}

// ---- Browse-mode and file-operation actions ----

TEST(ApplyBrowseModeActions, StatesAndTextsFollowTheTrashAndSubfolderSettings) {
  // This block takes just the new preferences, so it must set every state anew instead of reacting
  // to a difference. The hook can change both the preferences and what the port reports.
  struct Case {
    const char* name;
    std::function<void(KMO_Prefs&, RecordingProcessingPorts&)> setUp;
    QStringList present;
    QStringList absent;
  };
  // Shared by several rows, so that a trash name is set and a disabled action there can only come
  // from the browse mode or the folder.
  const auto local = [](KMO_Prefs& p, RecordingProcessingPorts&) {
    p.strings[pref_key::LocalTrashFolderName] = "_Rej";
  };
  // Deleting and clearing are separate: a global trash keeps DeleteFiles enabled but disables and
  // hides ClearRejected, whose text then falls back to _Rejected. Mode 1 disables both although a
  // local trash name is set, while mode 4 is treated like a plain folder. Without any trash name
  // the ClearRejected text is not set at all.
  const Case cases[] = {
      {"local trash, plain folder",
       local,
       {"enable HotfolderMode 1", "enable SlideShowMode 1", "enable DeleteFiles 1", "enable ClearRejected 1",
        "text ClearRejected Clear _Rej subfolder", "show ClearRejected 1", "panelsTranslucent 1"},
       {}},
      {"global trash",
       [](KMO_Prefs& p, RecordingProcessingPorts&) {
         p.ints[pref_key::UseGlobalTrashFolder] = 1;
         p.strings[pref_key::GlobalTrashFolderName] = "/trash";
       },
       {"enable DeleteFiles 1", "enable ClearRejected 0", "text ClearRejected Clear _Rejected subfolder",
        "show ClearRejected 0"},
       {}},
      {"subfolders",
       [&](KMO_Prefs& p, RecordingProcessingPorts& port) { local(p, port), port.mode = 1; },
       {"enable HotfolderMode 0", "enable SlideShowMode 1", "enable DeleteFiles 0", "enable ClearRejected 0"},
       {}},
      {"hot folder counts as plain",
       [&](KMO_Prefs& p, RecordingProcessingPorts& port) { local(p, port), port.mode = 4; },
       {"enable HotfolderMode 1", "enable DeleteFiles 1"},
       {}},
      {"no folder open",
       [&](KMO_Prefs& p, RecordingProcessingPorts& port) {
         // The name is set first, so ClearRejected is disabled here for want of a folder and not
         // for want of a trash name.
         local(p, port);
         port.currentFolder.clear();
       },
       {"enable HotfolderMode 0", "enable SlideShowMode 0", "enable ClearRejected 0"},
       {}},
      {"no trash name",
       [](KMO_Prefs&, RecordingProcessingPorts&) {},
       {"enable DeleteFiles 0", "enable ClearRejected 0", "show ClearRejected 0"},
       {"text ClearRejected"}},
      {"selected subfolder off, keys as batch",
       [](KMO_Prefs&, RecordingProcessingPorts& port) { port.features = 0x4; },
       {"show MoveToSelected 0"},
       {"show BatchMoveToSelected"}},
      {"selected subfolder on",
       [](KMO_Prefs& p, RecordingProcessingPorts&) {
         p.ints[pref_key::UseSelectedSubfolder] = 1;
         p.strings[pref_key::SelectedSubfolderName] = "_Sel";
       },
       {"show MoveToSelected 1", "show BatchMoveToSelected 1"},
       {}},
      {"undelete and opaque panels",
       [](KMO_Prefs& p, RecordingProcessingPorts& port) {
         p.ints[pref_key::NoTransparencyOutsideWindows] = 1;
         port.undelete = true;
       },
       {"enable UnDeleteFiles 1", "show UnDeleteFiles 1", "panelsTranslucent 0"},
       {}},
  };
  for (const Case& c : cases) {
    BlockRun r;
    KMO_Prefs prefs = prefsWith({});
    c.setUp(prefs, r.port);
    apply_browse_mode_actions(prefs, r.port);
    // Present entries must match a whole logged line. Their order is not checked, and neither are
    // other lines in the log.
    for (const QString& line : c.present)
      EXPECT_TRUE(r.calls.contains(line)) << c.name << ": " << line.toStdString() << " in "
                                          << r.calls.join(" | ").toStdString();
    // Absent entries are beginnings of lines, so "show BatchMoveToSelected" rules out both the 0
    // and the 1 form.
    for (const QString& start : c.absent)
      for (const QString& line : r.calls) EXPECT_FALSE(line.startsWith(start)) << c.name << ": " << line.toStdString();
  }
}

// ---- Baseline exposure and raw decoding ----

TEST(ApplyBleAndDecoding, ReopenMarks) {
  struct Case {
    const char* name;
    Ints old, now;
    std::function<void(KMO_Prefs&, KMO_Prefs&)> floats;
    bool xtrans;
    bool reopen;
  };
  const auto none = [](KMO_Prefs&, KMO_Prefs&) {};
  // The same change from 0.5 to 0.7 is used with the correction on and off, so the outcome depends
  // on the switches alone.
  const auto value = [](KMO_Prefs& o, KMO_Prefs& n) {
    o.floats[pref_key::AdobeBLEOverrideValue13] = 0.5f;
    n.floats[pref_key::AdobeBLEOverrideValue13] = 0.7f;
  };
  // The override value and its switch matter only while UseAdobeBLE is on. Switching the
  // correction itself always reopens. The X-Trans speed setting reopens only when the port reports
  // an X-Trans file.
  const Case cases[] = {
      {"override value with both on", {{"UseAdobeBLE", 1}, {"AdobeBLEOverride", 1}},
       {{"UseAdobeBLE", 1}, {"AdobeBLEOverride", 1}}, value, false, true},
      {"override value with the correction off", {{"AdobeBLEOverride", 1}}, {{"AdobeBLEOverride", 1}}, value, false,
       false},
      {"override switch with the correction off", {}, {{"AdobeBLEOverride", 1}}, none, false, false},
      {"override value absent on both sides", {{"UseAdobeBLE", 1}, {"AdobeBLEOverride", 1}},
       {{"UseAdobeBLE", 1}, {"AdobeBLEOverride", 1}}, none, false, false},
      {"correction switched", {}, {{"UseAdobeBLE", 1}}, none, false, true},
      {"camera data limit", {}, {{"UseCameraDataLimit", 1}}, none, false, true},
      {"XMP developing source", {}, {{"XMPProcessingDataSource", 2}}, none, false, true},
      {"embedded JPEG beside a paired one", {}, {{"DisableIntJpegIfExtJpeg", 1}}, none, false, true},
      {"X-Trans speed with an X-Trans file", {}, {{"HighSpeedXTrans", 1}}, none, true, true},
      {"X-Trans speed with a Bayer file", {}, {{"HighSpeedXTrans", 1}}, none, false, false},
  };
  for (const Case& c : cases) {
    BlockRun r;
    r.port.xtrans = c.xtrans;
    KMO_Prefs old = prefsWith(c.old), now = prefsWith(c.now);
    c.floats(old, now);
    apply_ble_and_decoding(old, now, r.port, r.marks);
    // Compares the whole word, so a block that also asked for a reload or a redisplay would fail.
    EXPECT_EQ(marksOf(r.marks), c.reopen ? "o" : "") << c.name;
  }
  // The camera crop block needs no port, only marks. These are new, so the reopen mark cannot come
  // from a row above.
  KMO_PrefsApplyMarks crop;
  apply_camera_crop(prefsWith({}), prefsWith({{"UseCameraCrop", 2}}), crop);
  EXPECT_TRUE(crop.reopenRaw);
}

// ---- XMP ----

TEST(ApplyXMPSettings, SidecarsPanelGpsAndLabels) {
  // Every accept refreshes the panel, the texts and both publications.
  const QStringList always{"xmpPanelButtons 0 0 Red,Yellow,Green,Blue,Purple", "xmpTexts"};
  // The calls leave out the lines that every accept logs; the loop below puts them back in their
  // place.
  struct Case {
    const char* name;
    Ints old, now;
    std::function<void(KMO_Prefs&, KMO_Prefs&, RecordingProcessingPorts&)> setUp;
    QStringList calls;  // after the panel and texts
    QString marks;
  };
  const auto none = [](KMO_Prefs&, KMO_Prefs&, RecordingProcessingPorts&) {};
  const auto jpeg = [](KMO_Prefs&, KMO_Prefs&, RecordingProcessingPorts& p) { p.raw = false; };
  // A sidecar is forced only where it applies: the settings file needs a raw file, the full XMP
  // needs single view. With XMP off, the GPS source is passed as 0 although the setting is 2, and
  // neither the forced XMP nor the label rewrite follows. A label is written only after it was
  // read: the failed read still marks "ol" but logs no writeLabel, and a JPEG is not read at all.
  const Case cases[] = {
      {"forced settings sidecar with a raw file",
       {{"UseXMP", 1}, {"WriteRPPS", 1}},
       {{"UseXMP", 1}, {"WriteRPPS", 1}, {"ForceRPPSCreate", 1}},
       none,
       {"writeRPPS 0x28", "exifGps 0 0", "xmpConfig"},
       ""},
      {"forced settings sidecar with a JPEG",
       {{"UseXMP", 1}, {"WriteRPPS", 1}},
       {{"UseXMP", 1}, {"WriteRPPS", 1}, {"ForceRPPSCreate", 1}},
       jpeg,
       {"exifGps 0 0", "xmpConfig"},
       ""},
      {"forced XMP in single view",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}, {"ForceXMPCreate", 1}},
       none,
       {"exifGps 0 0", "xmpConfig", "writeFullXMP 0xfffffff9"},
       ""},
      {"forced XMP in the grid does nothing",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}, {"ForceXMPCreate", 1}},
       [](KMO_Prefs&, KMO_Prefs&, RecordingProcessingPorts& p) { p.grid = true; },
       {"exifGps 0 0", "xmpConfig"},
       ""},
      {"XMP for PNG files",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}, {"XMPPNGEnable", 1}},
       none,
       {"statusBarVisibility", "exifGps 0 0", "xmpConfig"},
       "ol"},
      {"XMP switched off skips the later blocks",
       {{"UseXMP", 1}, {"UseGPSStatus", 1}, {"GPSDataSource", 1}},
       {{"UseXMP", 0},
        {"UseGPSStatus", 1},
        {"GPSDataSource", 2},
        {"ForceXMPCreate", 1},
        {"UseAdobeXMPExposureWB", 1}},
       none,
       {"statusBarVisibility", "exifGps 1 0", "xmpConfig"},
       "ol"},
      {"XMP switched on shows the panel",
       {{"UseXMP", 0}},
       {{"UseXMP", 1}},
       none,
       {"statusBarVisibility", "exifGps 0 0", "xmpConfig", "showXMPPanel"},
       "ol"},
      {"no-label text while it is not used",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}},
       [](KMO_Prefs&, KMO_Prefs& n, RecordingProcessingPorts&) {
         // The label text changes but is not in use, so the row expects neither marks nor a label
         // rewrite.
         n.strings[pref_key::XmpCustomLabel0] = "none";
       },
       {"exifGps 0 0", "xmpConfig"},
       ""},
      {"a custom label from empty to a name rewrites the label",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}},
       [](KMO_Prefs&, KMO_Prefs& n, RecordingProcessingPorts&) {
         // The old side has no such entry, which counts as an empty label.
         n.strings[pref_key::XmpCustomLabel3] = "Keep";
       },
       {"exifGps 0 0", "xmpConfig", "readLabel", "writeLabel 2"},
       "ol"},
      {"a failed label read writes nothing",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}, {"XmpLabelStyle", 1}},
       [](KMO_Prefs&, KMO_Prefs&, RecordingProcessingPorts& p) { p.labelRead = false; },
       {"exifGps 0 0", "xmpConfig", "readLabel"},
       "ol"},
      {"label style with a JPEG: no rewrite",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}, {"XmpLabelStyle", 1}},
       jpeg,
       {"exifGps 0 0", "xmpConfig"},
       "ol"},
      {"GPS source with XMP on",
       {{"UseXMP", 1}, {"GPSDataSource", 1}},
       {{"UseXMP", 1}, {"GPSDataSource", 2}},
       none,
       {"exifGps 0 2", "xmpConfig", "readLabel", "writeLabel 2"},
       "ol"},
      {"Adobe contrast",
       {{"UseXMP", 1}},
       {{"UseXMP", 1}, {"AdobeXMPContrast", 1}},
       none,
       {"exifGps 0 0", "xmpConfig"},
       "o"},
  };
  for (const Case& c : cases) {
    BlockRun r;
    KMO_Prefs old = prefsWith(c.old), now = prefsWith(c.now);
    c.setUp(old, now, r.port);
    apply_xmp_settings(old, now, r.port, r.marks);
    // Copied because the row is const and the common lines are inserted into it.
    QStringList expected = c.calls;
    // The settings sidecar is written before the panel is refreshed.
    const int first = expected.value(0).startsWith("writeRPPS") ? 1 : 0;
    // Goes backwards because each insert at the same place pushes the earlier one down, which
    // leaves the common lines in their own order. For "writeRPPS 0x28", "exifGps 0 0", "xmpConfig"
    // the place is 1, and the result is writeRPPS, panel buttons, texts, exifGps, xmpConfig.
    for (int i = always.size() - 1; i >= 0; --i) expected.insert(first, always[i]);
    EXPECT_EQ(r.calls, expected) << c.name;
    EXPECT_EQ(marksOf(r.marks), c.marks) << c.name;
  }
}

}  // namespace
