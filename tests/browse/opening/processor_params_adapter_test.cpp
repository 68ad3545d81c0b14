// The main raw processor and a decoded raw file behind the processing
// parameters of a newly opened file: normalised white balance, the XMP
// packets, the colour matrix and the DNG facts of the XMP white balance.
#include "browse/opening/processor_params_adapter.h"

#include <gtest/gtest.h>

#include "browse/opening/xmp_raw_file.h"
#include "decode/corvid_data_wrapper.h"
#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"

namespace {

TEST(ProcessorParamsAdapter, NormalisedWhiteBalanceOfTheCurrentEntry) {
  struct Case {
    const char* what;
    int index;
    QVector<float> multipliers;
    QVector<float> expected;
  };
  const Case cases[] = {
      {"divided by the smallest", 0, {4, 2, 3}, {2, 1, 1.5f}},
      {"four values", 0, {2, 1, 1.5f, 1}, {2, 1, 1.5f, 1}},
      {"smallest too small: as they are", 0, {2, 0.0005f, 1}, {2, 0.0005f, 1}},
      {"smallest at the limit: divided", 0, {0.001f, 0.001f, 0.001f}, {1, 1, 1}},
      {"two values: none", 0, {2, 1}, {}},
      {"five values: none", 0, {2, 1, 1, 1, 1}, {}},
      {"index past the table: none", 5, {2, 1, 1}, {}},
      {"index before the table: none", -1, {2, 1, 1}, {}},
  };
  KMO_Prefs prefs;
  KMO_RawProcessor processor(&prefs);
  KMO_ProcessorParamsAdapter adapter(processor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    processor.wbTable = {wb_item_t{0, c.multipliers}};
    processor.wbIndex = c.index;
    EXPECT_EQ(adapter.wbMode(), c.index);
    EXPECT_EQ(adapter.normalizedWB(), c.expected);
  }
}

// Each parameter the opening reads or sets is the processor's own field:
// exposure, its correction and last automatic shift, the baseline exposure
// (unset until a value above the mark), the tone curve and the custom
// curve and matrix.
TEST(ProcessorParamsAdapter, EachParameterIsTheProcessorsOwnField) {
  KMO_Prefs prefs;
  KMO_RawProcessor processor(&prefs);
  KMO_ProcessorParamsAdapter adapter(processor);
  adapter.setExposureCorrection(1.5f);
  EXPECT_FLOAT_EQ(processor.manualExposure, 1.5f);
  EXPECT_FLOAT_EQ(adapter.exposureCorrection(), 1.5f);
  for (bool on : {true, false}) {
    processor.exposureCorrection = on;
    EXPECT_EQ(adapter.exposureCorrectionOn(), on);
  }
  processor.exposureShift = -0.75f;
  EXPECT_FLOAT_EQ(adapter.lastAutoExposure(), -0.75f);
  const struct {
    float value;
    bool set;
  } baselines[] = {{KMO_RawProcessor::BLE_notset, false}, {KMO_RawProcessor::BLE_notset + 0.5f, true},
                   {0.f, true}, {-1000.f, false}};
  for (const auto& b : baselines) {
    SCOPED_TRACE(b.value);
    processor.baselineExposure = b.value;
    EXPECT_EQ(adapter.hasBaselineExposure(), b.set);
  }
  adapter.setToneCurve(3);
  EXPECT_EQ(processor.toneCurve, 3);
  EXPECT_EQ(adapter.toneCurve(), 3);
  adapter.setCustomToneCurve({0.f, 0.25f, 1.f});
  EXPECT_EQ(processor.customToneCurve, QVector<float>({0.f, 0.25f, 1.f}));
  adapter.clearCustomToneCurve();
  EXPECT_TRUE(processor.customToneCurve.isEmpty());
  adapter.setXmpColorMatrix(std::vector<float>(12, 0.5f));
  EXPECT_EQ(processor.customMatrix, QVector<float>(12, 0.5f));
  adapter.clearXmpColorMatrix();
  EXPECT_TRUE(processor.customMatrix.isEmpty());
  for (const unsigned colours : {3u, 4u}) {
    processor.identity.colors = colours;
    EXPECT_EQ(adapter.colorCount(), int(colours));
  }
}

TEST(ProcessorParamsAdapter, XmpPacketsAndColourMatrix) {
  KMO_Prefs prefs;
  KMO_RawProcessor processor(&prefs);
  KMO_ProcessorParamsAdapter adapter(processor);
  CorvidData_wrapper wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr);
  EXPECT_TRUE(adapter.wrapperXmpBlock(&wrapper).isEmpty());
  char packet[] = "<x:xmpmeta/>";
  wrapper.imgdata.identity.xmp_data = packet;
  wrapper.imgdata.identity.xmp_length = sizeof(packet) - 1;
  EXPECT_EQ(adapter.wrapperXmpBlock(&wrapper), QByteArray("<x:xmpmeta/>"));
  EXPECT_TRUE(adapter.wrapperXmpBlock(nullptr).isEmpty());
  // A block the decoder left half set (a length without data, or data of
  // no length) gives no block at all, never bytes read from nowhere.
  const struct {
    char* data;
    unsigned length;
  } halves[] = {{nullptr, 12u}, {packet, 0u}, {nullptr, 0u}};
  for (const auto& h : halves) {
    SCOPED_TRACE(testing::Message() << (h.data ? "data" : "no data") << ", length " << h.length);
    wrapper.imgdata.identity.xmp_data = h.data;
    wrapper.imgdata.identity.xmp_length = h.length;
    const QByteArray block = adapter.wrapperXmpBlock(&wrapper);
    EXPECT_TRUE(block.isNull());
    EXPECT_EQ(block.size(), 0);
  }

  EXPECT_TRUE(adapter.decodedImageXmpPacket().isEmpty());
  processor.imageMeta.resize(3);
  processor.imageMeta[1].xmp = "lone";
  EXPECT_EQ(adapter.decodedImageXmpPacket(), QByteArray("lone"));

  adapter.setXmpColorMatrix(std::vector<float>(12, 0.5f));
  EXPECT_EQ(processor.customMatrix.size(), 12);
  adapter.clearXmpColorMatrix();
  EXPECT_TRUE(processor.customMatrix.isEmpty());
}

TEST(XmpRawFile, FactsOfADecodedDng) {
  KMO_XmpRawFile raw;
  EXPECT_EQ(raw.rawFacts(nullptr).dngVersion, 0u);
  CorvidData_wrapper wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr);
  wrapper.imgdata.identity.dng_version = 0x1040000;
  wrapper.imgdata.identity.colors = 3;
  wrapper.imgdata.identity.filters = 0;
  const float balance[4] = {1.0f, 1.0f, 1.06f, 1.0f};
  std::copy(balance, balance + 4, wrapper.imgdata.color.dng_levels.analog_balance);
  const xmp_raw_facts_t facts = raw.rawFacts(&wrapper);
  EXPECT_EQ(facts.dngVersion, 0x1040000u);
  EXPECT_EQ(facts.colors, 3);
  EXPECT_EQ(facts.filters, 0u);
  EXPECT_FLOAT_EQ(facts.analogBalance[2], 1.06f);
  EXPECT_EQ(raw.multishotWB(nullptr), QVector<float>(4, 0.0f));
}

}  // namespace
