/*
 * Checks the output colour spaces at two levels: the table entries that an index selects, with the
 * Display P3 matrix among them, and the ICC profiles stored as Qt resources. The profiles are
 * parsed with Little CMS, and their primaries and white point are compared with the published
 * chromaticities. The last test asks only that a newly built processor already carries its PQ
 * profile.
 */
#include "processing/output_colorspace.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <QFile>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "processing/raw_processor.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_output_colorspace_test {

namespace {

TEST(OutputColorSpaces, ProfileByIndexClampsToTheFourSpaces) {
  struct Case {
    int index;
    const char *key, *icc, *name;
  } cases[] = {
      {-5, "srgb", ":/icc/SRGB.icc", "sRGB"},
      {0, "srgb", ":/icc/SRGB.icc", "sRGB"},
      {1, "adobergb", ":/icc/AdobeRGB1998.icc", "Adobe RGB"},
      {2, "prophotorgb65", ":/icc/ProPhoto22D65.icc", "ProPhoto RGB"},
      {3, "displayp3", ":/icc/AppleDisplayP3.icc", "Display P3 RGB"},
      {7, "displayp3", ":/icc/AppleDisplayP3.icc", "Display P3 RGB"},
  };
  // Indices outside 0 to 3 go to the nearest end: -5 gives the entry of 0, and 7 that of 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(c.index);
    EXPECT_EQ(space->key, QLatin1String(c.key));
    EXPECT_EQ(space->icc, QLatin1String(c.icc));
    EXPECT_EQ(space->name, QLatin1String(c.name));
  }
}

TEST(OutputColorSpaces, DisplayP3MatrixComesFromThePrimariesAndKeepsWhite) {
  const float expected[3][3] = {{0.8225f, 0.1774f, 0.0f}, {0.0332f, 0.9669f, 0.0f}, {0.0171f, 0.0724f, 0.9108f}};
  const float(*m)[3] = outputColorSpaces[3].matrix;
  for (int r = 0; r < 3; ++r) {
    // A row sum of 1 maps (1, 1, 1) to itself, so white stays white. The expected figures below
    // are rounded to four places (the third row adds up to 1.0003), hence their wider tolerance.
    EXPECT_NEAR(m[r][0] + m[r][1] + m[r][2], 1.0f, 1e-5f) << r;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], expected[r][c], 5e-4f) << r << c;
  }
}

// The white point a profile was made for: its adaptation matrix undone on D50.
cmsCIExyY profileWhite(cmsHPROFILE profile) {
  const auto* chad = static_cast<const cmsFloat64Number*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
  // Without the tag the white stays at zero, and the caller's comparison with 0.3127 and 0.3290
  // then fails.
  cmsCIEXYZ white = {0, 0, 0};
  if (chad) {
    // The tag is row-major; glm matrices are column-major.
    const glm::dmat3 m = glm::transpose(glm::make_mat3(chad));
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    // The tag's matrix takes the original white to D50, so its inverse applied to D50 gives that
    // white back.
    const glm::dvec3 v = glm::inverse(m) * glm::dvec3(d50->X, d50->Y, d50->Z);
    white = {v.x, v.y, v.z};
  }
  cmsCIExyY xyY;
  cmsXYZ2xyY(&xyY, &white);
  return xyY;
}

TEST(OutputColorSpaces, CompiledInProfilesGiveTheirPrimariesAndWhite) {
  // Paths starting with ":/" open only once their resource data is registered, so this comes
  // before the first QFile.
  kmo_initIccResources();
  struct Case {
    const char* resource;
    double r[2], g[2], b[2];
  } cases[] = {
      {":/icc/SRGB.icc", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}},
      {":/icc/AdobeRGB1998.icc", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}},
      {":/icc/ProPhoto22D65.icc", {0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}},
      {":/icc/AppleDisplayP3.icc", {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}},
      {":/icc/ITUR_2100_PQ_FULL.ICC", {0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    QFile file(QString::fromLatin1(c.resource));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size()));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
    // The profile owns what cmsReadTag returns: the pointer is not freed here and is valid only
    // until cmsCloseProfile, which is why closing comes last.
    const auto* xyY = static_cast<const cmsCIExyYTRIPLE*>(cmsReadTag(profile, cmsSigChromaticityTag));
    ASSERT_NE(xyY, nullptr);
    const cmsCIExyY* got[3] = {&xyY->Red, &xyY->Green, &xyY->Blue};
    const double* want[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(got[k]->x, want[k][0], 1e-3) << k;
      EXPECT_NEAR(got[k]->y, want[k][1], 1e-3) << k;
    }
    const cmsCIExyY white = profileWhite(profile);
    // All five profiles are held to the D65 white, ProPhoto included, although that space is
    // normally defined with D50.
    EXPECT_NEAR(white.x, 0.3127, 1e-3);
    EXPECT_NEAR(white.y, 0.3290, 1e-3);
    cmsCloseProfile(profile);
  }
}

TEST(OutputColorSpaces, TheProcessorHoldsThePqProfile) {
  KMO_RawProcessor p(nullptr);
  // An ICC header alone takes 128 bytes, so a larger size means that tag data follows it.
  EXPECT_GT(p.pqProfile.size(), 128);
}

}  // namespace
}  // namespace processing_output_colorspace_test
