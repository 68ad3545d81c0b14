/*
 * Turns numeric colour codes into the four factors of a YCbCr to RGB conversion.
 * get_YCbCr_to_RGB_coefficients takes Kr and Kb from get_Kr_Kb, which finds them by matrix code or
 * derives them from the primaries table. Lookups that fail return defaults instead of raising an
 * error, so callers have to test `defined`.
 */
#include "decode/ycbcr_coefficients.h"

#include <cmath>

namespace {

struct PrimariesRow {
  int code;
  colour_primaries_t value;
};

// green x, y, blue x, y, red x, y, white x, y
constexpr PrimariesRow kPrimaries[] = {
    {1, {true, 0.300f, 0.600f, 0.150f, 0.060f, 0.640f, 0.330f, 0.3127f, 0.3290f}},
    {4, {true, 0.21f, 0.71f, 0.14f, 0.08f, 0.67f, 0.33f, 0.310f, 0.316f}},
    {5, {true, 0.29f, 0.60f, 0.15f, 0.06f, 0.64f, 0.33f, 0.3127f, 0.3290f}},
    {6, {true, 0.310f, 0.595f, 0.155f, 0.070f, 0.630f, 0.340f, 0.3127f, 0.3290f}},
    {7, {true, 0.310f, 0.595f, 0.155f, 0.070f, 0.630f, 0.340f, 0.3127f, 0.3290f}},
    {8, {true, 0.243f, 0.692f, 0.145f, 0.049f, 0.681f, 0.319f, 0.310f, 0.316f}},
    {9, {true, 0.170f, 0.797f, 0.131f, 0.046f, 0.708f, 0.292f, 0.3127f, 0.3290f}},
    {10, {true, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.333333f, 0.333333f}},
    {11, {true, 0.265f, 0.690f, 0.150f, 0.060f, 0.680f, 0.320f, 0.314f, 0.351f}},
    {12, {true, 0.265f, 0.690f, 0.150f, 0.060f, 0.680f, 0.320f, 0.3127f, 0.3290f}},
    {22, {true, 0.295f, 0.605f, 0.155f, 0.077f, 0.630f, 0.340f, 0.3127f, 0.3290f}},
};

struct KrKbRow {
  int code;
  float kr, kb;
};

constexpr KrKbRow kKrKb[] = {
    {1, 0.2126f, 0.0722f}, {4, 0.30f, 0.11f},     {5, 0.299f, 0.114f},
    {6, 0.299f, 0.114f},   {7, 0.212f, 0.087f},   {9, 0.2627f, 0.0593f}, {10, 0.2627f, 0.0593f},
};

// The chromaticity-derived Kr and Kb of ITU-T H.273.
kr_kb_t derived(const colour_primaries_t& p) {
  const double xr = p.redX, yr = p.redY, xg = p.greenX, yg = p.greenY, xb = p.blueX, yb = p.blueY;
  const double xw = p.whiteX, yw = p.whiteY;
  const double zr = 1 - (xr + yr), zg = 1 - (xg + yg), zb = 1 - (xb + yb), zw = 1 - (xw + yw);
  // Unknown primaries arrive with every coordinate 0, so denom is 0 and both quotients become 0 /
  // 0, the not-a-number result that the caller's isfinite tests catch.
  const double denom = yw * (xr * (yg * zb - yb * zg) + xg * (yb * zr - yr * zb) + xb * (yr * zg - yg * zr));
  kr_kb_t k;
  k.kr = float(yr * (xw * (yg * zb - yb * zg) + yw * (xb * zg - xg * zb) + zw * (xg * yb - xb * yg)) / denom);
  k.kb = float(yb * (xw * (yr * zg - yg * zr) + yw * (xg * zr - xr * zg) + zw * (xr * yg - xg * yr)) / denom);
  return k;
}

}  // namespace

colour_primaries_t get_colour_primaries(int code) {
  for (const PrimariesRow& row : kPrimaries)
    if (row.code == code) return row.value;
  return {};
}

kr_kb_t get_Kr_Kb(int matrix, int primaries) {
  if (matrix == 12 || matrix == 13) return derived(get_colour_primaries(primaries));
  for (const KrKbRow& row : kKrKb)
    if (row.code == matrix) return {row.kr, row.kb};
  return {};
}

ycbcr_coefficients_t get_YCbCr_to_RGB_coefficients(int matrix, int primaries) {
  ycbcr_coefficients_t c;
  const kr_kb_t k = get_Kr_Kb(matrix, primaries);
  if (k.kr == 0 && k.kb == 0) return c;  // a value that is not a number is nonzero here
  // For matrix 1, Kr 0.2126 and Kb 0.0722 give r_cr 1.5748, g_cb -0.1873, g_cr -0.4681 and b_cb
  // 1.8556. The divisor is minus the green weight, here -0.7152, which makes both green factors
  // negative.
  c.r_cr = 2 * (1 - k.kr);
  c.g_cb = 2 * k.kb * (1 - k.kb) / (k.kb + k.kr - 1);
  c.g_cr = 2 * k.kr * (1 - k.kr) / (k.kb + k.kr - 1);
  c.b_cb = 2 * (1 - k.kb);
  c.defined = std::isfinite(c.r_cr) && std::isfinite(c.g_cb) && std::isfinite(c.g_cr) && std::isfinite(c.b_cb);
  return c;
}

// Format 1 halves chroma in both directions, format 2 only across. Any other code gives 1,
// including format 0, which has no chroma planes.
int chroma_h_subsampling(int format) { return format == 1 || format == 2 ? 2 : 1; }

int chroma_v_subsampling(int format) { return format == 1 ? 2 : 1; }
