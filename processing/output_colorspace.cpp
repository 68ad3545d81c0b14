/*
 * Builds the table of output colour spaces, each with an ICC resource path and a matrix from
 * linear sRGB. The Display P3 matrix is computed from chromaticities while the table is
 * initialised at program start, so static initialisers elsewhere must not rely on the table. The
 * ICC resources are registered separately, on request.
 */
#include "processing/output_colorspace.h"

#include <mutex>

namespace {

using mat3 = double[3][3];

// CIE x, y pairs; each y is a divisor below, so it must not be 0.
struct chromaticities_t {
  double r[2], g[2], b[2], white[2];
};

// The matrix from a space's linear RGB to XYZ: the primaries' XYZ columns,
// each scaled so that RGB (1, 1, 1) gives the white with Y = 1.
void rgbToXyz(const chromaticities_t& c, mat3 out) {
  const double* p[3] = {c.r, c.g, c.b};
  double m[3][3];
  for (int i = 0; i < 3; ++i) {
    // A column is the primary's XYZ at Y = 1: sRGB red (0.64, 0.33) gives about (1.939, 1, 0.091).
    m[0][i] = p[i][0] / p[i][1];
    m[1][i] = 1.0;
    m[2][i] = (1.0 - p[i][0] - p[i][1]) / p[i][1];
  }
  const double w[3] = {c.white[0] / c.white[1], 1.0, (1.0 - c.white[0] - c.white[1]) / c.white[1]};
  // Solve m x s = w by Cramer's rule.
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // Row 1 of m is all ones, so the three factors sum to the white's Y of 1; each is its primary's
  // share of luminance.
  double s[3];
  for (int k = 0; k < 3; ++k) {
    double a[3][3];
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) a[r][col] = col == k ? w[r] : m[r][col];
    s[k] = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0])) /
           det;
  }
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) out[r][col] = m[r][col] * s[col];
}

// The matrix must be non-singular, and out must not be m, whose elements are still read while out
// is written.
void invert(const mat3 m, mat3 out) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The cyclic indices carry the cofactor signs, and swapping r and c transposes: out[0][1] is
      // (m[2][1] * m[0][2] - m[2][2] * m[0][1]) / det.
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      out[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
}

// Linear sRGB to linear Display P3; both spaces share the D65 white, so no
// adaptation enters.
output_colorspace_t displayP3() {
  const chromaticities_t srgb = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.3290}};
  const chromaticities_t p3 = {{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, {0.3127, 0.3290}};
  mat3 srgbToXyz, p3ToXyz, xyzToP3;
  rgbToXyz(srgb, srgbToXyz);
  rgbToXyz(p3, p3ToXyz);
  invert(p3ToXyz, xyzToP3);
  output_colorspace_t space{QStringLiteral("displayp3"), QStringLiteral(":/icc/AppleDisplayP3.icc"),
                            QStringLiteral("Display P3 RGB"), {}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double v = 0;
      // The right-hand factor applies first: sRGB to XYZ, then XYZ to P3. The sum stays in double
      // until stored.
      for (int k = 0; k < 3; ++k) v += xyzToP3[r][k] * srgbToXyz[k][c];
      space.matrix[r][c] = static_cast<float>(v);
    }
  return space;
}

}  // namespace

// Each matrix row sums to 1 within rounding, so equal red, green and blue stay equal.
const output_colorspace_t outputColorSpaces[4] = {
    {QStringLiteral("srgb"), QStringLiteral(":/icc/SRGB.icc"), QStringLiteral("sRGB"), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {QStringLiteral("adobergb"),
     QStringLiteral(":/icc/AdobeRGB1998.icc"),
     QStringLiteral("Adobe RGB"),
     {{0.715146f, 0.284856f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.041166f, 0.958839f}}},
    {QStringLiteral("prophotorgb65"),
     QStringLiteral(":/icc/ProPhoto22D65.icc"),
     QStringLiteral("ProPhoto RGB"),
     {{0.529317f, 0.330092f, 0.140588f}, {0.098368f, 0.873465f, 0.028169f}, {0.016879f, 0.117663f, 0.865457f}}},
    displayP3(),
};

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerIccResources() { Q_INIT_RESOURCE(icc); }

void kmo_initIccResources() {
  // Repeated calls do nothing, and concurrent callers wait until the first registration has
  // finished.
  static std::once_flag once;
  std::call_once(once, registerIccResources);
}
