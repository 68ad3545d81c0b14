// The GPU raw processor: its eight variants build on the context, the
// variant an image gets for each role, the program-binary cache names, a
// broken source, and re-initialising without orphaned GL objects.
#include "tests/render/gl/raw_scene_fixture.h"

#include <QDir>
#include <QFile>
#include <QOpenGLShaderProgram>

#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "render/base/local_data_folder.h"

namespace kmo::test {
namespace {

// The table row of a variant, or -1 for none.
int rowOf(const KMO_RawProcessingShader* shader) {
  // A null shader is a normal lookup result and maps to -1, the value the tables below use for "no
  // variant".
  if (!shader) return -1;
  // Rows are matched by inputMask alone, so this relies on each table row having its own mask.
  for (int row = 0; row < shader_list_size; ++row)
    if (shader_list[row].inputMask == shader->inputMask) return row;
  // A shader whose mask is in no row gives -2, which equals no expected row, so it fails the
  // comparison instead of passing as "no variant".
  return -2;
}

// The raw-processing programs among the scene's children (the display
// modes' programs are children too).
int rawProgramsOf(const QObject& scene) {
  int n = 0;
  // children() lists direct children only, and the cast skips those of other types.
  for (QObject* child : scene.children()) n += dynamic_cast<KMO_RawProcessingShader*>(child) ? 1 : 0;
  return n;
}

using RawGPUProcessorTest = RawSceneTest;

TEST_F(RawGPUProcessorTest, AllEightVariantsBuildAndReportTheirKinds) {
  SceneWindow& w = rawWindow();
  // Asserted first because the scene reports no GPU kinds at all without float textures, which
  // would make the later mask checks fail for an unrelated reason.
  ASSERT_TRUE(caps.floatTextures);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Processing shaders inited")));
  ASSERT_EQ(processor.shaderMap.size(), 8);
  for (const auto& shader : processor.shaderMap) {
    SCOPED_TRACE(shader->name.toStdString());
    EXPECT_TRUE(shader->ready);
  }
  // The mask combines the bits of the variants: 0xFF for the image kinds, plus 0x4000, 0x100000
  // and 0x200000 for the roles, giving 0x3040FF.
  EXPECT_EQ(processor.availableMask, 0x3040FFu);
  // The scene passes on only the low eight bits, the kinds, and drops the role bits.
  EXPECT_EQ(w.scene.GPURenderCaps(), 0xFFu);
  EXPECT_NE(processor.frameBuffer, 0u);
  EXPECT_NE(processor.curveTexture, 0u);
  // Build errors are logged with this prefix, so its absence shows that no variant failed at any
  // step.
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("KMO_RawProcessingShader:")));
}

TEST_F(RawGPUProcessorTest, EachKindAndRoleGetsItsVariant) {
  SceneWindow& w = rawWindow();
  const struct {
    // A variant must carry every bit of `required`. For kind 0x2, 0x4000 alone gives row 2, while
    // 0x204000 also asks for 0x200000 and gives row 5. Kind 0x4 has no variant with both bits, so
    // the same request gives -1.
    unsigned kinds, required;
    int row;
  } cases[] = {
      {0x2, 0x4000, 2},     {0x2, 0x204000, 5},   {0x2, 0x100000, 3},  {0x4, 0x4000, 4},
      {0x4, 0x100000, 3},   {0x1, 0x4000, 0},     {0x1, 0x100000, 1},  {0x8, 0x4000, 6},
      {0x10, 0x100000, 7},  {0x40, 0x4000, 6},    {0x80, 0x4000, 2},   {0x80, 0x100000, 3},
      {0x100, 0x4000, -1},  {0x200, 0x4000, -1},  {0x8000, 0x4000, -1}, {0, 0x4000, -1},
      {0x4, 0x204000, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.kinds << " " << c.required);
    EXPECT_EQ(rowOf(processor.getShaderForFlags(c.kinds, c.required)), c.row);
    // Unlike the plain lookup, getPreparedShader also binds the program, so it needs the window's
    // context current.
    w.widget->makeCurrent();
    KMO_RawProcessingShader* prepared = processor.getPreparedShader(c.kinds, c.required);
    w.widget->doneCurrent();
    EXPECT_EQ(rowOf(prepared), c.row);
    // The bound program is part of the context's state and survives doneCurrent, so currentProgram
    // can make the context current again and still read what the call above bound.
    if (prepared) EXPECT_EQ(currentProgram(w), GLint(prepared->programId()));
  }
  // The raw processor asks the scene, which answers for its processor.
  EXPECT_EQ(w.scene.getShaderForFlags(0x2, 0x4000), processor.getShaderForFlags(0x2, 0x4000));
}

TEST_F(RawGPUProcessorTest, WithoutFullSizeDemosaicingBayerDataIsShownAtHalfSize) {
  SceneWindow& w = rawWindow();
  // The map is keyed by input mask: 0x4082 is role 0x4000 with kinds 0x80 and 0x2, row 2 of the
  // table. Only the ready flag changes and availableMask stays as it was, so the lookup has to
  // test the flag itself to fall through to row 5.
  processor.shaderMap.value(0x4082)->ready = false;
  EXPECT_EQ(rowOf(processor.getShaderForFlags(0x2, 0x4000)), 5);
  w.widget->makeCurrent();
  EXPECT_EQ(rowOf(processor.getPreparedShader(0x2, 0x4000)), 5);
  // Kind 0x80 shares row 2 with kind 0x2, so it must fall back to row 5 as well.
  EXPECT_EQ(rowOf(processor.getPreparedShader(0x80, 0x4000)), 5);
  w.widget->doneCurrent();
}

TEST_F(RawGPUProcessorTest, ASceneWithoutFloatTexturesOrProcessorRendersNothingOnTheGPU) {
  SceneWindow& w = rawWindow();
  // The scene holds a pointer to these caps, so the change takes effect without initialising
  // again.
  caps.floatTextures = false;
  EXPECT_EQ(w.scene.GPURenderCaps(), 0u);
  // Switched back on so that the next zero can come only from the missing processor.
  caps.floatTextures = true;
  w.scene.rawGPUProcessor = nullptr;
  EXPECT_EQ(w.scene.GPURenderCaps(), 0u);
  EXPECT_EQ(w.scene.getShaderForFlags(0x2, 0x4000), nullptr);
}

TEST_F(RawGPUProcessorTest, ReinitialisingKeepsTheNumberOfLiveGLObjects) {
  SceneWindow& w = rawWindow();
  QOpenGLFunctions* f = w.widget->context()->functions();
  // Every name GL handed out so far, counted by kind.
  const auto live = [&](GLboolean (QOpenGLFunctions::*is)(GLuint)) {
    w.widget->makeCurrent();
    int n = 0;
    // Only names 1 to 4095 are probed. The glIs calls need a current context and return false for
    // a name that was generated but never bound.
    for (GLuint name = 1; name < 4096; ++name) n += (f->*is)(name) ? 1 : 0;
    w.widget->doneCurrent();
    return n;
  };
  const int programs = live(&QOpenGLFunctions::glIsProgram);
  const int textures = live(&QOpenGLFunctions::glIsTexture);
  const int frameBuffers = live(&QOpenGLFunctions::glIsFramebuffer);
  // Guards against a probe that finds nothing, since equal counts of zero would prove nothing.
  ASSERT_GE(programs, 8);

  // Each wake from sleep initialises the scene's GL again.
  for (int wake = 0; wake < 3; ++wake) {
    w.widget->makeCurrent();
    // No clear() comes before this, so init itself has to release the previous programs, textures
    // and frame buffer.
    processor.init(&caps, funcs, w.widget->context(), &w.scene);
    w.widget->doneCurrent();
  }
  EXPECT_EQ(live(&QOpenGLFunctions::glIsProgram), programs);
  EXPECT_EQ(live(&QOpenGLFunctions::glIsTexture), textures);
  EXPECT_EQ(live(&QOpenGLFunctions::glIsFramebuffer), frameBuffers);
  // Replaced variants must also leave the scene's child list, or it would grow by eight with each
  // wake.
  EXPECT_EQ(rawProgramsOf(w.scene), 8);
  EXPECT_EQ(processor.availableMask, 0x3040FFu);
}

// With the program-binary cache on, every variant built from its sources is
// stored, and the next set-up loads each one back instead of compiling it.
TEST_F(RawGPUProcessorTest, TheVariantsAreStoredInTheBinaryCacheAndLoadedBack) {
  SceneWindow& w = rawWindow();
  opengl_load_save_funcs_t cache;
  GLint formats = 0;
  w.widget->makeCurrent();
  w.widget->context()->functions()->glGetIntegerv(0x87FE /* GL_NUM_PROGRAM_BINARY_FORMATS */, &formats);
  cache.init(w.widget->context(), caps.extensionFlags);
  w.widget->doneCurrent();
  // A driver may support program binaries and still offer zero formats, so both conditions are
  // checked.
  if (!cache.usable() || formats < 1) GTEST_SKIP() << "the driver offers no program-binary format: the cache stays off";
  const QDir folder(kmo_localDataFolder());
  const QStringList pattern{QStringLiteral("gprpshader*.bin")};
  // Files left by an earlier run would be loaded instead of stored, and the first count of eight
  // would fail.
  for (const QString& name : folder.entryList(pattern, QDir::Files)) QFile::remove(folder.filePath(name));
  // The parameter hides the fixture's own funcs, so init uses the cache passed in. The log is
  // cleared each time so that the counts belong to one run.
  const auto initWith = [&](opengl_load_save_funcs_t& funcs) {
    LogCapture::clear();
    w.widget->makeCurrent();
    processor.init(&caps, funcs, w.widget->context(), &w.scene);
    w.widget->doneCurrent();
  };

  initWith(cache);
  EXPECT_EQ(LogCapture::count(QStringLiteral("RAW/GPU processing binary shader stored to")), 8);
  // Eight files for eight variants also shows that no two variants share a cache name.
  EXPECT_EQ(folder.entryList(pattern, QDir::Files).size(), 8);
  initWith(cache);
  EXPECT_EQ(LogCapture::count(QStringLiteral("Loaded binary shader from ")), 8);
  EXPECT_EQ(LogCapture::count(QStringLiteral("binary shader stored to")), 0);
  ASSERT_EQ(processor.shaderMap.size(), 8);
  for (const auto& shader : processor.shaderMap) EXPECT_TRUE(shader->ready) << shader->name.toStdString();
  EXPECT_EQ(processor.availableMask, 0x3040FFu);
  // Removed again so that later tests do not load these binaries.
  for (const QString& name : folder.entryList(pattern, QDir::Files)) QFile::remove(folder.filePath(name));
}

TEST_F(RawGPUProcessorTest, ClearEmptiesTheVariantsAndTheMask) {
  SceneWindow& w = rawWindow();
  w.widget->makeCurrent();
  processor.clear(w.widget->context());
  w.widget->doneCurrent();
  EXPECT_TRUE(processor.shaderMap.isEmpty());
  EXPECT_EQ(processor.availableMask, 0u);
  // Counted without running the event loop, so clear must delete the shaders at once and not defer
  // it.
  EXPECT_EQ(rawProgramsOf(w.scene), 0);
  EXPECT_EQ(processor.getShaderForFlags(0x2, 0x4000), nullptr);
}

// A program that cannot be built is never ready, whichever of its sources
// failed; the log names the step.
TEST_F(RawGPUProcessorTest, ABrokenSourceLeavesItsVariantOutOfEveryLookup) {
  SceneWindow& w = rawWindow();
  const struct {
    const char* vertex;
    const char* fragment;
    const char* step;
  } cases[] = {
      {"missing.vert", "bwtorgb.frag", " KMO_RawProcessingShader: Vertex shader compile error:"},
      {"copycoords.vert", "copycoords.vert", " KMO_RawProcessingShader: Fragment shader compile error:"},
  };
  // In the second case a vertex source is passed as the fragment source, so the vertex step
  // succeeds and the fragment step is the one that fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    LogCapture::clear();
    w.widget->makeCurrent();
    // The constructor does the building, so the context must be current here; ready and the log
    // can be checked straight afterwards.
    KMO_RawProcessingShader broken(&caps, nullptr, QStringLiteral("broken"),
                                   QStringLiteral(":/gpuprocshaders/") + QLatin1String(c.vertex),
                                   QStringLiteral(":/gpuprocshaders/") + QLatin1String(c.fragment), 0x1001, nullptr,
                                   funcs, w.widget->context());
    w.widget->doneCurrent();
    EXPECT_FALSE(broken.ready);
    EXPECT_TRUE(LogCapture::contains(QLatin1String(c.step))) << LogCapture::lines().join('\n').toStdString();
    // The messages of the other steps must be absent, so a failed compile also has to stop before
    // linking.
    for (const char* other : {"Vertex shader compile error:", "Fragment shader compile error:", "shader link error:"})
      if (!QLatin1String(c.step).contains(QLatin1String(other)))
        EXPECT_FALSE(LogCapture::contains(QLatin1String(other))) << other;
  }
}

TEST_F(RawGPUProcessorTest, CompatibilityModesWithClientArraysWriteNoVertexBuffers) {
  SceneWindow& w = rawWindow();
  caps.compatibilityMode = 2;
  w.widget->makeCurrent();
  processor.init(&caps, funcs, w.widget->context(), &w.scene);
  w.widget->doneCurrent();
  for (const auto& shader : processor.shaderMap) EXPECT_FALSE(shader->vertexBuffers.vertexBuffer.isCreated());
  // Puts the configured mode back before the fixture is torn down.
  caps.compatibilityMode = glCompatibilityMode();
}

TEST(RawProcessingShaderNames, EverythingThatGoesIntoAProgramChangesItsCacheName) {
  const QString base = KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.5 Driver", 0x1001, "v", "f", 7);
  EXPECT_TRUE(base.startsWith(QLatin1String("gprpshader")));
  // The prefix "gprpshader" has 10 characters and a 32-character suffix follows, 42 in all.
  EXPECT_EQ(base.size(), 10 + 32);
  // Equal inputs must give an equal name, or a stored binary would never be found again.
  EXPECT_EQ(KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.5 Driver", 0x1001, "v", "f", 7), base);
  const QString others[] = {
      KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.6 Driver", 0x1001, "v", "f", 7),
      KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.5 Driver", 0x1000, "v", "f", 7),
      KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.5 Driver", 0x1001, "v2", "f", 7),
      KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.5 Driver", 0x1001, "v", "f2", 7),
      KMO_RawProcessingShader::cacheBaseName("Monochrome", "4.5 Driver", 0x1001, "v", "f", 8),
  };
  // Each name differs from the base in one argument. If one of these did not count, a binary built
  // from other sources or by another driver could be loaded under the same name.
  for (const QString& other : others) EXPECT_NE(other, base);
}

TEST(RawProcessingShaderNames, ExtraDefinesBecomeDefineLines) {
  EXPECT_EQ(KMO_RawProcessingShader::definesText(nullptr), QString());
  EXPECT_EQ(KMO_RawProcessingShader::definesText("OEUE_GENERATE"), QStringLiteral("#define OEUE_GENERATE\n"));
  // Empty pieces between, before and after the semicolons are dropped; each would otherwise become
  // a #define without a name, which does not compile.
  EXPECT_EQ(KMO_RawProcessingShader::definesText(";A;;B;"), QStringLiteral("#define A\n#define B\n"));
}

}  // namespace
}  // namespace kmo::test
