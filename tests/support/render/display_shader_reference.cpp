/*
 * Recomputes on the CPU, texel by texel, what the display shader draws. referenceDisplay() calls
 * referenceFragment() for each texel, which samples and channel-mixes a colour in sampled(), then
 * applies the grading map, exposure marks, focus peaking and finally the opacity. The order is
 * part of the result: marks go over the graded colour, yet are decided from the raw and sharp
 * textures. The mode table that displayMode() builds on first use is the only stored state; all
 * other results depend on the arguments alone.
 */
#include "tests/support/render/display_shader_reference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/base/transform_buf.h"
#include "render/kmo_scene_base.h"
#include "render/shader_props.h"

namespace kmo::test {

// The scene caps the area window at kAreaDiameterMax texels, which meets at
// most one cell more per axis.
constexpr int kAreaStepsMax = int(kAreaDiameterMax) + 1;

namespace {

Rgba operator*(const Rgba& a, float s) { return {a[0] * s, a[1] * s, a[2] * s, a[3] * s}; }
Rgba operator+(const Rgba& a, const Rgba& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}; }
Rgba maxOf(const Rgba& a, const Rgba& b) {
  return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}
Rgba mixOf(const Rgba& a, const Rgba& b, float f) { return a * (1.f - f) + b * f; }
float dot(const Rgba& a, const Rgba& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }
float fract(float v) { return v - std::floor(v); }

// Row vector times the channel matrix, alpha 1.
Rgba channelMixed(const Rgba& v, const DisplayUniforms& u) {
  // The sum over i includes the input alpha, so row 3 of the matrix acts as an offset: with alpha
  // 1 it is added to the colour unscaled.
  Rgba out{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) out[j] += v[i] * u.channelMatrix[i][j];
  out[3] = 1.f;
  return out;
}

// Quadratic B-spline stretched to reach zero at |x| = 2. For x = 0.5, f is 0.375 and the weight
// 0.609; for x = 1.5, f is 1.125 and the weight 0.070. The first two branches meet at f = 0.5,
// where both give 0.5.
float bell(float x) {
  const float f = std::fabs(x / 2.f * 1.5f);
  if (f < 0.5f) return 0.75f - f * f;
  if (f < 1.5f) return 0.5f * (f - 1.5f) * (f - 1.5f);
  return 0.f;
}

// Nearest texel of a texture coordinate, clamp-to-edge.
Rgba sampleNearest(const FloatImage& img, float s, float t) {
  // A coordinate of exactly 1 gives an index one past the end, which clamped() brings back to the
  // last texel.
  return img.clamped(int(std::floor(s * img.width)), int(std::floor(t * img.height)));
}

Rgba mapTexel(const transform_buf_t& map, int x, int y) {
  x = std::clamp(x, 0, map.width - 1);
  y = std::clamp(y, 0, map.height - 1);
  const unsigned char* p = map.data + (std::size_t(y) * map.width + x) * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// The grading map at a texture coordinate: linear between the two nearest
// columns, the row of the coordinate (always a texel centre here).
Rgba mapLinear(const transform_buf_t& map, float s, float t) {
  // Texel centres lie at half-integers, hence the shift by 0.5. At the left edge x0 becomes -1 and
  // mapTexel() clamps it.
  const float fx = s * map.width - 0.5f;
  const int x0 = int(std::floor(fx));
  const int y = int(std::floor(t * map.height));
  return mixOf(mapTexel(map, x0, y), mapTexel(map, x0 + 1, y), fract(fx));
}

// Reads one (green, blue) cell of the 1024 x 2048 map: a row holds eight green levels of 128 red
// columns, and a blue level takes 16 rows. Red 5, green 10, blue 3 gives column 2 * 128 + 5 = 261
// and row 3 * 16 + 1 = 49. The added half texels hit the texel centre, so whole reds are read
// unblended and fractional ones mix two columns.
Rgba gradeCell(const transform_buf_t& map, float r, float g, float b) {
  const float s = std::max(std::fmod(g, 8.f) * 128.f + r, 0.f) / 1024.f + 1.f / 2048.f;
  const float t = std::max(b * 16.f + std::floor(g / 8.f), 0.f) / 2048.f + 1.f / 4096.f;
  return mapLinear(map, s, t);
}

float step(float edge, float v) { return v < edge ? 0.f : 1.f; }

// A channel whose raw value is above oe is multiplied towards black; one at or below ue is lifted
// towards full. The fourth raw channel counts as a second green, so either of the two marks green.
// use_oeue is the strength: at 0.25 an overexposed channel keeps 0.75 of its value and an
// underexposed one becomes at least 0.25.
Rgba exposureMarked(Rgba colour, const Rgba& raw, const DisplayUniforms& u) {
  Rgba over{};
  for (int c = 0; c < 4; ++c) over[c] = step(raw[c], u.oe[c]);
  over[1] = std::min(over[1], over[3]);
  for (float& v : over) v = std::max(v, 1.f - u.use_oeue);
  over[3] = 1.f;
  for (int c = 0; c < 4; ++c) colour[c] *= over[c];
  Rgba under{};
  for (int c = 0; c < 4; ++c) under[c] = step(raw[c], u.ue[c]);
  under[1] = std::clamp(under[1] + under[3], 0.f, 1.f);
  under[3] = 1.f;
  return maxOf(colour, under * u.use_oeue);
}

// Sobel gradients give the edge strength and an eight-neighbour Laplacian the detail, both on
// luminance weighted by Wvector. A flat area yields 0 for both; a left column of 0 beside a right
// column of 1 gives horizontal -4 and edge 4. When the marks a mode can draw are switched off, the
// colour comes back unfaded.
Rgba focusPeaked(const Rgba& colour, const DisplayMode& mode, const DisplayUniforms& u, const FloatImage& sharp,
                 int x, int y) {
  const auto L = [&](int dx, int dy) { return dot(sharp.clamped(x + dx, y + dy), u.Wvector); };
  const float vertical = L(-1, -1) + 2 * L(0, -1) + L(1, -1) - L(-1, 1) - 2 * L(0, 1) - L(1, 1);
  const float horizontal = L(-1, -1) + 2 * L(-1, 0) + L(-1, 1) - L(1, -1) - 2 * L(1, 0) - L(1, 1);
  const float edge = std::sqrt(vertical * vertical + horizontal * horizontal);
  float neighbours = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) neighbours += L(dx, dy);
  const float detail = 8 * L(0, 0) - neighbours;
  const Rgba faded = colour * (1.f - u.fpopacity);
  if (mode.detailOnly) return u.use_detail > 0.01f ? maxOf(faded, u.detailColor * detail) : colour;
  if (mode.edgeOnly) return u.use_edge > 0.01f ? maxOf(faded, u.edgeColor * edge) : colour;
  if (u.use_edge <= 0.01f && u.use_detail <= 0.01f) return colour;
  Rgba marks{0, 0, 0, 1};
  if (u.use_edge > 0.01f) marks = maxOf(marks, u.edgeColor * edge);
  if (u.use_detail > 0.01f) marks = maxOf(marks, u.detailColor * detail);
  return maxOf(faded, marks);
}

Rgba sampled(const DisplayMode& mode, const DisplayUniforms& u, const DisplayTextures& t, int x, int y) {
  if (mode.resample) {
    // The median is tested first and so wins over the area filter when both are on.
    if (u.zoom < 1.f && u.use_median > 0.1f) return channelMixed(referenceMedian(*t.sharp, x, y), u);
    if (mode.area && u.zoom < 1.f && u.use_area > 0.1f && u.zoom > 0.01f) {
      Rgba area = referenceArea(*t.sharp, u, x, y);
      // Blends into the bell filter as zoom nears 1: at 0.8 the share is 0.2 / 0.4, half of each.
      if (u.zoom >= 0.6f) area = mixOf(area, referenceBell(*t.sharp, u.textureSize, x, y), (u.zoom - 0.6f) / 0.4f);
      return channelMixed(area, u);
    }
    if (u.zoom != 1.f) return channelMixed(referenceBell(*t.sharp, u.textureSize, x, y), u);
  }
  return channelMixed(t.smooth->clamped(x, y), u);
}

}  // namespace

Rgba FloatImage::clamped(int x, int y) const {
  return texels[std::size_t(std::clamp(y, 0, height - 1)) * width + std::size_t(std::clamp(x, 0, width - 1))];
}

const DisplayMode& displayMode(int mode) {
  // The scene's own mode table; which code paths a mode compiles in follows
  // from its define lines, as in the shader source.
  static const std::vector<DisplayMode> modes = [] {
    std::vector<DisplayMode> out;
    for (const shader_mode_props_t& row : shader_props) {
      // A plain substring search. USE_RESAMPLE does not occur inside USE_AREA_RESAMPLE, so the two
      // flags are independent, and sampled() takes the area path only for a mode with both.
      const auto has = [&row](const char* define) { return std::strstr(row.defines, define) != nullptr; };
      out.push_back({row.defines, row.capabilities, has("USE_FOCUSPEAK"), has("USE_EDGE_ONLY"),
                     has("USE_DETAIL_ONLY"), has("USE_RESAMPLE"), has("USE_AREA_RESAMPLE")});
    }
    return out;
  }();
  return modes[std::size_t(std::clamp(mode, 0, shader_mode_count - 1))];
}

Rgba referenceMedian(const FloatImage& sharp, int x, int y) {
  Rgba out{};
  for (int c = 0; c < 4; ++c) {
    float v[9];
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) v[n++] = sharp.clamped(x + dx, y + dy)[c];
    // Only the fifth smallest of the nine needs its place. Channels are handled separately, so the
    // result can be a colour no texel has.
    std::nth_element(v, v + 4, v + 9);
    out[c] = v[4];
  }
  return out;
}

Rgba referenceBell(const FloatImage& sharp, float textureSize, int x, int y) {
  // The fragment sits at the texel centre, so both fractions are 0.5.
  const float a = fract((x + 0.5f) / textureSize * textureSize);
  const float b = fract((y + 0.5f) / textureSize * textureSize);
  Rgba sum{};
  float weights = 0;
  for (int n = -1; n <= 2; ++n)
    for (int m = -1; m <= 2; ++m) {
      const float w = bell(float(m) - a) * bell(-(float(n) - b));
      sum = sum + sharp.clamped(x + m, y + n) * w;
      weights += w;
    }
  // Per axis the weights for offsets -1 to 2 are 0.070, 0.609, 0.609 and 0.070, summing to 1.359;
  // without the division a flat area would come out brighter.
  return sum * (1.f / weights);
}

// Averages the texels under a square window centred on the fragment, each weighted by its overlap
// with the window: diameter 3 covers nine whole texels. The single textureSize divides both axes,
// so the sharp image must be square for t to land on the intended row.
Rgba referenceArea(const FloatImage& sharp, const DisplayUniforms& u, int x, int y) {
  const float diameter = std::clamp(u.area_diameter, 0.f, kAreaDiameterMax);
  const float h = 0.5f * diameter;
  const float px = x + 0.5f, py = y + 0.5f;
  const float tx = px / u.textureSize, ty = py / u.textureSize;
  Rgba sum{};
  float weights = 0;
  for (int row = 0; row < kAreaStepsMax && float(row) <= diameter; ++row) {
    const float cy = py - h + float(row);
    const float y0 = std::max(py - h, std::floor(cy)), y1 = std::min(std::floor(cy + 1.f), py + h);
    const float centreY = std::floor(0.5f * (y0 + y1)) + 0.5f;
    for (int col = 0; col < kAreaStepsMax && float(col) < diameter; ++col) {
      const float cx = px - h + float(col);
      const float x0 = std::max(px - h, std::floor(cx)), x1 = std::min(std::floor(cx + 1.f), px + h);
      const float w = std::fabs(x1 - x0) * std::fabs(y1 - y0);
      const float s = tx + (std::floor(0.5f * (x0 + x1)) + 0.5f - px) / u.textureSize;
      const float t = ty + (centreY - py) / u.textureSize;
      // Cells outside the texture are dropped rather than clamped, so in a corner a diameter of 3
      // averages just four texels.
      if (s < 0.f || s > 1.f || t < 0.f || t > 1.f) continue;
      sum = sum + sampleNearest(sharp, s, t) * w;
      weights += w;
    }
  }
  // A diameter of 0.2 weighs only 0.04 and one of 0 weighs nothing; the fallbacks below avoid
  // dividing by such a sum.
  if (weights >= 0.05f) return sum * (1.f / weights);
  if (u.use_bicubic > 0.1f) return referenceBell(sharp, u.textureSize, x, y);
  return sharp.clamped(x, y);
}

Rgba referenceGrading(const transform_buf_t& map, const Rgba& colour) {
  const float r = colour[0] * 127.f, g = colour[1] * 127.f, b = colour[2] * 127.f;
  // Green and blue are blended by hand between neighbouring cells, while the map's filter blends
  // red. A green of 0.5 becomes 63.5, half of cell 63 and half of 64; at 1.0 the upper cell stays
  // at 127.
  const float g0 = std::floor(g), g1 = std::min(g0 + 1.f, 127.f);
  const float b0 = std::floor(b), b1 = std::min(b0 + 1.f, 127.f);
  const float bf = fract(b);
  const Rgba low = mixOf(gradeCell(map, r, g0, b0), gradeCell(map, r, g0, b1), bf);
  const Rgba high = mixOf(gradeCell(map, r, g1, b0), gradeCell(map, r, g1, b1), bf);
  Rgba out = mixOf(low, high, fract(g));
  out[3] = 1.f;
  return out;
}

Rgba referenceFragment(const DisplayMode& mode, const DisplayUniforms& given, const DisplayTextures& t, int x,
                       int y) {
  // Copied so that a textureSize of 0 can be filled in. The sharp texture is always needed, raw
  // only with exposure marks on, and grading may be null.
  DisplayUniforms u = given;
  if (u.textureSize <= 0) u.textureSize = float(t.sharp->width);
  Rgba colour = sampled(mode, u, t, x, y);
  if (u.use_grading > 0.1f && t.grading) colour = referenceGrading(*t.grading, colour);
  if (u.use_oeue > 0.01f) colour = exposureMarked(colour, t.raw->clamped(x, y), u);
  if (mode.focusPeak) colour = focusPeaked(colour, mode, u, *t.sharp, x, y);
  return colour * u.alphaop;
}

FloatImage referenceDisplay(const DisplayMode& mode, const DisplayUniforms& u, const DisplayTextures& t) {
  FloatImage out(t.sharp->width, t.sharp->height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = referenceFragment(mode, u, t, x, y);
  return out;
}

}  // namespace kmo::test
