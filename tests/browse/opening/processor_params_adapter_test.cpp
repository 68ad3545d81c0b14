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
      {"two values: none", 0, {2, 1}, {}},
      {"index past the table: none", 5, {2, 1, 1}, {}},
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
  wrapper.imgdata.identity.xmp_data = nullptr;
  wrapper.imgdata.identity.xmp_length = 0;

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
