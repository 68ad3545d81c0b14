/*
 * Checks how opengl_caps_t records what an OpenGL context offers and turns it into text placed
 * before shader sources. The OpenGLCaps tests run init() against a live context, desktop or ES,
 * and compare the record with what that same context reports. The OpenGLCapsRecord tests need no
 * context: they set fields directly or feed tables of inputs to the static helpers. Order matters
 * for a record: the compatibility mode goes in before init(), which fills the record once and
 * leaves it alone on later calls.
 */
#include "render/opengl_caps.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/render/gl_fixture.h"

namespace {

using kmo::test::GLContext;
using kmo::test::GLTest;

class OpenGLCaps : public GLTest {};

TEST_F(OpenGLCaps, InitFillsTheRecordFromTheCurrentContextAndLogsIt) {
  LogCapture log;
  opengl_caps_t caps;
  // Has to come before init(), which builds the prologue from it: on a desktop context mode 0
  // gives the "#version 150" line, and modes 1 to 3 give "#define LEGACY_GL 1".
  caps.setCompatibilityMode(compatibilityMode());
  caps.init(context(), functions());

  EXPECT_TRUE(caps.initialised);
  EXPECT_TRUE(log.contains(QStringLiteral("OpenGL Version:")));
  EXPECT_TRUE(log.contains(QStringLiteral("OpenGL Extensions:")));
  EXPECT_TRUE(log.contains(QStringLiteral("Float/half tex true true")));
  EXPECT_EQ(caps.prologue, coreContext() ? QStringLiteral("#version 150\n") : QStringLiteral("#define LEGACY_GL 1\n"));
  EXPECT_EQ(caps.profile, static_cast<int>(context()->format().profile()));
  if (coreContext()) {
    // QSurfaceFormat::CoreProfile has the value 1, so the record keeps Qt's own numbering of
    // profiles.
    EXPECT_EQ(caps.profile, 1);
  }
  EXPECT_EQ(caps.versionString, openglVendorString(functions()));
  EXPECT_EQ(caps.versionString.count(QLatin1Char(' ')) >= 2, true);
  GLint textureLimit = 0;
  functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
  EXPECT_EQ(caps.maxTextureSize, textureLimit);
  EXPECT_GT(caps.maxRenderSize, 0);
  // The render size can be capped below the texture limit but must not exceed it, as
  // renderSizeFor() takes the smaller of the two.
  EXPECT_LE(caps.maxRenderSize, caps.maxTextureSize);
  EXPECT_TRUE(caps.floatTextures);
  EXPECT_TRUE(caps.halfFloatTextures);
  EXPECT_TRUE(caps.frameBuffers);
  // Each extension bit against what the context reports, and the bits
  // together against the ones named (no stray bit).
  const std::pair<unsigned, const char*> extensions[] = {
      {opengl_caps_t::ExtArbProgramBinary, "GL_ARB_get_program_binary"},
      {opengl_caps_t::ExtOesProgramBinary, "GL_OES_get_program_binary"},
      {opengl_caps_t::ExtShaderTextureLod, "GL_ARB_shader_texture_lod"},
      {opengl_caps_t::ExtGpuShader4, "GL_EXT_gpu_shader4"}};
  unsigned expected = 0;
  for (const auto& [bit, name] : extensions) {
    const bool present = context()->hasExtension(QByteArray(name));
    EXPECT_EQ((caps.extensionFlags & bit) != 0, present) << name;
    if (present) expected |= bit;
  }
  // ExtOpenGL41 follows the context's version, not an extension name, so it is masked out here and
  // checked on its own below.
  EXPECT_EQ(caps.extensionFlags & ~unsigned(opengl_caps_t::ExtOpenGL41), expected);
  // The desktop driver these tests run on offers texture lookups with a level.
  EXPECT_TRUE(context()->hasExtension(QByteArrayLiteral("GL_ARB_shader_texture_lod")));
  EXPECT_EQ(caps.ext_tex_shader_string().isEmpty(), false);
  const QSurfaceFormat format = context()->format();
  EXPECT_EQ((caps.extensionFlags & opengl_caps_t::ExtOpenGL41) != 0,
            format.majorVersion() == 4 && format.minorVersion() > 0);
}

TEST_F(OpenGLCaps, ASecondInitFromAnotherContextChangesNothing) {
  opengl_caps_t caps;
  caps.setCompatibilityMode(compatibilityMode());
  caps.init(context(), functions());
  const QString prologue = caps.prologue;
  const unsigned flags = caps.extensionFlags;

  GLContext other;
  ASSERT_TRUE(other.makeCurrent());
  // The flipped mode and the planted 7 make a second fill visible: it would swap the prologue for
  // the other desktop form and overwrite 7 with the driver's limit.
  caps.setCompatibilityMode(compatibilityMode() == 0 ? 1 : 0);
  caps.maxTextureSize = 7;
  caps.init(other.context(), other.functions());
  EXPECT_EQ(caps.prologue, prologue);
  EXPECT_EQ(caps.extensionFlags, flags);
  EXPECT_EQ(caps.maxTextureSize, 7);
}

// On an OpenGL ES context the float-texture and program-binary flags follow
// the context's OES extensions, the desktop-only bits stay off and the
// prologue is the ES one.
TEST_F(OpenGLCaps, AnESContextTakesItsFloatTexturesAndProgramBinariesFromItsExtensions) {
  kmo::test::GLESContext esContext;
  if (!esContext.makeCurrent()) GTEST_SKIP() << "no OpenGL ES context here";
  QOpenGLContext& es = esContext.context();
  for (const int mode : {KMO_GraphicsOpenGL, KMO_GraphicsDX9Legacy}) {
    SCOPED_TRACE(mode);
    // Each mode needs a fresh record because init() fills a record only once. The compatibility
    // mode is left at its initial value, and the prologue expected below is the one for mode 0.
    opengl_caps_t caps(mode);
    caps.init(&es, es.functions());
    EXPECT_EQ(caps.floatTextures, es.hasExtension(QByteArrayLiteral("GL_OES_texture_float")));
    EXPECT_EQ(caps.halfFloatTextures, es.hasExtension(QByteArrayLiteral("GL_OES_texture_half_float")));
    EXPECT_EQ(caps.extensionFlags & (opengl_caps_t::ExtShaderTextureLod | opengl_caps_t::ExtGpuShader4), 0u);
    EXPECT_EQ((caps.extensionFlags & opengl_caps_t::ExtOesProgramBinary) != 0,
              es.hasExtension(QByteArrayLiteral("GL_OES_get_program_binary")));
    EXPECT_EQ((caps.extensionFlags & opengl_caps_t::ExtArbProgramBinary) != 0,
              es.hasExtension(QByteArrayLiteral("GL_ARB_get_program_binary")));
    EXPECT_EQ(caps.prologue, opengl_caps_t::prologueFor(true, 0, mode));
    EXPECT_TRUE(caps.prologue.startsWith(QStringLiteral("#version 300 es\n")));
    EXPECT_EQ(caps.prologue.contains(QStringLiteral("DX9_LEGACY")), mode == KMO_GraphicsDX9Legacy);
  }
  // The checks in the loop are non-fatal, so this line is reached even after one fails, and the
  // context is released before esContext is destroyed.
  es.doneCurrent();
}

TEST(OpenGLCapsRecord, ConstructionAndCompatibilitySetting) {
  opengl_caps_t caps(KMO_GraphicsDX9Legacy);
  EXPECT_EQ(caps.graphicsMode, 4);
  // Values a record holds before init() has seen a context: a texture size of 2048 and frame
  // buffers assumed present, everything else off or empty.
  EXPECT_EQ(caps.maxTextureSize, 2048);
  EXPECT_TRUE(caps.frameBuffers);
  EXPECT_FALSE(caps.floatTextures || caps.halfFloatTextures || caps.desktopGL || caps.initialised);
  EXPECT_EQ(caps.extensionFlags, 0u);
  EXPECT_TRUE(caps.versionString.isEmpty() && caps.prologue.isEmpty());
  // Pairs of input and stored value. The setter clamps to 0..3, so -5 is stored as 0 and 99 as 3.
  const int cases[][2] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
  for (const auto& c : cases) {
    caps.setCompatibilityMode(c[0]);
    EXPECT_EQ(caps.compatibilityMode, c[1]) << c[0];
  }
}

TEST(OpenGLCapsRecord, TextureLookupExtensionTextFollowsTheFlags) {
  const QString shader4 = QStringLiteral("#extension GL_EXT_gpu_shader4 : enable\r\n#define USE_SHADER4\r\n");
  const QString lod = QStringLiteral("#extension GL_ARB_shader_texture_lod : enable\r\n#define USE_TEXTURE_LOD\r\n");
  // Bits 1, 2 and 16 add no text. Bit 4 selects the lod block and bit 8 the shader4 block; with
  // both set (12) only the shader4 block comes out, the two are not joined.
  const struct {
    unsigned flags;
    QString text;
  } cases[] = {{0, QString()}, {1 | 2 | 16, QString()}, {4, lod}, {8, shader4}, {4 | 8, shader4}};
  opengl_caps_t caps;
  for (const auto& c : cases) {
    caps.extensionFlags = c.flags;
    EXPECT_EQ(caps.ext_tex_shader_string(), c.text) << c.flags;
  }
}

TEST(OpenGLCapsRecord, VersionFlagAndRenderSizeLimit) {
  // Major, minor, expected flags. The bit (16) needs major 4 with a minor above 0, so 4.0 and also
  // 5.0 give 0.
  const int versions[][3] = {{3, 3, 0}, {4, 0, 0}, {4, 1, 16}, {4, 6, 16}, {5, 0, 0}};
  for (const auto& v : versions) EXPECT_EQ(opengl_caps_t::versionFlags(v[0], v[1]), unsigned(v[2])) << v[0] << v[1];
  // Texture limit, requested cap, result. A cap of 0 or below means no cap; otherwise the smaller
  // value wins, so a cap of 16384 on a limit of 8192 still gives 8192.
  const int sizes[][3] = {{16384, 0, 16384}, {16384, -1, 16384}, {16384, 8192, 8192}, {8192, 16384, 8192}};
  for (const auto& s : sizes) EXPECT_EQ(opengl_caps_t::renderSizeFor(s[0], s[1]), s[2]) << s[0] << " " << s[1];
}

TEST(OpenGLCapsRecord, PrologueOfEachContextKind) {
  // GLSL wants #version ahead of everything else, so it opens the text. The precision lines matter
  // on ES, where fragment shaders have no default precision for float or sampler3D.
  const QString esCore = QStringLiteral(
      "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
      "precision highp sampler3D;\n#define USE_GLES 1\n");
  // Without a #version line ES compiles as GLSL ES 1.00, which has no sampler3D, so only the float
  // precision is set.
  const QString esLegacy = QStringLiteral("precision highp float;\n#define USE_GLES 1\n#define LEGACY_GL 1\n");
  const QString dx9 = QStringLiteral("\n#define DX9_LEGACY 1\n");
  EXPECT_EQ(opengl_caps_t::prologueFor(false, 0, 2), QStringLiteral("#version 150\n"));
  for (int mode : {1, 2, 3}) EXPECT_EQ(opengl_caps_t::prologueFor(false, mode, 2), QStringLiteral("#define LEGACY_GL 1\n"));
  // Graphics mode 4 adds the DX9_LEGACY define on ES only; the desktop prologue stays the same as
  // for mode 2.
  EXPECT_EQ(opengl_caps_t::prologueFor(false, 0, 4), QStringLiteral("#version 150\n"));
  EXPECT_EQ(opengl_caps_t::prologueFor(true, 0, 2), esCore);
  EXPECT_EQ(opengl_caps_t::prologueFor(true, 2, 2), esLegacy);
  EXPECT_EQ(opengl_caps_t::prologueFor(true, 0, 4), esCore + dx9);
  EXPECT_EQ(opengl_caps_t::prologueFor(true, 1, 4), esLegacy + dx9);
}

}  // namespace
