// The processing parameters a newly opened file gets: exposure, tone curve,
// white balance and the preset copied from a secondary window.
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_processing_params.h"
#include "tests/support/opening/fake_params_processor.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_xmp_raw.h"
#include "tests/support/opening/fake_xmp_reader.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

// The parts in the order they depend on each other: choice refers to settings and raw, and params
// to the four objects above it. Moving one of them below its user would hand out a reference to an
// object not yet built.
struct Road {
  FakeSettings settings;
  FakeXmpRaw raw;
  FakeParamsProcessor processor;
  FakeXmpReader reader;
  KMO_XmpChoice choice{settings, raw};
  KMO_ProcessingParams params{settings, processor, reader, choice};
  // Passed by reference and emptied by the opening, so a test reads it afterwards to see that it
  // was used up.
  raw_processing_preset_t pending;

  // A null wrapper stands for a lone image, which keeps its exposure and tone curve; the fake
  // wrapper makes the file a RAW one.
  KMO_OpenParams open(CorvidData_wrapper* wrapper, unsigned flags = 0, bool xmpEnabled = true) {
    return params.beforeProcessing("/photos/a.dng", wrapper, flags, xmpEnabled, pending);
  }
};

TEST(ProcessingParams, ExposureComesFromXmpOrTheOpenSetting) {
  struct Case {
    const char* what;
    bool xmp;
    // Values from -12 up are real corrections and lower ones mean that none is set, so -12.0 is
    // used and -12.1 is passed over. The camera-raw value is the second choice and is added to the
    // baseline: 0.5 + 0.4 = 0.9.
    float own, cameraraw;
    // openMode decides when XMP gives nothing: 0 applies no correction, 1 is automatic and leaves
    // -16 in the processor, 2 keeps the exposure of the previous file.
    int useCameraraw, openMode;
    // When keeping, -16 and -12.1 both mean that the previous file was automatic, and its result
    // of 1.25 is taken over. At -20 there was no previous file, and the baseline 0.4 is used.
    float previous;
    bool switchOn;
    float expected;
  };
  // Baseline 0.4; the previous file's automatic result 1.25.
  const Case cases[] = {
      {"XMP -12.0 is used", true, -12.0f, -16.0f, 1, 0, 3.0f, true, -12.0f},
      {"XMP -12.1 is not, no correction gives the baseline", true, -12.1f, -16.0f, 1, 0, 3.0f, true, 0.4f},
      {"camera-raw 0.5 plus baseline", true, -16.0f, 0.5f, 1, 0, 3.0f, true, 0.9f},
      {"camera-raw ignored, automatic by setting", true, -16.0f, 0.5f, 0, 1, 3.0f, true, -16.0f},
      {"keep after an automatic file", false, 0, 0, 1, 2, -16.0f, true, 1.25f},
      {"keep after a manual file", false, 0, 0, 1, 2, 0.7f, true, 0.7f},
      {"keep after the smallest manual -12.0", false, 0, 0, 1, 2, -12.0f, true, -12.0f},
      {"keep after -12.1 takes the automatic result", false, 0, 0, 1, 2, -12.1f, true, 1.25f},
      {"keep with the switch off", false, 0, 0, 1, 2, 0.7f, false, 0.3f},
      {"keep before any file", false, 0, 0, 1, 2, -20.0f, true, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::UseAdobeXMPExposureWB] = c.useCameraraw;
    road.settings.values[pref_key::ExpCorrFileOpen] = c.openMode;
    road.processor.baseline = 0.4f;
    road.processor.autoResult = 1.25f;
    // The same field is input and result: it holds the previous file's exposure until the opening
    // overwrites it.
    road.processor.exposure = c.previous;
    road.processor.correctionOn = c.switchOn;
    road.processor.hasBaseline = true;
    // Differs from the baseline of 0.4 so that the case with the switch off shows which of the two
    // was taken.
    road.processor.fullBaseline = 0.3f;
    road.reader.found = c.xmp;
    road.reader.record.exposure = c.own;
    road.reader.record.crsExposure = c.cameraraw;
    const KMO_OpenParams p = road.open(fakeWrapper());
    EXPECT_EQ(p.xmpOk, c.xmp);
    EXPECT_NEAR(road.processor.exposure, c.expected, 1e-5);
  }
}

// Without a correction to apply, the file opens at its baseline exposure
// while "UseAdobeBLE" is on (above 0), and at 0 EV otherwise.
TEST(ProcessingParams, NoCorrectionOpensAtTheBaselineOnlyWhileItIsSwitchedOn) {
  const struct {
    int useBaseline;
    float expected;
  } cases[] = {{2, 0.4f}, {1, 0.4f}, {0, 0.0f}, {-1, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.useBaseline);
    Road road;
    road.settings.values[pref_key::UseAdobeBLE] = c.useBaseline;
    road.settings.values[pref_key::ExpCorrFileOpen] = 0;
    road.processor.baseline = 0.4f;
    // A leftover value that no case expects, so an opening that failed to set the exposure would
    // show.
    road.processor.exposure = 3.0f;
    road.open(fakeWrapper());
    EXPECT_NEAR(road.processor.exposure, c.expected, 1e-6);
  }
}

TEST(ProcessingParams, ALoneImageKeepsExposureAndToneCurveAndReadsItsOwnPacketAfterwards) {
  Road road;
  road.settings.values[pref_key::ExpCorrFileOpen] = 1;
  road.processor.exposure = 0.8f;
  road.processor.curve = 12;
  // The setting asks for automatic exposure, yet 0.8 stays, because there is no wrapper. The
  // reader finds nothing at this point, which is why xmpOk is still false.
  KMO_OpenParams p = road.params.beforeProcessing("/p/a.jpg", nullptr, 0, true, road.pending);
  EXPECT_FLOAT_EQ(road.processor.exposure, 0.8f);
  EXPECT_EQ(road.processor.curve, 12);
  EXPECT_FALSE(p.xmpOk);

  // The decoded image's own packet, read with 0x8000; its matrix is taken.
  road.reader.found = true;
  road.reader.record.foundFlags = XMPD_HAS_COLORMATRIX;
  road.reader.record.colorMatrix.assign(12, 0.5f);
  // The read count stays at 1 after this call, so a packet this short is dropped before the reader
  // is asked.
  road.processor.imagePacket = "x";  // too short to hold anything
  road.params.afterProcessing("/p/a.jpg", nullptr, true, true, p);
  EXPECT_EQ(road.reader.reads, 1);  // only the sidecar read before
  road.processor.imagePacket = "<x:xmpmeta/>";
  road.params.afterProcessing("/p/a.jpg", nullptr, true, true, p);
  EXPECT_TRUE(p.xmpOk);
  // The sidecar flags with one bit added, 0x83FF together.
  EXPECT_EQ(road.reader.lastFlags, 0x3FFu | 0x8000u);
  EXPECT_EQ(road.processor.xmpMatrix, std::vector<float>(12, 0.5f));
  // A raw file never reads the packet of its images.
  road.reader.reads = 0;
  // The packet is still in the processor, so the count of 0 comes from the wrapper and not from a
  // lack of data.
  road.params.afterProcessing("/p/a.dng", fakeWrapper(), true, true, p);
  EXPECT_EQ(road.reader.reads, 0);
}

TEST(ProcessingParams, XmpDataAreReadWithTheRightFlagsAndOnlyWhereAllowed) {
  Road road;
  road.processor.block = "<packet/>";
  road.reader.found = true;
  road.reader.record.foundFlags = XMPD_HAS_COLORMATRIX;
  road.reader.record.colorMatrix.assign(12, 0.25f);
  road.reader.record.toneCurve = std::vector<float>(9, 0.1f);
  road.open(fakeWrapper());
  // With camera-raw values allowed the ten low bits are set. Switching them off below clears bit
  // 0x10 and leaves 0x3EF.
  EXPECT_EQ(road.reader.lastFlags, 0x3FFu);
  EXPECT_EQ(road.reader.lastPacket, QByteArray("<packet/>"));
  EXPECT_EQ(road.processor.xmpMatrix, std::vector<float>(12, 0.25f));
  EXPECT_EQ(road.processor.customCurve.size(), 9u);

  road.settings.values[pref_key::UseAdobeXMPExposureWB] = 0;
  // Nine values were accepted above and eight are not. The same Road is opened again, so the empty
  // curve also shows that the one from the first opening is removed.
  road.reader.record.toneCurve = std::vector<float>(8, 0.1f);  // too few points
  road.open(fakeWrapper());
  EXPECT_EQ(road.reader.lastFlags, 0x3EFu);
  EXPECT_TRUE(road.processor.customCurve.empty());

  // The matrix is taken only when the record says it has one and it holds
  // twelve values.
  const struct {
    unsigned flags;
    size_t values;
    bool taken;
  } matrices[] = {{XMPD_HAS_COLORMATRIX, 12, true}, {0, 12, false}, {XMPD_HAS_COLORMATRIX, 9, false}};
  for (const auto& m : matrices) {
    SCOPED_TRACE(testing::Message() << m.flags << " " << m.values);
    // A fresh Road for each row, so that a matrix taken in an earlier row cannot satisfy a later
    // one.
    Road r;
    r.reader.found = true;
    r.reader.record.foundFlags = m.flags;
    r.reader.record.colorMatrix.assign(m.values, 0.75f);
    r.open(fakeWrapper());
    EXPECT_EQ(r.processor.xmpMatrix == std::vector<float>(m.values, 0.75f), m.taken);
  }

  // Not allowed for the type: nothing read, the matrix zeroed all the same.
  Road off;
  // Data are there to be found, so the read count of 0 shows that the reader was not asked, and
  // not that it came back empty.
  off.reader.found = true;
  const KMO_OpenParams p = off.open(fakeWrapper(), 0, false);
  EXPECT_EQ(off.reader.reads, 0);
  EXPECT_FALSE(p.xmpOk);
  EXPECT_EQ(off.processor.xmpMatrix, std::vector<float>(12, 0.0f));
}

TEST(ProcessingParams, ToneCurveBySettingXmpContrastOrThePreviousFile) {
  struct Case {
    const char* what;
    // Types 2 and 3 are used as the curve number itself, even against an XMP contrast of 12. Type
    // 4 turns to the XMP contrast, held to 20 at most, so 40 becomes 20. With contrast 0 the
    // result is the neutral curve 9, or the curve already in the processor when nextFile is 1; no
    // case sets one, so 5 is what the fake starts with.
    int type, contrast, nextFile, expected;
  };
  const Case cases[] = {
      {"gamma type wins over XMP", 2, 12, 0, 2},
      {"type beyond the table", 3, 0, 0, 3},
      {"XMP contrast", 4, 12, 0, 12},
      {"XMP contrast beyond the table", 4, 40, 0, 20},
      {"neutral curve", 4, 0, 0, 9},
      {"previous file's curve", 4, 0, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.settings.values[pref_key::ToneCurveType] = c.type;
    road.settings.values[pref_key::ToneCurveNextFile] = c.nextFile;
    road.reader.found = true;
    road.reader.record.contrast = c.contrast;
    road.open(fakeWrapper());
    EXPECT_EQ(road.processor.curve, c.expected);
  }
}

TEST(ProcessingParams, PendingPresetIsAppliedWhenAskedAndAlwaysCleared) {
  struct Case {
    const char* what;
    // Bit 0x4000000 asks for the preset. A lone image does not get it even with the bit set and
    // keeps its curve 5.
    unsigned flags;
    bool wrapper;
    // The name "+1N" selects curve 10. A gamma name is ignored and leaves the neutral 9, while
    // exposure and white balance of the same preset are still applied.
    QString curve;
    bool applied;
    int expectedCurve;
  };
  const Case cases[] = {
      {"applied", 0x4000000, true, "+1N", true, 10},
      {"gamma curve ignored", 0x4000000, true, "Gamma 2.2", true, 9},
      {"not asked", 0, true, "+1N", false, 9},
      {"lone image", 0x4000000, false, "+1N", false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    road.processor.baseline = 0.5f;
    road.pending.flags = raw_processing_preset_t::VALID;
    road.pending.exposure = 1.0f;
    road.pending.curveName = c.curve;
    road.pending.wbCoeffs = {2.0f, 1.0f, 1.4f};
    const KMO_OpenParams p = road.open(c.wrapper ? fakeWrapper() : nullptr, c.flags);
    EXPECT_EQ(p.presetApplied, c.applied);
    EXPECT_EQ(road.processor.curve, c.expectedCurve);
    // Checked in the cases that do not apply it too: a preset left behind would reach the next
    // file opened.
    EXPECT_EQ(road.pending.flags, 0u);
    EXPECT_TRUE(road.pending.curveName.isEmpty());
    if (c.applied) {
      // The preset's exposure is added to the baseline: 1.0 + 0.5.
      EXPECT_FLOAT_EQ(road.processor.exposure, 1.5f);
      EXPECT_EQ(p.wb.kind, XMP_WB_MULTIPLIERS);
      EXPECT_EQ(p.wb.multipliers, QVector<float>({2.0f, 1.0f, 1.4f}));
    }
  }
}

TEST(ProcessingParams, WhiteBalanceOfTheImageShownBeforeIsNoted) {
  Road road;
  road.processor.mode = 4;
  // Differs from the coefficients in the XMP record, so the test can tell the balance noted from
  // the previous image from the one chosen for the new file.
  road.processor.normalized = {2.0f, 1.0f, 1.5f};
  road.reader.found = true;
  road.reader.record.wbCoeffs = {1.8f, 1.0f, 1.2f};
  const KMO_OpenParams p = road.open(fakeWrapper());
  EXPECT_EQ(p.wbModeBefore, 4);
  EXPECT_EQ(p.wbBefore, QVector<float>({2.0f, 1.0f, 1.5f}));
  EXPECT_EQ(p.wb.kind, XMP_WB_MULTIPLIERS);
  EXPECT_EQ(p.wb.multipliers, QVector<float>({1.8f, 1.0f, 1.2f}));
}

}  // namespace
