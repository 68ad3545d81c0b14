/*
 * Draws small float tiles through the display shader and compares the pixels with
 * referenceDisplay, a CPU computation fed the same mode, uniforms and textures. SetUp loads the
 * shader sources and the function table that build needs; drawAndCompare then builds one mode,
 * draws with it and checks each channel to about one 8-bit step. Several tests also check fixed
 * values, which would catch a mistake that shader and reference share. Uploaded textures pile up
 * during a test and are deleted in TearDown.
 */
#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QVector4D>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/base/transform_buf.h"
#include "render/kmo_compiled_shader.h"
#include "render/shader_resources.h"
#include "tests/render/gl/render_gl_fixture.h"
#include "tests/support/render/display_shader_reference.h"

namespace {

using kmo::test::DisplayMode;
using kmo::test::DisplayTextures;
using kmo::test::DisplayUniforms;
using kmo::test::displayMode;
using kmo::test::FloatImage;
using kmo::test::referenceDisplay;
using kmo::test::Rgba;

// Deterministic texel values in [0, 1], different per channel and place.
FloatImage pattern(int size, unsigned seed) {
  FloatImage img(size, size);
  unsigned state = seed * 2654435761u + 1;
  for (Rgba& texel : img.texels)
    for (float& v : texel) {
      // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Its low bits repeat
      // after short periods, so the top 24 are used; a float holds these exactly, and dividing by
      // 2^24 keeps the result below 1.
      state = state * 1664525u + 1013904223u;
      v = float(state >> 8) / float(1u << 24);
    }
  return img;
}

QVector4D vec(const Rgba& v) { return QVector4D(v[0], v[1], v[2], v[3]); }

// Draws image tiles one texel per pixel through the display shader and
// compares them with the CPU reference.
class DisplayShader : public kmo::test::RenderGLTest {
 protected:
  void SetUp() override {
    RenderGLTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be checked
    // before going on without a context.
    if (HasFatalFailure()) return;
    initFuncs(false);
    vertexSource = kmo_shaderSource(QStringLiteral(":/gpuprocshaders/kmo_vshader.vert"));
    fragmentSource = kmo_shaderSource(QStringLiteral(":/gpuprocshaders/kmo_shader1.frag"));
    // Stops here on a missing resource, which would otherwise show up later as a puzzling compile
    // error.
    ASSERT_FALSE(vertexSource.isEmpty());
    ASSERT_FALSE(fragmentSource.isEmpty());
  }
  void TearDown() override {
    // Deleting needs a current context, so it precedes the base TearDown. TearDown also runs after
    // a failed SetUp; the empty check then keeps GL untouched.
    if (!textures.empty()) functions()->glDeleteTextures(GLsizei(textures.size()), textures.data());
    RenderGLTest::TearDown();
  }

  std::unique_ptr<KMO_Compiled_Shader> build(int mode) {
    const DisplayMode& m = displayMode(mode);
    return std::make_unique<KMO_Compiled_Shader>(context(), false, QStringLiteral("Display mode %1").arg(mode),
                                                 QString::fromLatin1(m.defines), m.bits, vertexSource,
                                                 fragmentSource, funcs, &caps, nullptr);
  }

  GLuint texture(int width, int height, GLint internal, GLenum type, const void* data, GLint filter) {
    QOpenGLFunctions* f = functions();
    GLuint name = 0;
    f->glGenTextures(1, &name);
    textures.push_back(name);
    f->glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps, and a texture with a single level would be
    // incomplete under it.
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Filter windows that reach past the border read the outermost texel again instead of wrapping
    // to the opposite side.
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f->glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, GL_RGBA, type, data);
    return name;
  }
  GLuint upload(const FloatImage& img) {
    // Float storage with nearest filtering hands the shader the exact texel values the reference
    // works from, with no rounding to 8 bits on the way in.
    return texture(img.width, img.height, GL_RGBA32F, GL_FLOAT, img.texels.data(), GL_NEAREST);
  }
  // A grading map as the scene installs it: 8-bit, linear filters.
  GLuint upload(const transform_buf_t& map) {
    return texture(map.width, map.height, GL_RGBA8, GL_UNSIGNED_BYTE, map.data, GL_LINEAR);
  }

  // The shader's output for every texel of `t.sharp`, one texel per pixel.
  FloatImage draw(KMO_Compiled_Shader& shader, const DisplayUniforms& u, const DisplayTextures& t) {
    const int n = t.sharp->width;
    // The order fixes the texture units: sharp 0, raw 1, smooth 2, grading 3. A missing raw or
    // smooth tile falls back to the sharp one; without a grading map unit 3 has no texture bound.
    const GLuint units[4] = {upload(*t.sharp), upload(t.raw ? *t.raw : *t.sharp),
                             upload(t.smooth ? *t.smooth : *t.sharp), t.grading ? upload(*t.grading) : 0};
    QOpenGLShaderProgram* p = shader.program;
    const QImage image = renderToImage(QSize(n, n), [&] {
      QOpenGLFunctions* f = functions();
      p->bind();
      for (int unit = 0; unit < 4; ++unit) {
        f->glActiveTexture(GL_TEXTURE0 + unit);
        f->glBindTexture(GL_TEXTURE_2D, units[unit]);
      }
      f->glActiveTexture(GL_TEXTURE0);
      QMatrix4x4 projection;
      // Vertices are given in pixels with y upwards. At n = 8 the centre of pixel 3 gets the
      // coordinate 3.5 / 8, the centre of texel 3, so pixels and texels match one to one. The tile
      // is taken to be square.
      projection.ortho(0, n, 0, n, -1, 1);
      p->setUniformValue("matrix", projection);
      QMatrix4x4 channels;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) channels(i, j) = u.channelMatrix[i][j];
      p->setUniformValue("channelMatrix", channels);
      p->setUniformValue("oe", vec(u.oe));
      p->setUniformValue("ue", vec(u.ue));
      p->setUniformValue("textureSize", u.textureSize > 0 ? u.textureSize : GLfloat(n));
      p->setUniformValue("use_grading", u.use_grading);
      p->setUniformValue("use_oeue", u.use_oeue);
      p->setUniformValue("alphaop", u.alphaop);
      p->setUniformValue("edgeColor", vec(u.edgeColor));
      p->setUniformValue("detailColor", vec(u.detailColor));
      p->setUniformValue("use_edge", u.use_edge);
      p->setUniformValue("use_detail", u.use_detail);
      p->setUniformValue("fpopacity", u.fpopacity);
      p->setUniformValue("zoom", u.zoom);
      p->setUniformValue("use_median", u.use_median);
      p->setUniformValue("use_bicubic", u.use_bicubic);
      p->setUniformValue("use_area", u.use_area);
      p->setUniformValue("area_diameter", u.area_diameter);
      const Array2D corners = {{0, 0}, {float(n), 0}, {float(n), float(n)}, {0, 0}, {float(n), float(n)}, {0, float(n)}};
      const Array2D coords = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
      shader.quadBuffers.writeToVBO(p, &caps, corners, coords, shader.vertexLocation, shader.texCoordLocation);
      const bool vao = shader.quadBuffers.vertexArray.isCreated();
      if (vao) shader.quadBuffers.vertexArray.bind();
      else shader.quadBuffers.setupVertexAttribs(p, shader.vertexLocation, shader.texCoordLocation);
      f->glDrawArrays(GL_TRIANGLES, 0, 6);
      if (vao) shader.quadBuffers.vertexArray.release();
      p->release();
    });
    FloatImage out(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // The image counts rows from the top and the texture from the bottom: at n = 8, texel row
        // 0 is image row 7.
        const QColor c = image.pixelColor(x, n - 1 - y);
        out.at(x, y) = {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
      }
    return out;
  }

  // Every channel of every pixel within 1/255 of the reference (clamped to
  // what an 8-bit frame buffer holds).
  static void expectMatches(const FloatImage& gpu, const FloatImage& ref) {
    int reported = 0;
    for (int y = 0; y < gpu.height; ++y)
      for (int x = 0; x < gpu.width; ++x)
        for (int c = 0; c < 4; ++c) {
          const float want = std::fmin(std::fmax(ref.clamped(x, y)[c], 0.f), 1.f);
          const float got = gpu.clamped(x, y)[c];
          // The count goes up on mismatches alone, since && skips the increment otherwise. The
          // first eight are printed, and the check after the loops reports the total. The extra
          // 1e-4 absorbs float rounding at exactly one step.
          if (std::fabs(got - want) > 1.f / 255 + 1e-4f && reported++ < 8)
            ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << got << " != " << want;
        }
    EXPECT_EQ(reported, 0);
  }

  void drawAndCompare(int mode, const DisplayUniforms& u, const DisplayTextures& t) {
    auto shader = build(mode);
    // A failed assertion leaves this helper but not the calling test, which goes on with its next
    // step.
    ASSERT_EQ(shader->status, 0) << shader->errors.join(QLatin1Char('\n')).toStdString();
    expectMatches(draw(*shader, u, t), referenceDisplay(displayMode(mode), u, t));
  }

  QString vertexSource, fragmentSource;
  std::vector<GLuint> textures;
};

TEST_F(DisplayShader, AllSixModesBuildOnThisContext) {
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    auto shader = build(mode);
    EXPECT_EQ(shader->status, 0) << shader->errors.join(QLatin1Char('\n')).toStdString();
    // A location of -1 would mean that the linked program has no such active attribute.
    EXPECT_GE(shader->vertexLocation, 0);
    EXPECT_GE(shader->texCoordLocation, 0);
  }
}

TEST_F(DisplayShader, PlainModeShowsTheSmoothTextureThroughTheChannelMatrix) {
  const FloatImage sharp = pattern(8, 1), smooth = pattern(8, 2);
  DisplayUniforms u;
  // Red from blue, green kept, blue from red plus half of green.
  const float m[4][4] = {{0, 0, 1, 0}, {0, 1, 0.5f, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}};
  // The 0.5 at row 1, column 2 has no counterpart at row 2, column 1, so a transposed matrix would
  // give a different picture.
  std::copy(&m[0][0], &m[0][0] + 16, &u.channelMatrix[0][0]);
  u.alphaop = 0.75f;
  drawAndCompare(0, u, {&sharp, nullptr, &smooth});
  u.zoom = 0.5f;  // no resampling compiled in: the zoom changes nothing
  drawAndCompare(0, u, {&sharp, nullptr, &smooth});
}

TEST_F(DisplayShader, ALevelEqualToTheThresholdIsNotMarked) {
  FloatImage colour(4, 4, {0.6f, 0.6f, 0.6f, 1});
  FloatImage raw(4, 4, {0.3f, 0.3f, 0.3f, 0.3f});
  raw.at(0, 0) = {0.5f, 0.3f, 0.3f, 0.3f};   // red exactly at the over threshold
  raw.at(1, 0) = {0.75f, 0.3f, 0.3f, 0.3f};  // red over
  raw.at(2, 0) = {0.3f, 0.3f, 0.3f, 0.75f};  // second green over: green goes
  raw.at(3, 0) = {0.3f, 0.2f, 0.3f, 0.3f};   // green at the under threshold: marked
  raw.at(0, 1) = {0.3f, 0.3f, 0.1f, 0.3f};   // blue under
  DisplayUniforms u;
  // The two limits treat equality differently: red at 0.5 is not over and stays 0.6, while green
  // at 0.2 counts as under. A channel marked as over drops to 0, one marked as under rises to 1.
  u.oe = {0.5f, 0.5f, 0.5f, 0.5f};
  u.ue = {0.2f, 0.2f, 0.2f, 0.2f};
  u.use_oeue = 1;
  const DisplayTextures t{&colour, &raw, &colour};
  drawAndCompare(0, u, t);
  auto shader = build(0);
  const FloatImage gpu = draw(*shader, u, t);
  EXPECT_NEAR(gpu.clamped(0, 0)[0], 0.6f, 1.f / 255);
  EXPECT_NEAR(gpu.clamped(1, 0)[0], 0.f, 1.f / 255);
  EXPECT_NEAR(gpu.clamped(2, 0)[1], 0.f, 1.f / 255);
  EXPECT_NEAR(gpu.clamped(3, 0)[1], 1.f, 1.f / 255);
  EXPECT_NEAR(gpu.clamped(0, 1)[2], 1.f, 1.f / 255);
  // Half-opaque marks, and the disabled thresholds change nothing.
  u.use_oeue = 0.5f;
  drawAndCompare(0, u, t);
  // Raw levels lie between 0 and 1, so these limits are out of reach and nothing is marked
  // although use_oeue is still on.
  u.oe = {100000.f, 100000.f, 100000.f, 100000.f};
  u.ue = {-1.f, -1.f, -1.f, -1.f};
  expectMatches(draw(*shader, u, t), FloatImage(4, 4, {0.6f, 0.6f, 0.6f, 1}));
}

TEST_F(DisplayShader, GreyStaysGreyThroughTheIdentityGradingMap) {
  transform_buf_t identity(transform_buf_t::kMapWidth, transform_buf_t::kMapHeight);
  identity.init();
  const FloatImage grey(4, 4, {0.5f, 0.5f, 0.5f, 1});
  DisplayUniforms u;
  u.use_grading = 1;
  auto shader = build(0);
  // The identity grid holds twice the cell index and ends at 254, so it is not an exact identity.
  // Halfway between cells 63 and 64 it gives 127, and 127 / 255 = 0.498 is within one step of 0.5.
  const FloatImage gpu = draw(*shader, u, {&grey, nullptr, &grey, &identity});
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(gpu.clamped(1, 1)[c], 0.5f, 1.f / 255) << c;
  // Every colour follows the trilinear lookup.
  const FloatImage colours = pattern(8, 3);
  drawAndCompare(0, u, {&colours, nullptr, &colours, &identity});
}

TEST_F(DisplayShader, FullPeakingOpacityShowsOnlyTheMarks) {
  FloatImage edge(8, 8, {0.2f, 0.2f, 0.2f, 1});
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) edge.at(x, y) = {0.9f, 0.9f, 0.9f, 1};
  edge.at(1, 5) = {1, 1, 1, 1};  // a fine detail
  // All three channels are non-zero, so any of the image showing through at full peaking opacity
  // would spoil the black expected at (6, 1).
  const FloatImage smooth(8, 8, {0.5f, 0.4f, 0.3f, 1});
  DisplayUniforms u;
  u.edgeColor = {1, 0, 0, 1};
  u.detailColor = {0, 1, 0, 1};
  u.use_edge = 1;
  u.use_detail = 1;
  u.fpopacity = 1;
  const DisplayTextures t{&edge, nullptr, &smooth};
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    drawAndCompare(mode, u, t);
  }
  auto shader = build(3);
  const FloatImage gpu = draw(*shader, u, t);
  // Far from the edge and the detail only the empty marks remain: black.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(gpu.clamped(6, 1)[c], 0.f, 1.f / 255);
  // Column 4 is the first bright one, right at the jump from 0.2 to 0.9.
  EXPECT_NEAR(gpu.clamped(4, 1)[0], 1.f, 1.f / 255) << "the edge shows red";
  // Half opacity keeps half the image under the marks.
  u.fpopacity = 0.5f;
  drawAndCompare(3, u, t);
}

TEST_F(DisplayShader, ZoomOneIsPlainAndJustAboveIsTheBellFilter) {
  const FloatImage sharp = pattern(8, 4);
  const FloatImage smooth(8, 8, {0, 0, 1, 1});  // differs from the sharp tile
  DisplayUniforms u;
  u.use_bicubic = 1;
  u.zoom = 1.0f;
  const DisplayTextures t{&sharp, nullptr, &smooth};
  auto shader = build(4);
  // At exactly 1 the resampling stays off and the constant smooth tile comes through unchanged.
  expectMatches(draw(*shader, u, t), FloatImage(8, 8, {0, 0, 1, 1}));
  u.zoom = 1.0001f;
  drawAndCompare(4, u, t);
  const FloatImage bell = draw(*shader, u, t);
  // Averaging the constant tile would still give blue 1, so a clear difference shows that the
  // sharp tile is now being read.
  EXPECT_GT(std::fabs(bell.clamped(3, 3)[2] - 1.f), 0.05f) << "no longer the smooth tile";
}

TEST_F(DisplayShader, MedianDownsamplingTakesTheNeighbourhoodMedian) {
  const FloatImage sharp = pattern(8, 5);
  DisplayUniforms u;
  // The zoom is just a uniform here: draw still covers one pixel per texel, so each pixel shows
  // the median around its own texel and the picture does not shrink.
  u.zoom = 0.5f;
  u.use_median = 1;
  for (int mode : {4, 5}) {
    SCOPED_TRACE(mode);
    drawAndCompare(mode, u, {&sharp, nullptr, &sharp});
  }
}

TEST_F(DisplayShader, AreaDownsamplingAveragesItsWindow) {
  const FloatImage sharp = pattern(20, 6);
  DisplayUniforms u;
  u.use_area = 1;
  u.zoom = 0.25f;
  // The diameter is the inverse of the zoom, in texels: 1 / 0.25 = 4. The shader takes both as
  // separate uniforms, so a test has to keep them in step.
  u.area_diameter = 4;
  drawAndCompare(5, u, {&sharp, nullptr, &sharp});
  // Between 0.6 and 1 the average blends into the bell filter.
  u.zoom = 0.8f;
  u.area_diameter = 1 / 0.8f;
  drawAndCompare(5, u, {&sharp, nullptr, &sharp});
}

TEST_F(DisplayShader, AreaWindowStopsAtSixteenTexels) {
  // At 40 texels the tile leaves room for whole 16-texel windows away from the border, where
  // clamping plays no part.
  const FloatImage sharp = pattern(40, 7);
  DisplayUniforms u;
  u.use_area = 1;
  u.zoom = 1.f / 16;
  u.area_diameter = 16;
  drawAndCompare(5, u, {&sharp, nullptr, &sharp});
  auto shader = build(5);
  const FloatImage capped = draw(*shader, u, {&sharp, nullptr, &sharp});
  // A diameter past the cap reads the same centred 16-texel window.
  u.zoom = 0.011f;
  u.area_diameter = 1 / 0.011f;
  // 1 / 0.011 is about 91 texels, more than twice the tile's width, so without the cap the
  // averages would differ. This compares two GPU pictures and does not involve the reference.
  expectMatches(draw(*shader, u, {&sharp, nullptr, &sharp}), capped);
}

}  // namespace
