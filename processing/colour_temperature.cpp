/*
 * Turns a temperature and tint into camera multipliers, and multipliers back into a temperature
 * and tint. Forward, the locus point of T is shifted by the tint in u, v, converted to x, y and
 * sent through the calibration matrix, and the camera response is inverted. Backward, the
 * multipliers become a neutral, the inverse matrix gives its chromaticity, and polynomials give T
 * and tint. The matrix itself depends on T, so the backward path runs a second time when there is
 * a first calibration temperature. The processor's wbCalibCCT is divided out on the way forward
 * and multiplied in on the way back, and the two must stay in step.
 */
#include "processing/colour_temperature.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/matrix.hpp>

#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

constexpr double minLocusT = 1667.0, maxLocusT = 25000.0;
// Roughly 5500 K, tint 0: the chromaticity of a neutral that maps nowhere.
constexpr double fallbackX = 0.332435, fallbackY = 0.341035;

// On false, u and v keep what they held, so a caller must preset them or test the result.
bool xy2uv(double x, double y, double& u, double& v) {
  const double d = 12.0 * y - 2.0 * x + 3.0;
  if (!std::isfinite(d) || d == 0.0) return false;
  u = 4.0 * x / d;
  v = 6.0 * y / d;
  return true;
}

bool uv2xy(double u, double v, double& x, double& y) {
  const double d = u - 4.0 * v + 2.0;
  if (!std::isfinite(d) || d == 0.0) return false;
  x = 1.5 * u / d;
  y = v / d;
  return true;
}

// -c6 t^6 + c5 t^5 - c4 t^4 + c3 t^3 - c2 t^2 + c1 t + c0.
double alternating(const double c[7], double t) {
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t, t6 = t5 * t;
  // The signs alternate here, so the tables hold c1 to c6 as positive numbers and only c0 carries
  // its own sign. The index is the power of t, lowest first.
  return -c[6] * t6 + c[5] * t5 - c[4] * t4 + c[3] * t3 - c[2] * t2 + c[1] * t + c[0];
}

// Coefficients a0..a6 and b0..b6 for theta >= 2.54 and below.
constexpr double aHigh[7] = {-0.858308927, 1.964980251,  1.873907584, 0.953570888,
                             0.273172022,  0.0417781315, 0.0026653835};
constexpr double bHigh[7] = {-592685060.6,  1344881606.14, 1271412909.56, 640976356.945,
                             181749963.507, 27482732.935,  1731364.909};
constexpr double aLow[7] = {0.0005308409, 0.0021595434, 0.0043534788, 0.0036196568,
                            0.001589747,  0.0003570016, 3.23255e-05};
constexpr double bLow[7] = {-232.75027, 1492.84136, 2796.6888, 2511.70136, 1178.5121, 271.83365, 23.52495};

// x, y of the camera neutral n through the inverse of M; the fallback when
// M has no inverse or the neutral maps to almost nothing.
void neutralChromaticity(const glm::dmat3& M, const glm::dvec3& n, double& x, double& y) {
  // The fallback is stored first, so each early return below leaves a usable chromaticity.
  x = fallbackX;
  y = fallbackY;
  const double det = glm::determinant(M);
  if (!std::isfinite(det) || det == 0.0) return;
  const glm::dvec3 xyz = glm::inverse(M) * n;
  const double length = std::sqrt(xyz.x * xyz.x + xyz.y * xyz.y + xyz.z * xyz.z);
  const double sum = xyz.x + xyz.y + xyz.z;
  // Written as a negated comparison so that a length that is not a number also takes the fallback;
  // the sum is tested because it divides next.
  if (!(length > 0.01) || !std::isfinite(length) || sum == 0.0) return;
  x = xyz.x / sum;
  y = xyz.y / sum;
}

}  // namespace

glm::dmat3 CM1_and_CM2_to_IM(double T, const glm::dmat3& CM1, const glm::dmat3& CM2, double CCT1,
                             double CCT2) {
  // These two returns also keep the division below from a zero denominator: with CCT1 equal to or
  // above CCT2, one of them is taken for every real T. In between, 3000 K and 6000 K with T = 4000
  // give g = (-1/12000) / (-1/6000) = 0.5, an even mix, although 4000 is only a third of the way
  // in kelvin.
  if (T <= CCT1) return CM1;
  if (T >= CCT2) return CM2;
  const double g = (1.0 / T - 1.0 / CCT1) / (1.0 / CCT2 - 1.0 / CCT1);
  return g * CM2 + (1.0 - g) * CM1;
}

void CCT2xy(double T, double* x, double* y) {
  double px = 0, py = 0;
  if (T >= minLocusT && T <= maxLocusT) {
    const double t = 1000.0 / T;
    px = T <= 4000 ? -0.2661239 * t * t * t - 0.2343589 * t * t + 0.8776956 * t + 0.17991
                   : -3.0258469 * t * t * t + 2.1070379 * t * t + 0.2226347 * t + 0.24039;
    const double x3 = px * px * px, x2 = px * px;
    if (T <= 2222)
      py = -1.1063814 * x3 - 1.3481102 * x2 + 2.18555832 * px - 0.20219683;
    else if (T <= 4000)
      py = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * px - 0.16748867;
    else
      py = 3.081758 * x3 - 5.8733867 * x2 + 3.75112997 * px - 0.37001483;
  }
  if (x) *x = px;
  if (y) *y = py;
}

void CCT_and_Tint2xy(double T, double tint, double* x, double* y) {
  // The locus tangent is taken between T and T + 0.01: both must lie on it.
  T = std::isfinite(T) ? std::clamp(T, minLocusT, maxLocusT - 0.01) : 6500.0;
  if (!std::isfinite(tint)) tint = 0;
  double xa, ya, xb, yb, ua = 0, va = 0, ub = 0, vb = 0;
  CCT2xy(T, &xa, &ya);
  CCT2xy(T + 0.01, &xb, &yb);
  xy2uv(xa, ya, ua, va);
  xy2uv(xb, yb, ub, vb);
  // (du, dv) runs along the locus from the hotter point to T, and (-dv, du) / l is the unit normal
  // to it. A tint of 30 moves the point by 0.01 in u, v. If both points coincide, l is 0 and the
  // point stays on the locus.
  const double du = ua - ub, dv = va - vb, l = std::sqrt(du * du + dv * dv);
  const double s = tint / 3000.0;
  double u = ua, v = va;
  if (l > 0) {
    u = ua - s * dv / l;
    v = va + s * du / l;
  }
  // Preset to the unshifted locus point, which remains the result if uv2xy refuses the shifted
  // one.
  double px = xa, py = ya;
  uv2xy(u, v, px, py);
  if (x) *x = px;
  if (y) *y = py;
}

void xy2CCT_and_Tint(double* T, double* tint, double x, double y) {
  if (!T || !tint) return;
  *T = 0;
  *tint = 0;
  double u, v;
  if (!std::isfinite(x) || !std::isfinite(y) || !xy2uv(x, y, u, v)) return;
  const double du = u - 0.292, dv = v - 0.24, d = std::sqrt(du * du + dv * dv);
  if (!(d > 0)) return;
  // The angle is seen from the fixed point (0.292, 0.24). With du = 0 the quotient is infinite and
  // atan still gives a quarter turn; du and dv both 0 was ruled out by the test on d. Adding pi
  // brings negative angles into the range the polynomials are selected by.
  double theta = std::atan(dv / du);
  if (theta < 0) theta += M_PI;
  const double t = theta, t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t, t6 = t5 * t;
  const double L = -0.0037146 * t6 + 0.0560614 * t5 - 0.3307009 * t4 + 0.9750013 * t3 - 1.5008606 * t2 +
                   1.115559 * t - 0.177348;
  // L is the distance of the locus from the fixed point at this angle, so delta is the signed
  // offset from the locus: 0.005 becomes tint 15.
  const double delta = d - L;
  const bool high = theta >= 2.54;
  const double P = alternating(high ? aHigh : aLow, theta);
  const double Q = alternating(high ? bHigh : bLow, theta);
  const double T0 = 1.0 / P - ((L + 0.01) * Q / d) * delta / 0.01;
  // log10 below needs a positive T0; the outputs are still 0 from the start.
  if (!std::isfinite(T0) || !(T0 > 0)) return;
  const double c = std::log10(T0), c2 = c * c, c3 = c2 * c, c4 = c3 * c, c5 = c4 * c, c6 = c5 * c;
  const double K = delta >= 0 ? -2375815.8 + 3895617.42 * c - 2652991.38 * c2 + 960532.935 * c3 -
                                    195000.61 * c4 + 21046.8274 * c5 - 943.53083 * c6
                              : 2815177.1 - 4114369.58 * c + 2485269.54 * c2 - 793406.005 * c3 +
                                    141015.38 * c4 - 13210.07 * c5 + 508.57956 * c6;
  const double temperature = T0 - K, tintValue = delta * 3000.0;
  if (!std::isfinite(temperature) || !std::isfinite(tintValue)) return;
  *T = temperature;
  *tint = tintValue;
}

QVector<float> calcWBFromWBData(const wb_calibration_t& rec, int T, int tint, const QVector<float>& applied) {
  if (rec.CCT2 < 1500 || rec.CCT2 > 20000) return {};
  double x, y;
  CCT_and_Tint2xy(T, tint, &x, &y);
  if (!(y > 0)) return {};
  // Without a plausible first temperature CM2 serves alone. T goes in unclamped, unlike in
  // CCT_and_Tint2xy, which does no harm as the interpolation holds the end matrices outside its
  // range.
  const glm::dmat3 M = rec.CCT1 > 1500 && rec.CCT1 < 30000
                           ? CM1_and_CM2_to_IM(T, rec.CM1, rec.CM2, rec.CCT1, rec.CCT2)
                           : rec.CM2;
  const glm::dvec3 n = M * glm::dvec3(x / y, 1.0, (1.0 - x - y) / y);
  // A camera that does not respond to the white has no multipliers for it.
  if (!(n.x > 0) || !(n.y > 0) || !(n.z > 0) || !std::isfinite(n.x + n.y + n.z)) return {};
  // Dividing the largest response by each one makes every multiplier at least 1: responses 0.5, 1,
  // 0.8 give 2, 1, 1.25.
  const double w = std::max({n.x, n.y, n.z});
  QVector<float> m = {static_cast<float>(w / n.x), static_cast<float>(w / n.y), static_cast<float>(w / n.z)};
  // Dividing by the applied values changes the scale, so the result is normalised again, now with
  // the largest multiplier at 1: 2, 1, 1.25 over applied 2, 1, 1 is 1, 1, 1.25 and ends as 0.8,
  // 0.8, 1.
  if (applied.size() > 2 && applied[0] > 0.001f && applied[1] > 0.001f && applied[2] > 0.0f) {
    for (int k = 0; k < 3; ++k) m[k] /= applied[k];
    const float largest = std::max({m[0], m[1], m[2]});
    for (float& v : m) v /= largest;
  }
  return m;
}

wb_calibration_t processorWBData(KMO_RawProcessor* p) {
  return readWBData(kmo_prefOption(p->prefs, pref_key::DNGMapZeroIlluminant1),
                    kmo_prefOption(p->prefs, pref_key::DNGMapZeroIlluminant2), p->colorData,
                    p->identity.maker_index, p->identity.normalized_model, p->wbCalibAuto);
}

QVector<float> calcWBFromCCTandTint(KMO_RawProcessor* processor, int T, int tint) {
  return calcWBFromWBData(processorWBData(processor), T, tint, processor->wbCalibCCT);
}

QVector<float> calcWBFromCCTandTint(int replace1, int replace2, CorvidData_wrapper* file, int T, int tint,
                                    const QVector<float>& analogBalance) {
  if (!file) return {};
  const corvid_data_t& d = file->imgdata;
  // The analog balance enters through the calibration, and the empty vector means that nothing is
  // divided out afterwards.
  return calcWBFromWBData(readWBData(replace1, replace2, d.color, d.identity.maker_index,
                                     d.identity.normalized_model, analogBalance),
                          T, tint, QVector<float>());
}

void KMO_RawProcessor::calcCCTandTint(int* temperature, int* tint) const {
  if (!temperature || !tint) return;
  *temperature = *tint = 0;
  const bool rgb =
      std::strcmp(identity.color_desc, "RGB") == 0 || std::strcmp(identity.color_desc, "RGBG") == 0;
  if (!(calibTemp2 >= 1) || identity.colors != 3 || !rgb) return;
  double R = procData.wb[0], G = procData.wb[1], B = procData.wb[2];
  // Undoes the division in calcWBFromWBData, so that the multipliers refer to the camera's own
  // response again.
  if (wbCalibCCT.size() > 2 && wbCalibCCT[0] > 0.001f && wbCalibCCT[1] > 0.001f) {
    R *= wbCalibCCT[0];
    G *= wbCalibCCT[1];
    B *= wbCalibCCT[2];
  }
  if (!(R > 0) || !(G > 0) || !(B > 0)) return;
  // Multipliers are inverse responses: 2, 1, 1.25 give the neutral 0.5, 1, 0.8. Its scale does not
  // matter, since x and y are ratios.
  const double m = std::min({R, G, B});
  const glm::dvec3 n(m / R, m / G, m / B);
  double x, y, T, t;
  neutralChromaticity(calibMatrix2, n, x, y);
  xy2CCT_and_Tint(&T, &t, x, y);
  // The first pass used calibMatrix2 only to estimate T; this one repeats the step with the matrix
  // for that T. If the estimate failed, T is 0 and calibMatrix1 is chosen.
  if (calibTemp1 >= 1) {
    neutralChromaticity(CM1_and_CM2_to_IM(T, calibMatrix1, calibMatrix2, calibTemp1, calibTemp2), n, x, y);
    xy2CCT_and_Tint(&T, &t, x, y);
  }
  *temperature = static_cast<int>(T);
  *tint = static_cast<int>(t);
}
