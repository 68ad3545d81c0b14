#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "processing/raw_processor.h"
#include "tests/support/log_capture.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_wb_table_test {

namespace {

const wbdata_row_t testPresets[] = {
    {8, "EOS Test", 1, {2.0f, 1.0f, 1.5f, 1.0f}},
    {8, "EOS Test", 3, {1.2f, 1.0f, 3.0f, 1.0f}},
    {8, "EOS Test", 10, {2.2f, 1.0f, 1.3f, 1.0f}},
    {8, "EOS Test", 5500, {2.1f, 1.0f, 1.4f, 1.0f}},
};

class WbTableTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    appendWbPresets(testPresets, 4, p->wbPresets);
    camera("Canon", "EOS Test", 8);
    fixedSlots();
  }
  void camera(const char* make, const char* model, unsigned maker) {
    std::strcpy(p->identity.normalized_make, make);
    std::strcpy(p->identity.normalized_model, model);
    p->identity.maker_index = maker;
  }
  // Slots 0 to 2 as the automatic white balance leaves them.
  void fixedSlots() {
    p->wbTable[0].multipliers = {2.4f, 1.0f, 1.6f, 1.0f};
    p->wbTable[1].multipliers = {2.3f, 1.0f, 1.7f, 1.0f};
    p->wbTable[2].multipliers = {2.5f, 1.0f, 1.5f, 1.0f};
  }
  void rawRow(int code, int r, int g, int b, int g2) {
    int* row = p->colorData.wb_presets[code];
    row[0] = r;
    row[1] = g;
    row[2] = b;
    row[3] = g2;
  }
  QVector<qint32> codes() const {
    QVector<qint32> c;
    for (const wb_item_t& e : p->wbTable) c << e.code;
    return c;
  }
  void open(int forced = 0, int nextCamera = 0, bool keepCustom = false, xmp_whitebalance_t xmp = {}) {
    fixedSlots();
    p->setWBtable(forced, nextCamera, keepCustom, xmp);
  }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
};

TEST(WbNames, DisplayNamesOfCodes) {
  const struct {
    int code;
    const char* name;
  } cases[] = {{5500, "5500K"},
               {256, "256K"},
               {255, "Unknown"},
               {84, "UniWB"},
               {0, "Unknown"},
               {1, "Daylight"},
               {24, "Studio Tungsten"},
               {100, "PC Set5"},
               {101, "Unknown"},
               {-3, "Unknown"},
               {251, "UniWB"},
               {252, "As Shot"},
               {253, "Auto"},
               {254, "Custom"},
               {90, "Camera Custom1"},
               {82, "Camera Auto"},
               {66, "Fluorescent High"},
               {89, "Reserved"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(KMO_RawProcessor::index2wbname(c.code), QString::fromLatin1(c.name));
  }
}

TEST_F(WbTableTest, TheBuiltInRowsBecomePresetsByCamera) {
  KMO_RawProcessor fresh(&prefs);
  const QVector<wb_item_t> a630 = fresh.wbPresets.value(8).value(QStringLiteral("powershot a630"));
  ASSERT_EQ(a630.size(), 1);
  EXPECT_EQ(a630[0].code, 1);
  EXPECT_EQ(a630[0].multipliers, QVector<float>({1.83142f, 1.0f, 1.24567f, 1.0f}));
  const QVector<wb_item_t> sd1 = fresh.wbPresets.value(60).value(QStringLiteral("sd1 merril"));
  ASSERT_EQ(sd1.size(), 1);
  EXPECT_FLOAT_EQ(sd1[0].multipliers[3], 1.67457f);  // a fourth of 0 takes the second
  EXPECT_EQ(fresh.wbPresets.value(63).value(QStringLiteral("zv-e10")).value(0).code, 8500);
}

TEST_F(WbTableTest, RawDaylightAndTungstenRowsInOrderOfPreference) {
  rawRow(20, 400, 200, 300, 200);  // D55 only
  rawRow(2, 300, 200, 500, 200);
  bool filled = false;
  p->wbTable.resize(5);
  EXPECT_TRUE(p->setWBtableFromRaw(filled));
  EXPECT_TRUE(filled);
  EXPECT_EQ(p->wbTable[1].multipliers, QVector<float>({2.0f, 1.0f, 1.5f, 1.0f}));
  rawRow(9, 500, 200, 300, 200);  // fine weather beats D55
  p->wbTable.resize(5);
  p->setWBtableFromRaw(filled);
  EXPECT_FLOAT_EQ(p->wbTable[1].multipliers[0], 2.5f);
  rawRow(1, 600, 200, 300, 200);  // daylight beats both
  rawRow(17, 200, 200, 800, 200);
  p->wbTable.resize(5);
  p->setWBtableFromRaw(filled);
  EXPECT_FLOAT_EQ(p->wbTable[1].multipliers[0], 3.0f);
  EXPECT_FLOAT_EQ(p->wbTable[3].multipliers[2], 4.0f);
  // The presets in table order, without the rows used for slots 1 and 3,
  // code 9 twice.
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 2, 9, 9, 20}));
}

// With a row under every code, the slots take their first candidates and
// the listed codes join in table order; without those candidates the
// slots take the last ones, and neutral rows of the camera's automatic
// modes stay out.
TEST_F(WbTableTest, EveryListedRawRowJoinsInTableOrder) {
  const auto fill = [&](bool firstCandidates) {
    std::memset(p->colorData.wb_presets, 0, sizeof p->colorData.wb_presets);
    for (int code = 0; code < 256; ++code) rawRow(code, 200 + code, 100, 150, 100);
    if (!firstCandidates) {
      for (int code : {1, 9, 20, 3, 17}) rawRow(code, 0, 0, 0, 0);
      for (int code : {82, 85, 86, 87, 88}) rawRow(code, 100, 100, 102, 100);
    }
    bool filled = false;
    p->wbTable.resize(5);
    EXPECT_TRUE(p->setWBtableFromRaw(filled));
    EXPECT_TRUE(filled);
  };
  fill(true);
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 2,  4,  9,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                      20,  21, 22,  23, 24,  64, 81, 82, 83, 85, 86, 87, 88, 90, 91, 92, 93, 94, 95}));
  EXPECT_FLOAT_EQ(p->wbTable[1].multipliers[0], 2.01f);
  EXPECT_FLOAT_EQ(p->wbTable[3].multipliers[0], 2.03f);
  fill(false);
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 2, 4, 10, 11, 12, 13, 14, 15, 16, 18, 19, 22, 23, 64, 81,
                                      83, 90, 91, 92, 93, 94, 95}));
  EXPECT_FLOAT_EQ(p->wbTable[1].multipliers[0], 2.21f);
  EXPECT_FLOAT_EQ(p->wbTable[3].multipliers[0], 2.24f);
  EXPECT_EQ(p->wbTable[5].multipliers, QVector<float>({2.02f, 1.0f, 1.5f, 1.0f}));
}

TEST_F(WbTableTest, NeutralCameraAutoRowsAloneFallBackToBuiltInPresets) {
  rawRow(82, 205, 200, 201, 200);
  rawRow(85, 200, 200, 195, 200);
  p->colorData.wb_cct_presets[0][0] = 4000;
  p->colorData.wb_cct_presets[0][1] = 2;
  p->colorData.wb_cct_presets[0][2] = 1;
  p->colorData.wb_cct_presets[0][3] = 2;
  p->colorData.wb_cct_presets[0][4] = 1;
  open();
  // Built-in presets: daylight and tungsten in their slots, the others
  // appended, then UniWB.
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 10, 5500, 251}));
  EXPECT_EQ(p->wbTable[3].multipliers, QVector<float>({1.2f, 1.0f, 3.0f, 1.0f}));
  // With one real preset the temperature rows join too.
  rawRow(10, 440, 200, 260, 200);
  open();
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 10, 4000, 251}));
  EXPECT_EQ(p->wbTable[6].multipliers, QVector<float>({2.0f, 1.0f, 2.0f, 1.0f}));
  // A second green of its own is divided by the first; a row without a
  // temperature, a red or a green is passed over.
  const float rows[][5] = {{6000, 3, 2, 4, 3}, {7000, 0, 1, 1, 1}, {7500, 1, 0, 1, 1}, {0, 1, 1, 1, 1}};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 5; ++k) p->colorData.wb_cct_presets[r + 1][k] = rows[r][k];
  open();
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 10, 4000, 6000, 251}));
  EXPECT_EQ(p->wbTable[7].multipliers, QVector<float>({1.5f, 1.0f, 2.0f, 1.5f}));
}

TEST_F(WbTableTest, WithoutRawPresetsBuiltInOnesAlwaysReplaceTheFixedSlots) {
  prefs.ints[pref_key::ReadWBTableFromRAW] = 0;
  rawRow(1, 600, 200, 300, 200);
  p->wbCalibTable = {0.5f, 1.0f, 2.0f, 1.0f};
  open();
  EXPECT_EQ(p->wbTable[1].multipliers, QVector<float>({1.0f, 1.0f, 3.0f, 1.0f}));
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 10, 5500, 251}));
  EXPECT_EQ(p->wbTable.last().multipliers, QVector<float>(4, 1.0f));
  // A camera without presets: the fixed slots and UniWB only.
  camera("Canon", "EOS Other", 8);
  LogCapture log;
  open();
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 251}));
  EXPECT_TRUE(log.contains(QStringLiteral("No WB Presets for")));
}

TEST_F(WbTableTest, XmpMultipliersSelectAMatchingEntryOrGoToCustom) {
  xmp_whitebalance_t xmp{XMP_WB_MULTIPLIERS, {4.4f, 2.0f, 2.6f, 2.0f}};  // proportional to code 10
  open(0, 0, false, xmp);
  EXPECT_EQ(p->wbTable[p->wbIndex].code, 10);
  EXPECT_GT(p->WBMatch(p->wbIndex, xmp.multipliers), 0.9999f);
  xmp.multipliers = {3.0f, 1.0f, 1.1f};
  open(0, 0, false, xmp);
  EXPECT_EQ(p->wbIndex, 4);
  EXPECT_EQ(p->wbTable[4].multipliers, QVector<float>({3.0f, 1.0f, 1.1f, 1.0f}));
  // Temperature multipliers are for three-colour RGB cameras only.
  xmp.kind = XMP_WB_TEMPERATURE;
  p->identity.colors = 4;
  open(0, 0, false, xmp);
  EXPECT_NE(p->wbIndex, 4);
  p->identity.colors = 3;
  std::strcpy(p->identity.color_desc, "CMYG");
  open(0, 0, false, xmp);
  EXPECT_NE(p->wbIndex, 4);
  std::strcpy(p->identity.color_desc, "RGBG");
  open(0, 0, false, xmp);
  EXPECT_EQ(p->wbIndex, 4);
  // Fewer multipliers than colours are ignored.
  xmp = {XMP_WB_MULTIPLIERS, {1.0f, 2.0f}};
  open(0, 0, false, xmp);
  EXPECT_NE(p->wbIndex, 4);
}

TEST_F(WbTableTest, ADngMadeFromATiffShowsUniWb) {
  p->dngFromRgb = true;
  open();
  EXPECT_EQ(p->wbIndex, p->wbTable.size() - 1);
  EXPECT_EQ(p->wbTable[p->wbIndex].code, WB_CODE_UNIWB);
  open(0, 0, false, {XMP_WB_MULTIPLIERS, {3.0f, 1.0f, 1.1f}});
  EXPECT_EQ(p->wbIndex, 4);
}

TEST_F(WbTableTest, TheSameCameraKeepsTheEntryOfTheSameCode) {
  open(0, 2);  // first file: the other-camera rule gives Auto
  EXPECT_EQ(p->wbIndex, 2);
  p->setWBmode(6, false);
  ASSERT_EQ(p->wbTable[6].code, 5500);
  // The next file carries presets of its own: 5500K is gone.
  rawRow(10, 440, 200, 260, 200);
  rawRow(11, 500, 200, 220, 200);
  open(0, 2);
  EXPECT_EQ(codes(), QVector<qint32>({252, 1, 253, 3, 254, 10, 11, 251}));
  EXPECT_EQ(p->wbIndex, 2);
  p->setWBmode(5, false);
  // Code 10 moves when another preset comes before it.
  rawRow(2, 300, 200, 500, 200);
  open(0, 2);
  EXPECT_EQ(p->wbIndex, 6);
  EXPECT_EQ(p->wbTable[p->wbIndex].code, 10);
  // Forced choices: 1..4 by position, 5 the camera's auto entry or As Shot.
  const struct { int forced, index; } forced[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}};
  for (const auto& f : forced) {
    SCOPED_TRACE(f.forced);
    open(f.forced, 2);
    EXPECT_EQ(p->wbIndex, f.index);
  }
  rawRow(82, 500, 200, 200, 200);
  open(5, 2);
  EXPECT_EQ(p->wbTable[p->wbIndex].code, 82);
}

TEST_F(WbTableTest, CustomSurvivesOnlyWhenKeptForTheSameCamera) {
  open(0, 1);
  ASSERT_TRUE(p->setCustomWB(QVector<float>{1.5f, 1.0f, 2.5f}));
  EXPECT_EQ(p->wbTable[4].multipliers, QVector<float>({1.5f, 1.0f, 2.5f, 1.0f}));
  p->setWBmode(4, false);
  open(0, 1, true);
  EXPECT_EQ(p->wbIndex, 4);
  EXPECT_TRUE(p->wbTable[4].usable());
  open(0, 1, false);
  EXPECT_EQ(p->wbIndex, 1);  // WBNextCamera rule
  EXPECT_TRUE(p->wbTable[4].multipliers.isEmpty());
  // Another camera always empties it.
  p->setCustomWB(QVector<float>{1.5f, 1.0f, 2.5f, 1.0f});
  camera("Sony", "ZV-E10", 63);
  open(0, 3, true);
  EXPECT_TRUE(p->wbTable[4].multipliers.isEmpty());
  EXPECT_EQ(p->wbIndex, 3);
  EXPECT_EQ(p->wbTableModel, QStringLiteral("zv-e10"));
  EXPECT_EQ(p->wbTableMake, QStringLiteral("sony"));
}

TEST_F(WbTableTest, SelectingAnEntryFallsBackToAUsableOne) {
  open();
  const int last = p->wbTable.size() - 1;
  p->wbTable[3].multipliers.clear();
  const struct {
    int index;
    bool wrap;
    int chosen;
  } cases[] = {{2, false, 2},           {-5, false, 0}, {last + 3, true, 0},
               {last + 3, false, last}, {3, false, 4},  {3, true, 4}};
  p->setCustomWB(QVector<float>{1.5f, 1.0f, 2.5f});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    p->setWBmode(c.index, c.wrap);
    EXPECT_EQ(p->wbIndex, c.chosen);
  }
  // Nothing usable: the entry itself when it holds a value, else 0.
  for (wb_item_t& e : p->wbTable) e.multipliers.clear();
  p->wbTable[5].multipliers = {1.0f};
  p->setWBmode(5, false);
  EXPECT_EQ(p->wbIndex, 5);
  p->setWBmode(3, false);
  EXPECT_EQ(p->wbIndex, 0);
  // A table shorter than the custom entry's place: the search ends with
  // the table and falls back to the usable entry before.
  p->wbTable.resize(2);
  p->wbTable[0].multipliers = {2.0f, 1.0f, 1.5f};
  p->wbTable[1].multipliers.clear();
  p->setWBmode(1, false);
  EXPECT_EQ(p->wbIndex, 0);
}

TEST_F(WbTableTest, CustomMultipliersAndNamesOfEntries) {
  open();
  EXPECT_FALSE(p->setCustomWB(QVector<float>{1.0f, 2.0f}));
  EXPECT_FALSE(p->setCustomWB(QVector<float>(5, 1.0f)));
  p->setCustomWBCoeffs({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  EXPECT_EQ(p->wbTable[4].multipliers, QVector<float>({1.0f, 2.0f, 3.0f, 4.0f}));
  p->setCustomWBCoeffs({3.0f, 1.0f, 2.0f});
  EXPECT_EQ(p->wbTable[4].multipliers, QVector<float>({3.0f, 1.0f, 2.0f, 1.0f}));
  p->identity.colors = 1;
  p->setCustomWBCoeffs({5.0f, 1.0f, 2.0f});
  EXPECT_EQ(p->wbTable[4].multipliers[0], 3.0f);
  EXPECT_EQ(p->wbnameToCWBIndex(QStringLiteral("5500K")), 6);
  EXPECT_EQ(p->wbnameToCWBIndex(QStringLiteral("auto")), -1);
  EXPECT_EQ(p->wbnameToCWBIndex(QStringLiteral("UniWB")), p->wbTable.size() - 1);
  EXPECT_FLOAT_EQ(p->WBMatch(2, {5.0f, 2.0f, 3.0f, 2.0f}), 1.0f);
  EXPECT_EQ(p->WBMatch(3, {0.0f, 0.0f, 0.0f}), -1.0f);
  EXPECT_EQ(p->findCameraAutoWBMode(), 0);
}

}  // namespace
}  // namespace processing_raw_processor_wb_table_test
