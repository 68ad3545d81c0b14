// The settings a processor hands to another one for processing ahead of the
// display: every setting that decides what a file turns into travels with
// the inputs, is taken over by the other processor, and a change of any one
// of them makes the inputs differ (so that a file prepared before the change
// is not shown after it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"

namespace {

// Checks that a processor's state is carried whole between processors, using tables of entries
// that each pair a name with a function that changes one field and a function that compares that
// field in two processors. The tests walk these tables, so a field added to a table is covered by
// each test that reads it. Settings are tested through processingInputs, takeSettings and the
// inputs' comparison, and together with the file and image records through the two exchange calls.
// The last tests change the remaining inputs one at a time and pin the start values, from which
// the table values have to differ.
struct Setting {
  const char* name;
  std::function<void(KMO_RawProcessor&)> change;
  std::function<bool(const KMO_RawProcessor&, const KMO_RawProcessor&)> same;
};

// The field is pasted as text, so it may be a path such as labConversion.matrix[2][1], and #field
// turns that same text into the trace name. The preprocessor splits arguments at commas that are
// not inside round brackets, and braces or angle brackets do not protect them. This is why the
// QMap value below has an extra pair of round brackets.
#define KMO_SETTING(field, value)                                                    \
  Setting {                                                                          \
    #field, [](KMO_RawProcessor& p) { p.field = value; },                            \
        [](const KMO_RawProcessor& a, const KMO_RawProcessor& b) { return a.field == b.field; } \
  }

// Each value must differ from what a fresh processor holds: aeMaxIso goes from 6400 to 1600, and
// exposureCorrection, which starts true, is set to false. With a value equal to the start, the
// exchange test could not tell a moved field from one left behind, and the test for differing
// inputs would fail.
std::vector<Setting> settings() {
  // The last entry is written out by hand because maxTileSide is changed through its setter, while
  // the macro can only assign to a field.
  return {
      KMO_SETTING(altMatrixMask, 0x7),
      KMO_SETTING(toneCurve, 3),
      KMO_SETTING(aeMaxIso, 1600),
      KMO_SETTING(outputColorSpace, 2),
      KMO_SETTING(wbIndex, 5),
      KMO_SETTING(defaultWbIndex, 4),
      KMO_SETTING(exposureCorrection, false),
      KMO_SETTING(useBaselineExposure, false),
      KMO_SETTING(dngFromRgb, true),
      KMO_SETTING(linearExposureReset, true),
      KMO_SETTING(toneShift, 0.25f),
      KMO_SETTING(exposureShift, -0.5f),
      KMO_SETTING(manualExposure, 1.5f),
      KMO_SETTING(maxJpegPixels, 1000001),
      KMO_SETTING(maxPngPixels, 1000002),
      KMO_SETTING(maxTiffPixels, 1000003),
      KMO_SETTING(maxHeicPixels, 1000004),
      KMO_SETTING(customMatrix, QVector<float>(12, 0.5f)),
      KMO_SETTING(customToneCurve, QVector<float>({0.0f, 0.5f, 1.0f})),
      KMO_SETTING(pqProfile, QByteArray("profile")),
      KMO_SETTING(colorspaceOverride, (QMap<QString, qint32>{{QStringLiteral("maker:model"), 1}})),
      KMO_SETTING(labConversion.gamma, 2.4f),
      KMO_SETTING(labConversion.useGammaTable, true),
      KMO_SETTING(labConversion.white[1], 0.9f),
      KMO_SETTING(labConversion.matrix[2][1], 0.3f),
      KMO_SETTING(procData.flags, 0x40u),
      {"maxTileSide", [](KMO_RawProcessor& p) { p.setMaxTileSide(4096); },
       [](const KMO_RawProcessor& a, const KMO_RawProcessor& b) { return a.maxTileSide == b.maxTileSide; }},
  };
}

#undef KMO_SETTING

// A record of the open file that is no setting: exchanged with the file.
#define KMO_RECORD(field, value, equal)                                                               \
  Setting {                                                                                           \
    #field, [](KMO_RawProcessor& p) { p.field = value; },                                             \
        [](const KMO_RawProcessor& a, const KMO_RawProcessor& b) { return equal(a.field, b.field); } \
  }

// Exact equality is right even for floats, since values are handed over and not computed again.
// For a pointer field such as onDemandData it compares addresses, not the bytes behind them.
template <typename T>
bool equalValues(const T& a, const T& b) {
  return a == b;
}
// The sizes are compared first so that b[i] stays in range in the loop.
bool equalWbItems(const QVector<wb_item_t>& a, const QVector<wb_item_t>& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].multipliers != b[i].multipliers) return false;
  return true;
}
// Compares the outer keys and, for the first entry only, the inner keys; the preset values
// themselves are not looked at. The isEmpty test keeps first() from being called on an empty map,
// and as the outer keys are already equal at that point, it covers b too.
bool equalPresets(const wb_presets_t& a, const wb_presets_t& b) {
  return a.keys() == b.keys() && (a.isEmpty() || a.first().keys() == b.first().keys());
}
// Looks at the count and each xmp only. A fresh processor holds three entries and the image record
// sets one, so the size alone tells the two apart.
bool equalMeta(const QVector<JPEG_Meta_data>& a, const QVector<JPEG_Meta_data>& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i].xmp != b[i].xmp) return false;
  return true;
}

// What exchangeOpenFile takes with the file besides the settings (the
// calibration, tables and preview the open made).
std::vector<Setting> fileRecords() {
  // As with the settings, a value has to differ from the start value to prove anything:
  // baselineExposure starts at -999 and becomes 0.5.
  return {
      KMO_RECORD(wbCalibAuto, QVector<float>({1.5f, 1.0f}), equalValues),
      KMO_RECORD(wbCalibTable, QVector<float>({0.5f}), equalValues),
      KMO_RECORD(wbCalibCCT, QVector<float>({2.0f, 1.0f, 1.25f}), equalValues),
      KMO_RECORD(oeLimits, QVector<qint32>({4000, 4001}), equalValues),
      KMO_RECORD(rgbCam[1][2], 0.75f, equalValues),
      KMO_RECORD(codeOfValue, QVector<qint32>(5, 3), equalValues),
      KMO_RECORD(greyOfValue, QVector<quint32>(4, 0x03030303u), equalValues),
      KMO_RECORD(valueOfCode, QVector<qint32>(257, 9), equalValues),
      KMO_RECORD(wbTable, (QVector<wb_item_t>{{7, {2.0f, 1.0f, 1.5f}}}), equalWbItems),
      KMO_RECORD(wbPresets, (wb_presets_t{{3u, {{QStringLiteral("M"), {}}}}}), equalPresets),
      KMO_RECORD(wbTableMake, QStringLiteral("Maker"), equalValues),
      KMO_RECORD(wbTableModel, QStringLiteral("Model"), equalValues),
      KMO_RECORD(baselineExposure, 0.5f, equalValues),
      KMO_RECORD(skipCameraProfile, true, equalValues),
      KMO_RECORD(previewBitmap.width, 77, equalValues),
  };
}

// Kept compressed bytes an image points at (the image owns only its buffer).
uchar keptBytes[4];
// Compares only whether a buffer is present. Each processor that is changed gets its own
// allocation, so the addresses differ even where the record counts as the same.
bool bothHeld(const uchar* a, const uchar* b) {
  return (a == nullptr) == (b == nullptr);
}
// The count is enough here, because the records fill these lists with default-made slices and only
// their number is set.
bool sameCount(const QVector<data_slice_t>& a, const QVector<data_slice_t>& b) {
  return a.size() == b.size();
}

// What both exchanges take: the open image and what its open read.
std::vector<Setting> imageRecords() {
  // The value is pasted into the function body, so malloc runs anew for each processor changed and
  // no two are given the same onDemandBuffer. onDemandData, in contrast, points at the static
  // keptBytes in all of them. The exchange test reads the last entry of this list through
  // all.back(), so the list must stay the last one appended there and end with a record that both
  // exchanges move.
  return {
      KMO_RECORD(xmpPacket, QByteArray("<x/>"), equalValues),
      KMO_RECORD(imageMeta, (QVector<JPEG_Meta_data>(1)), equalMeta),
      KMO_RECORD(cameraKind, 3, equalValues),
      KMO_RECORD(colorData.maximum, 4095u, equalValues),
      KMO_RECORD(identity.maker_index, 5u, equalValues),
      KMO_RECORD(fujiWidth, 9, equalValues),
      KMO_RECORD(isoSpeed, 800, equalValues),
      KMO_RECORD(sizes.raw_width, 10, equalValues),
      KMO_RECORD(calibTemp1, 2850.0, equalValues),
      KMO_RECORD(calibTemp2, 6500.0, equalValues),
      KMO_RECORD(calibMatrix1[0][1], 0.5, equalValues),
      KMO_RECORD(calibMatrix2[2][0], 0.25, equalValues),
      KMO_RECORD(images[0].name, QStringLiteral("/p/a.nef"), equalValues),
      KMO_RECORD(images[1].scale, 2.0f, equalValues),
      KMO_RECORD(images[2].orientation, 6, equalValues),
      KMO_RECORD(images[0].flags, 0x43u, equalValues),
      KMO_RECORD(images[1].onDemandCapacity, 4096u, equalValues),
      KMO_RECORD(images[2].onDemandLength, 1000u, equalValues),
      KMO_RECORD(images[0].onDemandMode, 5, equalValues),
      KMO_RECORD(images[1].scaleNum, 3, equalValues),
      KMO_RECORD(images[2].scaleDenom, 8, equalValues),
      KMO_RECORD(images[0].onDemandData, keptBytes, equalValues),
      KMO_RECORD(images[1].onDemandBuffer, static_cast<uchar*>(std::malloc(16)), bothHeld),
      KMO_RECORD(images[2].sliced.descr.width, 640.0, equalValues),
      KMO_RECORD(images[0].sliced.planes[PLANE_RGBA].generation, 7u, equalValues),
      KMO_RECORD(images[1].sliced.planes[PLANE_RAW].slices, QVector<data_slice_t>(2), sameCount),
      KMO_RECORD(images[2].histogram.count, 12, equalValues),
      KMO_RECORD(sliceMemory.pools[3], QVector<data_slice_t>(3), sameCount),
      KMO_RECORD(sliceMemory.sliceSize, 256, equalValues),
      KMO_RECORD(roadTimes.sliced, 3.0f, equalValues),
  };
}

#undef KMO_RECORD

// Exchanging the open file hands over every setting and record with it,
// both ways; exchanging the open image hands over only the image's
// records and keeps each processor's settings.
TEST(RawProcessorSettings, ExchangesSwapTheirRecordsBothWaysAndOnlyThose) {
  KMO_Prefs prefs;
  // The two yardsticks for the comparisons: plain is never changed and changed has had every entry
  // applied. Neither takes part in an exchange.
  const KMO_RawProcessor plain(&prefs);
  KMO_RawProcessor changed(&prefs);
  std::vector<Setting> all = settings();
  const std::vector<Setting> file = fileRecords(), image = imageRecords();
  all.insert(all.end(), file.begin(), file.end());
  // The index of the first image record; entries below it move only with exchangeOpenFile. With 27
  // settings and 15 file records it is 42, so after exchangeOpenImage entry 41
  // (previewBitmap.width) is still with a, while entry 42 (xmpPacket) has gone to b.
  const size_t fileOnly = all.size();
  all.insert(all.end(), image.begin(), image.end());
  for (const Setting& s : all) s.change(changed);
  for (bool wholeFile : {true, false}) {
    SCOPED_TRACE(wholeFile ? "exchangeOpenFile" : "exchangeOpenImage");
    // A new pair for each round, so that the second exchange does not start from what the first
    // one left.
    KMO_RawProcessor a(&prefs), b(&prefs);
    for (const Setting& s : all) s.change(a);
    if (wholeFile)
      a.exchangeOpenFile(b);
    else
      a.exchangeOpenImage(b);
    for (size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(all[i].name);
      const bool moved = wholeFile || i >= fileOnly;
      // Both sides are checked, since a one-way copy would satisfy b alone. For a moved entry b
      // matches changed and a matches plain; for one that stays it is the other way round.
      EXPECT_TRUE(all[i].same(b, moved ? changed : plain));
      EXPECT_TRUE(all[i].same(a, moved ? plain : changed));
    }
    // In both rounds a holds b's fresh image records by now, so the last one, roadTimes.sliced,
    // must still be at its start value of -1 and not at 3.
    a.exchangeOpenFile(a);
    EXPECT_TRUE(all.back().same(a, plain)) << "an exchange with itself changes nothing";
  }
}

TEST(RawProcessorSettings, EverySettingTravelsWithTheInputsAndIsTakenOver) {
  KMO_Prefs prefs;
  KMO_RawProcessor shown(&prefs);
  for (const Setting& s : settings()) s.change(shown);
  KMO_RawProcessor spare(&prefs);
  spare.takeSettings(shown.processingInputs({}, 0, false));
  for (const Setting& s : settings()) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(s.same(shown, spare));
  }
  // Goes further than the loop above: the whole inputs are compared, so a part of them that
  // takeSettings leaves out shows up here even if no table entry names it, provided its value
  // differs from a fresh processor's.
  EXPECT_TRUE(spare.processingInputs({}, 0, false) == shown.processingInputs({}, 0, false));
}

TEST(RawProcessorSettings, AChangeOfAnySettingMakesTheInputsDiffer) {
  KMO_Prefs prefs;
  const KMO_RawProcessor untouched(&prefs);
  const KMO_RawProcessor::processing_inputs_t before = untouched.processingInputs({}, 0, false);
  for (const Setting& s : settings()) {
    SCOPED_TRACE(s.name);
    // One new processor per setting, so that a difference can only come from that setting and not
    // from an earlier one.
    KMO_RawProcessor changed(&prefs);
    // Shows that two untouched processors give equal inputs. Without this the check after the
    // change could pass for an unrelated reason, so a failure ends the test.
    ASSERT_TRUE(changed.processingInputs({}, 0, false) == before);
    s.change(changed);
    EXPECT_TRUE(changed.processingInputs({}, 0, false) != before);
  }
  KMO_RawProcessor other(&prefs);
  // The second and third arguments count in the comparison too, with the settings left as they
  // were.
  EXPECT_TRUE(other.processingInputs({}, 1, false) != before);
  EXPECT_TRUE(other.processingInputs({}, 0, true) != before);
}

// What the inputs carry besides the processor's own settings: the white
// balance asked for, the slice side, the exposure range, the GPU flags and
// scene, and every preference.
TEST(RawProcessorSettings, TheWhiteBalanceSlicesExposureRangeSceneAndPreferencesMakeTheInputsDiffer) {
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  xmp_whitebalance_t wb;
  wb.kind = 1;
  wb.multipliers = {2.0f, 1.0f, 1.5f};
  const KMO_RawProcessor::processing_inputs_t before = p.processingInputs(wb, 0, false);
  EXPECT_TRUE(p.processingInputs(wb, 0, false) == before);
  xmp_whitebalance_t otherKind = wb;
  otherKind.kind = 2;
  EXPECT_TRUE(p.processingInputs(otherKind, 0, false) != before);
  xmp_whitebalance_t otherMultipliers = wb;
  otherMultipliers.multipliers[2] = 1.25f;
  EXPECT_TRUE(p.processingInputs(otherMultipliers, 0, false) != before);

  // Each change must undo itself: change(true) followed by change(false) has to lead back to the
  // state in which plain was taken, as the entries run one after another on the same p and prefs.
  // The slice side, for instance, goes from 1024 to 2048 and back to 1024. The exposure limits are
  // static members shared by all processors, so a change left in place would reach later tests as
  // well.
  const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
      {"slice side",
       [&](bool on) {
         p.sliceMemory.sliceSize = on ? p.sliceMemory.sliceSize * 2 : p.sliceMemory.sliceSize / 2;
       }},
      {"least exposure shift",
       [](bool on) { KMO_RawProcessor::kmo_min_exposure_shift += on ? -1.0f : 1.0f; }},
      {"largest exposure shift",
       [](bool on) { KMO_RawProcessor::kmo_max_exposure_shift += on ? 1.0f : -1.0f; }},
      {"GPU flags",
       [&](bool on) {
         // Flipping the same bit twice restores it, so both calls do the same and the argument is
         // not needed.
         p.procData.flags ^= 0x10u;
         (void)on;
       }},
      {"scene",
       [&](bool on) {
         // Only the address matters for the comparison; the object behind it is not a real scene.
         static int marker;
         p.procData.scene = on ? reinterpret_cast<KMO_ProcessingScene*>(&marker) : nullptr;
       }},
      {"integer preference",
       [&](bool on) { prefs.ints[pref_key_t::fromStored(QStringLiteral("TestInt"))] = on ? 1 : 0; }},
      {"real preference",
       [&](bool on) {
         prefs.floats[pref_key_t::fromStored(QStringLiteral("TestFloat"))] = on ? 1.5f : 0.0f;
       }},
      {"text preference",
       [&](bool on) {
         prefs.strings[pref_key_t::fromStored(QStringLiteral("TestText"))] =
             on ? QStringLiteral("b") : QStringLiteral("a");
       }},
  };
  // The keys are written before plain is taken, because change(false) writes the start value back
  // and does not remove the key. This way plain is taken with the same entries that the undo
  // leaves behind.
  prefs.ints[pref_key_t::fromStored(QStringLiteral("TestInt"))] = 0;
  prefs.floats[pref_key_t::fromStored(QStringLiteral("TestFloat"))] = 0.0f;
  prefs.strings[pref_key_t::fromStored(QStringLiteral("TestText"))] = QStringLiteral("a");
  const KMO_RawProcessor::processing_inputs_t plain = p.processingInputs(wb, 0, false);
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(true);
    // p was made before these changes, so for the preference entries this also shows that
    // processingInputs reads the preferences at the time of the call and not when the processor is
    // made.
    EXPECT_TRUE(p.processingInputs(wb, 0, false) != plain);
    change(false);
    EXPECT_TRUE(p.processingInputs(wb, 0, false) == plain);
  }
  // The scene travels to the processor that takes the settings over.
  static int scene;
  p.procData.scene = reinterpret_cast<KMO_ProcessingScene*>(&scene);
  KMO_RawProcessor spare(&prefs);
  spare.takeSettings(p.processingInputs(wb, 0, false));
  EXPECT_EQ(spare.procData.scene, p.procData.scene);
  // Both pointers are cleared before the processors are destroyed, so that neither is left with an
  // address that is not a real scene.
  p.procData.scene = spare.procData.scene = nullptr;
}

}  // namespace

namespace {

// What a fresh processor holds before any file or setting reaches it.
TEST(RawProcessorSettings, AFreshProcessorHoldsItsStartValues) {
  KMO_Prefs prefs;
  const KMO_RawProcessor p(&prefs);
  // The kinds are separate bits and can be combined: the value 3 used in the image records is
  // CAMERA_DNG and CAMERA_DIGITAL_BACK together.
  EXPECT_EQ(KMO_RawProcessor::CAMERA_DNG, 1);
  EXPECT_EQ(KMO_RawProcessor::CAMERA_DIGITAL_BACK, 2);
  EXPECT_EQ(KMO_RawProcessor::CAMERA_OTHER, 4);
  EXPECT_EQ(p.cameraKind, 0);
  EXPECT_EQ(p.fujiWidth, 0);
  EXPECT_EQ(p.isoSpeed, 0);
  EXPECT_EQ(p.wbIndex, 0);
  EXPECT_EQ(p.altMatrixMask, 2);
  EXPECT_EQ(p.defaultWbIndex, 2);
  EXPECT_TRUE(p.exposureCorrection);
  EXPECT_EQ(p.toneShift, 0.0f);
  EXPECT_EQ(p.toneCurve, 0);
  EXPECT_EQ(p.exposureShift, 0.0f);
  EXPECT_EQ(p.manualExposure, -20.0f);
  EXPECT_EQ(p.calibTemp1, 0.0);
  EXPECT_EQ(p.calibTemp2, 0.0);
  EXPECT_EQ(p.aeMaxIso, 6400);
  EXPECT_EQ(p.outputColorSpace, 0);
  EXPECT_EQ(p.baselineExposure, -999.0f);
  // The limits are 64 * 1024 * 1024 for JPEG and 40 * 1024 * 1024 for the other three. The table
  // values, just above one million, differ from each other as well, so a mix-up between the four
  // fields would be noticed.
  EXPECT_EQ(p.maxJpegPixels, 67108864);
  EXPECT_EQ(p.maxPngPixels, 41943040);
  EXPECT_EQ(p.maxTiffPixels, 41943040);
  EXPECT_EQ(p.maxHeicPixels, 41943040);
  EXPECT_TRUE(p.useBaselineExposure);
  EXPECT_FALSE(p.dngFromRgb);
  EXPECT_EQ(KMO_RawProcessor::kSliceSide, 1024);
  EXPECT_EQ(p.sliceMemory.sliceSize, 1024);
  EXPECT_EQ(p.maxTileSide, 65536);
  EXPECT_FALSE(p.skipCameraProfile);
  EXPECT_FALSE(p.linearExposureReset);
  EXPECT_FALSE(p.holdsDecodedImage());
  EXPECT_FALSE(p.holdsAnyImage());
  EXPECT_EQ(p.imageMeta.size(), 3);
  for (float t : {p.roadTimes.decoded, p.roadTimes.sliced, p.roadTimes.halfFloat, p.roadTimes.autoWB,
                  p.roadTimes.processed})
    EXPECT_EQ(t, -1.0f);

  // Inputs made on their own are not those of a fresh processor: altMatrixMask and defaultWbIndex
  // are 0 here but 2 there, and the pixel limits are 0. Only exposureCorrection and
  // useBaselineExposure start as true, as they do in the processor.
  const KMO_RawProcessor::processing_inputs_t in;
  EXPECT_EQ(in.showIndex, 0);
  EXPECT_FALSE(in.noRender);
  for (qint32 v : {in.altMatrixMask, in.toneCurve, in.aeMaxIso, in.outputColorSpace, in.maxTileSide, in.sliceSide,
                   in.wbIndex, in.defaultWbIndex})
    EXPECT_EQ(v, 0);
  EXPECT_TRUE(in.exposureCorrection);
  EXPECT_TRUE(in.useBaselineExposure);
  EXPECT_FALSE(in.dngFromRgb);
  EXPECT_FALSE(in.linearExposureReset);
  for (float v : {in.toneShift, in.exposureShift, in.manualExposure, in.minExposureShift, in.maxExposureShift})
    EXPECT_EQ(v, 0.0f);
  for (qint64 v : {in.maxJpegPixels, in.maxPngPixels, in.maxTiffPixels, in.maxHeicPixels}) EXPECT_EQ(v, 0);
  EXPECT_EQ(in.gpuFlags, 0u);
  EXPECT_EQ(in.scene, nullptr);
}

}  // namespace
