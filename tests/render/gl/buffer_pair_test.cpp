/*
 * Checks that buffer_pair_t puts a quad's positions and texture coordinates into one vertex buffer
 * and that drawing from it gives the right pixels. Each test builds a shader whose quadBuffers is
 * the pair under test, fills it with writeToVBO and, where pixels matter, draws into an offscreen
 * image and reads it back. Attributes come from a vertex-array object where one was created and
 * are otherwise set again before the draw.
 */
#include "render/buffer_pair.h"

#include <QOpenGLShaderProgram>
#include <gtest/gtest.h>

#include <memory>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_texture.h"
#include "tests/render/gl/render_gl_fixture.h"
#include "tests/render/gl/shader_sources.h"
#include "tests/support/render/tiled_image.h"

namespace {

using kmo::test::quadVertexSource;
using kmo::test::RenderGLTest;
using kmo::test::textureFragmentSource;

// Two triangles covering the whole viewport, with texture coordinates.
const Array2D kQuad = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
// Runs parallel to kQuad, vertex by vertex: (-1, -1) gets (0, 0) and (1, 1) gets (1, 1), so
// texture row 0 lands at the bottom of the viewport.
const Array2D kQuadTex = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};

class QuadBuffer : public RenderGLTest {
 protected:
  // initFuncs comes first because the shader is built with funcs and caps. A failed build is not
  // reported here; callers look at status.
  std::unique_ptr<KMO_Compiled_Shader> build(int modeBits, bool showWeights) {
    initFuncs(false);
    return std::make_unique<KMO_Compiled_Shader>(context(), false, QStringLiteral("Quad"), QString(), modeBits,
                                                 quadVertexSource(), textureFragmentSource(showWeights), funcs,
                                                 &caps, &owner);
  }
  // Draws the quad list with the shader as the scene does: through the
  // vertex-array object on a core profile, else with the attributes set.
  void draw(KMO_Compiled_Shader& shader) {
    shader.program->bind();
    buffer_pair_t& buffers = shader.quadBuffers;
    if (buffers.vertexArray.isCreated())
      buffers.vertexArray.bind();
    else
      buffers.setupVertexAttribs(shader.program, shader.vertexLocation, shader.texCoordLocation);
    functions()->glDrawArrays(GL_TRIANGLES, 0, kQuad.size());
    if (buffers.vertexArray.isCreated()) buffers.vertexArray.release();
    shader.program->release();
  }
  QObject owner;
};

TEST_F(QuadBuffer, WritesPositionsThenTextureCoordinates) {
  auto shader = build(0, false);
  ASSERT_EQ(shader->status, 0);
  buffer_pair_t& buffers = shader->quadBuffers;
  ASSERT_TRUE(buffers.writeToVBO(shader->program, &caps, kQuad, kQuadTex, shader->vertexLocation,
                                 shader->texCoordLocation));
  // Six vertices of two 4-byte floats make 48 bytes of positions; the coordinates follow and bring
  // the total to 96.
  EXPECT_EQ(buffers.texCoordOffset, 48);
  // QOpenGLBuffer reports its size only while bound.
  buffers.vertexBuffer.bind();
  EXPECT_EQ(buffers.vertexBuffer.size(), 96);
  buffers.vertexBuffer.release();
  EXPECT_EQ(buffers.vertexArray.isCreated(), coreContext()) << "a vertex-array object on a core profile only";
}

TEST_F(QuadBuffer, ClientSideArrayModesWriteNoBuffer) {
  auto shader = build(0, false);
  for (int mode : {2, 3}) {
    // The shader was built before this change; writeToVBO gets caps by address and so sees the new
    // mode.
    caps.compatibilityMode = mode;
    EXPECT_FALSE(shader->quadBuffers.writeToVBO(shader->program, &caps, kQuad, kQuadTex, shader->vertexLocation,
                                                shader->texCoordLocation));
    EXPECT_FALSE(shader->quadBuffers.vertexBuffer.isCreated());
  }
  // With no buffer written, this call has nothing asserted about it; it must simply run through.
  shader->quadBuffers.setupVertexAttribs(shader->program, shader->vertexLocation, shader->texCoordLocation);
}

TEST_F(QuadBuffer, ATextureDrawnThroughTheQuadBufferReadsBackEqual) {
  auto shader = build(0, false);
  ASSERT_EQ(shader->status, 0);
  ASSERT_TRUE(shader->quadBuffers.writeToVBO(shader->program, &caps, kQuad, kQuadTex, shader->vertexLocation,
                                             shader->texCoordLocation));
  kmo::test::TiledImage image(1, 1, 16, PIXEL_BYTE4);
  // 128 words are 8 rows of 16. On a little-endian machine 0xFF2080C0 lies in memory as C0 80 20
  // FF, which GL_RGBA reads as red C0, green 80, blue 20.
  image.fillWords([](int, int i) { return i < 128 ? 0xFF2080C0u : 0xFF40A010u; });  // bottom rows, top rows
  KMO_Texture texture(16);
  texture.allocate(image.descr, image.plane, 0, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  // Bound inside: making the frame buffer's own texture unbinds unit 0.
  const QImage frame = renderToImage(QSize(16, 16), [&] {
    functions()->glActiveTexture(GL_TEXTURE0);
    functions()->glBindTexture(GL_TEXTURE_2D, texture.current[0].name);
    draw(*shader);
  });
  functions()->glBindTexture(GL_TEXTURE_2D, 0);
  texture.clear();
  EXPECT_EQ(frame.pixel(3, 15), qRgba(0xC0, 0x80, 0x20, 0xFF)) << "texture row 0 is the bottom row";
  EXPECT_EQ(frame.pixel(12, 0), qRgba(0x10, 0xA0, 0x40, 0xFF));
}

TEST_F(QuadBuffer, LuminanceWeightsAreSetOnlyForEdgeAndDetailModes) {
  // The Rec. 709 weights 0.2126, 0.7152 and 0.0722 times 255 give 54, 182 and 18. Modes 0 and 16
  // draw black because a uniform that is never set stays zero after linking.
  const struct {
    int modeBits;
    QRgb colour;
  } cases[] = {{2, qRgb(54, 182, 18)}, {4, qRgb(54, 182, 18)}, {62, qRgb(54, 182, 18)}, {0, qRgb(0, 0, 0)},
               {16, qRgb(0, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modeBits);
    auto shader = build(c.modeBits, true);
    ASSERT_EQ(shader->status, 0);
    ASSERT_TRUE(shader->quadBuffers.writeToVBO(shader->program, &caps, kQuad, kQuadTex, shader->vertexLocation,
                                               shader->texCoordLocation));
    const QRgb drawn = renderToImage(QSize(4, 4), [&] { draw(*shader); }).pixel(1, 1);
    EXPECT_NEAR(qRed(drawn), qRed(c.colour), 1);
    EXPECT_NEAR(qGreen(drawn), qGreen(c.colour), 1);
    EXPECT_NEAR(qBlue(drawn), qBlue(c.colour), 1);
  }
}

}  // namespace
