#include "processing/wb_calibration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_wb_calibration_test {

namespace {

// Points the searched calibration tables at the given ones for one test.
class ScopedCalibrationTables {
 public:
  ScopedCalibrationTables(const cm1data_item_t* cm1, int cm1Count, const calibration_item_t* cal,
                          int calCount)
      : saved_(wbCalibrationTables()) {
    wbCalibrationTables() = {cm1, cm1Count, cal, calCount};
  }
  ~ScopedCalibrationTables() { wbCalibrationTables() = saved_; }

 private:
  wb_calibration_tables_t saved_;
};

const cm1data_item_t testCm1[] = {
    {43,
     "D800",
     17,
     21,
     9,
     {1, 0, 0, 0, 2, 0, 0, 0, 3},
     {0.7866, -0.2108, -0.0555, -0.4869, 1.2483, 0.2681, -0.1176, 0.2069, 0.7501}},
    {8, "PowerShot 600", 17, 21, 12, {}, {}},
};
const calibration_item_t testCalibration[] = {
    {8, "EOS M6 Mark II", 1, {2.1f, 1.0f, 1.6f}}, {8, "EOS M6", 1, {2.2f, 1.0f, 1.7f}},
    {8, "EOS M50", 1, {2.0f, 1.0f, 1.5f}},        {8, "EOS M5", 21, {2.3f, 1.0f, 1.4f}},
    {8, "EOS M3", 255, {9.0f, 9.0f, 9.0f}},
};

glm::dmat3 rows(const double (&m)[9]) {
  glm::dmat3 out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[j][i] = m[i * 3 + j];
  return out;
}

class WbCalibrationTest : public testing::Test {
 protected:
  void SetUp() override {
    colour = std::make_unique<corvid_colordata_t>();
    std::memset(colour.get(), 0, sizeof *colour);
  }
  // A library matrix of the camera (row i = i + 1 on the diagonal).
  void libraryMatrix() {
    for (int i = 0; i < 3; ++i) colour->camera_from_xyz[i][i] = static_cast<float>(i + 1);
  }
  // DNG colour set k with an illuminant, a colour matrix of v on the
  // diagonal and, optionally, a camera calibration of c on the diagonal.
  void dngSet(int k, int illuminant, float v, float c = 0) {
    corvid_dng_color_t& s = colour->dng_color[k];
    s.illuminant = static_cast<unsigned short>(illuminant);
    for (int i = 0; i < 3; ++i) {
      s.color_matrix[i][i] = v;
      s.calibration[i][i] = c;
    }
  }

  ScopedCalibrationTables tables{testCm1, 2, testCalibration, 5};
  std::unique_ptr<corvid_colordata_t> colour;
};

TEST(LightSources, TemperatureOfAnExifLightSource) {
  const struct {
    int code, kelvin;
  } cases[] = {{0, 0},     {1, 5824},  {2, 3000},  {3, 3000},  {4, 5400},  {5, 0},     {6, 0},
               {7, 0},     {8, 0},     {9, 5200},  {10, 6000}, {11, 8000}, {12, 6500}, {13, 5000},
               {14, 4320}, {15, 3450}, {16, 3000}, {17, 2855}, {18, 4874}, {19, 6774}, {20, 5503},
               {21, 6508}, {22, 7504}, {23, 5003}, {24, 3200}, {25, 0},    {-1, 0},    {255, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(KMO_RawProcessor::exif2CCT(c.code), c.kelvin);
  }
}

TEST_F(WbCalibrationTest, ModelPrefixesMatchTheLongestNameListedFirst) {
  const struct {
    unsigned maker;
    const char* model;
    const char* found;
  } cases[] = {{8, "EOS M50", "EOS M50"}, {8, "eos m5", "EOS M5"}, {8, "EOS M6 Mark II", "EOS M6 Mark II"},
               {8, "EOS M6", "EOS M6"},   {8, "EOS M3", "EOS M3"}, {9, "EOS M50", nullptr},
               {8, "EOS R", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const calibration_item_t* row = KMO_RawProcessor::find_calibration_data(c.maker, c.model);
    if (!c.found)
      EXPECT_EQ(row, nullptr);
    else
      EXPECT_STREQ(row ? row->model : "", c.found);
  }
  EXPECT_NE(KMO_RawProcessor::find_cm1data(43, "d800"), nullptr);
  EXPECT_EQ(KMO_RawProcessor::find_cm1data(43, "D800E"), nullptr);
  EXPECT_EQ(KMO_RawProcessor::find_cm1data(8, nullptr), nullptr);
}

TEST_F(WbCalibrationTest, ACameraWithoutARowGetsTheLibraryMatrixAtD65) {
  libraryMatrix();
  const wb_calibration_t rec = readWBData(0, 0, *colour, 63, "ILCE-7M3", {});
  EXPECT_EQ(rec.CCT1, 0.0);
  EXPECT_EQ(rec.CCT2, 6508.0);
  EXPECT_EQ(rec.CM2, rows({1, 0, 0, 0, 2, 0, 0, 0, 3}));
  EXPECT_EQ(rec.CM1, glm::dmat3(1.0));
  // Without a library matrix there is nothing.
  std::memset(colour->camera_from_xyz, 0, sizeof colour->camera_from_xyz);
  const wb_calibration_t none = readWBData(0, 0, *colour, 63, "ILCE-7M3", {});
  EXPECT_EQ(none.CCT2, 0.0);
}

TEST_F(WbCalibrationTest, TheTwoIlluminantTableGivesBothMatrices) {
  libraryMatrix();
  const wb_calibration_t rec = readWBData(0, 0, *colour, 43, "D800", {});
  EXPECT_EQ(rec.CCT1, 2855.0);
  EXPECT_EQ(rec.CCT2, 6508.0);
  EXPECT_EQ(rec.CM1, rows({1, 0, 0, 0, 2, 0, 0, 0, 3}));
  EXPECT_DOUBLE_EQ(rec.CM2[1][0], -0.2108);  // row 0, column 1
  // A four-colour row is found but not used: the library matrix stays.
  const wb_calibration_t four = readWBData(0, 0, *colour, 8, "PowerShot 600", {});
  EXPECT_EQ(four.CCT1, 0.0);
  EXPECT_EQ(four.CCT2, 6508.0);
}

TEST_F(WbCalibrationTest, DngIlluminantsWithCameraCalibrationSkipBothTables) {
  libraryMatrix();
  dngSet(0, 17, 2.0f, 1.5f);
  dngSet(1, 21, 4.0f, 1.5f);
  const wb_calibration_t rec = readWBData(0, 0, *colour, 43, "D800", {0.5f, 1.0f, 2.0f});
  EXPECT_EQ(rec.CCT1, 2855.0);
  EXPECT_EQ(rec.CCT2, 6508.0);
  // C scaled by the analog balance column by column, times the colour matrix.
  EXPECT_DOUBLE_EQ(rec.CM1[0][0], 1.5 * 0.5 * 2.0);
  EXPECT_DOUBLE_EQ(rec.CM1[2][2], 1.5 * 2.0 * 2.0);
  EXPECT_DOUBLE_EQ(rec.CM2[1][1], 1.5 * 1.0 * 4.0);
  // A calibrated DNG of a camera with preset corrections is not corrected.
  colour->wb_presets[1][0] = 400;
  colour->wb_presets[1][1] = 200;
  colour->wb_presets[1][2] = 300;
  const wb_calibration_t canon = readWBData(0, 0, *colour, 8, "EOS M50", {});
  EXPECT_DOUBLE_EQ(canon.CM1[0][0], 3.0);
}

// A set's own camera calibration counts from just above 0.1; a set without
// one borrows the other set's, and with neither the colour matrix stands.
TEST_F(WbCalibrationTest, EachDngSetTakesItsOwnCalibrationOrElseTheOthers) {
  const struct {
    float first, second;  // the calibration on each set's diagonal
    double cm1, cm2;
  } cases[] = {
      {1.5f, 0.0f, 3.0, 6.0},  {0.0f, 1.5f, 3.0, 6.0}, {1.5f, 0.5f, 3.0, 2.0},
      {0.1f, 0.0f, 2.0, 4.0},  {0.1f, 0.5f, 1.0, 2.0}, {0.125f, 0.0f, 0.25, 0.5},
      {0.0f, 0.0f, 2.0, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    dngSet(0, 17, 2.0f, c.first);
    dngSet(1, 21, 4.0f, c.second);
    const wb_calibration_t rec = readWBData(0, 0, *colour, 99, "X", {});
    EXPECT_EQ(rec.CCT1, 2855.0);
    EXPECT_EQ(rec.CCT2, 6508.0);
    EXPECT_DOUBLE_EQ(rec.CM1[0][0], c.cm1);
    EXPECT_DOUBLE_EQ(rec.CM2[2][2], c.cm2);
  }
}

TEST_F(WbCalibrationTest, AnUnnamedDngIlluminantTakesItsReplacement) {
  dngSet(0, 0, 2.0f);
  dngSet(1, 21, 4.0f);
  libraryMatrix();
  const struct {
    int replace;
    double cct1;
  } cases[] = {{17, 2855}, {3, 3000}, {0, 0}, {5, 0}, {25, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replace);
    // Model unknown to the tables: only the DNG data count.
    const wb_calibration_t rec = readWBData(c.replace, 0, *colour, 99, "X", {});
    EXPECT_EQ(rec.CCT1, c.cct1);
    EXPECT_EQ(rec.CCT2, 6508.0);
    EXPECT_DOUBLE_EQ(rec.CM2[0][0], 4.0);  // the DNG's own matrix, not the library's
  }
  // The second illuminant takes its own replacement; without one the
  // library's matrix at D65 stands in for it.
  dngSet(0, 17, 2.0f);
  dngSet(1, 0, 4.0f);
  const wb_calibration_t second = readWBData(0, 17, *colour, 99, "X", {});
  EXPECT_EQ(second.CCT1, 2855.0);
  EXPECT_EQ(second.CCT2, 2855.0);
  EXPECT_DOUBLE_EQ(second.CM2[0][0], 4.0);
  const wb_calibration_t firstOnly = readWBData(21, 0, *colour, 99, "X", {});
  EXPECT_EQ(firstOnly.CCT1, 2855.0);
  EXPECT_EQ(firstOnly.CCT2, 6508.0);
  EXPECT_NE(firstOnly.CM2[0][0], 4.0);
}

TEST_F(WbCalibrationTest, OneDngIlluminantFallsBackToTheTablesOrBecomesIlluminantTwo) {
  dngSet(1, 21, 4.0f);
  // Found in the two-illuminant table: both illuminants from there.
  const wb_calibration_t table = readWBData(0, 0, *colour, 43, "D800", {});
  EXPECT_EQ(table.CCT1, 2855.0);
  EXPECT_DOUBLE_EQ(table.CM1[1][1], 2.0);
  // Only illuminant 1, no library matrix: it ends as illuminant 2.
  dngSet(1, 0, 0.0f);
  dngSet(0, 17, 2.0f);
  const wb_calibration_t moved = readWBData(0, 0, *colour, 99, "X", {});
  EXPECT_EQ(moved.CCT1, 0.0);
  EXPECT_EQ(moved.CM1, glm::dmat3(1.0));
  EXPECT_EQ(moved.CCT2, 2855.0);
  EXPECT_DOUBLE_EQ(moved.CM2[0][0], 2.0);
}

TEST_F(WbCalibrationTest, PresetCorrectionScalesMatrixRowsButNeverForCode255) {
  libraryMatrix();
  colour->wb_presets[1][0] = 400;
  colour->wb_presets[1][1] = 200;
  colour->wb_presets[1][2] = 300;
  const wb_calibration_t rec = readWBData(0, 0, *colour, 8, "EOS M50", {1.0f, 1.0f, 2.0f});
  // d = (2.0 / 2, 1 / 1, 1.5 / 1.5 x 2)
  EXPECT_DOUBLE_EQ(rec.CM2[0][0], 1.0);
  EXPECT_DOUBLE_EQ(rec.CM2[1][1], 2.0);
  EXPECT_DOUBLE_EQ(rec.CM2[2][2], 6.0);
  // "EOS M3" stops the search at a row that is never applied.
  const wb_calibration_t m3 = readWBData(0, 0, *colour, 8, "EOS M3", {});
  EXPECT_EQ(m3.CM2, rows({1, 0, 0, 0, 2, 0, 0, 0, 3}));
  // "EOS M5" compares the D65 row, which the file lacks: nothing changes.
  const wb_calibration_t m5 = readWBData(0, 0, *colour, 8, "EOS M5", {});
  EXPECT_EQ(m5.CM2, rows({1, 0, 0, 0, 2, 0, 0, 0, 3}));
}

class CalibrationDataTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    raw = std::make_unique<Corvid>();
    p->identity.dng_version = 0x01040000;
    p->identity.colors = 3;
    p->identity.filters = 0;
  }
  void analog(float r, float g, float b) {
    float* ab = p->colorData.dng_levels.analog_balance;
    ab[0] = r;
    ab[1] = g;
    ab[2] = b;
    ab[3] = g;
  }

  ScopedCalibrationTables tables{testCm1, 2, testCalibration, 5};
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  std::unique_ptr<Corvid> raw;
};

TEST_F(CalibrationDataTest, AnalogBalanceCountsWhenItDiffersMeaningfullyFromOne) {
  const struct {
    float r, g, b;
    bool significant;
  } cases[] = {{1.02f, 1.0f, 1.03f, false},
               {0.5f, 1.0f, 1.0f, true},
               {150.0f, 1.0f, 1.0f, false},
               {1.0f, 1.0f, 1.06f, true},
               {0.04f, 1.0f, 1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    analog(c.r, c.g, c.b);
    p->readWbcalcData(raw.get());
    EXPECT_EQ(p->wbCalibAuto[0] != 1.0f || p->wbCalibAuto[2] != 1.0f, c.significant);
    if (c.significant) {
      EXPECT_FLOAT_EQ(p->wbCalibAuto[0], c.r);
      EXPECT_FLOAT_EQ(p->wbCalibTable[0], 1.0f / c.r);
      EXPECT_FLOAT_EQ(p->wbCalibTable[2], 1.0f / c.b);
    } else {
      EXPECT_EQ(p->wbCalibTable, QVector<float>(4, 1.0f));
    }
  }
  // A Bayer DNG uses it only when the setting says so.
  analog(0.5f, 1.0f, 1.0f);
  p->identity.filters = 0xB4B4B4B4;
  p->readWbcalcData(raw.get());
  EXPECT_EQ(p->wbCalibAuto, QVector<float>(4, 1.0f));
  prefs.ints[pref_key::DNGAlwaysUseAnalogBalance] = 1;
  p->readWbcalcData(raw.get());
  EXPECT_FLOAT_EQ(p->wbCalibAuto[0], 0.5f);
  // Not a DNG: never.
  p->identity.dng_version = 0;
  p->readWbcalcData(raw.get());
  EXPECT_EQ(p->wbCalibAuto, QVector<float>(4, 1.0f));
}

TEST_F(CalibrationDataTest, CalibrationMembersOnlyForThreeColourRgbFiles) {
  for (int i = 0; i < 3; ++i) p->colorData.camera_from_xyz[i][i] = 1.0f;
  std::strcpy(p->identity.color_desc, "RGBG");
  p->readWbcalcData(raw.get());
  EXPECT_EQ(p->calibTemp2, 6508.0);
  p->calibTemp2 = 1234;
  std::strcpy(p->identity.color_desc, "GMCY");
  p->readWbcalcData(raw.get());
  EXPECT_EQ(p->calibTemp2, 1234.0);
}

TEST_F(CalibrationDataTest, TheAppliedWhiteBalanceOfTheCamera) {
  corvid_data_t& d = raw->imgdata;
  EXPECT_EQ(KMO_RawProcessor::readMultishotWB(nullptr), QVector<float>(4, 0.0f));
  d.color.as_shot_wb_applied = 0;
  EXPECT_EQ(KMO_RawProcessor::readMultishotWB(raw.get()), QVector<float>(4, 0.0f));
  const double me[4] = {2.0, 1.0, 4.0, 0.0};
  std::memcpy(d.makernotes.nikon.me_wb, me, sizeof me);
  const float shot[4] = {1.0f, 0.5f, 0.25f, 0.5f};
  std::memcpy(d.color.camera_multipliers, shot, sizeof shot);
  const int row82[4] = {300, 150, 600, 0};
  std::memcpy(d.color.wb_presets[82], row82, sizeof row82);
  const struct {
    int flags;
    QVector<float> expected;
  } cases[] = {{0x05, {0.5f, 0.25f, 1.0f, 0.25f}},
               {0x08, {1.0f, 0.5f, 0.25f, 0.5f}},
               {0x20, {1.0f, 0.5f, 0.25f, 0.5f}},
               {0x03, {0.5f, 0.25f, 1.0f, 0.25f}},
               {0x01, {0.0f, 0.0f, 0.0f, 0.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    d.color.as_shot_wb_applied = c.flags;
    EXPECT_EQ(KMO_RawProcessor::readMultishotWB(raw.get()), c.expected);
  }
  // A missing fourth value takes the second's; without a first value
  // nothing is scaled.
  const double noRed[4] = {0.0, 3.0, 2.0, 0.0};
  std::memcpy(d.makernotes.nikon.me_wb, noRed, sizeof noRed);
  d.color.as_shot_wb_applied = 0x04;
  EXPECT_EQ(KMO_RawProcessor::readMultishotWB(raw.get()), (QVector<float>{0.0f, 3.0f, 2.0f, 3.0f}));
  // A preset row without its first or second value is no white balance.
  for (int k : {0, 1}) {
    SCOPED_TRACE(k);
    std::memcpy(d.color.wb_presets[82], row82, sizeof row82);
    d.color.wb_presets[82][k] = 0;
    d.color.as_shot_wb_applied = 0x02;
    EXPECT_EQ(KMO_RawProcessor::readMultishotWB(raw.get()), QVector<float>(4, 0.0f));
  }
}

}  // namespace
}  // namespace processing_wb_calibration_test
