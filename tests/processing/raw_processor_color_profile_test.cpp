/*
 * Checks how the processor picks its camera-to-RGB matrix and how it names the colour profile of a
 * preview. The matrix tests fill the decoder's colour records, set camera kind, allowed mask and
 * preferences, call setColorProfile() and read rgbCam; skipCameraProfile tells whether the matrix
 * came from the file's own records rather than from the table or the decoder. The profile tests
 * fill one entry of imageMeta with tags or ICC bytes and call combineColorProfileData(), which
 * rewrites that entry in place: the name goes into text, and a profile it builds goes into block.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>

#include "exif/exif_table.h"
#include "processing/raw_processor.h"
#include "tests/support/exif/exif_record_builder.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_color_profile_test {

namespace {

// Holds a three-colour processor whose decoder matrix has twelve different values, from 0.5 at
// [0][0] to 2.8 at [2][3], so a kept or replaced element can be recognised. prefs is declared
// before p because the processor is given its address and has to be destroyed first.
class ColorProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->identity.colors = 3;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) p->colorData.rgb_from_camera[r][c] = 0.5f + r + 0.1f * c;
  }
  // Sets the two values by which a camera is looked up in the matrix table.
  void camera(unsigned maker, const char* model) {
    p->identity.maker_index = maker;
    std::strcpy(p->identity.normalized_model, model);
  }
  // Puts v00 on the diagonal and 0.01 everywhere else, the whole fourth column included. The first
  // value is the one tested for usability, so v00 also decides whether the matrix is accepted.
  static void fill(float (*m)[4], float v00) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] = r == c ? v00 : 0.01f;
  }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
};

TEST_F(ColorProfileTest, TableRowGivesThePseudoInverseOfItsSrgbMatrix) {
  camera(8, "eos 5d MARK iv");  // letter case does not matter
  p->setColorProfile(QStringLiteral("/x/a.cr2"));
  EXPECT_FALSE(p->skipCameraProfile);
  // rgbCam x C = identity, C the row's XYZ-to-camera matrix on sRGB, rows normalised.
  const int coeffs[9] = {5057, 183, -501, -4347, 10872, 2839, -1583, 2981, 5821};
  const double S[3][3] = {{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.072175},
                          {0.0193339, 0.119192, 0.9503041}};
  double C[3][3] = {};
  // Dividing each row by its sum makes equal RGB values map to equal camera values, so white stays
  // neutral.
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) C[i][j] += coeffs[i * 3 + k] / 10000.0 * S[k][j];
      sum += C[i][j];
    }
    for (double& v : C[i]) v /= sum;
  }
  // Multiplying back to the identity checks the inverse without writing it out. For a regular 3 x
  // 3 matrix the pseudo-inverse is the plain inverse.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += p->rgbCam[r][k] * C[k][c];
      EXPECT_NEAR(v, r == c ? 1.0 : 0.0, 1e-5) << r << c;
    }
    EXPECT_EQ(p->rgbCam[r][3], 0.0f);
  }
}

TEST_F(ColorProfileTest, WithoutARowTheDecoderMatrixStays) {
  // The extra letter shows that a model must match the table's name in full; a matching beginning
  // is not enough.
  camera(8, "EOS 5D Mark IV X");
  p->setColorProfile(QStringLiteral("a.cr2"));
  // A comparison of the raw bytes: the matrix is copied, the fourth column included, and not
  // recomputed.
  EXPECT_EQ(std::memcmp(p->rgbCam, p->colorData.rgb_from_camera, sizeof p->rgbCam), 0);
  EXPECT_FALSE(p->skipCameraProfile);
}

TEST_F(ColorProfileTest, EmbeddedCameraMatrixIsUsedOnlyForAllowedCameraKinds) {
  camera(8, "EOS 5D Mark IV");
  fill(p->colorData.camera_matrix, 0.9f);
  p->cameraKind = KMO_RawProcessor::CAMERA_OTHER;
  // The mask leaves out this camera's kind, so the usable camera matrix is passed over in favour
  // of the table row.
  p->altMatrixMask = KMO_RawProcessor::CAMERA_DIGITAL_BACK;
  p->setColorProfile(QStringLiteral("a"));
  EXPECT_NE(p->rgbCam[0][0], 0.9f);  // the table row
  p->altMatrixMask |= KMO_RawProcessor::CAMERA_OTHER;
  p->setColorProfile(QStringLiteral("a"));
  EXPECT_EQ(std::memcmp(p->rgbCam, p->colorData.camera_matrix, sizeof p->rgbCam), 0);
  // A matrix from the file itself sets the flag, unlike the table row and the decoder's matrix.
  EXPECT_TRUE(p->skipCameraProfile);
}

TEST_F(ColorProfileTest, ForwardMatrixIsChosenByTheLightSourceOfRecordZero) {
  prefs.ints[pref_key::UseDNGForwardColorMatrix] = 1;
  p->cameraKind = p->altMatrixMask = KMO_RawProcessor::CAMERA_DNG;
  fill(p->colorData.dng_color[0].forward_matrix, 0.5f);
  fill(p->colorData.dng_color[1].forward_matrix, 0.8f);
  // First row of the standard XYZ to linear sRGB matrix for D65; a forward matrix leads from
  // camera values to XYZ and still needs this step.
  const double X00 = 3.2404542, X01 = -1.5371385, X02 = -0.4985314;
  struct Case {
    unsigned short light;
    // Exif light source 17 is standard light A and 21 is D65. With 17 in record 0 the second
    // record is used, with 21 the first.
    float f;  // diagonal of the record used
  } cases[] = {{17, 0.8f}, {21, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.light);
    p->colorData.dng_color[0].illuminant = c.light;
    p->setColorProfile(QStringLiteral("a.dng"));
    EXPECT_TRUE(p->skipCameraProfile);
    // For 0.8 the bracket is 2.5924 - 0.0154 - 0.0050 = 2.5720, which the factor turns into
    // 2.5353; for 0.5 the result is 1.5771.
    EXPECT_NEAR(p->rgbCam[0][0], 0.9857398 * (X00 * c.f + X01 * 0.01 + X02 * 0.01), 1e-5);
    EXPECT_EQ(p->rgbCam[0][3], p->colorData.rgb_from_camera[0][3]);  // columns past the colours stay
  }
  p->colorData.dng_color[0].forward_matrix[0][0] = 0.05f;  // record 0 unusable: record 1
  // 21 would choose record 0 by light source, so only its low first value can explain the switch.
  p->colorData.dng_color[0].illuminant = 21;
  p->setColorProfile(QStringLiteral("a.dng"));
  EXPECT_NEAR(p->rgbCam[0][0], 0.9857398 * (X00 * 0.8 + X01 * 0.01 + X02 * 0.01), 1e-5);
}

// Which matrix a file's own records give: a forward matrix needs its
// preference and a DNG, the digital back's ROMM matrix its preference and a
// digital back, the camera matrix only a first value above 0.25; every one
// needs the camera kind allowed (or a DNG made from RGB). Otherwise the
// decoder's matrix stays (this camera has no table row).
TEST_F(ColorProfileTest, EachOwnMatrixNeedsItsPreferenceKindAndAUsableFirstValue) {
  const double X00 = 3.2404542, X01 = -1.5371385, X02 = -0.4985314;
  // About 1.5771 for record 0 and 2.5353 for record 1. Together with the ROMM, decoder and camera
  // matrix values these differ clearly, so the first element alone tells which source was used.
  const float forward0 = float(0.9857398 * (X00 * 0.5 + X01 * 0.01 + X02 * 0.01));
  const float forward1 = float(0.9857398 * (X00 * 0.8 + X01 * 0.01 + X02 * 0.01));
  const float romm = 2.034193f, decoder = 0.5f;
  const float B[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // A row gives the whole state for one call: forwardPref and backPref are the two preferences,
  // and the four floats before the light source are the first values on which usability depends.
  struct Case {
    const char* what;
    int kind, allowed;
    bool fromRgb;
    int forwardPref, backPref;
    float forward0, forward1, rommFirst, cameraFirst;
    unsigned short light;
    float expected;
  } cases[] = {
      {"second forward matrix unusable", KMO_RawProcessor::CAMERA_DNG, KMO_RawProcessor::CAMERA_DNG, false, 1, 0,
       0.5f, 0.05f, 0, 0, 17, forward0},
      {"only the second forward matrix", KMO_RawProcessor::CAMERA_DNG, KMO_RawProcessor::CAMERA_DNG, false, 1, 0,
       0.05f, 0.8f, 0, 0, 21, forward1},
      {"forward matrices without their preference", KMO_RawProcessor::CAMERA_DNG, KMO_RawProcessor::CAMERA_DNG,
       false, 0, 0, 0.5f, 0.8f, 0, 0.9f, 21, 0.9f},
      {"no usable forward matrix", KMO_RawProcessor::CAMERA_DNG, KMO_RawProcessor::CAMERA_DNG, false, 1, 0, 0.05f,
       0.05f, 0, 0.9f, 21, 0.9f},
      {"a DNG made from RGB needs no allowed kind", KMO_RawProcessor::CAMERA_DNG, 0, true, 1, 0, 0.5f, 0.8f, 0, 0,
       21, forward0},
      {"a DNG of a kind not allowed", KMO_RawProcessor::CAMERA_DNG, KMO_RawProcessor::CAMERA_OTHER, false, 1, 0, 0.5f,
       0.8f, 0, 0.9f, 21, decoder},
      {"ROMM matrix without its preference", KMO_RawProcessor::CAMERA_DIGITAL_BACK,
       KMO_RawProcessor::CAMERA_DIGITAL_BACK, false, 0, 0, 0, 0, 1, 0, 21, decoder},
      {"ROMM matrix at the least first value", KMO_RawProcessor::CAMERA_DIGITAL_BACK,
       KMO_RawProcessor::CAMERA_DIGITAL_BACK, false, 0, 1, 0, 0, 0.25f, 0, 21, decoder},
      {"ROMM matrix of a DNG", KMO_RawProcessor::CAMERA_DNG, KMO_RawProcessor::CAMERA_DNG, false, 0, 1, 0, 0, 1, 0,
       21, decoder},
      {"ROMM matrix", KMO_RawProcessor::CAMERA_DIGITAL_BACK, KMO_RawProcessor::CAMERA_DIGITAL_BACK, false, 0, 1, 0, 0,
       1, 0, 21, romm},
      {"camera matrix at the least first value", KMO_RawProcessor::CAMERA_OTHER, KMO_RawProcessor::CAMERA_OTHER,
       false, 0, 0, 0, 0, 0, 0.25f, 21, decoder},
      {"camera matrix just above it", KMO_RawProcessor::CAMERA_OTHER, KMO_RawProcessor::CAMERA_OTHER, false, 0, 0, 0,
       0, 0, 0.26f, 21, 0.26f},
  };
  camera(8, "EOS 5D Mark IV X");
  // Each turn sets every input again, so no row depends on the ones before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p->cameraKind = c.kind;
    p->altMatrixMask = c.allowed;
    p->dngFromRgb = c.fromRgb;
    prefs.ints[pref_key::UseDNGForwardColorMatrix] = c.forwardPref;
    prefs.ints[pref_key::UseDigiBackColorMatrix2] = c.backPref;
    fill(p->colorData.dng_color[0].forward_matrix, c.forward0);
    fill(p->colorData.dng_color[1].forward_matrix, c.forward1);
    p->colorData.dng_color[0].illuminant = c.light;
    std::memcpy(p->colorData.phase_one_colors[1].romm_cam, B, sizeof B);
    // The copy above restored the identity; now only the first element varies. At 0.25 the matrix
    // is refused, at 1 it is used.
    p->colorData.phase_one_colors[1].romm_cam[0] = c.rommFirst;
    fill(p->colorData.camera_matrix, c.cameraFirst);
    p->setColorProfile(QStringLiteral("a"));
    EXPECT_NEAR(p->rgbCam[0][0], c.expected, 1e-5);
    // The exact comparison works because rows that expect the decoder's matrix carry the very same
    // constant.
    EXPECT_EQ(p->skipCameraProfile, c.expected != decoder);
  }
  // Four colours take the fourth column of the forward matrix as well.
  p->identity.colors = 4;
  p->cameraKind = p->altMatrixMask = KMO_RawProcessor::CAMERA_DNG;
  // The last row left this preference at 0. It also left the light source at 21, which is why
  // record 0 is the one used below.
  prefs.ints[pref_key::UseDNGForwardColorMatrix] = 1;
  fill(p->colorData.dng_color[0].forward_matrix, 0.5f);
  p->setColorProfile(QStringLiteral("a.dng"));
  // The fourth column of the forward matrix is 0.01 throughout, so the sum is 1.2048 * 0.01 and
  // the result about 0.0119.
  EXPECT_NEAR(p->rgbCam[0][3], 0.9857398 * (X00 + X01 + X02) * 0.01, 1e-5);
}

TEST_F(ColorProfileTest, DigitalBackMatrixIsTurnedFromRommIntoSrgb) {
  prefs.ints[pref_key::UseDigiBackColorMatrix2] = 1;
  // altMatrixMask is not set here: the test relies on its initial value admitting digital backs.
  p->cameraKind = KMO_RawProcessor::CAMERA_DIGITAL_BACK;
  const float B[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(p->colorData.phase_one_colors[1].romm_cam, B, sizeof B);
  p->setColorProfile(QStringLiteral("a.iiq"));
  // With the identity as camera matrix, the result is the ROMM to sRGB matrix itself, so two of
  // its elements can be compared directly.
  EXPECT_FLOAT_EQ(p->rgbCam[0][0], 2.034193f);
  EXPECT_FLOAT_EQ(p->rgbCam[2][1], -0.153273f);
  EXPECT_EQ(p->rgbCam[0][3], p->colorData.rgb_from_camera[0][3]);
  EXPECT_TRUE(p->skipCameraProfile);
}

// ---- naming the colour profile of a preview or JPEG ----

using namespace kmo::test::exif;

// Digest that serves as the name of a built profile: eight doubles in little-endian order, white
// point x and y first, then red, green and blue. The buffer has room for exactly eight values, so
// no more may be passed.
QString chromaticityMd5(std::initializer_list<double> values) {
  QByteArray bytes(64, '\0');
  int i = 0;
  for (double v : values) qToLittleEndian(v, bytes.data() + 8 * i++);
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

TEST_F(ColorProfileTest, ProfileNamesFollowIccBytesThenChromaticitiesThenColourSpaceTags) {
  // Not a real profile: the name is just the digest of the bytes, so their content is free as long
  // as there are enough of them. Ten bytes are too few, as other rows show.
  const QByteArray icc(40, 'i');
  const QString iccMd5 = QString::fromLatin1(QCryptographicHash::hash(icc, QCryptographicHash::Md5).toHex());
  // setUp fills a freshly cleared record, name is the text expected afterwards, and bytes says
  // whether block is non-empty. Short ICC bytes remain in block even though they give no name.
  struct Case {
    const char* what;
    std::function<void(JPEG_Meta_data&)> setUp;
    QString name;
    bool bytes;
  } cases[] = {
      {"ICC bytes", [&](JPEG_Meta_data& m) { m.block = icc; }, iccMd5, true},
      {"short ICC bytes fall through", [&](JPEG_Meta_data& m) { m.block = "0123456789"; }, "untagged", true},
      {"EXIF ICC block", [&](JPEG_Meta_data& m) { setBytes(m.exif, 34675, icc); }, iccMd5, true},
      {"sRGB chromaticities",
       [&](JPEG_Meta_data& m) {
         // Tag 318 is the white point and 319 holds the primaries as x, y pairs for red, green and
         // blue.
         setReals(m.exif, 318, {0.3127, 0.329});
         setReals(m.exif, 319, {0.64, 0.33, 0.3, 0.6, 0.15, 0.06});
       },
       "srgb", false},
      {"Adobe RGB chromaticities",
       [&](JPEG_Meta_data& m) {
         setReals(m.exif, 318, {0.3127, 0.329});
         // The green primary at 0.21, 0.71 is what sets this apart from sRGB with 0.3, 0.6.
         setReals(m.exif, 319, {0.645, 0.335, 0.21, 0.71, 0.15, 0.06});
       },
       "adobergb", false},
      {"other chromaticities build a profile",
       [&](JPEG_Meta_data& m) {
         setReals(m.exif, 318, {0.3127, 0.329});
         setReals(m.exif, 319, {0.64, 0.33, 0.2, 0.75, 0.15, 0.06});
         // The gamma is not part of the expected name, which covers the eight chromaticities
         // alone.
         setReals(m.exif, 42240, {1.8});
       },
       chromaticityMd5({0.3127, 0.329, 0.64, 0.33, 0.2, 0.75, 0.15, 0.06}), true},
      {"sRGB chromaticities within the tolerance",
       [&](JPEG_Meta_data& m) {
         // Both coordinates are off by 0.014 and still pass, although the distance is about 0.020.
         // As 0.016 in x alone fails below, the limit applies to each coordinate by itself.
         setReals(m.exif, 318, {0.3127 + 0.014, 0.329 - 0.014});
         setReals(m.exif, 319, {0.64, 0.33, 0.3, 0.6, 0.15, 0.06});
       },
       "srgb", false},
      {"white point past the tolerance",
       [&](JPEG_Meta_data& m) {
         setReals(m.exif, 318, {0.3127 + 0.016, 0.329});
         setReals(m.exif, 319, {0.64, 0.33, 0.3, 0.6, 0.15, 0.06});
       },
       chromaticityMd5({0.3127 + 0.016, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06}), true},
      {"primaries of five values are no primaries",
       [&](JPEG_Meta_data& m) {
         setReals(m.exif, 318, {0.3127, 0.329});
         // The blue y is missing, and a valid white point alone does not help: no profile is
         // built.
         setReals(m.exif, 319, {0.64, 0.33, 0.3, 0.6, 0.15});
       },
       "untagged", false},
      {"a short EXIF ICC block falls through", [&](JPEG_Meta_data& m) { setBytes(m.exif, 34675, icc.left(10)); },
       "untagged", false},
      {"R98 interoperability", [&](JPEG_Meta_data& m) { setText(m.exif, 65537, QStringLiteral("R98")); }, "srgb",
       false},
      {"ColorSpace 1", [&](JPEG_Meta_data& m) { setInts(m.exif, 40961, {1}); }, "srgb", false},
      {"ColorSpace 65535", [&](JPEG_Meta_data& m) { setInts(m.exif, 40961, {65535}); }, "untagged", false},
      {"Lab data keeps its name", [&](JPEG_Meta_data& m) { m.text = QStringLiteral("LAB"); }, "LAB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JPEG_Meta_data& meta = p->imageMeta[1];
    // Drops the tags, name and bytes of the previous row, which would otherwise take part in the
    // choice.
    meta.clear();
    c.setUp(meta);
    p->combineColorProfileData(1);
    EXPECT_EQ(meta.text, c.name);
    EXPECT_EQ(meta.block.size() > 0, c.bytes);
  }
  p->combineColorProfileData(3);  // outside the images: nothing happens
  p->combineColorProfileData(-1);
}

// A profile built from chromaticities takes the file's gamma, 2.2 when it
// gives none.
TEST_F(ColorProfileTest, ABuiltProfileTakesTheFilesGammaOrTwoPointTwo) {
  // Builds a profile from chromaticities that match no named space, with the gamma tag only when a
  // value is given, and returns its bytes in comparable form.
  const auto built = [&](std::initializer_list<double> gamma) {
    JPEG_Meta_data& meta = p->imageMeta[2];
    meta.clear();
    setReals(meta.exif, 318, {0.3127, 0.329});
    setReals(meta.exif, 319, {0.64, 0.33, 0.2, 0.75, 0.15, 0.06});
    if (gamma.size()) setReals(meta.exif, 42240, gamma);
    p->combineColorProfileData(2);
    // Without the header's creation time and the profile ID made over it.
    QByteArray bytes = meta.block;
    // An ICC header keeps the creation time in bytes 24 to 35 and the profile ID in 84 to 99. Both
    // can differ between two otherwise equal profiles, and the size check covers the end of the
    // later field.
    if (bytes.size() >= 100) {
      bytes.replace(24, 12, QByteArray(12, '\0'));
      bytes.replace(84, 16, QByteArray(16, '\0'));
    }
    return bytes;
  };
  const QByteArray none = built({}), twoPointTwo = built({2.2}), oneEight = built({1.8});
  // Without this, two empty results would pass the equality below.
  ASSERT_GT(none.size(), 10);
  EXPECT_EQ(none, twoPointTwo);
  EXPECT_NE(none, oneEight);
}

}  // namespace
}  // namespace processing_raw_processor_color_profile_test
