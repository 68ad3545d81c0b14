#pragma once
// What the display fragment shader computes, on the CPU, for checking the
// GPU's pixels. Images are small float RGBA grids in GL order (row 0 at the
// bottom). The fragment of texel (x, y) is drawn one texel per pixel: its
// texture coordinate is the texel centre and its image position is
// (x + 0.5, y + 0.5). Texture reads are nearest-texel with clamp-to-edge, as
// the GL tests set their textures up; the grading map is read with a linear
// filter along its rows, as the scene sets it up.
#include <array>
#include <cstddef>
#include <vector>

struct transform_buf_t;

namespace kmo::test {

using Rgba = std::array<float, 4>;

struct FloatImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> texels;  // row by row, bottom row first

  FloatImage() = default;
  FloatImage(int w, int h, Rgba fill = {0, 0, 0, 1}) : width(w), height(h), texels(std::size_t(w) * h, fill) {}
  Rgba& at(int x, int y) { return texels[std::size_t(y) * width + x]; }
  // The texel at (x, y) clamped into the image.
  Rgba clamped(int x, int y) const;
};

// The defines of one display mode (0..5) with its capability bits.
struct DisplayMode {
  const char* defines;
  int bits;
  bool focusPeak, edgeOnly, detailOnly, resample, area;
};
const DisplayMode& displayMode(int mode);

// The display shader's uniforms. channelMatrix[i][j] is row i, column j of
// the matrix as QMatrix4x4 holds it; the colour is a row vector times it.
struct DisplayUniforms {
  Rgba oe{100000.f, 100000.f, 100000.f, 100000.f};
  Rgba ue{-1.f, -1.f, -1.f, -1.f};
  float channelMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  float textureSize = 0;  // 0: the sharp image's width
  float use_grading = 0;
  float use_oeue = 0;
  float alphaop = 1;
  Rgba Wvector{0.2125f, 0.7154f, 0.0721f, 0.f};
  Rgba edgeColor{0, 0, 0, 0};
  Rgba detailColor{0, 0, 0, 0};
  float use_edge = 0;
  float use_detail = 0;
  float fpopacity = 0;
  float zoom = 1;
  float use_median = 0;
  float use_bicubic = 0;
  float use_area = 0;
  float area_diameter = 1;
};

struct DisplayTextures {
  const FloatImage* sharp = nullptr;   // "texIN"
  const FloatImage* raw = nullptr;     // "rawtexture"
  const FloatImage* smooth = nullptr;  // "smoothtex"
  const transform_buf_t* grading = nullptr;  // "gradetex", a 1024 x 2048 map
};

// The sampling paths and the grading lookup on their own, so a test can
// compare the shader with one of them alone.
Rgba referenceMedian(const FloatImage& sharp, int x, int y);
Rgba referenceBell(const FloatImage& sharp, float textureSize, int x, int y);
Rgba referenceArea(const FloatImage& sharp, const DisplayUniforms& u, int x, int y);
Rgba referenceGrading(const transform_buf_t& map, const Rgba& colour);

// The output of the fragment of texel (x, y) and of every texel.
Rgba referenceFragment(const DisplayMode& mode, const DisplayUniforms& u, const DisplayTextures& t, int x, int y);
FloatImage referenceDisplay(const DisplayMode& mode, const DisplayUniforms& u, const DisplayTextures& t);

}  // namespace kmo::test
