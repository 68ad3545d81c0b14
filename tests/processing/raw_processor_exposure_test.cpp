#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "processing/exposure_levels.h"
#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_exposure_test {

namespace {

class ExposureLevelsTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->identity.colors = 3;
    p->identity.filters = 0xB4B4B4B4;
    p->images[0].flags = SUBIMAGE_DECODED;
    p->colorData.maximum = 16383;
  }
  // Every channel's histogram: `count` in `bin`, `below` in the bin under
  // it, and a bulk of ordinary values lower down.
  void spike(int bin, quint32 count, quint32 below) {
    p->images[0].histogram.reset();
    for (int c = 0; c < 3; ++c) {
      p->images[0].histogram.bins[bin].c[c] = count;
      p->images[0].histogram.bins[bin - 1].c[c] = below;
      p->images[0].histogram.bins[100].c[c] = 100000;
    }
  }
  void method(int m, int manual = 16383) {
    prefs.ints[pref_key::OEDetectionMethod] = m;
    prefs.ints[pref_key::OEManualLimit] = manual;
  }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
};

TEST(HistogramWhite, ScansFromTheTopForTheThreshold) {
  level_histogram_t h;
  EXPECT_EQ(hist2white(h, 0), 33);
  h.bins[4000].c[1] = 1;
  h.bins[8191].c[0] = 1000;  // never counted
  EXPECT_EQ(hist2white(h, 0), 4001);
  h.bins[3000].c[2] = 5;
  EXPECT_EQ(hist2white(h, 1), 3000);
  EXPECT_EQ(hist2white(h, 10), 32);
  h.bins[8190].c[0] = 1;
  EXPECT_EQ(hist2white(h, 0), 8191);
}

TEST_F(ExposureLevelsTest, ASpikeAtTheTopSetsTheClippingLimit) {
  method(0);
  spike(240, 600, 100);
  p->procData.whiteLevel = 50000;
  p->calcOELevels(false, nullptr, 0);
  const qint32 v240 = p->valueOfCode[240];
  EXPECT_EQ(p->oeLimits, QVector<qint32>({v240, v240, v240, 65535}));
  EXPECT_EQ(p->procData.whiteLevel, static_cast<float>(v240));  // lowered to the strong limit
  // 400 counts: a limit, but not strong enough to lower the data maximum.
  spike(240, 400, 100);
  p->procData.whiteLevel = 50000;
  p->calcOELevels(false, nullptr, 0);
  EXPECT_EQ(p->oeLimits[0], v240);
  EXPECT_EQ(p->procData.whiteLevel, 50000.0f);
  // No histogram, no spike: the data maximum plus one.
  p->images[0].histogram.reset();
  p->calcOELevels(false, nullptr, 0);
  EXPECT_EQ(p->oeLimits[0], 50001);
}

TEST_F(ExposureLevelsTest, AStrongLimitFarBelowTheDataMaximumIsDiscarded) {
  method(0);
  spike(217, 600, 10);
  p->procData.whiteLevel = 40000;
  p->calcOELevels(false, nullptr, 0);
  EXPECT_EQ(p->oeLimits, QVector<qint32>(4, 40000));
  EXPECT_EQ(p->procData.whiteLevel, 40000.0f);
  spike(229, 600, 10);
  const qint32 v229 = p->valueOfCode[229];
  p->procData.whiteLevel = 32000;
  p->calcOELevels(true, nullptr, 0);
  EXPECT_EQ(p->procData.whiteLevel, 32000.0f);  // kept
  p->calcOELevels(false, nullptr, 0);
  EXPECT_EQ(p->procData.whiteLevel, static_cast<float>(v229));
}

// The clipping spike at each of its thresholds. Method 0 takes a bin of
// more than 50 counts and more than three times the bin below it within
// the five bins from the top, and one of more than 500 as strong (it lowers
// the data maximum); method 1 takes more than 100 counts and more than 50
// over the bin below.
TEST_F(ExposureLevelsTest, ClippingSpikesAtEachThreshold) {
  const struct {
    const char* what;
    int method, bin;
    quint32 count, below;
    int topBin;  // a single count in a higher bin, 0 for none
    bool limit, strong;
  } cases[] = {
      {"51 counts", 0, 240, 51, 0, 0, true, false},
      {"50 counts", 0, 240, 50, 0, 0, false, false},
      {"just over three times the bin below", 0, 240, 151, 50, 0, true, false},
      {"three times the bin below", 0, 240, 150, 50, 0, false, false},
      {"501 counts: strong", 0, 240, 501, 0, 0, true, true},
      {"500 counts: not strong", 0, 240, 500, 0, 0, true, false},
      {"four bins below the top", 0, 241, 600, 0, 245, true, true},
      {"five bins below the top", 0, 240, 600, 0, 245, false, false},
      {"method 1, 101 counts over 50", 1, 240, 101, 50, 0, true, true},
      {"method 1, 101 counts over 51", 1, 240, 101, 51, 0, false, false},
      {"method 1, 100 counts", 1, 240, 100, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    method(c.method);
    p->images[0].histogram.reset();
    for (int k = 0; k < 3; ++k) {
      p->images[0].histogram.bins[100].c[k] = 100000;
      p->images[0].histogram.bins[c.bin].c[k] = c.count;
      p->images[0].histogram.bins[c.bin - 1].c[k] = c.below;
      if (c.topBin) p->images[0].histogram.bins[c.topBin].c[k] = 1;
    }
    p->procData.whiteLevel = 50000;
    p->calcOELevels(false, nullptr, 0);
    const qint32 v = p->valueOfCode[c.bin];
    EXPECT_EQ(p->oeLimits[0], c.limit ? v : 50001);
    EXPECT_EQ(p->procData.whiteLevel, c.strong ? float(v) : 50000.0f);
  }
}

TEST_F(ExposureLevelsTest, ManualLimitsAndTheSpikeMethod) {
  spike(240, 600, 100);
  method(2, 16383);
  p->procData.whiteLevel = 16000;
  p->calcOELevels(true, nullptr, 0);
  EXPECT_EQ(p->oeLimits, QVector<qint32>({16383, 16383, 16383, 65535}));
  method(2, 50);  // too small: the spike search of method 0
  p->procData.whiteLevel = 50000;
  p->calcOELevels(true, nullptr, 0);
  EXPECT_EQ(p->oeLimits[0], p->valueOfCode[240]);
  // Method 1 looks two bins higher and sets only the first channel found.
  method(1);
  spike(238, 600, 100);
  p->calcOELevels(true, nullptr, 0);
  EXPECT_EQ(p->oeLimits[0], p->valueOfCode[238]);
  EXPECT_EQ(p->oeLimits[1], 50001);
}

TEST_F(ExposureLevelsTest, CameraTableRowsAndLinearityLimits) {
  const oedata_item_t row{100, 6400, {15000, 14000, 15500, 14500}};
  p->calcOELevels(false, &row, 500);
  EXPECT_EQ(p->oeLimits, QVector<qint32>({15000, 14000, 15500, 14500}));
  EXPECT_EQ(p->procData.whiteLevel, 13500.0f);
  prefs.ints[pref_key::OEUseLinearityLimit] = 1;
  for (unsigned& m : p->colorData.linear_maximum) m = 15000;
  p->images[0].histogram.reset();
  p->procData.whiteLevel = 14000;
  p->calcOELevels(false, nullptr, 512);
  EXPECT_EQ(p->oeLimits, QVector<qint32>(4, 15000 - 512));
}

// A manual limit counts from 101 on; the camera's linearity limits replace
// the clipping limits only when their first one lies more than a third of
// the data maximum above the black level.
TEST_F(ExposureLevelsTest, ManualAndLinearityLimitsAtTheirThresholds) {
  p->images[0].histogram.reset();
  const struct {
    int manual;
    float dataMax;
    bool linearity;
    unsigned linear;
    qint32 first;
  } cases[] = {
      {101, 140, false, 0, 101},
      {100, 140, false, 0, 141},  // no manual limit, no spike: the data maximum plus one
      {16383, 15000, true, 500 + 5001, 5001},
      {16383, 15000, true, 500 + 5000, 16383},
      {16383, 15000, false, 500 + 9000, 16383},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.manual << " " << c.linearity << " " << c.linear);
    method(2, c.manual);
    prefs.ints[pref_key::OEUseLinearityLimit] = c.linearity ? 1 : 0;
    for (unsigned& m : p->colorData.linear_maximum) m = c.linear;
    p->procData.whiteLevel = c.dataMax;
    p->calcOELevels(true, nullptr, 500);
    EXPECT_EQ(p->oeLimits[0], c.first);
  }
}

TEST_F(ExposureLevelsTest, DataMaximumFromTheCodeHistogram) {
  EXPECT_EQ(p->histogram2max(), 1.0f);  // empty
  spike(200, 10, 0);
  EXPECT_EQ(p->histogram2max(), static_cast<float>(p->valueOfCode[200]));
  method(1);
  EXPECT_EQ(p->histogram2max(), static_cast<float>(p->valueOfCode[202]));
  spike(254, 10, 0);
  EXPECT_EQ(p->histogram2max(), static_cast<float>(p->valueOfCode[255]));
  p->identity.colors = 1;
  spike(180, 100, 0);
  EXPECT_EQ(p->histogram2max(), static_cast<float>(p->valueOfCode[180]));
}

TEST_F(ExposureLevelsTest, UnderExposureShiftByIso) {
  prefs.ints[pref_key::dynamicUECalc] = 1;
  const struct {
    int iso;
    float ev;
  } cases[] = {{200, 9.0f}, {1600, 7.0f}, {3200, 6.0f}, {25600, 3.0f}, {51200, 3.0f}, {3, 9.0f}, {5, 9.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    p->isoSpeed = c.iso;
    EXPECT_NEAR(p->getUEShift3(), c.ev, 1e-5);
  }
  // From ISO 6 on the line through the two levels holds, above the level
  // for ISO 200; past ISO 1600 the high ISO level is the floor.
  p->isoSpeed = 6;
  EXPECT_GT(p->getUEShift3(), 9.5f);
  prefs.floats[pref_key::UELevelHigh] = 0.0f;
  p->isoSpeed = 51200;
  EXPECT_NEAR(p->getUEShift3(), 2.0f, 1e-5);
  p->isoSpeed = 1 << 30;
  EXPECT_EQ(p->getUEShift3(), 0.0f);
  prefs.floats[pref_key::UELevelHigh] = 3.0f;
  p->isoSpeed = 1600;
  p->colorData.maximum = 100;  // a range smaller than 2^7
  EXPECT_NEAR(p->getUEShift3(), std::log2(100.0f), 1e-5);
  p->colorData.maximum = 16384;
  EXPECT_NEAR(p->getUELevel3(), 16384.0f / 128.0f, 1e-3);
  prefs.ints[pref_key::dynamicUECalc] = 0;
  EXPECT_EQ(p->getUEShift3(), 8.0f);
  p->images[0].flags = 0;
  EXPECT_EQ(p->getUEShift3(), -1.0f);
  EXPECT_EQ(p->getUELevel3(), 1.0f);
}

TEST_F(ExposureLevelsTest, ExposingToTheRightStopsAtTheIsoLimit) {
  p->aeMaxIso = 6400;
  const struct {
    int iso;
    float shift, limited;
  } cases[] = {{800, 2.5f, 2.5f}, {3200, 2.5f, 1.0f},  {6400, 2.5f, 0.0f},
               {0, 2.5f, 2.5f},   {65535, 2.5f, 2.5f}, {800, -1.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    p->isoSpeed = c.iso;
    EXPECT_FLOAT_EQ(p->limitETTRExposure(c.shift), c.limited);
  }
  prefs.ints[pref_key::ETTRLimitMode] = 1;
  prefs.floats[pref_key::AutoExposureMaxShift] = 2.0f;
  EXPECT_FLOAT_EQ(p->limitETTRExposure(2.5f), 2.0f);
  prefs.ints[pref_key::ETTRLimitMode] = 0;
  EXPECT_FLOAT_EQ(p->limitETTRExposure(2.5f), 2.5f);
}

TEST_F(ExposureLevelsTest, DisplayLevelsByLayoutAndExposure) {
  p->oeLimits = {16000, 16000, 16000, 16000};
  const float plain = static_cast<float>(p->codeOfValue[16000] - 1) / 255.0f;
  const float halved = static_cast<float>(p->codeOfValue[8000] - 1) / 255.0f;
  EXPECT_EQ(p->openedOELevels(false), (std::array<float, 4>{plain, plain, plain, plain}));
  p->exposureCorrection = true;
  p->manualExposure = 1.0f;
  EXPECT_EQ(p->openedOELevels(true)[0], halved);
  p->manualExposure = -1.0f;  // only positive exposures divide
  EXPECT_EQ(p->openedOELevels(true)[0], plain);
  // No manual exposure (below -12): the automatic shift, else the
  // baseline exposure. -12 itself is a manual exposure, which darkens.
  p->exposureShift = 1.0f;
  p->manualExposure = -12.0f;
  EXPECT_EQ(p->openedOELevels(true)[0], plain);
  p->manualExposure = -13.0f;
  EXPECT_EQ(p->openedOELevels(true)[0], halved);
  p->exposureShift = 0.0f;
  EXPECT_EQ(p->openedOELevels(true)[0], plain);
  p->exposureCorrection = false;
  p->useBaselineExposure = true;
  p->baselineExposure = 0.95f;  // 1 EV with the settings' addition
  EXPECT_EQ(p->openedOELevels(true)[0], halved);
  EXPECT_EQ(p->openedOELevels(false)[0], plain);
  p->useBaselineExposure = false;
  EXPECT_EQ(p->openedOELevels(true)[0], plain);
  p->identity.filters = 0;
  EXPECT_EQ(p->openedOELevels(false), (std::array<float, 4>{plain, plain, plain, 100000.0f}));
  p->identity.colors = 1;
  EXPECT_EQ(p->openedOELevels(false), (std::array<float, 4>{100000.0f, plain, plain, plain}));

  prefs.ints[pref_key::dynamicUECalc] = 0;  // 8 EV
  const float ue = static_cast<float>(p->codeOfValue[static_cast<int>(16383.0f / 256.0f)]) / 255.0f;
  EXPECT_EQ(p->openedUELevels(), (std::array<float, 4>{-1, -1, ue, -1}));
  p->identity.colors = 3;
  EXPECT_EQ(p->openedUELevels(), (std::array<float, 4>{ue, ue, ue, -1}));
  p->identity.filters = 0xB4B4B4B4;
  EXPECT_EQ(p->openedUELevels(), (std::array<float, 4>{ue, ue, ue, ue}));
  // The range under the shift is the white level above the black level.
  p->colorData.black = 1023;
  const float aboveBlack = static_cast<float>(p->codeOfValue[static_cast<int>(15360.0f / 256.0f)]) / 255.0f;
  EXPECT_EQ(p->openedUELevels()[0], aboveBlack);
  p->colorData.black = 0;

  p->images[0].flags = 0;
  EXPECT_EQ(p->openedOELevels(true), (std::array<float, 4>{100000, 100000, 100000, 100000}));
  EXPECT_EQ(p->openedUELevels(), (std::array<float, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(p->calcMax(), 1);
}

TEST_F(ExposureLevelsTest, BaselineExposureUnderTheSettings) {
  p->baselineExposure = 0.5f;
  EXPECT_FLOAT_EQ(p->getFullBLE(), 0.55f);
  p->baselineExposure = -950;
  EXPECT_FLOAT_EQ(p->getFullBLE(), 0.7f);
  p->baselineExposure = KMO_RawProcessor::BLE_notset;  // not set either
  EXPECT_FLOAT_EQ(p->getFullBLE(), 0.7f);
  prefs.ints[pref_key::AdobeBLEOverride] = 1;
  EXPECT_FLOAT_EQ(p->getFullBLE(), 0.75f);
  prefs.ints[pref_key::UseAdobeBLE] = 0;
  EXPECT_EQ(p->getFullBLE(), 0.0f);
}

}  // namespace
}  // namespace processing_raw_processor_exposure_test
